#include "apps/nomina/payroll_run.hpp"

#include "platform/core/errors.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace nomina {
namespace {

using Outcome = ContractResult::Outcome;

constexpr std::string_view auditUser = "NOMINA";
/// Under "ORA" the engine commits as it writes, and a contract that does not end keeps what it wrote.
constexpr std::string_view keptOnOracle = "Con ORA queda guardado lo que ya se escribió";
constexpr std::string_view checkBeforeRepeating = "revíselo y bórrelo antes de repetir";
constexpr int lastDayOfFirstHalf = 15;

// A contract without a state is listed, so that it is reported instead of going unpaid in silence.
constexpr std::string_view contractsInForce = R"(
    SELECT c.cod_empl, c.nro_cont, c.fec_ingr, m.cod_empl AS balance_of
      FROM nm_contr c
      LEFT JOIN nm_movco m ON m.cod_empr = c.cod_empr AND m.cod_empl = c.cod_empl AND m.nro_cont = c.nro_cont
     WHERE c.cod_empr = :company AND c.cod_empl BETWEEN :first_employee AND :last_employee
       AND (c.ind_acti IS NULL OR c.ind_acti NOT IN ('I', 'R')
            OR (c.ind_acti = 'R' AND (c.fec_deja IS NULL OR c.fec_deja >= :period_start)))
       AND (c.fec_ingr IS NULL OR c.fec_ingr <= :period_end)
     ORDER BY c.cod_empl, c.nro_cont)";

constexpr std::string_view oneContract =
    " AND b.cod_empr = :company AND b.cod_empl = :employee AND b.nro_cont = :contract";

// Rows accrue on the payment date, but for those of an hour-paid salary, which end and accrue on the liquidation date.
constexpr std::string_view rowsOfPayroll = R"(
    SELECT p.cod_conc, c.tip_conc, c.nom_conc, p.val_acum, p.can_acum
      FROM nm_preno p LEFT JOIN nm_conce c ON c.cod_empr = p.cod_empr AND c.cod_conc = p.cod_conc
     WHERE p.cod_empr = :company AND p.cod_empl = :employee AND p.nro_cont = :contract AND p.tip_nomi = :type
       AND (p.fec_acum = :payment OR (p.fec_acum = :liquidation AND p.fec_fina = :liquidation AND p.fec_inic = :start))
     ORDER BY p.cod_conc, p.sec_conc)";

// The rows of any payroll that accrue on a day.
constexpr std::string_view rowsOfDay = R"(
    SELECT 1 FROM nm_preno
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND fec_acum = :accrual)";

// What a settlement takes as already paid of a balance. The deduction walk has itself taken the rows of the current
// instalment off a fixed novelty's balance, so those are left out.
constexpr std::string_view paidOfBalance = R"(
    SELECT p.val_acum, p.can_acum FROM nm_preno p
     WHERE p.cod_empr = :CODEMPR AND p.cod_empl = :CODEMPL AND p.nro_cont = :NROCONT AND p.cod_conc = :CODCONC
       AND p.fec_acum >= :FECACUM AND p.sec_conc = :SECCONC AND p.tip_nomi <> 'D'
       AND NOT EXISTS (SELECT 1 FROM nm_noved n JOIN nm_conce c ON c.cod_empr = n.cod_empr AND c.cod_conc = n.cod_conc
                        WHERE n.cod_empr = p.cod_empr AND n.cod_empl = p.cod_empl AND n.nro_cont = p.nro_cont
                          AND n.cod_conc = p.cod_conc AND n.sec_conc = p.sec_conc AND n.tip_nove = 'F'
                          AND c.tip_conc = 'E' AND COALESCE(n.fec_real, :FECACUM) = p.fec_inic))";

constexpr std::string_view lockRow = R"(
    SELECT cod_empl FROM nm_contr WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract FOR UPDATE)";
