/*
 * Counts vacation days for one contract and the corrections a period needs around them: partial
 * days noted on the contract, days taken in a window, 31sts, and the split of a paid vacation
 * between the halves of a month. Most methods turn database rows into date ranges and count over
 * them. AjustarDiasPorVacaciones also leaves its outcome in engine fields, and
 * CalcularDiasVacaciones reopens a query that the vacation process must have assigned first.
 */
#include "engine/days_bases/calendar_days.hpp"
#include "engine/days_bases/day_rules.hpp"
#include "platform/core/errors.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

// The order by first day matters to count31stsInChain, which goes on from the last match it meets.
constexpr std::string_view vacationAbsences = R"(
    SELECT fec_desd, fec_hast, num_dias FROM nm_diasn
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
     ORDER BY fec_desd)";

constexpr std::string_view vacationsTaken = R"(
    SELECT fec_dis1 AS fec_desd, fec_dis2 AS fec_hast FROM nm_vacac
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
     ORDER BY fec_dis1)";

// Rows are chosen by payment date, so a vacation paid in the window comes back with its full
// range, even where its days fall outside. The last condition drops reversed ranges and those with
// a null end.
constexpr std::string_view vacationsPaidIn = R"(
    SELECT fec_dis1, fec_dis2 FROM nm_vacac
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_pago BETWEEN :first AND :last AND aut_mint <> 'RELVAC' AND fec_dis1 <= fec_dis2)";

constexpr std::string_view QryNmContrParc = R"(
    SELECT mar_tarj, obs_erva FROM nm_contr
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract)";

const std::string QryNmDiasConcepto = overPaidRows(R"(
    SELECT val_acum FROM @paid
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND cod_conc = :concept AND fec_acum BETWEEN :first AND :last)");

// Several vacations may share the earliest payment date; they are merged into one span from the
// first day to the last, gaps included. The aggregates yield a row of nulls when nothing matches,
// so the caller tests for a zero date, not for an empty result.
constexpr std::string_view daysOfFirstPayment = R"(
    SELECT MIN(fec_dis1) AS fec_dis1, MAX(fec_dis2) AS fec_dis2 FROM nm_vacac
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_pago = (SELECT MIN(fec_pago) FROM nm_vacac
                        WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
                          AND fec_pago BETWEEN :first AND :last))";

// A process group's vacation calendar, under any prefix.
constexpr std::string_view QryGnCalen = R"(
    SELECT c.fec_cale, c.tip_dias FROM nm_gprot g
      JOIN gn_calen c ON c.cod_empr = g.cod_empr AND c.cod_tipc = g.cal_vaca
     WHERE g.cod_empr = :company AND g.cod_gpro = :process_group AND c.fec_cale BETWEEN :first AND :last
     ORDER BY c.fec_cale, c.ini_tipc)";

// The highest sec_empl wins even over a later payment; fec_pago only settles ties.
constexpr std::string_view lastVacationPaid = R"(
    SELECT ult_suel, pro_vari FROM nm_vacac
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND dia_pagt > 0 AND fec_pago <= :day AND sec_empl IS NOT NULL
     ORDER BY sec_empl DESC, fec_pago DESC)";

constexpr std::string_view vacationProcess = "V";
constexpr int lastDayOfFirstHalf = 15;

/// MAR_TARJ holds them in one character: a figure, or a letter from 'A' for 10.
int partialDaysOf(const Row& contract) {
    // Unsigned, so that a character above 127 does not turn negative and pass for a blank.
    const auto mark = static_cast<unsigned char>(contract.letter("mar_tarj"));
    if (mark <= ' ')
        return 0;
    // '7' gives 7 and 'C' gives 12.
    return mark >= '0' && mark <= '9' ? mark - '0' : mark - 'A' + 10;
}

/// OBS_ERVA begins with the last of the partial days, as yyyymmdd, but may hold any other remark.
std::optional<Date> dateIn(std::string_view remark) {
    // The three pieces below need eight characters. "20240315 and more" is read as 2024-03-15, and
    // whatever follows the eighth character is ignored.
    if (remark.size() < 8)
        return std::nullopt;
    return Date::parseIso(fmt::format("{}-{}-{}", remark.substr(0, 4), remark.substr(4, 2), remark.substr(6, 2)));
}

/// Nothing without a remark; one that is no date is an error.
std::optional<Date> lastPartialDay(const Row& contract) {
    const std::string remark = contract.text("obs_erva");
    const auto date = dateIn(remark);
    if (!date && !remark.empty())
        throw ConversionError(fmt::format("La observación del contrato no empieza por una fecha: \"{}\".", remark));
    return date;
}

