#pragma once

#include "platform/core/date.hpp"

#include <optional>

namespace nomina {

/// How days are counted. Stored data may hold any letter; all but 'C' count calendar days.
enum class DayMode : char { commercial = 'C', calendar = 'A', julian = 'J' };

enum class DateUnit : char { day = 'D', month = 'M', year = 'Y' };

inline constexpr int january = 1;
inline constexpr int february = 2;
inline constexpr int december = 12;
inline constexpr int commercialMonth = 30;
inline constexpr int commercialYear = 360;

/// Days from `first` to `last`, both counted: 1 for one day, 0 for a reversed range.
///
/// The commercial calendar gives every month 30 days: 360·Δyears + 30·Δmonths + e − min(d1, 30) + 1, where d1 is the
/// first day and e is 30 when `last` ends its month, else its day. So 16 to 28 February 2023 is 15 days, as is 16 to
/// 31 March.
int DiasEntre(Date first, Date last, DayMode mode);
inline int DiasEntre(DateRange range, DayMode mode) {
    return DiasEntre(range.from, range.to, mode);
}

/// The days that two ranges share; nothing when they do not meet or either is reversed.
std::optional<DateRange> IntersecRangNum(DateRange window, DateRange range);

/// `date` moved by `count` units, clamped to the last day of the month it lands in.
Date SumaAFecha(int count, DateUnit unit, Date date);

Date PrimerDiaDelMes(Date date); ///< First day of the date's month.
Date UltimoDiaDelMes(Date date); ///< Last day of the date's month.
Date EneroPrimero(Date date);    ///< 1 January of the date's year.
Date DiciembreUltimo(Date date); ///< 31 December of the date's year.

/// The whole month that holds `date`.
inline DateRange monthOf(Date date) {
    return {PrimerDiaDelMes(date), UltimoDiaDelMes(date)};
}

} // namespace nomina
