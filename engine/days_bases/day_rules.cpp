/*
 * Holds the small date rules and SQL fragments that the day counters share.
 */
#include "engine/days_bases/day_rules.hpp"

#include "platform/core/text.hpp"

#include <fmt/compile.h>

namespace nomina {

// Steps from one month end to the next: 15 January to 31 March visits three month ends and counts
// two.
int count31sts(DateRange days) {
    int count = 0;
    for (Date monthEnd = UltimoDiaDelMes(days.from); monthEnd <= days.to; monthEnd = UltimoDiaDelMes(monthEnd + 1)) {
        if (is31st(monthEnd))
            ++count;
    }
    return count;
}

// The window's first month decides, not the overlap's.
int daysTakenFrom(DateRange window, DateRange overlap, DayMode mode) {
    return DiasEntre(overlap, isCommercialFebruary(mode, window) ? DayMode::calendar : mode);
}

// A period meets the window if it starts inside, ends inside or covers it.
std::string meetsWindow(std::string_view fromColumn, std::string_view toColumn) {
    return fmt::format("({0} BETWEEN :first AND :last OR {1} BETWEEN :first AND :last"
                       " OR ({0} < :first AND {1} > :last))",
                       fromColumn, toColumn);
}

std::string contractFilter(const Row& employee) {
    return fmt::format(FMT_COMPILE("cod_empr = {} and cod_empl = {} and nro_cont = {}"), employee.integer("cod_empr"),
                       employee.int64("cod_empl"), singleQuoted(employee.text("nro_cont")));
}

} // namespace nomina
