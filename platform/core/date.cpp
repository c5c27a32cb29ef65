/*
 * Keeps a date as one signed count of seconds from the zero date, negative for earlier dates.
 * Calendar fields are worked out from that count at each call, through dayOf. Figures for year,
 * month and day pass through existingDay, whose refusal becomes an exception in the constructor
 * and an empty result in parseIso. ISO text is read and written at fixed positions.
 */
#include "platform/core/date.hpp"

#include "platform/core/errors.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace nomina {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days zeroDate = chrono::year{1899} / 12 / 30;
constexpr chrono::sys_days firstDate = chrono::year{1} / 1 / 1;
// Exclusive: the first instant that is already out of range.
constexpr chrono::sys_days endOfDates = chrono::year{10'000} / 1 / 1;

// Rounds down, not toward zero, so that times before the zero date fall on the right day: −1
// second is 29 December 1899, where truncation would give the 30th.
chrono::sys_days dayOf(std::int64_t seconds) {
    return zeroDate + chrono::floor<chrono::days>(chrono::seconds{seconds});
}

chrono::year_month_day calendarDayOf(std::int64_t seconds) {
    return dayOf(seconds);
}

std::int64_t secondsTo(chrono::sys_days day) {
    return chrono::seconds{day - zeroDate}.count();
}

std::optional<chrono::sys_days> existingDay(int year, int month, int day) {
    // The calendar's types wrap what they cannot hold, so that month 257 would pass for January.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // ok() catches days that the month lacks, such as 31 April, which the conversion to sys_days
    // would turn into 1 May.
    const auto named = chrono::year{year} / month / day;
    return named.ok() ? std::optional<chrono::sys_days>(named) : std::nullopt;
}

/// Whether `text` has a figure wherever `shape` has a '0', and is otherwise the same.
bool hasShape(std::string_view text, std::string_view shape) {
    // With both ends given, equal() also demands equal lengths, so a match guarantees that the
    // fixed positions read later exist and hold figures.
    return std::equal(text.begin(), text.end(), shape.begin(), shape.end(), [](char found, char wanted) {
        return wanted == '0' ? found >= '0' && found <= '9' : found == wanted;
    });
}

int twoFiguresAt(std::string_view text, std::size_t position) {
    return (text[position] - '0') * 10 + (text[position + 1] - '0');
}

} // namespace

Date::Date(int year, int month, int day) {
    const auto named = existingDay(year, month, day);
    if (!named)
        throw ConversionError(fmt::format("La fecha {:04}-{:02}-{:02} no existe", year, month, day));
    seconds_ = secondsTo(*named);
}

Date Date::fromSerial(double days) {
    // Rounds to the whole second, as binary fractions of a day are rarely exact: 1.5 gives 129,600
    // seconds, noon on 31 December 1899.
    const double seconds = std::round(days * secondsPerDay);
    // Checked before the cast, which is undefined for a double that does not fit. NaN needs its
    // own test because it fails both comparisons.
    if (std::isnan(seconds) || seconds < static_cast<double>(secondsTo(firstDate)) ||
        seconds >= static_cast<double>(secondsTo(endOfDates)))
        throw ConversionError(fmt::format("El número {} no corresponde a una fecha", days));
    Date date;
    date.seconds_ = static_cast<std::int64_t>(seconds);
    return date;
}

std::optional<Date> Date::parseIso(std::string_view text) {
    const bool hasTime = hasShape(text, "0000-00-00 00:00:00");
    if (!hasTime && !hasShape(text, "0000-00-00"))
        return std::nullopt;
    const int year = twoFiguresAt(text, 0) * 100 + twoFiguresAt(text, 2);
    const auto named = existingDay(year, twoFiguresAt(text, 5), twoFiguresAt(text, 8));
    if (!named)
        return std::nullopt;

    Date date;
    date.seconds_ = secondsTo(*named);
    if (!hasTime)
        return date;
    const int hour = twoFiguresAt(text, 11);
    const int minute = twoFiguresAt(text, 14);
    const int second = twoFiguresAt(text, 17);
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return date.atSecond((hour * 60 + minute) * 60 + second);
}

int Date::year() const {
    return static_cast<int>(calendarDayOf(seconds_).year());
}

int Date::month() const {
    return static_cast<int>(static_cast<unsigned>(calendarDayOf(seconds_).month()));
}

int Date::day() const {
    return static_cast<int>(static_cast<unsigned>(calendarDayOf(seconds_).day()));
}

Weekday Date::weekday() const {
    // chrono encodes Sunday as 0, while Weekday starts at 1.
    return static_cast<Weekday>(chrono::weekday{dayOf(seconds_)}.c_encoding() + 1);
}

int Date::secondOfDay() const {
    // As dayOf rounds down, this lies between 0 and 86,399 even before the zero date.
    return static_cast<int>(seconds_ - secondsTo(dayOf(seconds_)));
}

// The argument is added unchecked, so callers must keep it within one day; 86,400 would give the
// next midnight.
Date Date::atSecond(int secondOfDay) const {
    Date date;
    date.seconds_ = secondsTo(dayOf(seconds_)) + secondOfDay;
    return date;
}

bool Date::isLastOfMonth() const {
    return (*this + 1).day() == 1;
}

std::string Date::iso() const {
    return std::string(isoText().view());
}

Date::IsoText Date::isoText() const {
    // Writes from the right, padding with zeros: 7 in two figures gives "07". Figures beyond
    // `count` are dropped.
    const auto writeFigures = [](char* at, unsigned value, int count) {
        for (at += count; count-- > 0; value /= 10)
            *--at = static_cast<char>('0' + value % 10);
    };
    const chrono::year_month_day day = calendarDayOf(seconds_);
    // The template supplies the separators and the final null. A length of 10 hides the time,
    // which is uncovered below when it is not midnight.
    IsoText text{"0000-00-00 00:00:00", 10};
    writeFigures(text.characters, static_cast<unsigned>(static_cast<int>(day.year())), 4);
    writeFigures(text.characters + 5, static_cast<unsigned>(day.month()), 2);
    writeFigures(text.characters + 8, static_cast<unsigned>(day.day()), 2);
    // For 3,725 seconds the three writes give 01, 02 and 05.
    if (const auto second = static_cast<unsigned>(secondOfDay()); second != 0) {
        writeFigures(text.characters + 11, second / 3600, 2);
        writeFigures(text.characters + 14, second / 60 % 60, 2);
        writeFigures(text.characters + 17, second % 60, 2);
        text.length = sizeof text.characters - 1;
    }
    return text;
}

int operator-(Date later, Date earlier) {
    // Both sides are reduced to days before subtracting, so 23:59 to 00:01 of the next day counts
    // as 1.
    return static_cast<int>((dayOf(later.seconds_) - dayOf(earlier.seconds_)).count());
}

} // namespace nomina