constexpr std::string_view touchRow = R"(
    UPDATE nm_contr SET ind_acti = ind_acti WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract)";

/// What a run does to the tables that it writes: the engine's rows, and the lock on each contract, which PostgreSQL
/// grants only to who may update the row. A role that may only read would otherwise fail every contract in turn.
constexpr std::string_view rightsMissing = R"(
    SELECT r.privilege, r.table_name
      FROM (VALUES (1, 'INSERT', 'NM_BASES'), (1, 'INSERT', 'NM_BASLD'), (1, 'INSERT', 'NM_NOSDE'),
                   (1, 'INSERT', 'NM_NOVED'), (1, 'INSERT', 'NM_PRENO'), (1, 'INSERT', 'NM_TLESP'),
                   (2, 'UPDATE', 'NM_CONTR'), (2, 'UPDATE', 'NM_NOSDE'), (2, 'UPDATE', 'NM_PRENO'),
                   (3, 'DELETE', 'NM_BASES'), (3, 'DELETE', 'NM_TLESP')) AS r (place, privilege, table_name)
     WHERE NOT has_table_privilege(r.table_name, r.privilege)
     ORDER BY r.place, r.table_name)";

/// "INSERT en NM_BASES, NM_PRENO; DELETE en NM_TLESP".
std::string rightsText(const Dataset& missing) {
    std::string text;
    std::string right;
    for (const Row& row : missing) {
        const bool isNextRight = row.text("privilege") != right;
        right = row.text("privilege");
        text += isNextRight ? fmt::format("{}{} en ", text.empty() ? "" : "; ", right) : ", ";
        text += row.text("table_name");
    }
    return text;
}

PayLine lineOf(const Row& row) {
    return {row.integer("cod_conc"), row.letter("tip_conc"), row.text("nom_conc"),
            Amount{row.number("val_acum"), row.number("can_acum")}};
}

/// The fields are read by their places, found once. A field that cannot be read is read again by name, which tells
/// which one it is.
std::vector<PayLine> linesOf(const Dataset& rows) {
    std::vector<PayLine> lines;
    if (rows.isEmpty())
        return lines;
    const Columns& columns = rows.columns();
    const std::size_t code = columns.positionOf("cod_conc");
    const std::size_t kind = columns.positionOf("tip_conc");
    const std::size_t name = columns.positionOf("nom_conc");
    const std::size_t value = columns.positionOf("val_acum");
    const std::size_t quantity = columns.positionOf("can_acum");
    lines.reserve(rows.rowCount());
    for (const Row& row : rows) {
        try {
            lines.push_back({row.fieldAt(code).asInteger(), row.fieldAt(kind).asLetter(), row.fieldAt(name).asText(),
                             Amount{row.fieldAt(value).asNumber(), row.fieldAt(quantity).asNumber()}});
        } catch (const ConversionError&) {
            lines.push_back(lineOf(row));
        }
    }
    return lines;
}

/// Stands on the pay period that holds a date.
bool locatePeriod(Dataset& periods, Date date) {
    for (periods.first(); !periods.eof(); periods.next()) {
        if (periods.range("fec_desd", "fec_hast").contains(date))
            return true;
    }
    return false;
}

} // namespace

PayrollRun::PayrollRun(SDatabase& database, PayrollRequest request)
    : database_(database), request_(std::move(request)), data_(database) {
    library_.onLog = [this](const LogLine& line) { log_.push_back(line.message); };
    engine_.connect(database);
    engine_.gDtmGnLibre = &library_;
    engine_.gDtmNmLiquidacion = &data_;
    engine_.gStDrvZen = database.engineName();
    engine_.gSmCodigoEmpresa = request_.company;
    applyRequestedInputs();

    checkedEngineName(engine_.gStDrvZen);
    if (request_.simulate && engine_.serverFamily() == ServerFamily::oracle)
        throw Error("No se puede simular con ORA: el motor confirma cada fila que escribe.");
    refuseWithoutRights();
    openCompany();
    setUpEngine();
    listContracts();
}

