/*
 * Gives the datasets of the overtime screen their behaviour through handlers that the constructor
 * installs, so opening, editing, validating and posting rows drives the rest of the code.
 * QryNmTovel is the master: its events run RefrescarDetalles, which closes or reads again the
 * norms by level and the working days. The names shown beside codes come from lookup datasets that
 * validation and the calculated fields share, so a lookup's current row is good only until the
 * next search. attach must come before any dataset is opened, because it supplies the connection,
 * the company list and the callbacks that the handlers use.
 */
#include "screens/DNmTovel.hpp"

#include "platform/core/clock.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/format_settings.hpp"
#include "platform/core/text.hpp"
#include "platform/library/DGnLibre.hpp"
#include "platform/library/session.hpp"
#include "screens/overtime_report.hpp"

#include <fmt/format.h>

namespace nomina {
namespace {

constexpr char inserted = 'A';
constexpr char edited = 'M';
constexpr int noTop = 999;

constexpr auto conceptsSql = "select cod_empr, cod_conc, nom_conc from nm_conce where cod_empr = :codempr";
constexpr auto levelsSql = "select cod_empr, cod_nive, nom_nive from ac_nivel where cod_empr = :codempr";
constexpr auto calendarSql =
    "select cod_tipc, nom_tipc from gn_tipca where ini_tipc = 'BI' and cod_empr = :codempr and cod_tipc = :codtipc";
constexpr auto rangeSql = "select cod_rang, nom_rang from nm_rango where cod_empr = :codempr and cod_rang = :codrang";
constexpr auto prototypeSql = "select nom_prot from nm_tprot where cod_empr = :codempr and cod_prot = :codprot";

constexpr auto firstGradeTooHigh = "El Grado de Cargo Inicial no puede ser mayor que el Final.";
constexpr auto lastGradeTooLow = "El Grado de Cargo Final no puede ser menor que el Inicial.";
constexpr auto normStartsTooLate = "La fecha inicial no puede ser mayor a la fecha final de la norma...";
constexpr auto normEndsTooEarly = "La fecha final no puede ser menor a la fecha de inicio de la norma...";

int company() {
    return session().currentCompany;
}

/// Looks for a code in a list that is read once for each company.
bool locateInCompanyList(SClientDataSet& list, std::string_view field, const Variant& code) {
    // The cod_empr of the list's current row tells which company it was read for. After a move
    // from company 1 to company 2 the first search reads the list again, and later ones only
    // search it.
    if (!list.isOpen() || list.integer("cod_empr") != company())
        TDtmGnLibre::ReConsultar(list, {company()});
    return list.locate(field, code);
}

void requireInteger(const Row& row, const TField& grade) {
    // Grades are text fields, so they are parsed to prove that they are numbers. The test is
    // whether parsing gave a result, not what the number is, so a grade of 0 passes.
    if (!parseInteger(row.text(grade.name)))
        throw Error("Entero no válido.");
}

// Compares the grades as numbers: 9 and 10 are in order, though as text "9" sorts after "10".
// Equal grades pass. Either grade may be the one that fails to parse, including the one the user
// is not editing.
void requireGradesInOrder(const Row& row, const char* complaint) {
    const auto grade = [&](std::string_view field) {
        if (const auto number = parseInteger(row.text(field)))
            return *number;
        throw ConversionError(fmt::format("«{}» no es un valor entero válido.", row.text(field)));
    };
    if (grade("GRA_CARG") > grade("GRA_CARF"))
        throw Error(complaint);
}

/// The grades of a working day are optional, each by itself.
void checkOptionalGrade(const Row& row, const TField& grade, const char* complaint) {
    // An emptied grade is accepted before anything is parsed, and the order is compared only once
    // both grades are there, so either may be entered first.
    if (row.isNull(grade.name))
        return;
    requireInteger(row, grade);
    if (!row.isNull("GRA_CARG") && !row.isNull("GRA_CARF"))
        requireGradesInOrder(row, complaint);
}

// Stays silent until both dates are present, so they can be entered in either order. The caller
// passes the complaint, so that the message speaks of the date being changed.
void requireNormDatesInOrder(const Row& norm, const char* complaint) {
    if (!norm.isNull("FNR_DESD") && !norm.isNull("FNR_HAST") && norm.range("FNR_DESD", "FNR_HAST").isReversed())
        throw Error(complaint);
}

// A missing time shows as blank; it is tested first, so that it is not shown as if it were a time
// of day.
std::string QryNmTovelDIU_INICGetText(const Variant& time) {
    return time.isNull() ? "" : timeText(time.asDate());
}

} // namespace

// The handlers and the report keep pointers to this object and its datasets, so it must stay at
// the same address for as long as they are in use. The report's header data has to wait for
// attach, since the company list belongs to the form.
TDtmNmTovel::TDtmNmTovel()
    : QryNmConce({"DtsPNmConce", conceptsSql}), QryAcNivel({"DtsPAcNivel", levelsSql}),
      QryGnTipca({"DtsPGnTipca", calendarSql}), QryNmRango({"DtsPNmRango", rangeSql}),
      QryNmProto({"DtsPNmProto", prototypeSql}) {
    wireParameters();
    wireLevelNorms();
    wireWorkingDays();
    frxRptNmTovel = {.layout = overtimeReport(),
                     .masterData = {"QryNmTovel", &QryNmTovel},
                     .detailData = {"QryNmPheag", &QryNmPheag},
                     .OnGetValue = [this](std::string_view name) { return frxRptNmTovelGetValue(name); }};
}

void TDtmNmTovel::attach(Form form) {
    // The argument is moved from here, so the lines below must read form_. A dataset added to the
    // class also needs a place in the list below, or it gets no connection from here.
    form_ = std::move(form);
    for (SClientDataSet* rows : {&QryNmTovel, &QryNmPheag, &QryNmPhetp, &QryGnEmpre, &QryGnLumif, &QryNmConce,
                                 &QryAcNivel, &QryGnTipca, &QryNmRango, &QryNmProto})
        rows->remoteServer = form_.DCOMCnction;
    frxRptNmTovel.headerData = {"QryGnEmpre", form_.CdsGnEmpre};
}

// The rules of each table

void TDtmNmTovel::wireParameters() {
    SClientDataSet& rows = QryNmTovel;
    rows.details = {&QryNmPheag, &QryNmPhetp};
    rows.OnNewRecord = [this] {
        startRow(QryNmTovel, {{"MAN_GRAD", "N"}, {"LIQ_MAES", "N"}, {"JRD_MGRA", "N"}, {"REG_UNME", "N"}});
    };
    rows.AfterEdit = [this] { stamp(QryNmTovel, edited); };
    rows.OnCalcFields = [this] { QryNmTovelCalcFields(); };
    // One handler can serve all these events because the detail queries take only the company, and
    // not a value from the parameters row.
    for (auto* event : {&rows.AfterOpen, &rows.AfterClose, &rows.AfterInsert, &rows.AfterPost, &rows.AfterCancel,
                        &rows.AfterDelete, &rows.AfterScroll})
        *event = [this] { RefrescarDetalles(); };

    for (const auto& [code, names] :
         {std::pair{"COD_TIPC", &QryGnTipca}, {"COD_RANG", &QryNmRango}, {"COD_PROT", &QryNmProto}}) {
        // The handler runs long after the loop has ended, so it keeps its own copy of the dataset
        // pointer. These three codes are queried one at a time, while concepts are searched in the
        // company's whole list.
        rows.fieldByName(code).OnValidate = [this, list = names](const TField& field) {
            requireExisting(field, findCode(*list, field.name));
        };
    }
    for (const ConceptColumn& column : conceptColumns)
        rows.fieldByName(column.code).OnValidate = [this](const TField& field) { ValidarConcepto(field); };
    for (const TimeWindow& window : timeWindows)
        for (const char* bound : {window.start, window.end})
            rows.fieldByName(bound).OnGetText = QryNmTovelDIU_INICGetText;
}

void TDtmNmTovel::wireLevelNorms() {
    // Capturing this reference by reference reaches the member dataset itself, so the handlers
    // below stay valid after the function returns.
    SClientDataSet& rows = QryNmPheag;
    rows.OnNewRecord = [this] { startRow(QryNmPheag, {{"LIQ_COMP", "N"}}); };
    rows.AfterEdit = [this] { stamp(QryNmPheag, edited); };
    rows.OnCalcFields = [this] { nameLevel(QryNmPheag); };
    // The dates are checked again here, besides the checks made as each one is entered.
    rows.BeforePost = [&rows] { requireNormDatesInOrder(rows, normEndsTooEarly); };
    rows.AfterPost = [this] { RefrescarDetalles(); };

    rows.fieldByName("GRA_CARG").OnValidate = [&rows](const TField& grade) { requireInteger(rows, grade); };
    rows.fieldByName("GRA_CARF").OnValidate = [&rows](const TField& grade) {
        requireInteger(rows, grade);
        requireGradesInOrder(rows, firstGradeTooHigh);
    };
    rows.fieldByName("FNR_DESD").OnValidate = [&rows](auto&) { requireNormDatesInOrder(rows, normStartsTooLate); };
    rows.fieldByName("FNR_HAST").OnValidate = [&rows](auto&) { requireNormDatesInOrder(rows, normEndsTooEarly); };
    rows.fieldByName("LIQ_COMP").OnValidate = [&rows](const TField& field) {
        if (!rows.is(field.name, "S") && !rows.is(field.name, "N"))
            throw Error("Valor No Valido para Liquidar Compensatorio !!");
    };
}

void TDtmNmTovel::wireWorkingDays() {
    SClientDataSet& rows = QryNmPhetp;
    rows.OnNewRecord = [this] {
        startRow(QryNmPhetp, {{"TOP_MENS", noTop}, {"TOP_DOMI", noTop}, {"TOP_RECN", noTop}});
    };
    rows.AfterEdit = [this] { stamp(QryNmPhetp, edited); };
    rows.OnCalcFields = [this] { nameLevel(QryNmPhetp); };

    // Changing either grade compares the pair, and the message fits the one changed: with 5 as the
    // initial grade, entering 3 as the final one gives lastGradeTooLow; with 3 as the final grade,
    // entering 5 as the initial one gives firstGradeTooHigh.
    rows.fieldByName("GRA_CARG").OnValidate = [&rows](const TField& grade) {
        checkOptionalGrade(rows, grade, firstGradeTooHigh);
    };
    rows.fieldByName("GRA_CARF").OnValidate = [&rows](const TField& grade) {
        checkOptionalGrade(rows, grade, lastGradeTooLow);
    };
}

// Defaults, audit and details

void TDtmNmTovel::stamp(SClientDataSet& rows, char operation) const {
    // Writes into the current row, so it is called only where that row has just been created or
    // put into edit. A later edit overwrites the 'A' of a new row with 'M'.
    rows.set("ACT_USUA", form_.CodiUsua());
    rows.set("ACT_HORA", now());
    rows.set("ACT_ESTA", operation);
}

void TDtmNmTovel::startRow(SClientDataSet& rows, std::initializer_list<FieldValue> defaults) const {
    stamp(rows, inserted);
    rows.set("COD_EMPR", company());
    for (const auto& [name, value] : defaults)
        rows.set(name, value);
}

void TDtmNmTovel::RefrescarDetalles() {
    // The open test comes first, so that the row is looked at only in an open dataset. An empty
    // dataset keeps its norms if its COD_TIPC holds a value.
    if (!QryNmTovel.isOpen() || (QryNmTovel.isEmpty() && QryNmTovel.isNull("COD_TIPC")))
        QryNmPheag.close();
    else
        TDtmGnLibre::ReConsultar(QryNmPheag, {company()});

    // Reopening posts a working day left half entered on its page; closing it first would throw that away.
    if (QryNmTovel.isEmpty())
        QryNmPhetp.close();
    else
        QryNmPhetp.open({company()});
}

// Names and existence of codes

/// Reads the row of `names` for the code that a field of the parameters holds, and says whether there is one.
bool TDtmNmTovel::findCode(SClientDataSet& names, std::string_view field) const {
    // The values follow the order of the query's parameters, company first and then code. The
    // dataset is left on the row found, which is where the caller reads the name.
    TDtmGnLibre::ReConsultar(names, {company(), QryNmTovel.integer(field)});
    return !names.isEmpty();
}

void TDtmNmTovel::QryNmTovelCalcFields() {
    // An empty or unknown code leaves the name unset and raises nothing; refusing bad codes is
    // left to OnValidate.
    const auto name = [this](const char* target, const char* code, SClientDataSet& names, const char* source) {
        if (!QryNmTovel.isNull(code) && findCode(names, code))
            QryNmTovel.setCalculated(target, names.field(source));
    };
    if (const auto row = form_.CdsGnEmpre->find("COD_EMPR", QryNmTovel.field("COD_EMPR")))
        QryNmTovel.setCalculated("DtfNmbEmpresa", form_.CdsGnEmpre->rowAt(*row).field("NOM_EMPR"));
    name("DtfNmbCodTipc", "COD_TIPC", QryGnTipca, "nom_tipc");
    name("DtfNmbRango", "COD_RANG", QryNmRango, "nom_rang");
    for (const ConceptColumn& column : conceptColumns)
        ConsultarNomConcepto(column);
    name("DtfNomProt", "COD_PROT", QryNmProto, "nom_prot");
    QryNmProto.close();
}

// Searches the company list instead of running a query for each code, so one read serves all the
// concept columns of a row.
void TDtmNmTovel::ConsultarNomConcepto(const ConceptColumn& column) {
    const Variant& code = QryNmTovel.field(column.code);
    if (!code.isNull() && locateInCompanyList(QryNmConce, "cod_conc", code))
        QryNmTovel.setCalculated(column.name, QryNmConce.field("nom_conc"));
}

// Serves both detail datasets, which must therefore both have COD_NIVE and DtfNmbNivel.
void TDtmNmTovel::nameLevel(SClientDataSet& rows) {
    const Variant& level = rows.field("COD_NIVE");
    if (!level.isNull() && locateInCompanyList(QryAcNivel, "cod_nive", level))
        rows.setCalculated("DtfNmbNivel", QryAcNivel.field("nom_nive"));
}

void TDtmNmTovel::ValidarConcepto(const TField& field) {
    // The field argument only describes the column. The value is read from the current row, which
    // must already hold the new code when validation runs.
    requireExisting(field, locateInCompanyList(QryNmConce, "cod_conc", QryNmTovel.field(field.name)));
}

void TDtmNmTovel::requireExisting(const TField& field, bool exists) const {
    // Code 7 in the field labelled Calendario gives "El Calendario [7] no existe."
    if (!exists)
        throw Error(fmt::format("El {} [{}] no existe.", field.displayLabel(), QryNmTovel.integer(field.name)));
}

// The report

std::optional<Variant> TDtmNmTovel::frxRptNmTovelGetValue(std::string_view name) const {
    if (name == "gStDateFormat")
        return formatSettings().shortDateFormat;
    if (name == "gSmCodEmpr")
        return company();
    if (name == "gStCodUsua")
        return form_.CodiUsua();
    if (name == "gStNomProg")
        return form_.NombProg();
    // No value at all tells the report that the name is not one of these, which differs from a
    // variable that is empty.
    return std::nullopt;
}

} // namespace nomina
