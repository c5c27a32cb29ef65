/*
 * Counts Sundays, holidays, non-working days and given weekdays in a window by walking the rows
 * that readCalendar returns. The counts of rest days and weekdays also ask, through isAbsent,
 * whether the run's employee was away, so they hold for that employee only. PNmDiasRealesMes and
 * DiasHabiles look at the calendar alone, while CalcDiasHabilesTrab adds the absences it opens
 * itself.
 */
#include "engine/days_bases/calendar_days.hpp"

#include "engine/days_bases/day_rules.hpp"

namespace nomina {
namespace {

// The order matters: PNmDiasRealesMes measures from the first row, and the runs of clocked days
// are built from neighbouring rows.
constexpr std::string_view daysOfCalendar = R"(
    SELECT fec_cale, tip_dias, ind_labo FROM gn_calen
     WHERE cod_empr = :company AND cod_tipc = :calendar AND ini_tipc = :prefix AND fec_cale BETWEEN :first AND :last
     ORDER BY fec_cale)";

bool isAbsent(DaysAndBases& engine, DateRange days) {
    return engine.DiasNoTrabajados(engine.runEmployee(), engine.runAbsences(), days, DayMode::commercial,
                                   Absences::all) != 0;
}

bool isUnpaid31st(const DaysAndBases& engine, Date day) {
    return is31st(day) && dayModeOf(engine.runEmployee()) == DayMode::commercial;
}

// An absence on the Sunday itself drops it from both counts. Otherwise the six days before decide
// whether it was earned, even those before the window: for Sunday the 14th, an absence on the 10th
// lies within 8 to 13, so sundays grows and earnedSundays does not.
void countSunday(DaysAndBases& engine, Date sunday, RestDays& counts) {
    if (isAbsent(engine, {sunday, sunday}))
        return;
    ++counts.sundays;
    if (!isAbsent(engine, {sunday - 6, sunday - 1}))
        ++counts.earnedSundays;
}

void countHoliday(DaysAndBases& engine, const Row& day, RestDays& counts) {
    if (kindOf(day) == DayKind::holiday && !isAbsent(engine, day.range("fec_cale", "fec_cale")))
        ++counts.holidays;
}

int nonWorkingDaysIn(const Dataset& days, DateRange window) {
    int count = 0;
    for (const Row& day : days) {
        if (isNonWorking(day) && window.contains(day.date("fec_cale")))
            ++count;
    }
    return count;
}

} // namespace

Dataset readCalendar(const DaysAndBases& engine, const Calendar& calendar, DateRange window) {
    return engine.selectUnchanging(daysOfCalendar, engine.gSmCodigoEmpresa, calendar.code, calendar.prefix, window);
}

RestDays DaysAndBases::PNmDiasDomingos(const Calendar& calendar, DateRange window) {
    RestDays counts;
    for (const Row& row : readCalendar(*this, calendar, window)) {
        const Date day = row.date("fec_cale");
        if (day.weekday() == Weekday::sunday && !isUnpaid31st(*this, day))
            countSunday(*this, day, counts);
        // Sundays go by weekday and holidays by tip_dias, so a Sunday marked F can count as both.
        // A 31st skipped as a Sunday can still count as a holiday.
        countHoliday(*this, row, counts);
    }
    return counts;
}

RestDays DaysAndBases::PNmDiasDomingos31(const Calendar& calendar, DateRange window) {
    RestDays counts;
    for (const Row& row : readCalendar(*this, calendar, window)) {
        const Date day = row.date("fec_cale");
        if (!is31st(day))
            continue;
        if (day.weekday() == Weekday::sunday)
            countSunday(*this, day, counts);
        countHoliday(*this, row, counts);
    }
    // The Sunday itself is owed only when an incapacity left its 31st uncounted; the rest that it earns, always.
    if (!gBoIncapDia31)
        counts.sundays = 0;
    return counts;
}

CalendarDays DaysAndBases::PNmDiasRealesMes(const Calendar& calendar, DateRange window) const {
    const Dataset days = readCalendar(*this, calendar, window);
    CalendarDays counts;
    for (const Row& day : days) {
        // Overwritten at each row, this ends as the span from first to last row, both included:
        // the 5th to the 20th gives 16, even if the calendar lacks a day between. Without rows it
        // stays 0.
        counts.days = day.date("fec_cale") - days.rowAt(0).date("fec_cale") + 1;
        if (kindOf(day) == DayKind::sunday)
            ++counts.sundays;
        else if (kindOf(day) == DayKind::holiday)
            ++counts.holidays;
    }
    return counts;
}

Extended DaysAndBases::DiasHabiles(const Calendar& calendar, DateRange window) const {
    // The result is the number of days that the calendar marks N in ind_labo.
    return nonWorkingDaysIn(readCalendar(*this, calendar, window), window);
}

Extended DaysAndBases::CalcDiasHabilesTrab(SQuery& absences, const Calendar& calendar, DateRange window) {
    const Dataset days = readCalendar(*this, calendar, window);
    const ContractKey key = runContract();
    absences.open({key.company, key.employee, key.contract});
    // Every absence counts here, whichever kind the last count narrowed them to.
    absences.setFilter("cod_empl > 0");

    Extended total = nonWorkingDaysIn(days, window);
    for (const Row& absence : absences) {
        // Non-working days are already in the total, so an absence adds only its other days. With
        // 8 non-working days in the window, an absence of 10 days that covers 3 of them adds 7 and
        // gives 15.
        if (const auto overlap = IntersecRangNum(window, spanOf(absence)))
            total += DiasEntre(*overlap, DayMode::calendar) - nonWorkingDaysIn(days, *overlap);
    }
    return total;
}

Extended DaysAndBases::PNmDiasSemana(const Calendar& calendar, DateRange window, Weekday weekday) {
    Extended total = 0;
    for (const Row& row : readCalendar(*this, calendar, window)) {
        const Date day = row.date("fec_cale");
        // A 31st outside the commercial month is counted without asking about absences; on other
        // days an absence removes the day.
        if (day.weekday() == weekday && (isUnpaid31st(*this, day) || !isAbsent(*this, {day, day})))
            ++total;
    }
    return total;
}

} // namespace nomina