void PayrollRun::applyRequestedInputs() {
    for (const InputSetting& set : request_.inputs)
        set(engine_);
}

/// A simulation writes as a run does, and undoes it after each employee.
void PayrollRun::refuseWithoutRights() {
    if (database_.product() != Product::postgresql)
        return;
    const Dataset missing = database_.select(rightsMissing);
    if (missing.isEmpty())
        return;
    throw Error(fmt::format("El usuario {} de la base de datos no puede guardar la nómina: {} {}.",
                            database_.select("SELECT current_user AS name").text("name"),
                            missing.rowCount() == 1 ? "le falta el permiso" : "le faltan los permisos",
                            rightsText(missing)));
}

void PayrollRun::openCompany() {
    const int company = engine_.gSmCodigoEmpresa;
    const Dataset found = database_.select("SELECT nom_empr FROM gn_empre WHERE cod_empr = :company", {company});
    if (found.isEmpty())
        throw Error(fmt::format("La empresa {} no existe.", company));
    companyName_ = found.text("nom_empr");

    for (SQuery* query : {&data_.QryParametros, &engine_.QryDeCon, &engine_.QryNmConce, &engine_.QryNmParen,
                          &engine_.QryProtEmba, &engine_.QryNmPaemb})
        query->open({company});
    if (data_.QryParametros.isEmpty())
        throw Error(fmt::format("La empresa {} no tiene parámetros de nómina (NM_PARAM y NM_PARCO).", company));

    data_.QryConceptos.open({company, request_.prototype});
    if (data_.QryConceptos.isEmpty())
        throw Error(fmt::format("El prototipo {} no existe en la empresa {}, o no tiene conceptos.", request_.prototype,
                                company));
    const int withholding = data_.QryParametros.integer("cod_rete");
    for (const Row& row : static_cast<const Dataset&>(data_.QryConceptos))
        hasWithholdingConcept_ = hasWithholdingConcept_ || row.integer("cod_conc") == withholding;
    // The engine reopens this for every base of every contract.
    data_.QryPrototipos.keepAnswers();
    data_.QryPrototipos.open({company, request_.prototype});
    data_.QryNmContr.setSql(data_.QryNmContr.sql() + std::string(oneContract));
    // Under "SYBASE" the rows go through this dataset, and later concepts read them from the table.
    data_.QryNmPreno.setCachedUpdates(false);
    engine_.QryPrenomina.setSql(paidOfBalance);
    substitutesEmployer_ =
        !database_.select("SELECT cod_empr FROM nm_pasup WHERE cod_empr = :company", {company}).isEmpty();
}

void PayrollRun::setUpEngine() {
    engine_.InicializarDtmLibnomina();
    engine_.IniciarDiccionarioVariables();
    takeFlagInputs(engine_);

    const Row& parameters = data_.QryParametros;
    const bool beforeCurrentWage = parameters.date("fec_vmin") > request_.liquidation;
    engine_.gDoValSmlv = parameters.number(beforeCurrentWage ? "sal_mina" : "sal_minl");
    engine_.GStCodiUsua = auditUser;
    engine_.gStActEsta = "A";
    engine_.gStIndProceso = "N";
    engine_.gSmProLiqu = request_.prototype;
    engine_.GDtfec_pago = request_.payment;
    engine_.gDtFechaLiq = request_.liquidation;
    engine_.gDtFecInip = request_.period.from;
    engine_.gDtFecFinp = request_.period.to;
    engine_.gBoInserta = engine_.gBoInsertaTem = true;
    engine_.gInNumCont = engine_.gInNumCoto = 1;
    engine_.GBoval_vaca = engine_.gBoDia_Vap1 = engine_.gBodia_inpa = true;
    engine_.GBoval_cesa = engine_.gBoval_inte = engine_.GBoval_prim = true;
    engine_.gBoCalFinProc = true;
    defaults_ = engine_;
}

