/*
 * Does the date arithmetic of payroll periods: counting days, intersecting ranges and moving
 * dates. Month ends are derived from PrimerDiaDelMes, and addMonths relies on them to clamp its
 * result.
 */
#include "platform/core/calendar.hpp"

#include <algorithm>

namespace nomina {
namespace {

// Its 64 bits keep `count * monthsPerYear` from overflowing an int.
constexpr std::int64_t monthsPerYear = 12;

// From 31 January to 1 March of one year, the first day counts as 30, which gives 30·2 + 1 − 30 +
// 1 = 32.
int commercialDays(Date first, Date last) {
    const int firstDay = std::min(first.day(), commercialMonth);
    const int lastDay = last.isLastOfMonth() ? commercialMonth : last.day();
    return commercialYear * (last.year() - first.year()) + commercialMonth * (last.month() - first.month()) + lastDay -
           firstDay + 1;
}

Date addMonths(Date date, std::int64_t months) {
    // Months are counted from zero so that division and remainder give year and month. For 31
    // October 2023 plus 4: 2023·12 + 9 + 4 = 24289, which is year 2024, remainder 1, February.
    // Adding 30 days to its first overshoots into March, so the minimum picks 29 February.
    const std::int64_t monthsSinceYearZero = date.year() * monthsPerYear + (date.month() - january) + months;
    const Date monthStart(static_cast<int>(monthsSinceYearZero / monthsPerYear),
                          static_cast<int>(monthsSinceYearZero % monthsPerYear) + january, 1);
    return std::min(monthStart + (date.day() - 1), UltimoDiaDelMes(monthStart)).atSecond(date.secondOfDay());
}

} // namespace

int DiasEntre(Date first, Date last, DayMode mode) {
    const int calendarDays = last - first + 1;
    // One day has to be settled here: 28 February 2023 alone would otherwise count 30 − 28 + 1 = 3
    // commercial days.
    if (calendarDays <= 1)
        return std::max(calendarDays, 0);
    return mode == DayMode::commercial ? commercialDays(first, last) : calendarDays;
}

std::optional<DateRange> IntersecRangNum(DateRange window, DateRange range) {
    const DateRange shared{std::max(window.from, range.from), std::min(window.to, range.to)};
    return shared.isReversed() ? std::nullopt : std::optional(shared);
}

Date SumaAFecha(int count, DateUnit unit, Date date) {
    if (unit == DateUnit::day)
        return date + count;
    return addMonths(date, unit == DateUnit::year ? count * monthsPerYear : count);
}

Date PrimerDiaDelMes(Date date) {
    return date.atMidnight() - (date.day() - 1);
}

Date UltimoDiaDelMes(Date date) {
    constexpr int longestMonth = 31;
    // 31 days after the first of a month is in the next month, whatever the length: 1 February
    // leads to early March, whose first day less one is the end of February.
    return PrimerDiaDelMes(PrimerDiaDelMes(date) + longestMonth) - 1;
}

Date EneroPrimero(Date date) {
    return {date.year(), january, 1};
}

Date DiciembreUltimo(Date date) {
    return {date.year(), december, 31};
}

} // namespace nomina
