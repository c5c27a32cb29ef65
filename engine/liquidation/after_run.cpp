/*
 * Makes two corrections to nm_preno once a run has written it. The first brings a negative net pay
 * back to zero with a balance row and, outside a definitive settlement, records a novelty that
 * recovers the amount later. The second moves the rows marked as employer substitution from their
 * usual benefit concept to its substitute. Both count what goes wrong in failures.writes and log
 * it, so a caller can't tell from a normal return that everything was written.
 */
#include "engine/liquidation/steps.hpp"
#include "platform/core/clock.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

// Net-pay balance

constexpr std::string_view balanceObservation = "Concepto Balance Descuento de Nómina";

// A concept typed neither 'I' nor 'E' enters neither sum. The accrual date is only a lower bound,
// so later rows of the same payroll type count as well.
constexpr std::string_view QryNmValPagaNeto = R"(
    SELECT SUM(CASE WHEN c.tip_conc = 'I' THEN p.val_acum END) AS earnings,
           SUM(CASE WHEN c.tip_conc = 'E' THEN p.val_acum END) AS deductions
      FROM nm_preno p JOIN nm_conce c ON c.cod_empr = p.cod_empr AND c.cod_conc = p.cod_conc
     WHERE p.cod_empr = :company AND p.cod_empl = :employee AND p.nro_cont = :contract
       AND p.tip_nomi = :payroll AND p.fec_acum >= :accrual)";

// carryOver passes the values in the order in which the names first appear, with :due given once
// for both fec_pago and fec_real. Moving a name here means moving its argument there.
constexpr std::string_view QryInsNmNoved = R"(
    INSERT INTO nm_noved (cod_empr, cod_empl, nro_cont, cod_conc, fec_pago, fec_real, val_cuot, cod_ccos, obs_erva,
                          act_usua, act_hora, act_esta, tip_nove, abr_apli, est_nove,
                          rmt_nove, sec_conc, can_nove, num_cuot, val_tota, sal_nove, cod_terc)
    VALUES (:company, :employee, :contract, :concept, :due, :due, :balance, :centre, :observation,
            :author, :moment, :state, 'V', 'NA', 'D',
            0, 0, 0, 0, 0, 0, 0))";

/// By how much the deductions in the pre-payroll exceed the earnings.
Extended excessOfDeductions(const Liquidation& engine, const NetBalanceRequest& request) {
    const Dataset sums =
        engine.select(QryNmValPagaNeto, engine.keyOf(request.pQryEmpleado), request.pStTipNomi, request.pDtFecAcum);
    // Earnings of 900 against deductions of 1,000 give 100, the amount that would bring the net
    // pay back to zero.
    return sums.number("deductions") - sums.number("earnings");
}

// Records the balance as a novelty under the recovery concept. A definitive settlement records
// none, and neither does a request whose pSiCodRpme is zero or negative.
void carryOver(const Liquidation& engine, const NetBalanceRequest& request, Extended balance) {
    if (engine.GboLiqDefi || request.pSiCodRpme <= 0)
        return;
    const Row& employee = request.pQryEmpleado;
    // Due on the day after the accrual date, so that it falls outside the payroll being balanced:
    // an accrual on 30 June makes it due on 1 July.
    engine.execute(QryInsNmNoved, engine.keyOf(employee), request.pSiCodRpme, request.pDtFecAcum + 1, balance,
                   employee.integer("cod_ccos"), balanceObservation, request.pStCodUsua, now(), request.pStActEsta);
}

// Stores the balance as a one-day row whose three dates are all the accrual date, with the same
// amount as real and as accumulated value. The result is false when the row was not stored.
bool writeBalanceRow(Liquidation& engine, const NetBalanceRequest& request, const Row& conceptRow, Extended balance) {
    // The row is no part of the run's last concept, which may have been a special one or an incapacity.
    startConcept(engine);
    // The balance of a settlement comes from its own rows, which are settled already.
    engine.gBoEgreso = request.pStTipNomi == PayrollType::settlement;
    const Row& employee = request.pQryEmpleado;
    // The writer adds what it stores to some totals; these are local and discarded, so the balance
    // leaves the caller's own totals as they were.
    RunningTotals dropped;
    return engine.pNmInsPrenomina({.QryEmpleados = employee,
                                   .QryConceptos = conceptRow,
                                   .QryNmPreno = request.pQryNmPreno,
                                   .PChTipNomi = request.pStTipNomi,
                                   .PDtFecLiqu = request.pDtFecAcum,
                                   .pDtFecInic = request.pDtFecAcum,
                                   .PDtFecFina = request.pDtFecAcum,
                                   .PSiPerAcum = request.pSiNumPeri,
                                   .PSiMesAcum = request.pSiMesPeri,
                                   .PSiSecConc = 1,
                                   .PDeValReal = balance,
                                   .PDeValResu = balance,
                                   .PStCodUsua = request.pStCodUsua,
                                   .PStObsErva = fmt::format("{} ", balanceObservation),
                                   .pStCodCarg = employee.text("cod_carg"),
                                   .pSmCodGpro = employee.integer("cod_gpro")},
                                  dropped);
}

