/*
 * Counts days over several contracts of one employee: total service, days worked in a window and
 * days to settle, and decides whether a new contract continues the previous one. The first two
 * start from the contract row at hand and add the other contracts found by query. The settlement
 * instead walks the company's contracts in hire order and carries forward the first day not yet
 * taken, so that overlapping contracts do not count the same days twice.
 */
#include "engine/days_bases/day_rules.hpp"
#include "engine/days_bases/days_and_bases.hpp"

#include <algorithm>

namespace nomina {
namespace {

// In any company. One that has not ended, or has not begun by the date, has no days to give.
constexpr std::string_view otherContracts = R"(
    SELECT cod_empr, cod_empl, nro_cont, fec_ingr, fec_deja FROM nm_contr
     WHERE cod_empl = :employee AND NOT (cod_empr = :company AND nro_cont = :contract)
       AND fec_ingr <= :day AND fec_deja IS NOT NULL)";

// CalDiasLiqu depends on this hire order, since it carries a date from one row to the next. The
// CASE puts null hire dates first on any database.
constexpr std::string_view QryNmContrDias = R"(
    SELECT fec_ingr, fec_deja, fec_venc, ind_acti, tip_cont FROM nm_contr
     WHERE cod_empr = :company AND cod_empl = :employee
     ORDER BY CASE WHEN fec_ingr IS NULL THEN 0 ELSE 1 END, fec_ingr, nro_cont)";

// Those that interrupt a contract, whichever of the employee's it is.
constexpr std::string_view QryNmDiasnT = R"(
    SELECT a.fec_desd, a.fec_hast FROM nm_diasn a
      JOIN nm_conce c ON c.cod_empr = a.cod_empr AND c.cod_conc = a.cod_conc
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND c.int_cont = 'S')";

constexpr std::string_view contractsEndedIn = R"(
    SELECT COUNT(*) AS num_cont FROM nm_contr
     WHERE cod_empr = :company AND cod_empl = :employee AND fec_deja BETWEEN :first AND :last)";

constexpr std::string_view previousContractEnd = R"(
    SELECT MAX(fec_deja) AS fec_deja FROM nm_contr
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont <> :contract)";

constexpr std::string_view continuityFlag = "Z0000018";
constexpr std::string_view longestGapFlag = "Z0000019";

Dataset otherContractsOf(const DaysAndBases& engine, const Row& employee, Date begunBy) {
    return engine.select(otherContracts, employee.field("cod_empl"), employee.field("cod_empr"),
                         employee.field("nro_cont"), begunBy);
}

/// From the hire date on.
Extended daysWorkedUnder(DaysAndBases& engine, const Row& contract, Dataset& absences, DateRange days, DayMode mode) {
    // Only the start is cut to the contract. The caller has to bound the end, as
    // DiasTrabajadosContratos does with fec_deja.
    days.from = std::max(days.from, contract.date("fec_ingr"));
    return DiasEntre(days, mode) - engine.DiasNoTrabajados(contract, absences, days, mode, Absences::interrupting);
}

/// The last day to settle under a contract, when `next` is the first that no earlier contract took.
std::optional<Date> lastDayToSettle(const Row& contract, DateRange window, Date next) {
    // A null fec_venc makes this false, so the expiry read below is then not used.
    const bool fixedTerm = contract.is("tip_cont", "F") && !contract.isNull("fec_venc");
    const Date expiry = contract.date("fec_venc");
    const Date left = contract.date("fec_deja");
    if ((contract.is("ind_acti", "I") || contract.is("ind_acti", "R")) && window.contains(left))
        return fixedTerm ? expiry : left;
    // For a window to 30 June, an active fixed term that expires on 15 May settles to 15 May, and
    // one without expiry to 30 June. When earlier contracts reached the window's end, nothing is
    // left to settle.
    if (contract.is("ind_acti", "A") && next <= window.to)
        return fixedTerm ? std::min(expiry, window.to) : window.to;
    return std::nullopt;
}

bool ContarContratosTerminados(const DaysAndBases& engine, const ContractKey& key, DateRange window) {
    return engine.select(contractsEndedIn, key.company, key.employee, window).integer("num_cont") > 1;
}

} // namespace

Extended DaysAndBases::DiasTrabajadosTodosContratos(const Row& employee, Date PDtFecLiqu, DayMode mode) const {
    // No absence is taken off here, and days that two contracts share count in both.
    Extended total = DiasEntre(employee.date("fec_ingr"), PDtFecLiqu, mode);
    for (const Row& other : otherContractsOf(*this, employee, PDtFecLiqu))
        total += DiasEntre(other.range("fec_ingr", "fec_deja"), mode);
    return total;
}

Extended DaysAndBases::DiasTrabajadosContratos(const Row& employee, Dataset& absences, DateRange window, DayMode mode) {
    Extended total = 0;
    for (const Row& other : otherContractsOf(*this, employee, window.to)) {
        const Date left = other.date("fec_deja");
        // Without this skip, a contract that left before the window would give a range that ends
        // before it starts.
        if (other.date("fec_ingr") < window.from && left <= window.from)
            continue;
        // Not on QryDiaNTotal itself, which may be the very dataset that holds the current contract's absences.
        Dataset itsAbsences =
            select(QryDiaNTotal.sql(), other.field("cod_empr"), other.field("cod_empl"), other.field("nro_cont"));
        total += daysWorkedUnder(*this, other, itsAbsences, {window.from, std::min(left, window.to)}, mode);
    }
    return total + daysWorkedUnder(*this, employee, absences, window, mode);
}

DayCounts DaysAndBases::CalDiasLiqu(EmployeeCode employee, DateRange window, DayMode mode) const {
    const Dataset interruptions = select(QryNmDiasnT, gSmCodigoEmpresa, employee);
    Extended days = 0;
    Extended notWorked = 0;
    // The first day no earlier contract took. In a window from 1 January to 30 June, a contract
    // that left on 31 March moves it to 1 April, so an active one hired on 15 March settles from 1
    // April.
    Date next = window.from;
    for (const Row& contract : select(QryNmContrDias, gSmCodigoEmpresa, employee)) {
        const auto last = lastDayToSettle(contract, window, next);
        if (!last)
            continue;
        const Date hired = contract.date("fec_ingr");
        // A commercial month has no day 31, so a contract hired on a 31st starts on the following
        // 1st.
        const DateRange segment{std::max(mode == DayMode::commercial ? pastThe31st(hired) : hired, next), *last};
        days += DiasEntre(segment, mode);
        for (const Row& absence : interruptions) {
            // Only the part inside this segment counts, so an absence that spans two contracts is
            // split between them.
            if (const auto overlap = IntersecRangNum(segment, spanOf(absence)))
                notWorked += DiasEntre(*overlap, DayMode::commercial);
        }
        next = segment.to + 1;
    }
    return {.worked = days - notWorked, .notWorked = notWorked};
}

bool DaysAndBases::ValidaContinuidadContr(const ContractKey& key, DateRange window, Date pDeFecIngr) {
    const int longestGap = Variant(ObtValLumiFlag(longestGapFlag)).asInteger();
    const bool applies = Variant(ObtValLumiFlag(continuityFlag)).asNumber() > 0 && longestGap > 0;
    // The flags are tested first, so the contracts are not counted when either flag is 0.
    if (!applies || !ContarContratosTerminados(*this, key, window))
        return false;
    // MAX over no rows gives null, so an employee with no other ended contract gets false.
    const auto left = select(previousContractEnd, key).optionalDate("fec_deja");
    return left && DiasEntre(*left, pDeFecIngr, DayMode::commercial) <= longestGap;
}

} // namespace nomina
