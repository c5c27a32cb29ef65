/*
 * Measures an employee's reported absences inside a window, leaving incapacities out.
 * AusenciasRemuneCal walks the calendar and counts days by kind, while the other two methods add
 * up the novelties' own day counts and return hours. All read through reportedAbsences, which also
 * brings rows by the month their novelty began, so a row need not overlap the window.
 */
#include "engine/days_bases/calendar_days.hpp"
#include "engine/days_bases/day_rules.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

// Reported absences other than incapacities that meet a window, or whose novelty starts in it or in the month before.
const std::string QryAusenRe = fmt::format(R"(
    SELECT a.fec_desd, a.fec_hast, a.can_ause, a.fec_inic FROM nm_ausen a
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract
       AND ({} OR a.fec_inic BETWEEN :first AND :last OR a.fec_inic BETWEEN :previous_first AND :previous_last)
       AND NOT EXISTS (SELECT 1 FROM nm_painc i WHERE i.cod_empr = a.cod_empr AND i.cod_conc = a.cod_conc))",
                                           meetsWindow("a.fec_desd", "a.fec_hast"));

// Extends the open WHERE clause of QryAusenRe, which must therefore stay defined above it and end
// without an ORDER BY.
const std::string QryAusenRemu = QryAusenRe + R"(
       AND a.tip_ause = 'R'
       AND NOT EXISTS (SELECT 1 FROM nm_parco p WHERE p.cod_empr = a.cod_empr AND p.cod_vact = a.cod_conc))";

// For a window from 15 March, the day before 1 March selects February as the previous month.
Dataset reportedAbsences(const DaysAndBases& engine, std::string_view sql, const Row& employee, DateRange window) {
    return engine.select(sql, engine.keyOf(employee), window, monthOf(PrimerDiaDelMes(window.from) - 1));
}

/// The days of an absence's novelty, which may be a fraction, that fall inside a window.
Extended daysInside(DateRange window, const Row& absence, DayMode mode) {
    const Date start = absence.date("fec_inic");
    const Extended days = absence.number("can_ause");
    if (start > window.to)
        return 0;
    // The first day counts, hence the 1: from the 30th to a window end on the 31st, 2 days fit and
    // 2.5 do not.
    const bool endsInside = days - 1 <= window.to - start;
    if (start >= window.from && endsInside)
        return days;
    const Date last = endsInside ? start + wholePart(days) - 1 : window.to;
    return DiasEntre(std::max(start, window.from), last, mode);
}

// Each absence is added by itself, so days shared by two absences count twice.
Extended hoursAbsent(const DaysAndBases& engine, std::string_view sql, const Row& employee, DateRange window) {
    Extended days = 0;
    for (const Row& absence : reportedAbsences(engine, sql, employee, window))
        days += daysInside(window, absence, dayModeOf(employee));
    return days * hoursPerDay;
}

} // namespace

PaidAbsenceDays DaysAndBases::AusenciasRemuneCal(const Row& employee, DateRange window) const {
    PaidAbsenceDays counts;
    for (const Row& absence : reportedAbsences(*this, QryAusenRemu, employee, window)) {
        const auto overlap = IntersecRangNum(window, spanOf(absence));
        if (!overlap)
            continue;
        for (const Row& day : readCalendar(*this, calendarOf(runEmployee()), *overlap)) {
            // A business day not marked ind_labo enters none of the three counts.
            if (kindOf(day) == DayKind::business && day.isYes("ind_labo"))
                ++counts.businessDays;
            else if (kindOf(day) == DayKind::sunday)
                ++counts.sundays;
            else if (kindOf(day) == DayKind::holiday)
                ++counts.holidays;
        }
    }
    return counts;
}

Extended DaysAndBases::AusenciasRemuneradas(const Row& employee, DateRange window) const {
    return hoursAbsent(*this, QryAusenRemu, employee, window);
}

// Takes in every absence that QryAusenRe admits, whatever its tip_ause.
Extended DaysAndBases::VacacionesDisfrutadas(const Row& employee, DateRange window) const {
    return hoursAbsent(*this, QryAusenRe, employee, window);
}

} // namespace nomina
