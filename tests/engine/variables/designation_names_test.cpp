/*
 * Checks the pay, premium and days that designations (nm_pdjef) and assignments (nm_easig) give in
 * a period. Rows are added with a start and a monthly pay, and the six figures of either kind are
 * then read together after standing on April. Designations share the period among them, each
 * giving way to the next, whereas only one assignment is paid. The process in gStIndProceso
 * changes the outcome: with P, the service bonus, closed rows with an end are left out and the
 * current pay is a full month's.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class DesignationNames : public PayrollWithNames {
protected:
    /// Pay, its days, premium, its days, current pay and current premium.
    using Figures = std::vector<double>;
    // April has 30 days, so a day is worth a thirtieth of the monthly figure without any
    // adjustment for the 31st.
    const DateRange april = between("2025-04-01", "2025-04-30");
    const Figures wholeMonth{3'000'000, 30, 600'000, 30, 3'000'000, 600'000};
    // The current pay is cut to the days, 20 of 100,000, but the current premium stays at the full
    // monthly 600,000.
    const Figures twentyDays{2'000'000, 20, 400'000, 20, 2'000'000, 600'000};
    const Figures nothing{0, 0, 0, 0, 0, 0};

    /// The premium is a fifth of the pay.
    void designate(std::string_view since, Extended pay) {
        insert("nm_pdjef", {{"est_desi", "P"}, {"fec_proc", on(since)}, {"sue_vjef", pay}, {"sue_vpri", pay / 5}});
    }
    // Rows with the same record number belong to one assignment; a higher number is a later
    // assignment.
    void assign(int record, DateRange days, Extended pay, std::string_view state = "A") {
        insert("nm_easig", {{"rmt_easi", record},
                            {"gen_pago", "S"},
                            {"est_regi", state},
                            {"fec_desd", days.from},
                            {"fec_hast", days.to},
                            {"sue_vjef", pay},
                            {"sue_vpri", pay / 5}});
    }

    Figures designations() { return figures({"SUE_DESI", "DIA_DESI", "PRI_DESI", "DIA_PDES", "SUE_ADES", "PRI_ADES"}); }
    Figures assignments() { return figures({"SUE_ASIG", "DIA_ASIG", "PRI_ASIG", "DIA_PASI", "SUE_AASI", "PRI_AASI"}); }

private:
    Figures figures(std::initializer_list<std::string_view> names) {
        // Standing afresh makes the engine value the rows again; otherwise it would repeat the
        // figures of an earlier question.
        stand(april);
        Figures answers;
        for (const std::string_view name : names)
            answers.push_back(static_cast<double>(ask(name).asNumber()));
        return answers;
    }
};

TEST_F(DesignationNames, ALaterDesignationTakesItsDaysFromTheEarlierOne) {
    EXPECT_EQ(designations(), nothing);
    designate("2024-01-01", 900'000);
    designate("2025-02-01", 3'000'000);
    // This one starts after April and the one of 2024 gave way in February, so the 3,000,000 fills
    // the month.
    designate("2025-05-10", 9'000'000);
    EXPECT_EQ(designations(), wholeMonth);

    designate("2025-04-16", 4'500'000);
    // Fifteen days at 100,000 and fifteen at 150,000 make 3,750,000, and the premiums add 300,000
    // and 450,000. The current pay is the later one's 15 days, 2,250,000; in the service bonus it
    // is the whole 4,500,000.
    EXPECT_EQ(designations(), (Figures{3'750'000, 30, 750'000, 30, 2'250'000, 900'000}));
    engine.gStIndProceso = "P";
    EXPECT_EQ(designations(), (Figures{3'750'000, 30, 750'000, 30, 4'500'000, 900'000}));
}

TEST_F(DesignationNames, OneFromTheLastDayAddsNothingAndOneFromTheFirstTakesAll) {
    designate("2025-02-01", 3'000'000);
    // A designation from 30 April neither earns a day nor takes one from the earlier designation,
    // whose figures also stay the current ones.
    designate("2025-04-30", 4'500'000);
    EXPECT_EQ(designations(), wholeMonth);

    designate("2025-04-01", 1'500'000);
    EXPECT_EQ(designations(), (Figures{1'500'000, 30, 300'000, 30, 1'500'000, 300'000}));
}

TEST_F(DesignationNames, EveryAbsenceLowersThePayButOnlyInterruptionsThePremium) {
    designate("2025-02-01", 3'000'000);
    addAbsence(paidLeave, between("2025-04-07", "2025-04-11"));
    // The leave takes 5 days of 100,000 from the pay. The premium keeps its 30 days because paid
    // leave is no interruption, and the current pay is not lowered by absences either.
    EXPECT_EQ(designations(), (Figures{2'500'000, 25, 600'000, 30, 3'000'000, 600'000}));

    // The later one has no days, so the earlier one gives the current figures.
    designate("2025-04-16", 4'500'000);
    // This leave covers all 15 days of the later designation and, being an interruption, its
    // premium too. The earlier one has 15 days left: the paid leave cuts its pay to 10 of them,
    // 1,000,000, while its premium keeps 15 at 20,000, or 300,000.
    addAbsence(unpaidLeave, between("2025-04-16", "2025-04-30"));
    EXPECT_EQ(designations(), (Figures{1'000'000, 10, 300'000, 15, 3'000'000, 600'000}));
}

TEST_F(DesignationNames, AClosedDesignationPaysToItsEndButNotInTheServiceBonus) {
    designate("2025-02-01", 3'000'000);
    update("nm_pdjef", {{"est_desi", "C"}, {"fec_term", on("2025-04-20")}});
    EXPECT_EQ(designations(), twentyDays);
    // The service bonus leaves out a designation that has been closed with a date, even for the
    // days before its end.
    engine.gStIndProceso = "P";
    EXPECT_EQ(designations(), nothing);
}

// A closed designation whose termination was never entered gives no day to end it on: it runs on, and leaves the one
// before it the days before its own. From the 10th, 4,500,000 a month for 21 days is 3,150,000 and 900,000 a month
// 630,000; 3,000,000 and 600,000 a month for the 9 days before make 900,000 and 180,000.
TEST_F(DesignationNames, AClosedDesignationWithoutATerminationRunsOn) {
    designate("2025-02-01", 3'000'000);
    insert("nm_pdjef",
           {{"est_desi", "C"}, {"fec_proc", on("2025-04-10")}, {"sue_vjef", 4'500'000}, {"sue_vpri", 900'000}});
    EXPECT_EQ(designations(), (Figures{4'050'000, 30, 810'000, 30, 3'150'000, 900'000}));
    engine.gStIndProceso = "P";
    EXPECT_EQ(designations(), (Figures{4'050'000, 30, 810'000, 30, 4'500'000, 900'000}));
}

TEST_F(DesignationNames, AVacationIsValuedOverTheMonthInWhichItEnds) {
    designate("2025-05-11", 3'000'000);
    // The vacation ends in May, so May is valued although the engine stands on April: from the
    // 11th to the 30th there are 20 commercial days.
    engine.gDtFecFiva = on("2025-05-05");
    EXPECT_EQ(designations(), twentyDays);
}

TEST_F(DesignationNames, ALongPeriodPaysOneMonthAndIsValuedOnceForTheEmployee) {
    designate("2024-01-01", 3'000'000);
    stand(between("2025-01-01", "2025-06-30"));
    // Six months are valued as one of 30 days.
    EXPECT_EQ(ask("DIA_DESI"), 30);
    // With the table emptied, the current pay can only come from the valuation made for the first
    // question.
    clear("nm_pdjef");
    EXPECT_EQ(ask("SUE_ADES"), 3'000'000);
}

TEST_F(DesignationNames, NoRowIsLostWhenCountingDaysReadsTheCalendar) {
    // The pay reveals a lost row where the days would not. Without the designation of the 16th,
    // the first would run on to the 25th and the 6 days from the hire would be paid at 50,000, for
    // 1,300,000 in all, still with 11 days.
    setFlag("Z0000017", "S");
    addCalendar(between("2025-01-01", "2025-01-05"), {on("2025-01-01")});
    update("nm_contr", {{"fec_ingr", on("2025-01-20")}});
    designate("2025-01-01", 1'500'000);
    designate("2025-01-16", 3'000'000);
    designate("2025-01-26", 6'000'000);
    stand(between("2025-01-01", "2025-01-31"));

    // Five days at 200,000 and, from the hire date, six at 100,000.
    expectAnswers({{"SUE_DESI", 1'600'000}, {"DIA_DESI", 11}});
}

TEST_F(DesignationNames, OnlyTheLatestRowOfTheLatestAssignmentIsPaid) {
    assign(1, between("2025-01-01", "2025-12-31"), 3'000'000);
    // Number 9 is the highest but starts in May, so it does not displace the assignment in force
    // in April.
    assign(9, between("2025-05-01", "2025-12-31"), 9'000'000);
    EXPECT_EQ(assignments(), wholeMonth);

    // The first ten days go unpaid: neither the earlier row of assignment 2 nor assignment 1,
    // which also covers them, fills the gap.
    assign(2, between("2025-04-01", "2025-04-10"), 1'500'000);
    assign(2, between("2025-04-11", "2025-12-31"), 3'000'000);
    EXPECT_EQ(assignments(), twentyDays);

    update("nm_easig", {{"gen_pago", "N"}});
    EXPECT_EQ(assignments(), nothing);
}

TEST_F(DesignationNames, AnAssignmentEndsOnItsLastDayOrItsTermination) {
    assign(1, between("2025-01-01", "2025-04-20"), 3'000'000);
    const auto expectInPayrollAndBonus = [&](const Figures& payroll, const Figures& serviceBonus) {
        engine.gStIndProceso = "N";
        EXPECT_EQ(assignments(), payroll);
        engine.gStIndProceso = "P";
        EXPECT_EQ(assignments(), serviceBonus);
    };
    // The planned end on the 20th limits the payroll to 20 days, but the service bonus disregards
    // it and takes the whole month.
    expectInPayrollAndBonus(twentyDays, wholeMonth);

    // A terminated assignment still pays its days in the payroll and nothing in the service bonus.
    update("nm_easig", {{"est_regi", "T"}});
    expectInPayrollAndBonus(twentyDays, nothing);

    // Marked by tip_regi instead of est_regi, the termination date replaces the planned end: 20
    // days are paid, not the 5 up to fec_hast.
    update("nm_easig",
           {{"est_regi", "A"}, {"tip_regi", "T"}, {"fec_hast", on("2025-04-05")}, {"fec_term", on("2025-04-20")}});
    expectInPayrollAndBonus(twentyDays, nothing);
}

TEST_F(DesignationNames, ATerminationThatWasNeverEnteredEndsNoAssignment) {
    assign(1, between("2025-01-01", "2025-12-31"), 3'000'000);
    // With fec_term empty the mark has no effect, and the service bonus does not leave the row out
    // either.
    update("nm_easig", {{"tip_regi", "T"}});
    for (const std::string_view process : {"N", "P"}) {
        SCOPED_TRACE(process);
        engine.gStIndProceso = process;
        EXPECT_EQ(assignments(), wholeMonth);
    }
}

TEST_F(DesignationNames, ARowSkippedInTheServiceBonusStillMovesTheStart) {
    engine.gStIndProceso = "P";
    assign(1, between("2025-01-01", "2025-12-31"), 3'000'000);
    // The row of the 11th is not paid, as it is terminated, yet the earlier row is then valued
    // from the 11th: 20 days at 100,000. The current pay remains the earlier row's full month.
    assign(1, between("2025-04-11", "2025-04-15"), 9'000'000, "T");
    EXPECT_EQ(assignments(), (Figures{2'000'000, 20, 400'000, 20, 3'000'000, 600'000}));
}

TEST_F(DesignationNames, AnAssignmentWithoutAnEndRunsOnFromItsStart) {
    // 3,000,000 and 600,000 a month: from before April the whole month, from the 10th 21 days of it.
    const Figures fromThe10th{2'100'000, 21, 420'000, 21, 2'100'000, 600'000};
    for (const auto& [since, expected] : {std::pair{"2025-03-01", wholeMonth}, {"2025-04-10", fromThe10th}}) {
        SCOPED_TRACE(since);
        clear("nm_easig");
        assign(1, between(since, "2025-12-31"), 3'000'000);
        update("nm_easig", {{"fec_hast", Variant()}});
        EXPECT_EQ(assignments(), expected);
    }
}

TEST_F(DesignationNames, ARowWithoutAnEndGivesWayToALaterOneAsARowWithAnEndDoes) {
    // From the 11th, 9,000,000 and 1,800,000 a month: 6,000,000 and 1,200,000 for 20 days.
    assign(1, april, 3'000'000);
    update("nm_easig", {{"fec_hast", Variant()}});
    assign(1, between("2025-04-11", "2025-12-31"), 9'000'000);
    EXPECT_EQ(assignments(), (Figures{6'000'000, 20, 1'200'000, 20, 6'000'000, 1'800'000}));
    engine.gStIndProceso = "P";
    EXPECT_EQ(assignments(), (Figures{6'000'000, 20, 1'200'000, 20, 9'000'000, 1'800'000}));
}

TEST_F(DesignationNames, ARowThatStartsAfterThePeriodTakesNothingFromIt) {
    assign(1, between("2025-01-01", "2025-05-31"), 3'000'000);
    // The later row starts in June, so the earlier one must keep all of April instead of being cut
    // short or replaced.
    assign(1, between("2025-06-01", "2025-12-31"), 4'500'000);
    EXPECT_EQ(assignments(), wholeMonth);
}

TEST_F(DesignationNames, AClientMayValueAnotherPeriodThanTheRuns) {
    designate("2025-03-11", 3'000'000);
    assign(1, between("2025-01-01", "2025-03-15"), 3'000'000);
    stand(april);

    // In March the designation has 20 commercial days from the 11th, and the assignment 15 up to
    // its end. The April answers asked afterwards must not be touched by these two calls.
    EXPECT_EQ(engine.PNmDesignacion(contract, march).pay, 2'000'000);
    EXPECT_EQ(engine.PNmSueAsignacion(contract, march).pay, 1'500'000);
    expectAnswers({{"SUE_DESI", 3'000'000}, {"SUE_ASIG", 0}});
}

TEST_F(DesignationNames, MissingTablesPayNothingButOtherFailuresAreReported) {
    designate("2025-02-01", 3'000'000);
    makeUnreadable("nm_pdjef");
    database->execute("DROP TABLE nm_easig");

    // A missing table gives zeros without a message in the log, while a table that exists but
    // fails to be read raises an error.
    EXPECT_EQ(assignments(), nothing);
    EXPECT_TRUE(logged.empty());
    EXPECT_THROW(ask("SUE_DESI"), DatabaseError);

    // The unreadable nm_pdjef is a view under the table's name; once it is dropped nothing is left
    // there, which is the case of a missing table.
    database->execute("DROP VIEW nm_pdjef");
    EXPECT_EQ(designations(), nothing);
}

} // namespace
} // namespace nomina
