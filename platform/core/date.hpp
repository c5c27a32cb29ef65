#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nomina {

enum class Weekday { sunday = 1, monday, tuesday, wednesday, thursday, friday, saturday };

/// A day with a time of day, to the second; in payroll the time is nearly always midnight.
///
/// The default is the zero date, 30 December 1899, which is also what a null column reads as.
class Date {
public:
    constexpr Date() = default;
    /// Throws ConversionError for a day that does not exist.
    Date(int year, int month, int day);

    /// From days since the zero date, the fraction being the time of day. Throws ConversionError beyond years 1-9999.
    static Date fromSerial(double days);
    /// From "YYYY-MM-DD", alone or followed by " HH:MM:SS"; nothing for any other text.
    static std::optional<Date> parseIso(std::string_view text);

    int year() const;
    int month() const;
    int day() const;
    Weekday weekday() const;
    int secondOfDay() const;
    Date atSecond(int secondOfDay) const;
    Date atMidnight() const { return atSecond(0); }

    bool isZero() const { return seconds_ == 0; }
    bool isLastOfMonth() const;
    double serial() const { return static_cast<double>(seconds_) / secondsPerDay; }
    /// "YYYY-MM-DD", followed by " HH:MM:SS" unless the time is midnight.
    std::string iso() const;
    /// The same text in a buffer of one's own, for a value bound at every statement.
    struct IsoText {
        char characters[20]; ///< Ends with a null character.
        std::uint8_t length;
        std::string_view view() const { return {characters, length}; }
    };
    IsoText isoText() const;

    Date& operator+=(int days) {
        seconds_ += days * secondsPerDay;
        return *this;
    }
    Date& operator++() { return *this += 1; }
    friend Date operator+(Date date, int days) { return date += days; }
    friend Date operator-(Date date, int days) { return date += -days; }
    /// Calendar days from `earlier` to `later`, whatever their times of day: 0 for the same day.
    friend int operator-(Date later, Date earlier);
    friend auto operator<=>(Date, Date) = default;

private:
    static constexpr std::int64_t secondsPerDay = 86'400;
    std::int64_t seconds_ = 0;
};

/// A stretch of days, both ends included.
struct DateRange {
    Date from;
    Date to;

    bool isReversed() const { return from > to; }
    bool isOneDay() const { return from == to; }
    bool contains(Date date) const { return from <= date && date <= to; }
    friend bool operator==(const DateRange&, const DateRange&) = default;
};

} // namespace nomina
