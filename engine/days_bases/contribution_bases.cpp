/*
 * Works out contribution bases from a prototype's paid concepts, and finds one employee's base for
 * the previous month. The Law 1393 and non-salary methods all end in law1393Sums; they differ in
 * where the prototype comes from, in whether rows are dated by accrual or by period end, and in
 * how much of the result they return. The previous month's base tries three sources in turn and
 * then brings a partial month to 30 days.
 */
#include "engine/days_bases/days_and_bases.hpp"
#include "engine/foundation/weighted_sums.hpp"

#include <algorithm>

namespace nomina {
namespace {

const DatedStatement QryBase1393{overPaidRowsWithoutLocks(paidConceptsOfPrototype)};

// One row for each process date and plan type, the newest date first, so that the latest return is
// the one read. Plan type D is left out.
constexpr std::string_view QryAutolMesAnte = R"(
    SELECT SUM(ing_salu) AS ing_salu, SUM(dia_aeps) AS dia_aeps FROM nm_autol
     WHERE cod_empr = :company AND cod_empl = :employee AND tip_plan <> 'D' AND fec_proc BETWEEN :from AND :to
     GROUP BY fec_proc, tip_plan
     ORDER BY fec_proc DESC, tip_plan)";

constexpr std::string_view QryMAxNovssIBCAnte = R"(
    SELECT MAX(sec_liqu) AS sec_liqu, MAX(fec_acum) AS fec_acum FROM nm_novss {IF MSSQL}WITH (NOLOCK){fi}
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND fec_acum BETWEEN :from AND :to)";

constexpr std::string_view QryNovssIbcMesAnte = R"(
    SELECT SUM(ibc_salu) AS ibc_ante, SUM(dia_cosa) AS dia_ante FROM nm_novss {IF MSSQL}WITH (NOLOCK){fi}
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND fec_acum = :accrued
       AND sec_liqu = :liquidation)";

/// The rest of an integral salary stands for benefits, which do not contribute.
constexpr int contributingShareOfIntegralSalary = 70;

PrototypeSums law1393Sums(DaysAndBases& engine, const ContractKey& key, int prototype, DateRange window,
                          PaidBy dating) {
    // The company setting cod_ingr decides the scope: null keeps the sums to this contract, and
    // any value widens them to all the employee's contracts.
    const auto contracts = engine.furtherParameters().isNull("cod_ingr") ? Contracts::thisOne : Contracts::all;
    return weightedSums(engine, engine.select(QryBase1393.by(dating), key, contracts, prototype, window));
}

NonSalaryBase nonSalaryBase(DaysAndBases& engine, const ContractKey& key, DateRange window, PaidBy dating) {
    const Row& settings = engine.furtherParameters();
    return {.PExValBase = law1393Sums(engine, key, settings.integer("cod_gpro"), window, dating).PDeValBase,
            .pExTopIngr = settings.number("top_ingr")};
}

MonthlyBase fromLatestReturn(const DaysAndBases& engine, const ContractKey& key, DateRange month) {
    const Dataset filed = engine.select(QryAutolMesAnte, key.company, key.employee, month);
    return {filed.number("ing_salu"), filed.number("dia_aeps")};
}

MonthlyBase fromLatestNovelties(const DaysAndBases& engine, const ContractKey& key, DateRange month) {
    const Dataset latest = engine.select(QryMAxNovssIBCAnte, key, month);
    // An aggregate without GROUP BY returns a row even when nothing matches, so the test is on the
    // value and not on an empty dataset.
    if (latest.integer("sec_liqu") <= 0)
        return {};
    const Dataset sums = engine.select(QryNovssIbcMesAnte, key, latest.date("fec_acum"), latest.integer("sec_liqu"));
    return {sums.number("ibc_ante"), std::max<Extended>(sums.number("dia_ante"), 0)};
}

// The cap applies after the integral share: pay of 10,000,000 under an integral salary becomes
// 7,000,000 and is then held to top. The days are a full month, so the caller does not scale this
// result.
MonthlyBase fromContract(const Row& employee, Extended top) {
    Extended pay = 0;
    for (const char* column : {"sue_basi", "con_fij1", "con_fij2", "con_fij3"})
        pay += employee.number(column);
    if (hasIntegralSalary(employee))
        pay = percentOf(pay, contributingShareOfIntegralSalary);
    return {std::min(pay, top), commercialMonth};
}

} // namespace

PrototypeSums DaysAndBases::ProcStpCalBaseLey1393(const ContractKey& key, int PSiCodProt, DateRange window) {
    return law1393Sums(*this, key, PSiCodProt, window, PaidBy::accrual);
}

Extended DaysAndBases::CalculaBasePrototipo1393(const ContractKey& key, DateRange window, int pSmCodProt) {
    return ProcStpCalBaseLey1393(key, pSmCodProt, window).PDeValBase;
}

Extended DaysAndBases::ValorPrototipo(const ContractKey& key, DateRange window, int pSmCodProt) {
    return CalculaBasePrototipo1393(key, window, pSmCodProt);
}

Extended DaysAndBases::CalculaBasePrototipo1393FecPago(const ContractKey& key, DateRange window, int pSmCodProt) {
    return law1393Sums(*this, key, pSmCodProt, window, PaidBy::periodEnd).PDeValBase;
}

NonSalaryBase DaysAndBases::CalBaseNoSalarial(const ContractKey& key, DateRange window) {
    return nonSalaryBase(*this, key, window, PaidBy::accrual);
}

NonSalaryBase DaysAndBases::CalBaseNoSalarialFecPago(const ContractKey& key, DateRange window) {
    return nonSalaryBase(*this, key, window, PaidBy::periodEnd);
}

MonthlyBase DaysAndBases::CalcularBaseMesAnteriorAutol(const Row& employee, const Row& parameters,
                                                       Date pFecInov) const {
    const ContractKey key = keyOf(employee);
    // The day before the 1st lies in the previous month: 15 March gives 1 March, then the last day
    // of February, and so the whole of February.
    const DateRange month = monthOf(PrimerDiaDelMes(pFecInov) - 1);

    MonthlyBase found = fromLatestReturn(*this, key, month);
    if (found.base <= 0)
        found = fromLatestNovelties(*this, key, month);
    // The contract is the last resort, capped at ibc_maxi minimum wages. Each fallback replaces
    // the days along with the base, so the two keep to one source.
    if (found.base <= 0)
        found = fromContract(employee, parameters.number("ibc_maxi") * gDoValSmlv);

    // A base of 600,000 over 20 days becomes 900,000. Zero days would divide by zero and are left
    // alone; the days returned stay at 20, although the base now stands for 30.
    if (found.days > 0 && found.days < commercialMonth)
        found.base = found.base * commercialMonth / found.days;
    return found;
}

} // namespace nomina
