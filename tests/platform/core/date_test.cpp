/*
 * Checks dates as values: their parts, serial numbers, ISO text, differences and display, and the
 * clock that supplies the current time. The accepted range runs from 1 January of year 1 to 31
 * December 9999, and whatever lies outside must be refused, by an exception or, when parsing, by
 * an empty result.
 */
#include "platform/core/clock.hpp"
#include "platform/core/date.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/format_settings.hpp"
#include "platform/core/guards.hpp"
#include "tests/support/values.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace nomina {
namespace {

TEST(Dates, KnowTheirPartsWeekdayAndSerialDay) {
    // The serial counts days from 30 December 1899, with the time as a fraction. Before that day
    // it still runs forward: -0.25 is -1 + 0.75, which is 18:00 on the 29th.
    const struct {
        const char* iso;
        int year, month, day;
        Weekday weekday;
        double serial;
    } cases[] = {{"1899-12-30", 1899, 12, 30, Weekday::saturday, 0},
                 {"1899-12-29 18:00:00", 1899, 12, 29, Weekday::friday, -0.25},
                 {"1970-01-01", 1970, 1, 1, Weekday::thursday, 25569},
                 {"2023-01-01 12:00:00", 2023, 1, 1, Weekday::sunday, 44927.5},
                 {"2024-02-29", 2024, 2, 29, Weekday::thursday, 45351},
                 {"9999-12-31", 9999, 12, 31, Weekday::friday, 2958465}};
    for (const auto& [iso, year, month, day, weekday, serial] : cases) {
        SCOPED_TRACE(iso);
        const Date date = on(iso);
        EXPECT_EQ(std::tuple(date.year(), date.month(), date.day()), std::tuple(year, month, day));
        EXPECT_EQ(date.atMidnight(), Date(year, month, day));
        EXPECT_EQ(date.weekday(), weekday);
        EXPECT_EQ(date.serial(), serial);
        // The way back must give the same text, in which midnight is written without a time.
        EXPECT_EQ(Date::fromSerial(serial).iso(), iso);
    }
}

TEST(Dates, WriteEveryFigureOfTheirIsoForm) {
    for (const char* iso : {"0001-01-01", "0999-09-09 09:09:09", "2024-12-31 23:59:59", "2025-03-01 00:00:01"})
        EXPECT_EQ(on(iso).iso(), iso);
}

TEST(Dates, RefuseDaysThatDoNotExist) {
    EXPECT_THROW(Date(2023, 2, 29), ConversionError);
    // 257 is 256 + 1, so a month cut to eight bits before the check would pass as January.
    EXPECT_THROW(Date(2023, 257, 1), ConversionError);
    EXPECT_THROW(Date(0, 1, 1), ConversionError);
    // The first two are one day past each end of the range. NaN fails every ordered comparison, so
    // a test for "too small or too large" alone would let it through.
    for (const double serial : {2958466.0, -693594.0, 1e300, std::nan("")})
        EXPECT_THROW(Date::fromSerial(serial), ConversionError) << serial;
    for (const char* text : {"", "1900-02-29", "2023-13-01", "2023-1-01", "2023-01-0x", "2023-01-01 24:00:00",
                             "2023-01-01 10:60:00", "2023-01-01 10:00", "01/01/2023"})
        EXPECT_EQ(Date::parseIso(text), std::nullopt) << text;
}

TEST(Dates, DifferByCalendarDaysWhateverTheTime) {
    // Little more than a day has passed, but the dates are two apart because 2024 has a 29
    // February.
    EXPECT_EQ(on("2024-03-01 00:00:01") - on("2024-02-28 23:59:59"), 2);
    EXPECT_EQ(on("2024-03-01") - on("2024-03-01 08:00:00"), 0);
}

TEST(Dates, AreShownByAPatternOrInTheShortFormat) {
    EXPECT_EQ(formatDate(on("2024-03-05"), "YYYYmmDD, d"), "20240305, d");
    // Puts the shared settings back at the end of the test, even if something throws, so that
    // later tests do not see this format.
    const Restore saved{formatSettings()};
    formatSettings().shortDateFormat = "dd/MM/yyyy";
    EXPECT_EQ(formatDate(on("2024-03-05 10:00:00")), "05/03/2024");
}

TEST(Clock, CanBeHeldAndThenRunsAgain) {
    {
        const FixedClock outer(on("2020-01-01 08:30:00"));
        {
            // Clocks nest: when the inner one ends, the outer one's time holds again, and only
            // after both does real time return.
            const FixedClock inner(on("2021-06-30"));
            EXPECT_EQ(now(), on("2021-06-30"));
        }
        EXPECT_EQ(now(), on("2020-01-01 08:30:00"));
    }
    // No time zone is a whole day from Greenwich.
    EXPECT_NEAR(now().serial(), 25569 + static_cast<double>(std::time(nullptr)) / 86400, 1);
}

} // namespace
} // namespace nomina
