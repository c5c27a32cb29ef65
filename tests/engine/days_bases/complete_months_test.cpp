/*
 * Checks how many complete months the engine finds in a window of dates once absences and the
 * contract's own dates are applied. Tests write rows, stand the engine on March and ask for a
 * count, so a case shows little more than its window. The plain count is set against one that lets
 * a month open on its first business day, and a third takes its window from a prototype row.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/absences.hpp"

namespace nomina {
namespace {

class CompleteMonths : public PayrollWithAbsences {
protected:
    const DateRange year = between("2025-01-01", "2025-12-31");

    int months(DateRange window) { return engine.PNmMesCompletos(employee(), absences(), window); }
    int monthsByBusinessDay(DateRange window) { return engine.PNmMesCompletoDiaHabil(employee(), absences(), window); }
    // Stands the engine and selects nm_tprot again at every call, so a test may change prototype
    // or contract between calls.
    int monthsOfPrototype(Date end) {
        stand(march);
        return engine.PNmMesCompletoPrototipo(employee(), absences(), database->select("SELECT * FROM nm_tprot"), end);
    }
};

TEST_F(CompleteMonths, PartialMonthsAtEitherEndDoNotCount) {
    stand(march);
    // April cut at the 29th is partial, yet March up to the 30th is whole. February needs its real
    // last day: the 28th serves in 2025, not in leap year 2024. A reversed window gives 0.
    for (const auto& [from, to, count] :
         std::vector<std::tuple<const char*, const char*, int>>{{"2025-01-01", "2025-12-31", 12},
                                                                {"2025-01-15", "2025-12-31", 11},
                                                                {"2025-01-01", "2025-04-29", 3},
                                                                {"2025-01-01", "2025-03-30", 3},
                                                                {"2025-01-01", "2025-02-28", 2},
                                                                {"2024-01-01", "2024-02-28", 1},
                                                                {"2025-03-05", "2025-03-20", 0},
                                                                {"2025-05-01", "2025-03-31", 0}})
        EXPECT_EQ(months(between(from, to)), count) << from << " to " << to;
}

TEST_F(CompleteMonths, AnInterruptionCostsItsMonth) {
    addAbsence(unpaidLeave, inMarch(20, 20));
    addAbsence(paidLeave, between("2025-05-05", "2025-05-09"));
    stand(march);
    EXPECT_EQ(months(year), 11);
    EXPECT_EQ(months(between("2025-01-01", "2025-03-10")), 2);
    // Four months are touched; March comes off for its interruption and again for starting on the
    // 10th, which leaves 2.
    EXPECT_EQ(months(between("2025-03-10", "2025-06-30")), 2) << "a partial first month comes off, counted or not";
}

TEST_F(CompleteMonths, AMonthMayBeCompleteFromItsFirstBusinessDay) {
    addCalendar(between("2025-01-01", "2025-01-05"), {year.from});
    addCalendar(between("2025-06-01", "2025-06-05"), {on("2025-06-02")});
    stand(march);
    EXPECT_EQ(months({on("2025-01-02"), year.to}), 11);
    // The flag forgives a late start in January but not in June, where only the business-day count
    // accepts the 3rd.
    engine.gBoVal_Ener = true;
    EXPECT_EQ(months({on("2025-01-02"), year.to}), 12);
    EXPECT_EQ(months({on("2025-06-03"), year.to}), 6);
    EXPECT_EQ(monthsByBusinessDay({on("2025-06-03"), year.to}), 7);
    EXPECT_EQ(monthsByBusinessDay({on("2025-06-04"), year.to}), 6);
}

TEST_F(CompleteMonths, TheContractTrimsTheWindow) {
    update("nm_contr", {{"ind_acti", "R"},
                        {"fec_deja", on("2025-06-10")},
                        {"fec_anti", on("2025-02-01")},
                        {"fec_ingr", on("2025-04-01")}});
    stand(march);
    // The plain count starts at fec_anti and passes over fec_deja while ind_acti is R: February to
    // December. The business-day count stops at fec_deja as well: February to May.
    EXPECT_EQ(months(year), 11);
    EXPECT_EQ(monthsByBusinessDay(year), 4);
    update("nm_contr", {{"ind_acti", "I"}, {"fec_anti", {}}});
    EXPECT_EQ(engine.PNmMesCompletos(database->select("SELECT * FROM nm_contr"), absences(), year), 2);
}

TEST_F(CompleteMonths, APrototypeGivesTheWindowInMonths) {
    insert("nm_tprot", {{"cod_prot", 5}, {"uni_prom", "M"}, {"ran_prom", 12}});
    EXPECT_EQ(monthsOfPrototype(year.to), 12);
    // ran_prom is no ceiling: an end in mid-December touches a thirteenth month.
    EXPECT_EQ(monthsOfPrototype(on("2025-12-15")), 13);
    EXPECT_EQ(monthsOfPrototype(on("2025-12-01")), 12);
    update("nm_contr", {{"fec_ingr", on("2025-03-10")}});
    EXPECT_EQ(monthsOfPrototype(year.to), 9);
    update("nm_tprot", {{"uni_prom", "D"}});
    EXPECT_THROW(monthsOfPrototype(year.to), Error);
}

} // namespace
} // namespace nomina