void PayrollRun::listContracts() {
    const int company = engine_.gSmCodigoEmpresa;
    const auto [first, last] = request_.employees;
    for (const Row& row : engine_.select(contractsInForce, company, first, last, request_.period))
        contracts_.push_back(
            {{company, row.int64("cod_empl"), row.text("nro_cont")}, !row.isNull("balance_of"), row.date("fec_ingr")});
    if (contracts_.empty())
        throw Error("No hay contratos vigentes que liquidar en ese periodo.");
}

/// The run stops here, and the contract in hand is no contract of this run's.
template <class Stop>
void PayrollRun::stopNamingWhatOracleKept(const Stop& stop, const Contract& contract) const {
    if (engine_.serverFamily() != ServerFamily::oracle)
        throw stop;
    throw Stop(fmt::format("{}. {} del empleado {}, contrato {}: {}", stop.what(), keptOnOracle, contract.key.employee,
                           contract.key.contract, checkBeforeRepeating));
}

ContractResult PayrollRun::liquidate(const Contract& contract) {
    if (request_.simulate && (!rehearsal_ || rehearsed_ != contract.key.employee)) {
        rehearsal_.emplace(database_);
        rehearsed_ = contract.key.employee;
    }
    ContractResult result{.key = contract.key};
    Transaction transaction(database_);
    try {
        result.outcome = liquidateUnlessPaid(contract, result);
        if (result.outcome == Outcome::liquidated)
            transaction.commit();
    } catch (const EarlierWriteError& refused) {
        // A row that only the commit sent was refused: it is its concept's failure, as if it had shown before.
        result.outcome = Outcome::failed;
        log_.push_back(refused.owner() != 0 ? fmt::format("Concepto({}) {}", refused.owner(), refused.what())
                                            : refused.what());
    } catch (const Error& failure) {
        result.outcome = Outcome::failed;
        log_.emplace_back(failure.what());
    } catch (const StorageFullError& full) {
        stopNamingWhatOracleKept(full, contract);
    } catch (const ConnectionLostError& lost) {
        stopNamingWhatOracleKept(lost, contract);
    }
    if (result.outcome == Outcome::failed && engine_.serverFamily() == ServerFamily::oracle)
        log_.emplace_back(fmt::format("{}: {}.", keptOnOracle, checkBeforeRepeating));
    result.log = std::exchange(log_, {});
    return result;
}

Outcome PayrollRun::liquidateUnlessPaid(const Contract& contract, ContractResult& result) {
    const ContractKey& key = contract.key;
    resetEngine(contract);
    readContractAhead(contract);
    lock(key);
    if (!storedRows(key).isEmpty())
        return Outcome::skipped;

    openContractDatasets(key);
    // It waits for the run's first statement, since a contract paid already never reads it.
    if (isReadingAhead() && readsWithholdingKind() && request_.type != PayrollType::settlement)
        engine_.readWithholdingKindAhead(key, request_.liquidation, request_.type);
    // A contract that earned nothing has no rows to show that it was liquidated, only the deductions it was refused.
    const bool refusedBefore = engine_.QryNmNosde.isOpen() && engine_.QryNmNosde.locate("fec_pago", request_.payment);
    // Under "ORA" the engine commits a refusal as it writes it, so there the question is settled before it runs. A
    // refusal beside rows of that day is another payroll's, which earned something.
    if (refusedBefore && engine_.serverFamily() == ServerFamily::oracle && !paidOnThisDay(key))
        return Outcome::skipped;
    result.employeeName = fmt::format("{} {}", data_.QryNmContr.text("nom_empl"), data_.QryNmContr.text("ape_empl"));

    const RunArguments run = argumentsOfContract();
    engine_.PNmLiqEstandar(run);
    if (!engine_.failures.any())
        adjustAfterRun(run);
    if (engine_.failures.any())
        return Outcome::failed;

    reportHeldBack();
    result.lines = linesOf(storedRows(key));
    // Elsewhere the refusal that the engine has just repeated is undone with the transaction.
    if (result.lines.empty() && refusedBefore) {
        log_.clear();
        return Outcome::skipped;
    }
    return Outcome::liquidated;
}

