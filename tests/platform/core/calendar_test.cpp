/*
 * Checks the date arithmetic: days between two dates, moves by day, month or year, the limits of
 * months and years, and the overlap of ranges. Most tests run a table of cases through one
 * function, with both ends of a range included in its count.
 */
#include "platform/core/calendar.hpp"
#include "platform/core/errors.hpp"
#include "tests/support/values.hpp"

#include <gtest/gtest.h>

namespace nomina {
namespace {

TEST(Calendar, CountsCommercialAndCalendarDaysWithBothEnds) {
    // A commercial month has 30 days, and an end on the last of the month counts as the 30th: 16
    // to 28 February 2023 is 30 - 16 + 1 = 15. A start on 28 February stays the 28th, so to 31
    // March it is 30 + 30 - 28 + 1 = 33. A reversed range gives 0, never a negative, and the time
    // of day is ignored.
    const struct {
        const char *first, *last;
        int commercial, calendar;
    } cases[] = {
        {"2023-01-01", "2023-01-31", 30, 31},       {"2023-02-16", "2023-02-28", 15, 13},
        {"2024-02-16", "2024-02-28", 13, 13}, // In a leap year the 28th does not end the month.
        {"2024-02-16", "2024-02-29", 15, 14},       {"2023-03-16", "2023-03-31", 15, 16},
        {"2023-02-28", "2023-03-31", 33, 32},       {"2023-01-30", "2023-01-31", 1, 2},
        {"2023-01-31", "2023-02-01", 2, 2},         {"2023-07-01", "2024-06-30", 360, 366},
        {"2023-02-28", "2023-02-28", 1, 1},         {"2023-05-10 17:00:00", "2023-05-10", 1, 1},
        {"2023-01-31", "2023-01-30", 0, 0},         {"2024-01-01", "2023-01-01", 0, 0},
        {"1899-12-30", "2023-01-01", 44282, 44928}, // From a null date: more than 16 bits hold.
    };
    for (const auto& [first, last, commercial, calendar] : cases) {
        SCOPED_TRACE(testing::Message() << first << " to " << last);
        EXPECT_EQ(DiasEntre(between(first, last), DayMode::commercial), commercial);
        for (const DayMode mode : {DayMode::calendar, DayMode::julian, DayMode{'c'}})
            EXPECT_EQ(DiasEntre(between(first, last), mode), calendar);
    }
}

TEST(Calendar, MovesDatesClampingToTheEndOfTheMonth) {
    using enum DateUnit;
    // The day is cut back only where the target month lacks it: 31 March less a month is 28
    // February, but 30 April less a month stays the 30th. The time of day is kept.
    const struct {
        const char* from;
        int count;
        DateUnit unit;
        const char* to;
    } cases[] = {{"2024-03-01", -1, day, "2024-02-29"},   {"2023-04-30", -1, month, "2023-03-30"},
                 {"2023-03-31", -1, month, "2023-02-28"}, {"2023-01-15", -13, month, "2021-12-15"},
                 {"2023-12-31", 2, month, "2024-02-29"},  {"2024-02-29", 1, year, "2025-02-28"},
                 {"2024-02-29", -4, year, "2020-02-29"},  {"2023-01-31 08:00:00", 3, month, "2023-04-30 08:00:00"}};
    for (const auto& [from, count, unit, to] : cases)
        EXPECT_EQ(SumaAFecha(count, unit, on(from)), on(to)) << from;
    // The count fits an int but leads far past the last year a date can hold, so it must throw and
    // not wrap round.
    EXPECT_THROW(SumaAFecha(2'000'000'000, year, on("2023-01-01")), ConversionError);
}

TEST(Calendar, MonthsAndYearsStartAndEndAtMidnight) {
    const Date date = on("2024-02-10 13:00:00");
    EXPECT_EQ(monthOf(date), between("2024-02-01", "2024-02-29"));
    // The end of this month has to be found without stepping to 1 January 10000, which is not a
    // valid date.
    EXPECT_EQ(monthOf(on("9999-12-31")), between("9999-12-01", "9999-12-31"));
    EXPECT_EQ(EneroPrimero(date), on("2024-01-01"));
    EXPECT_EQ(DiciembreUltimo(date), on("2024-12-31"));
}

TEST(Calendar, RangesShareTheirCommonDays) {
    const DateRange may = between("2023-05-01", "2023-05-31");
    EXPECT_EQ(IntersecRangNum(may, between("2023-04-20", "2023-05-03")), between("2023-05-01", "2023-05-03"));
    // One common day is enough for a range. A reversed range shares nothing, even when both its
    // dates lie in May.
    EXPECT_EQ(IntersecRangNum(may, between("2023-05-31", "2023-06-03")), between("2023-05-31", "2023-05-31"));
    EXPECT_EQ(IntersecRangNum(may, between("2023-06-01", "2023-06-03")), std::nullopt);
    EXPECT_EQ(IntersecRangNum(may, between("2023-05-20", "2023-05-10")), std::nullopt);
}

} // namespace
} // namespace nomina