// First day that counts after the partial days. With partial days to 14 June it is 15 June; when
// they reach the period's end it stays on that end instead of passing into the next period.
Date contractDate(const Row& contract, std::optional<Date> lastPartial, Date periodEnd) {
    if (!lastPartial)
        return contract.date("fec_ingr");
    return *lastPartial == periodEnd ? periodEnd : *lastPartial + 1;
}

/// The latest of them; the zero date when no vacation ends inside the period.
Date vacationEndIn(const DaysAndBases& engine, const ContractKey& key, DateRange period) {
    // The query belongs to the companion and is shared, so a filter left on it would hide
    // vacations from this search.
    SQuery& vacations = engine.companion().QryVacaciones;
    vacations.clearFilter();
    vacations.open({key.company, key.employee, key.contract});
    Date latest;
    for (const Row& vacation : vacations) {
        if (const Date end = vacation.date("fec_dis2"); period.contains(end))
            latest = std::max(latest, end);
    }
    return latest;
}

/// `spans` come by their first day. Of several that end together, the chain goes on from the one that starts last.
int count31stsInChain(const Dataset& spans, Date before) {
    // Walks backwards from `before`. With 10 February and spans 5 to 19 January and 20 January to
    // 9 February, the later span adds one 31st, the earlier adds none, and the walk stops as
    // nothing ends on 4 January.
    int total = 0;
    for (std::optional<Date> link = before; link;) {
        const Date end = *link - 1;
        link.reset();
        for (const Row& row : spans) {
            const DateRange span = spanOf(row);
            // Skipping reversed spans also guarantees an end to the loop: each link is then
            // earlier than the one before.
            if (span.to != end || span.from.isZero() || span.isReversed())
                continue;
            total += count31sts(span);
            link = span.from;
        }
    }
    return total;
}

Extended vacationPay(DaysAndBases& engine, const ContractKey& key, DateRange window) {
    const int conceptCode = engine.companyParameters().integer("cod_vact");
    if (engine.gStDrvZen == "ORA")
        return engine.paidDaysOnOracle(key, conceptCode, window).value;
    return sumOf(engine.select(QryNmDiasConcepto, key, conceptCode, window), "val_acum");
}

// Only the first row of a date decides, because the query can return the same date under several
// prefixes. A date that is a business day in its first row is not counted, whatever the later rows
// say.
int nonBusinessVacationDays(const DaysAndBases& engine, int processGroup, DateRange days) {
    int count = 0;
    Date previous;
    for (const Row& row : engine.select(QryGnCalen, engine.gSmCodigoEmpresa, processGroup, days)) {
        const Date day = row.date("fec_cale");
        if (day != previous && kindOf(row) != DayKind::business)
            ++count;
        previous = day;
    }
    return count;
}

} // namespace

PartialDays DaysAndBases::AjustarDiasPorVacaciones(const Row& employee, DateRange period, Date PDtFecCont) {
    try {
        PartialDays partial{.days = static_cast<Extended>(partialDaysOf(employee)), .countsFrom = PDtFecCont};
        // The caller's date stands only when gBoValFech is set and there are no partial days;
        // otherwise the contract decides.
        if (!gBoValFech || partial.days > 0) {
            // A remark that is no date is tolerated here and leads to fec_ingr, whereas
            // lastPartialDay throws on it.
            const std::optional<Date> lastPartial = dateIn(employee.text("obs_erva"));
            partial.countsFrom = contractDate(employee, lastPartial, GDtFec_fina);
            partial.paidToPeriodEnd = partial.days > 0 && lastPartial == GDtFec_fina;
        }
        // Partial days matter only if the day before countsFrom lies in the period. For June, a
        // countsFrom of 15 June is kept, while 1 June gives no partial days and a count from the
        // period's start. The reset clears paidToPeriodEnd too.
        if (!period.contains(partial.countsFrom - 1))
            partial = {.days = 0, .countsFrom = period.from};
        gExDiaParc = partial.days;
        gDtFeObAcu = partial.countsFrom;
        if (Gvadia_ntra)
            gDtFecFDisVac = vacationEndIn(*this, keyOf(employee), period);
        return partial;
    } catch (const Error& error) {
        throw Error(fmt::format("Error En Calculo De Fecha de Contratos. {}", error.what()));
    }
}

// Applies the same test as AjustarDiasPorVacaciones but changes no engine field, and takes the
// window's end as the period's end.
Extended DaysAndBases::CalcDiasParciales(const Row& employee, DateRange window) const {
    const Date countsFrom = contractDate(employee, lastPartialDay(employee), window.to);
    return window.contains(countsFrom - 1) ? partialDaysOf(employee) : 0;
}