/// Of two processes that reach one contract, the second waits here, and then finds the first one's rows. On SQLite
/// the transaction has taken the whole database already.
void PayrollRun::lock(const ContractKey& key) {
    if (database_.product() == Product::postgresql)
        engine_.select(lockRow, key);
    else if (database_.product() == Product::other)
        engine_.execute(touchRow, key);
}

/// A partial payroll files its rows as a vacation payroll of the liquidation date.
PayrollRun::Filing PayrollRun::filing() const {
    if (engine_.gStTipParc == "V")
        return {PayrollType::vacation, request_.liquidation};
    return {request_.type, request_.payment};
}

bool PayrollRun::paidOnThisDay(const ContractKey& key) const {
    return !engine_.select(rowsOfDay, key, filing().accrual).isEmpty();
}

Dataset PayrollRun::storedRows(const ContractKey& key) const {
    const auto [type, accrual] = filing();
    return engine_.select(rowsOfPayroll, key, type, accrual, request_.liquidation, request_.period.from);
}

void PayrollRun::resetEngine(const Contract& contract) {
    engine_.IniciarBanderasDeFormulacion();
    engine_.clearAccumulators();
    engine_.gDcEmbargNvl.clear();
    engine_.CtDtsNmpreno.clear();
    data_.QryNmPreno.close();
    totals_ = {};

    static_cast<Inputs&>(engine_) = defaults_;
    engine_.GBoCntrtas = contract.hasBalance;
    applyRequestedInputs();
}

/// Only PostgreSQL sends a read with the statement before it; elsewhere asking for one ahead would cost the asking.
bool PayrollRun::isReadingAhead() const {
    return database_.product() == Product::postgresql;
}

/// Whether the contract was paid, and what openContractDatasets() reads every time, sent with the lock.
void PayrollRun::readContractAhead(const Contract& listed) {
    if (!isReadingAhead())
        return;
    const ContractKey& key = listed.key;
    const auto [type, accrual] = filing();
    engine_.readAhead(rowsOfPayroll, everyTable, key, type, accrual, request_.liquidation, request_.period.from);
    const auto& [company, employee, contract] = key;
    data_.QryNmContr.readAhead({company, employee, contract});
    engine_.QryDiaNTotal.readAhead({company, employee, contract});
    data_.QryNovedades.readAhead({company, employee, contract, request_.period.to});
    // The incapacity days that a fixed concept asks for, which counts the period from the hire date when it falls
    // there.
    engine_.readIncapacitiesAhead(key, {std::max(request_.period.from, listed.hired), request_.period.to});
    // Only on settings read already: a failure to read them belongs after the question whether it was paid.
    if (engine_.QryNmEparc.isOpen() && engine_.QryNmEparc.isYes("gen_nove"))
        engine_.QryNmNosde.readAhead({company, employee, contract, request_.prototype});
}

void PayrollRun::openContractDatasets(const ContractKey& key) {
    const auto& [company, employee, contract] = key;
    const DateRange period = request_.period;
    data_.QryNmContr.open({company, employee, contract});
    if (data_.QryNmContr.isEmpty())
        throw Error("Al contrato le falta su estado (IND_ACTI) o su fila de BI_EMPLE, NM_GPROT, NM_PARES o NM_DISRF.");

    const Variant& schedule = data_.QryNmContr.field("cod_pare");
    if (!data_.QryPeriodos.isOpen() || data_.QryPeriodos.parameter("PSM_COD_PARE") != schedule) {
        const DateRange month = monthOf(period.to);
        data_.QryPeriodos.open({company, schedule, period.from, period.to, month.from, month.to});
    }
    engine_.QryDiaNTotal.open({company, employee, contract});
    data_.QryNovedades.open({company, employee, contract, period.to});
    if (engine_.furtherParameters().isYes("gen_nove"))
        engine_.QryNmNosde.open({company, employee, contract, request_.prototype});
    if (request_.type == PayrollType::settlement) {
        engine_.QryNmNoved.open({company, employee, contract});
        engine_.QryNmNovedPry.open({company, employee, contract, period.to});
    }
}

