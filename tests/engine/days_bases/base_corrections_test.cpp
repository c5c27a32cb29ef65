/*
 * Checks the corrections made to a base when pay and the days it covers fall on different sides of
 * the averaging window's edge. The prorating tests spread the pay of half-month periods over their
 * days, while the vacation tests follow the days taken instead of the payment date. The
 * corrections are whole days at a daily rate, and the vacation results are then divided by the
 * three months of their window.
 */
#include "tests/engine/fixture/base_prototype.hpp"

namespace nomina {
namespace {

/// The month from 21 April to 20 May, over half-month pay periods.
class ProratedBase : public BasePrototype {
protected:
    const DateRange upToThe20th = between("2025-05-16", "2025-05-20");

    ProratedBase() {
        update("nm_tprot", {{"tip_prot", "R"}, {"ran_prom", 1}});
        for (const DateRange period : {between("2025-04-16", "2025-04-30"), between("2025-05-16", "2025-05-31")})
            insert("nm_perio", {{"cod_pare", 1}, {"fec_desd", period.from}, {"fec_hast", period.to}});
    }
};

TEST_F(ProratedBase, ThePayPeriodsAtTheEdgesAreSpreadOverTheirDays) {
    addLine(overtime, 'G');
    pay(overtime, "2025-04-30", 1500);
    pay(overtime, "2025-05-31", 150);
    // Less 5 of April's 15 days; and the 10 of May that lie beyond are set against those.
    EXPECT_NEAR(baseOf(upToThe20th), 1500 - (500 - 100), cent);

    // Now only the 500 for 16 to 20 April come off; the 100 of May are no longer set against them.
    engine.gStTip_Lpri = 'S';
    EXPECT_NEAR(baseOf(upToThe20th), 1000, cent);

    // Without pay periods there is nothing to spread a payment over, and the 1500 stand.
    database->execute("DELETE FROM nm_perio");
    EXPECT_NEAR(baseOf(upToThe20th), 1500, cent);
}

TEST_F(ProratedBase, TheSalaryIsSpreadOverTheDaysWorked) {
    addLine(salaryConcept, 'G');
    addConcept(50);
    addAbsence(50, between("2025-04-16", "2025-04-18"));
    pay(salaryConcept, "2025-04-30", 1200);
    // Three days of absence leave 12 worked days at 100. Of the five days before the window only
    // the 19th and 20th were worked, so 200 come off.
    EXPECT_NEAR(baseOf(upToThe20th), 1200 - 1200.0 / 12 * 2, cent);

    // A range of 15 days covers 16 to 30 May.
    update("nm_tprot", {{"uni_prom", "D"}, {"ran_prom", 15}});
    pay(salaryConcept, "2025-05-30", 1500);
    EXPECT_NEAR(baseOf(between("2025-05-16", "2025-05-30")), 1500, cent) << "the 31st has no share";
}

using VacationInBase = BasePrototype;

TEST_F(VacationInBase, PayFollowsTheDaysTakenInsideTheWindow) {
    struct Case {
        std::string name;
        DateRange taken;
        std::string_view paidOn;
        double adjustment;
        std::string_view mark = "";
        int daysPaid = 15;
    };
    const DateRange acrossStart = between("2024-12-26", "2025-01-10");
    // A day is worth 1500 / 15 = 100. Paid before the window, 1 to 10 January add 1000; paid
    // inside it, 26 to 30 December take off 500, since 31 December does not count. RELVAC adds the
    // days inside although the payment is inside too.
    const std::vector<Case> cases{
        {"began and was paid before", acrossStart, "2024-12-20", 1000},
        {"began before, paid inside", acrossStart, "2025-01-05", -500},
        {"liquidated again inside", acrossStart, "2025-01-05", 1000, "RELVAC"},
        {"no days paid", acrossStart, "2024-12-20", 0, "", 0},
        {"runs past the end", between("2025-03-20", "2025-04-04"), "2025-03-15", -400},
        {"wholly inside", between("2025-02-01", "2025-02-15"), "2025-01-30", 0},
        {"inside, paid before", between("2025-01-02", "2025-01-16"), "2024-12-30", 1500},
        {"afterwards, paid inside", between("2025-04-01", "2025-04-15"), "2025-03-30", -1500},
    };
    addLine(vacationConcept, 'R');
    pay(vacationConcept, "2025-02-28", 3000);
    // The 3000 paid count for nothing until a vacation row exists.
    EXPECT_NEAR(base(), 0, cent) << "without any vacation granted";

    insert("nm_vacac", {{"val_pago", 1500}});
    for (const Case& each : cases) {
        update("nm_vacac", {{"fec_dis1", each.taken.from},
                            {"fec_dis2", each.taken.to},
                            {"fec_pago", on(each.paidOn)},
                            {"aut_mint", each.mark},
                            {"dia_pagt", each.daysPaid}});
        EXPECT_NEAR(base(), (3000 + each.adjustment) / 3, cent) << each.name;
    }
}

TEST_F(VacationInBase, OnePaidBeforeLosesADayWhenTheWindowEndsRightAfterA31st) {
    addLine(vacationConcept, 'R');
    // No payment falls in the window, so the whole base comes from this row.
    insert("nm_vacac", {{"fec_dis1", on("2024-12-26")},
                        {"fec_dis2", on("2025-01-11")},
                        {"fec_pago", on("2024-12-20")},
                        {"val_pago", 1500},
                        {"dia_pagt", 15}});

    // The 90 days from 2 January hold ten of the vacation, at 100 each.
    EXPECT_NEAR(baseOf(between("2025-04-01", "2025-04-01")), 900.0 / 3, cent);
}

} // namespace
} // namespace nomina
