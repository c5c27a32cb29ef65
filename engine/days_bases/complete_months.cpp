/*
 * Counts the months of a window that have no interrupting absence, under three rules for the
 * months at its edges. PNmMesCompletos and PNmMesCompletoDiaHabil first narrow the window to the
 * contract, then take incomplete edge months off the count of walkMonths. PNmMesCompletoPrototipo
 * instead builds its window from the prototype's range in months and uses that count as it is.
 */
#include "engine/days_bases/days_and_bases.hpp"
#include "platform/core/errors.hpp"

#include <algorithm>

namespace nomina {
namespace {

constexpr std::string_view QryPrimerDiaHabilMesCalendario = R"(
    SELECT MIN(c.fec_cale) AS fec_cale FROM nm_gprot g
      JOIN gn_calen c ON c.cod_empr = g.cod_empr AND c.cod_tipc = g.cal_norm
     WHERE g.cod_empr = :company AND g.cod_gpro = :process_group
       AND c.fec_cale BETWEEN :first AND :last AND c.tip_dias = 'H' AND c.ind_labo = 'S')";

struct FreeMonths {
    int count = 0;
    bool lastIsFree = false;
};

/// Of the months that a window touches, those without interruption. The last is judged up to its own end.
FreeMonths walkMonths(DaysAndBases& engine, const Row& employee, Dataset& absences, DateRange window) {
    FreeMonths months;
    // Only the first step can start inside a month. From 10 January to 5 March the spans judged
    // are 10 to 31 January, all of February and all of March.
    for (Date day = window.from; day <= window.to; day = UltimoDiaDelMes(day) + 1) {
        months.lastIsFree = engine.DiasNoTrabajados(employee, absences, {day, UltimoDiaDelMes(day)},
                                                    DayMode::commercial, Absences::interrupting) == 0;
        if (months.lastIsFree)
            ++months.count;
    }
    return months;
}

DateRange withinContract(DateRange window, const Row& employee, bool hasLeft) {
    const auto isInside = [&window](Date date) { return window.from < date && date < window.to; };
    if (const auto left = employee.optionalDate("fec_deja"); hasLeft && left && isInside(*left))
        window.to = *left;
    // Seniority date comes before hiring date. The window's end may already have moved to the
    // leaving date, and isInside sees that new end. A date equal to either edge changes nothing.
    if (const Date start = employee.optionalDate("fec_anti").value_or(employee.date("fec_ingr")); isInside(start))
        window.from = start;
    return window;
}

/// In a month without business days, every day comes after the first of them.
bool isAfterFirstBusinessDay(const DaysAndBases& engine, Date day) {
    const int processGroup = engine.runEmployee().integer("cod_gpro");
    // Strictly earlier: starting on the first business day itself still leaves the month complete.
    return engine.select(QryPrimerDiaHabilMesCalendario, engine.gSmCodigoEmpresa, processGroup, monthOf(day))
               .date("fec_cale") < day;
}

/// With `byBusinessDay`, a first month that is worked from its first business day is complete.
int completeMonths(DaysAndBases& engine, const Row& employee, Dataset& absences, DateRange window, bool byBusinessDay) {
    auto [count, lastIsFree] = walkMonths(engine, employee, absences, window);
    if (window.from.day() > 1 && (!byBusinessDay || isAfterFirstBusinessDay(engine, window.from)))
        --count;
    // A last month with an interruption was never counted, so it is not taken off. Without
    // absences, 10 January to 15 March gives 3, less the first and the last: 1.
    if (lastIsFree && window.to.day() < commercialMonth && !window.to.isLastOfMonth())
        --count;
    // A window from the 10th to the 20th of one month loses its single month twice and would give
    // -1.
    return std::max(count, 0);
}

} // namespace

int DaysAndBases::PNmMesCompletos(const Row& employee, Dataset& absences, DateRange window) {
    window = withinContract(window, employee, employee.is("ind_acti", "I"));
    // Judged after the narrowing, since the contract may have moved the start into or out of
    // January.
    return completeMonths(*this, employee, absences, window, gBoVal_Ener && window.from.month() == january);
}

int DaysAndBases::PNmMesCompletoDiaHabil(const Row& employee, Dataset& absences, DateRange window) {
    // Unlike in PNmMesCompletos, the leaving date also ends the window for employees marked R.
    window = withinContract(window, employee, employee.is("ind_acti", "I") || employee.is("ind_acti", "R"));
    return completeMonths(*this, employee, absences, window, true);
}

int DaysAndBases::PNmMesCompletoPrototipo(const Row& employee, Dataset& absences, const Row& prototype,
                                          Date PDtFecCont) {
    if (WindowUnit{prototype.letter("uni_prom")} != WindowUnit::months)
        throw Error("La Unidad de Promedio Del Prototipo Base Del Concepto Debe Ser En Meses");

    // The added day makes a month-end cut include its own month: with a range of 6, 30 June
    // becomes 1 July and the start 1 January.
    Date start = SumaAFecha(-prototype.integer("ran_prom"), DateUnit::month, PrimerDiaDelMes(PDtFecCont + 1));
    // A month begun after its 1st is skipped whole: hired on 10 March, the count starts on 1
    // April. If that falls beyond the end, the walk makes no step and gives 0.
    if (const Date hired = employee.date("fec_ingr"); hired > start)
        start = hired.day() == 1 ? hired : UltimoDiaDelMes(hired) + 1;
    Date end = PDtFecCont;
    if (employee.is("ind_acti", "I"))
        end = std::min(end, employee.optionalDate("fec_deja").value_or(end));
    // A month that begins on the very last day is not counted.
    return walkMonths(*this, employee, absences, {start, end - 1}).count;
}

} // namespace nomina
