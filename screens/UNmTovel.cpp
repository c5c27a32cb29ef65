/*
 * Joins the overtime form to its data module and to the session. The constructor sets up the
 * connection, lends it to the module together with the company list and callbacks, and only then
 * builds the editor. A change of company goes through the base form first, then links the code
 * labels to their help programs and reads the flag that shows or hides one column of the norms
 * grid.
 */
#include "screens/UNmTovel.hpp"

#include "platform/core/text.hpp"
#include "platform/library/DGnLibre.hpp"
#include "platform/library/session.hpp"
#include "screens/server/overtime_server.hpp"

namespace nomina {
namespace {

constexpr auto compensatoryRestByLevelFlag = "Z0000097";

/// A code field, and the program of the suite that keeps its codes.
struct HelpTopic {
    std::string field;
    std::string program;
    std::string key;
};

std::vector<HelpTopic> helpTopics() {
    std::vector<HelpTopic> topics{{"COD_TIPC", "ZGnTipca", "cod_tipc"},
                                  {"COD_RANG", "ZNmRango", "cod_rang"},
                                  {"COD_PROT", "ZNmTprot", "cod_prot"}};
    for (const ConceptColumn& column : conceptColumns)
        topics.push_back({column.code, "ZNmConce", "cod_conc"});
    return topics;
}

// Windows and hour concepts are expanded from shared tables, so an entry added there brings two
// more columns here without a change to this function.
std::vector<GridColumn> mainGridColumns() {
    std::vector<GridColumn> columns{{"COD_TIPC"}, {"DtfNmbCodTipc"}, {"COD_RANG"}, {"DtfNmbRango"}, {"MAX_HOEX"}};
    for (const TimeWindow& window : timeWindows)
        columns.insert(columns.end(), {{window.start}, {window.end}});
    for (const ConceptColumn& column : hourConceptColumns)
        columns.insert(columns.end(), {{column.code}, {column.name}});
    return columns;
}

} // namespace

TFrmNmTovel::TFrmNmTovel(TDtmNmTovel& dataModule)
    : TfrmFormaMaestro(dataModule.QryNmTovel, mainGridColumns()), dataModule_(dataModule),
      DtsDetalle(dataModule.QryNmPheag), ZInfoAyuda1(dtsFrm) {
    setWindowTitle("GESTION ADMON. DE REC. HUMANOS - Nómina - Parámetros Horas Extras");
    DCOMCnction.ServerGUID = overtimeServerGuid;
    DCOMCnction.ServerName = overtimeServerName;
    DBQbe1.upperCase = true;
    NotasZentav.title = "Parámetros Horas Extras Gobernación";
    NotasZentav.form = "FrmNmTovel";
    dtsFrm.OnStateChange = [this] { dtsFrmStateChange(); };
    // Must come before FormCreate, so that the module has its connection before any dataset can be
    // opened. The module keeps pointers to this form's members.
    dataModule_.attach(
        {.DCOMCnction = &DCOMCnction, .CdsGnEmpre = &CdsGnEmpre, .CodiUsua = CodiUsua, .NombProg = NombProg});
    FormCreate();
}

// The connection goes with the form, so no control may be left with an edit to write.
TFrmNmTovel::~TFrmNmTovel() {
    // Closing also fires AfterClose, so RefrescarDetalles deals with the details while the
    // connection still exists.
    dataModule_.QryNmTovel.close();
}

void TFrmNmTovel::FormCreate() {
    session().gStNombProg = "ZNmTovel";
    session().gByParametro = 3;
    TfrmFormaMaestro::FormCreate(editor());
    VqAsignarRptPreview({&dataModule_.frxRptNmTovel});
}

std::string TFrmNmTovel::NombProg() {
    return session().gStNombProg;
}

std::string TFrmNmTovel::CodiUsua() {
    return session().gStCodiUsua;
}

void TFrmNmTovel::dtsFrmStateChange() {
    // The norms' controls are off while the parameters are being edited, and come back on when the
    // edit ends.
    dataModule_.QryNmPheag.setControlsEnabled(!dataModule_.QryNmTovel.isEditing());
}

void TFrmNmTovel::BitBtnReporte() {
    dataModule_.frxRptNmTovel.show();
}

void TFrmNmTovel::cmbEmpresaChange() {
    // The base form goes first because the steps below work with the session's company.
    TfrmFormaMaestro::cmbEmpresaChange();
    linkHelp();
    dataModule_.gVaLumif97 = toUpper(ObtValLumiFlagFrm(compensatoryRestByLevelFlag));
    // The flag was put in upper case, so "s" counts as "S". An absent flag reads "0" and hides the
    // column.
    DBGrdNivCarg->setColumnHidden(NumeroColumna(*DBGrdNivCarg, "LIQ_COMP"), dataModule_.gVaLumif97 != "S");
}

void TFrmNmTovel::linkHelp() {
    const std::vector<HelpTopic> topics = helpTopics();
    std::vector<std::string> programs;
    std::vector<QLabel*> labels;
    for (const HelpTopic& topic : topics) {
        programs.push_back(topic.program);
        // Each topic's field must already have its label, since at throws when it is missing.
        labels.push_back(codeLabels_.at(topic.field));
    }

    Session& host = session();
    const std::string credential =
        host.gStCodiUsua + " " + host.gStPassUsua + " " + host.gStCodiEmpr + host.gStTipoUsuario;
    // One request asks for all the programs, joined by commas in a single element. The answer is
    // split the same way and matched to the labels by position, so programs and labels must be
    // filled in the same order.
    const auto paths = DCOMCnction.BuscarPathProgramaArreglo({joinCommaText(programs)}, credential, host.gStTipoUsuario,
                                                             host.gStCodiUsua);

    ZInfoAyuda1.AsignarEventosMouseDown(labels, splitCommaText(paths.at(0)));
    for (const HelpTopic& topic : topics)
        ZInfoAyuda1.CrearLlavesInformacion(topic.key, topic.field, codeLabels_.at(topic.field));
}

std::string TFrmNmTovel::ObtValLumiFlagFrm(std::string_view code) {
    const int company = session().currentCompany;
    SClientDataSet& flags = dataModule_.QryGnLumif;
    // The company's row is read first, because its country is the first value that the flags query
    // needs.
    TDtmGnLibre::ReConsultar(dataModule_.QryGnEmpre, {company});
    TDtmGnLibre::ReConsultar(flags, {dataModule_.QryGnEmpre.integer("PAI_EMPR"), company});
    return flags.locate("COD_VARI", code) ? std::string(trim(flags.text("VAL_VARI"))) : "0";
}

} // namespace nomina