Extended DaysAndBases::CalcularDiasVacaciones(const Row& employee, Date pDtFechaLiquidacion) {
    if (gStIndProceso != vacationProcess)
        return GExdia_trab;
    if (QryVarVacaciones == nullptr)
        throw Error("El proceso de vacaciones no ha asignado QryVarVacaciones.");

    const ContractKey key = keyOf(employee);
    SQuery& vacations = *QryVarVacaciones;
    vacations.setParameter("P_COD_EMPR", key.company);
    vacations.setParameter("P_COD_EMPL", key.employee);
    vacations.setParameter("P_NRO_CONT", key.contract);
    vacations.open();
    // With a row for this contract the days run from its date to the settlement; without one, the
    // whole gDtFec_Inpv to gDtFec_fnpv period counts.
    if (vacations.locate({{"cod_empl", key.employee}, {"nro_cont", key.contract}}))
        return DiasEntre(vacations.date("fecha"), pDtFechaLiquidacion, DayMode::commercial) - 1;
    return employee.isNull("fec_ingr") ? GExdia_trab : DiasEntre(gDtFec_Inpv, gDtFec_fnpv, DayMode::commercial);
}

Extended DaysAndBases::CalcDiasVacaciones(const ContractKey& key, DayMode mode, DateRange window) const {
    Extended total = 0;
    for (const Row& absence : select(vacationAbsences, key, companyParameters().integer("cod_vact"))) {
        const DateRange span = spanOf(absence);
        const auto overlap = IntersecRangNum(window, span);
        if (!overlap)
            continue;
        if (!overlap->isOneDay())
            total += daysTakenFrom(window, *overlap, mode);
        else if (mode != DayMode::commercial || !is31st(overlap->from))
            total += span.isOneDay() ? absence.integer("num_dias") : 1;
    }
    return total;
}

// Works through the filter it leaves on `absences`: this contract's rows of the vacation concept.
int DaysAndBases::PNmDiasVacaciones(const Row& employee, Dataset& absences, const Row& parameters) const {
    if (parameters.isNull("cod_vact"))
        throw Error("No Se Ha Definido Concepto de Vacaciones en Tiempo");
    absences.filterBy(fmt::format("{} and cod_conc = {}", contractFilter(employee), parameters.integer("cod_vact")));
    return 0;
}

// Counts the 31sts of the full vacation: one from 20 July to 10 August paid on 15 July adds 1 to a
// July window.
Extended DaysAndBases::DiasAjusteVacaciones(const Row& employee, DateRange window) const {
    Extended total = 0;
    for (const Row& vacation : select(vacationsPaidIn, keyOf(employee), window))
        total += count31sts(vacation.range("fec_dis1", "fec_dis2"));
    return total;
}

Extended DaysAndBases::CalcularDiasAjustes(const ContractKey& key, Date pDtFecIvac) const {
    return count31stsInChain(select(vacationsTaken, key), pDtFecIvac);
}

// Same walk as CalcularDiasAjustes, over the absences of the run's vacation concept instead of the
// vacation records.
Extended DaysAndBases::CalcularDiasNAjustes(const ContractKey& key, Date pDtFecIvac) const {
    return count31stsInChain(select(vacationAbsences, key, runParameters().integer("cod_vact")), pDtFecIvac);
}

VacationSplit DaysAndBases::CalcularDiasVacaPeriodo(const Row& employee, DateRange window) {
    const ContractKey key = keyOf(employee);
    if (const Dataset contract = select(QryNmContrParc, key); partialDaysOf(contract) > 0) {
        // Leaves out payments made up to the last partial day; the maximum keeps the window from
        // growing backwards.
        if (const auto lastPartial = lastPartialDay(contract))
            window.from = std::max(window.from, *lastPartial + 1);
    }
    if (vacationPay(*this, key, window) <= 0)
        return {};
    const DateRange taken = select(daysOfFirstPayment, key, window).range("fec_dis1", "fec_dis2");
    if (taken.from.isZero())
        return {};

    VacationSplit split;
    // From 10 January to 5 February, firstHalf gets 6 + 5 = 11 and secondHalf 15; 31 January goes
    // to neither.
    for (Date day = taken.from; day <= taken.to; ++day) {
        if (day.day() <= lastDayOfFirstHalf)
            ++split.firstHalf;
        else if (!is31st(day))
            ++split.secondHalf;
    }
    // Counted over the same span but with its 31sts, so it is not simply a part of the two halves.
    split.nonBusiness = nonBusinessVacationDays(*this, employee.integer("cod_gpro"), taken);
    return split;
}

// One positive figure is enough: no salary and 500 of variable pay give 500.
Extended DaysAndBases::CalUltimoValorBaseVacac(const Row& employee, Date PDtFecFina) const {
    const Dataset vacation = select(lastVacationPaid, keyOf(employee), PDtFecFina);
    const Extended salary = vacation.number("ult_suel");
    const Extended variablePay = vacation.number("pro_vari");
    return salary > 0 || variablePay > 0 ? salary + variablePay : 0;
}

} // namespace nomina
