#pragma once

#include "engine/days_bases/days_and_bases.hpp"

namespace nomina {

/// The days that a calendar of the company has in a window, in order: FEC_CALE, TIP_DIAS and IND_LABO.
Dataset readCalendar(const DaysAndBases& engine, const Calendar& calendar, DateRange window);

enum class DayKind : char { business = 'H', sunday = 'D', holiday = 'F' };

inline DayKind kindOf(const Row& day) {
    return DayKind{day.letter("tip_dias")};
}
inline bool isNonWorking(const Row& day) {
    return day.is("ind_labo", "N");
}

} // namespace nomina
