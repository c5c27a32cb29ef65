/*
 * Checks the engine's counts of Sundays, holidays, working days and weekdays over a calendar that
 * is stored for August 2025 alone. The expected figures turn on two things: which days an absence
 * takes away, and whether a 31st counts. Sundays and earned Sundays are separate counts, because
 * an absence during the week costs the rest that follows without removing the Sunday itself. New
 * absences are followed by stand() before the next count.
 */
#include "tests/engine/fixture/absences.hpp"

namespace nomina {
namespace {

/// August 2025: Sundays on the 3rd, 10th, 17th, 24th and 31st; holidays on the 7th, the 18th and, here, the 31st.
class RestDaysOfAugust : public PayrollWithAbsences {
protected:
    using Counts = std::array<Extended, 3>;
    const DateRange august = between("2025-08-01", "2025-08-31");
    const Calendar calendar{.code = 1};

    RestDaysOfAugust() { addCalendar(august, {on("2025-08-07"), on("2025-08-18"), august.to}); }

    static Counts listed(const RestDays& days) { return {days.sundays, days.earnedSundays, days.holidays}; }
    Counts restDays() {
        stand(august);
        return listed(engine.PNmDiasDomingos(calendar, august));
    }
};

TEST_F(RestDaysOfAugust, ASundayOnThe31stCountsOnlyByRealDays) {
    // The 31st is left out of the Sundays but stays among the holidays.
    EXPECT_EQ(restDays(), (Counts{4, 4, 3}));
    update("nm_pares", {{"dia_toma", "A"}});
    EXPECT_EQ(restDays(), (Counts{5, 5, 3}));
}

TEST_F(RestDaysOfAugust, AnAbsenceCostsItsOwnDaysAndTheWeeksRest) {
    // 28 July is the Monday of the week that ends on 3 August, so that Sunday is no longer earned.
    addAbsence(paidLeave, between("2025-07-28", "2025-07-28"));
    EXPECT_EQ(restDays(), (Counts{4, 3, 3}));
    // The 10th is itself a Sunday, so both counts lose it.
    addAbsence(paidLeave, between("2025-08-10", "2025-08-10"));
    EXPECT_EQ(restDays(), (Counts{3, 2, 3}));
    // Monday the 18th is lost as a holiday and also costs the 24th, which leaves only the 17th
    // earned.
    addAbsence(paidLeave, between("2025-08-18", "2025-08-18"));
    EXPECT_EQ(restDays(), (Counts{3, 1, 2}));
}

TEST_F(RestDaysOfAugust, The31stIsCountedApart) {
    addAbsence(sickLeave, {august.to, august.to});
    stand(august);
    EXPECT_EQ(listed(engine.PNmDiasDomingos31(calendar, august)), (Counts{0, 1, 1}));
    engine.gBoIncapDia31 = true;
    EXPECT_EQ(listed(engine.PNmDiasDomingos31(calendar, august)), (Counts{1, 1, 1}));
    // Paid leave clears all three counts, even with the flag still on.
    addAbsence(paidLeave, {august.to, august.to});
    stand(august);
    EXPECT_EQ(listed(engine.PNmDiasDomingos31(calendar, august)), (Counts{0, 0, 0}));
}

TEST_F(RestDaysOfAugust, RealDaysAreThoseThatTheCalendarHas) {
    // July has no days in the calendar, so only 1 to 20 August count, with the Sundays 3, 10 and
    // 17.
    const CalendarDays real = engine.PNmDiasRealesMes(calendar, between("2025-07-01", "2025-08-20"));
    EXPECT_EQ((Counts{real.days, real.sundays, real.holidays}), (Counts{20, 3, 2}));
    EXPECT_EQ(engine.PNmDiasRealesMes({.code = 1, .prefix = "XX"}, august).days, 0);
}

TEST_F(RestDaysOfAugust, AbsencesAddTheirWorkingDaysToThoseNotWorked) {
    addAbsence(paidLeave, between("2025-08-15", "2025-08-19"));
    stand(august);
    engine.DiasNoTrabajados(employee(), absences(), august, commercial, Absences::interrupting);
    // The 7 are days of rest: five Sundays, the 7th and the 18th, with the 31st counted once. The
    // absence adds its other days, the 15th, 16th and 19th.
    EXPECT_EQ(engine.DiasHabiles(calendar, august), 7);
    EXPECT_EQ(engine.CalcDiasHabilesTrab(absences(), calendar, august), 7 + 3);
}

TEST_F(RestDaysOfAugust, AWeekdayCountsWithoutAbsenceOrOnThe31st) {
    addAbsence(paidLeave, between("2025-08-23", "2025-08-31"));
    stand(august);
    // The absence takes Saturdays 23 and 30. Sunday the 24th still counts, and only the 31st is
    // left out.
    EXPECT_EQ(engine.PNmDiasSemana(calendar, august, Weekday::saturday), 3);
    EXPECT_EQ(engine.PNmDiasSemana(calendar, august, Weekday::sunday), 4);
}

} // namespace
} // namespace nomina
