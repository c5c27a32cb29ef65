#pragma once

#include "engine/days_bases/days_and_bases.hpp"

namespace nomina {

/// An amount brought to a month of 30 days; 0 when there are no days.
inline Extended perMonth(Extended amount, Extended days) {
    return divideOrZero(amount, days) * commercialMonth;
}

/// The days worked that an average divides by.
Extended daysAveraged(DaysAndBases& engine, const Row& employee, Dataset& absences, DateRange window, DayMode mode);

} // namespace nomina