bool PayrollRun::readsWithholdingKind() const {
    return engine_.gBoLiqRete || hasWithholdingConcept_;
}

RunArguments PayrollRun::argumentsOfContract() {
    const DateRange period = request_.period;
    const bool listed = locatePeriod(data_.QryPeriodos, period.to);
    const int halfOfMonth = period.from.day() > lastDayOfFirstHalf ? 2 : 1;
    return {
        .PSiCodEmpr = engine_.gSmCodigoEmpresa,
        .QryParametros = data_.QryParametros,
        .QryEmpleados = data_.QryNmContr,
        .QryDiasNoTrab = engine_.QryDiaNTotal,
        .QryPeriodos = data_.QryPeriodos,
        .QryConceptos = data_.QryConceptos,
        .QryPrototipos = data_.QryPrototipos,
        .QryNmPreno = data_.QryNmPreno,
        .QryNovedades = data_.QryNovedades,
        .PSiProLiqu = request_.prototype,
        .PChTipNomi = request_.type,
        .PSiPerLiqu = listed ? data_.QryPeriodos.integer("per_mese") : halfOfMonth,
        .PSiMesLiqu = listed ? data_.QryPeriodos.integer("num_mese") : period.to.month(),
        .PDtFecLiqu = request_.liquidation,
        .PDtFecPago = request_.payment,
        .pDtFecInic = period.from,
        .PDtFecFina = period.to,
        .PStCodUsua = engine_.GStCodiUsua,
        .PLsConLiqu = liquidated_,
        .PChDiaToma = dayModeOf(data_.QryNmContr),
        .PBoLiqDefi = request_.type == PayrollType::settlement,
        .totals = totals_,
    };
}

void PayrollRun::adjustAfterRun(const RunArguments& run) {
    const auto [type, accrual] = filing();
    if (const int balanceConcept = run.QryParametros.integer("cod_rpoe"); balanceConcept > 0) {
        engine_.ConceReajNet({.pQryEmpleado = run.QryEmpleados,
                              .pQryNmPreno = &run.QryNmPreno,
                              .pDtFecAcum = accrual,
                              .pStTipNomi = type,
                              .pStActEsta = engine_.gStActEsta,
                              .pStCodUsua = run.PStCodUsua,
                              .pSiNumPeri = run.PSiPerLiqu,
                              .pSiMesPeri = run.PSiMesLiqu,
                              .pSiCodRpoe = balanceConcept,
                              .pSiCodRpme = run.QryParametros.integer("cod_rpme")});
    }
    if (substitutesEmployer_)
        engine_.HomologaConceptoSustitucionPatronal(engine_.keyOf(run.QryEmpleados), accrual);
}

/// Some inputs make the engine hand a value to its client instead of writing it.
void PayrollRun::reportHeldBack() {
    for (const auto& [name, instalment] : engine_.gDcEmbargNvl)
        log_.push_back(fmt::format("Concepto({}) Cuota de embargo apartada, sin escribir: {:.2f}", instalment.COD_CONC,
                                   instalment.VAL_NOVE));
    for (const Row& row : engine_.CtDtsNmpreno)
        log_.push_back(fmt::format("Concepto({}) Retención diferida, sin escribir: {:.2f}", row.integer("cod_conc"),
                                   row.number("val_resu")));
}

} // namespace nomina