// Works from what nm_preno holds, so the run's rows must be there already. Everything that can end
// the work early is checked before the transaction opens.
void balancePrePayroll(Liquidation& engine, const NetBalanceRequest& request) {
    const Extended balance = excessOfDeductions(engine, request);
    if (balance <= 0)
        return;
    const auto balanceConcept = companyConcept(engine, request.pSiCodRpoe);
    if (!balanceConcept)
        throw Error(fmt::format("No Se Encuentra Definido el Concepto({})", request.pSiCodRpoe));
    // A balance that the concept's rounding reduces to zero would give an empty row and a novelty
    // with nothing worth recovering.
    if (roundAsStored(balance, balanceConcept->isYes("red_valo")) == 0)
        return;

    // The row goes last: once Oracle has committed it, or the client's dataset has taken it, there is no way back.
    Transaction both(engine.database());
    if (request.pStTipNomi != PayrollType::settlement)
        carryOver(engine, request, balance);
    // Without the commit the novelty from carryOver doesn't stand either; otherwise the employee
    // would be charged later for a balance that was never credited.
    if (writeBalanceRow(engine, request, *balanceConcept, balance))
        both.commit();
}

// Employer substitution

constexpr std::string_view substitutionRows = R"(
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND fec_acum = :accrual
       AND obs_erva LIKE '%SUST. PATRONAL%')";

// DISTINCT lets each concept be handled once, as the update below changes all its marked rows
// together.
const std::string substitutedConcepts =
    fmt::format("SELECT DISTINCT cod_conc FROM nm_preno {} ORDER BY cod_conc", substitutionRows);

// Takes :substitute first, then the contract key and accrual date, and the old concept last.
const std::string QryUpdConc =
    fmt::format("UPDATE nm_preno SET cod_conc = :substitute {} AND cod_conc = :concept", substitutionRows);

// The left join keeps the row of a company that has no nm_pasup, with its substitutes null.
constexpr std::string_view QryNmPasup = R"(
    SELECT p.cod_cesa, p.cod_cesd, p.cod_intc, p.cod_pri1, p.cod_pri2, p.cod_vact, p.cod_vacd, p.cod_vacr,
           s.ces_supa, s.int_cesp, s.pri_supa, s.vac_supa
      FROM nm_parco p LEFT JOIN nm_pasup s ON s.cod_empr = p.cod_empr
     WHERE p.cod_empr = :company)";

/// The columns that name a benefit's concept and the one that takes its place.
struct Benefit {
    std::string_view usual;
    std::string_view substitute;
};

// The search takes the first match, so the order matters when one code is configured twice: a code
// under both cod_intc and cod_pri1 goes to int_cesp.
constexpr std::array<Benefit, 8> benefits{{{"cod_cesa", "ces_supa"},
                                           {"cod_cesd", "ces_supa"},
                                           {"cod_intc", "int_cesp"},
                                           {"cod_pri1", "pri_supa"},
                                           {"cod_pri2", "pri_supa"},
                                           {"cod_vact", "vac_supa"},
                                           {"cod_vacd", "vac_supa"},
                                           {"cod_vacr", "vac_supa"}}};

} // namespace

// With gBoCalFinProc set, the balance is worked out here from the stored rows. Otherwise
// gExValorNeto already holds it and only the recovery is left to record.
void Liquidation::ConceReajNet(const NetBalanceRequest& request) {
    try {
        if (gBoCalFinProc)
            balancePrePayroll(*this, request);
        else if (gExValorNeto > 0) // The run has written the balance row itself.
            carryOver(*this, request, gExValorNeto);
    } catch (const RunStoppingError&) {
        // Passed on untouched, since the general handler below would reduce it to a logged failure
        // and let the run go on.
        throw;
    } catch (const std::exception& failure) {
        ++failures.writes;
        log(request.pQryEmpleado.int64("cod_empl"),
            fmt::format("Error Insertando Concepto de Balance de Noto {}", failure.what()));
    }
}

// Reads the marked concepts before changing any of them. The updates leave obs_erva alone, so a
// repeated call finds the same rows again, now under their substitute codes.
void Liquidation::HomologaConceptoSustitucionPatronal(const ContractKey& key, Date PDtFecAcum) {
    const Dataset marked = select(substitutedConcepts, key, PDtFecAcum);
    if (marked.isEmpty())
        return;
    const Dataset codes = select(QryNmPasup, key.company);
    for (const Row& row : marked) {
        const int conceptCode = row.integer("cod_conc");
        const auto benefit = std::ranges::find_if(
            benefits, [&](const Benefit& candidate) { return isConfiguredAs(codes, candidate.usual, conceptCode); });
        // A marked concept that is none of the listed benefits keeps its code, and this is not
        // counted as a failure.
        if (benefit == benefits.end())
            continue;
        if (const int substitute = codes.integer(benefit->substitute); substitute != 0) {
            execute(QryUpdConc, substitute, key, PDtFecAcum, conceptCode);
        } else {
            // The rows stay under the usual concept, and the remaining concepts are still
            // processed.
            ++failures.writes;
            log(key.employee,
                fmt::format("Concepto({}) No Se Encuentra Definido Concepto de Sustitución Patronal", conceptCode));
        }
    }
}

} // namespace nomina
