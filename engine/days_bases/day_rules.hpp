#pragma once

#include "engine/state/types.hpp"

#include <string>
#include <string_view>

// What the day counters share.
namespace nomina {

/// An incapacity that lasts longer than this has rules of its own in February.
inline constexpr int longIncapacityDays = 180;

inline bool is31st(Date date) {
    return date.day() == 31;
}
/// The date or, for a 31st, the 1st of the next month.
inline Date pastThe31st(Date date) {
    return is31st(date) ? date + 1 : date;
}
int count31sts(DateRange days);

/// Whether a window is counted by commercial days and starts in February, where absences count their real days.
inline bool isCommercialFebruary(DayMode mode, DateRange window) {
    return mode == DayMode::commercial && window.from.month() == february;
}
/// The days that an overlap of several days with a vacation or an incapacity takes from a window.
int daysTakenFrom(DateRange window, DateRange overlap, DayMode mode);

/// FEC_DESD to FEC_HAST.
inline DateRange spanOf(const Row& row) {
    return row.range("fec_desd", "fec_hast");
}

/// The SQL condition that the days between two columns meet the window from :first to :last.
std::string meetsWindow(std::string_view fromColumn, std::string_view toColumn);
/// The filter that narrows a dataset to the contract of an employee row.
std::string contractFilter(const Row& employee);

} // namespace nomina
