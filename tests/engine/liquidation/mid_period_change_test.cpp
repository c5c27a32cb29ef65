#include "tests/engine/fixture/absences.hpp"
#include "tests/engine/fixture/fixed_concepts.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The salary goes from 100,000 a day to 120,000 on 16 March.
class MidPeriodChange : public FixedConceptPayroll {
protected:
    static constexpr int leave = 40;
    static constexpr std::string_view salaryByDays = "SUE_BASI / 30 * DIA_TRAB";

    MidPeriodChange() {
        addConcept(leave);
        update("nm_contr", {{"sue_ante", 3'000'000}, {"sue_basi", 3'600'000}});
        raiseOn("2025-03-16");
    }

    void raiseOn(std::string_view date) { update("nm_contr", {{"fec_suel", on(date)}}); }
    void addHistory(int number, std::string_view since, Extended salary) {
        insert("nm_hsuel", {{"rmt_hsue", number}, {"fec_nove", on(since)}, {"sue_basi", salary}});
    }
    void vacationPayrollPaidUntil(int day) {
        update("nm_contr", {{"mar_tarj", std::to_string(day)}, {"obs_erva", fmt::format("202503{:02}", day)}});
    }
    /// With the salary as the run's first concept, nothing has marked the engine as settling before it.
    void settleAfter(Amount paid) {
        for (const std::string table : {"nm_preno", "nm_acumu"})
            database->execute("DELETE FROM " + table);
        addPaid("nm_acumu", salaryConcept, on("2025-03-15"), paid);
        run(march, asSettlement);
    }
};

TEST_F(MidPeriodChange, EachDayIsPaidAtTheSalaryThenInForceInOneRow) {
    addFixed(salaryConcept, salaryByDays);
    for (const auto& [raised, row] : std::vector<std::pair<const char*, const char*>>{
             {"2025-03-16", "3300000 30 30"},
             {"2025-03-02", "3580000 30 30"}, // one day at the old salary
             {"2025-03-31", "3000000 30 30"}, // the commercial month is over by then
             {"2025-04-10", "3000000 30 30"},
             {"2025-03-01", "3600000 0 30"}, // no split, so no quantity without CANT()
         }) {
        SCOPED_TRACE(raised);
        raiseOn(raised);
        liquidateAfresh();
        EXPECT_THAT(written("val_acum, can_acum, num_dias"), ElementsAre(row));
    }
}

TEST_F(MidPeriodChange, ARaiseOnThe31stStillPaysTheDaysOfTheNextMonth) {
    addFixed(salaryConcept, salaryByDays);
    raiseOn("2025-03-31");
    liquidate(between("2025-03-26", "2025-04-10"));

    EXPECT_THAT(written("val_acum, can_acum"), ElementsAre("1700000 15")); // 5 days, then 10
}

TEST_F(MidPeriodChange, TheSalaryThatSomeoneIsHiredOnIsNoRaise) {
    addFixed(salaryConcept, salaryByDays);
    update("nm_contr", {{"fec_ingr", on("2025-03-16")}});
    liquidate(march);
    EXPECT_THAT(written("val_acum, can_acum"), ElementsAre("1800000 0"));

    update("nm_contr", {{"fec_ingr", on("2025-03-11")}});
    liquidateAfresh();
    EXPECT_THAT(written("val_acum, can_acum"), ElementsAre("2300000 20"));
}

TEST_F(MidPeriodChange, AbsencesCostTheSalaryOfTheirOwnPart) {
    addFixed(salaryConcept, "BASE(SUE_BASI) / 240 * CANT(DIA_TRAB * 8)");
    addAbsence(leave, inMarch(5, 6));
    addAbsence(leave, inMarch(20, 22));
    liquidate(march);

    EXPECT_THAT(written("val_acum, can_acum, val_tota, num_dias, num_diar"), ElementsAre("2740000 200 3600000 25 25"));
    ASSERT_EQ(engine.GLsNomina.size(), 1U);
    EXPECT_EQ(engine.GLsNomina[0].LExValLiqu, 2'740'000);
    EXPECT_EQ(engine.GLsNomina[0].LExDiaNtra, 3);
    EXPECT_EQ(totals.PDeTotDeve, 2'740'000);
}

TEST_F(MidPeriodChange, TheHistoryCutsThePeriodAtEveryRaiseAndMovesTheRowsStart) {
    addFixed(salaryConcept, salaryByDays);
    update("nm_contr", {{"sue_ante", 1}});
    raiseOn("2025-03-21");
    addHistory(3, "2025-03-06", 3'000'000); // corrects the next, of the same date
    addHistory(2, "2025-03-06", 2'700'000);
    addHistory(4, "2025-03-21", 3'600'000);
    liquidate(march);
    // Nothing is known from before the 6th, so those days go with the next fifteen.
    EXPECT_THAT(written("val_acum, can_acum, num_dias, fec_inic"), ElementsAre("3200000 30 30 2025-03-21"));

    addHistory(1, "2020-01-01", 2'400'000);
    liquidateAfresh();
    EXPECT_THAT(written("val_acum, can_acum, num_dias, fec_inic"), ElementsAre("3100000 30 30 2025-03-21"));
}

TEST_F(MidPeriodChange, AVacationPayrollTakesOnlyItsOwnDays) {
    addFixed(salaryConcept, salaryByDays);
    vacationPayrollPaidUntil(1);
    liquidate(march);
    EXPECT_THAT(written("val_acum, num_dias"), ElementsAre("3200000 29"));

    vacationPayrollPaidUntil(9);
    liquidateAfresh();
    EXPECT_THAT(written("val_acum, num_dias"), ElementsAre("2400000 21")); // 6 days at 100,000, 15 at 120,000
}

TEST_F(MidPeriodChange, DaysAfterTheVacationPayrollArePaidOnceEachAtItsSalary) {
    addFixed(salaryConcept, salaryByDays);
    // Paid until the 10th; 60,000 a day before the raise and 80,000 from it.
    update("nm_contr", {{"sue_ante", 1'800'000}, {"sue_basi", 2'400'000}, {"mar_tarj", "A"}, {"obs_erva", "20250310"}});
    for (const auto& [raised, row] : std::vector<std::pair<const char*, const char*>>{
             {"2025-03-06", "1600000 20 20"}, // the 11th to the 30th at 80,000
             {"2025-03-11", "1600000 20 20"},
             {"2025-03-12", "1580000 20 20"}, // the 11th at 60,000, then 19 days at 80,000
             {"2025-03-16", "1500000 20 20"}, // 5 days at 60,000 and 15 at 80,000
         }) {
        SCOPED_TRACE(raised);
        raiseOn(raised);
        liquidateAfresh();
        EXPECT_THAT(written("val_acum, can_acum, num_dias"), ElementsAre(row));
    }

    // The history's part before the 6th was paid whole; from the 11th to the 20th at 80,000, then at 100,000.
    update("nm_contr", {{"sue_ante", 2'400'000}, {"sue_basi", 3'000'000}});
    raiseOn("2025-03-21");
    addHistory(1, "2020-01-01", 1'800'000);
    addHistory(2, "2025-03-06", 2'400'000);
    liquidateAfresh();
    EXPECT_THAT(written("val_acum, can_acum, num_dias, fec_inic"), ElementsAre("1800000 20 20 2025-03-06"));

    // Paid to the period's last day, which the contract still counts from: nothing is left, as without the raise, for a
    // settlement either.
    update("nm_contr", {{"mar_tarj", "U"}, {"obs_erva", "20250331"}});
    liquidateAfresh();
    EXPECT_THAT(written(), IsEmpty());
    run(march, asSettlement);
    EXPECT_THAT(written(), IsEmpty());

    // Paid to the day before, the settlement pays the 31st at 100,000, as it would without the raise.
    update("nm_contr", {{"mar_tarj", "T"}, {"obs_erva", "20250330"}});
    run(march, asSettlement);
    EXPECT_THAT(written("val_acum, can_acum"), ElementsAre("100000 1"));
}

TEST_F(MidPeriodChange, SundaysAndHolidaysBeforeTheHireOrPaidByAVacationPayrollAreNotPaid) {
    // Hired on Monday the 10th, with Monday the 3rd a holiday; raised on the 20th.
    addCalendar(march, {on("2025-03-03"), on("2025-03-24")});
    update("nm_contr", {{"fec_ingr", on("2025-03-10")}});
    raiseOn("2025-03-20");
    addFixed(salaryConcept, "SUE_BASI / 30 * DIA_DOMI");
    addFixed(engine.gSmConDomi = 70, "7");
    addFixed(engine.gSmConFest = 71, "7");
    engine.gBoConDomi = engine.gBoConFest = true;
    liquidate(march);

    // The 16th at 100,000, the 23rd and the 30th at 120,000; of the holidays, the 24th alone.
    EXPECT_THAT(written("cod_conc, val_acum, can_acum"), ElementsAre("1 340000 21", "70 340000 24", "71 120000 8"));

    // Hired on the 3rd and paid until the 10th by a vacation payroll, raised on the 6th: the 16th, 23rd, 30th and 24th.
    update("nm_contr", {{"fec_ingr", on("2025-03-03")}, {"mar_tarj", "8"}, {"obs_erva", "20250310"}});
    raiseOn("2025-03-06");
    liquidateAfresh();
    EXPECT_THAT(written("cod_conc, val_acum, can_acum"), ElementsAre("1 360000 20", "70 360000 24", "71 120000 8"));
}

TEST_F(MidPeriodChange, EachFixedValueFollowsItsOwnDateAndHistory) {
    update("nm_contr", {{"con_fij1", 600},
                        {"ant_fij1", 300},
                        {"fec_fij1", on("2025-03-11")},
                        {"con_fij2", 600},
                        {"ant_fij2", 1},
                        {"fec_fij2", on("2025-03-21")},
                        {"con_fij3", 600},
                        {"ant_fij3", 300},
                        {"fec_fij3", on("2025-03-26")}});
    insert("nm_hsuel", {{"rmt_hsue", 1}, {"fec_fij2", on("2020-01-01")}, {"con_fij2", 150}});
    insert("nm_hsuel", {{"rmt_hsue", 2}, {"fec_fij2", on("2025-03-21")}, {"con_fij2", 600}});
    addFixed(11, "CON_FIJ1 / 30 * DIA_TRAB");
    addFixed(12, "CON_FIJ2 / 30 * DIA_TRAB");
    addFixed(13, "CON_FIJ3 / 30 * DIA_TRAB");
    // Accumulating into a fixed value makes a concept follow it, but for the third.
    addFixed(61, "CON_FIJ1 / 30 * DIA_TRAB", {{"cod_acum", 11}});
    addFixed(62, "CON_FIJ2 / 30 * DIA_TRAB", {{"cod_acum", 12}});
    addFixed(63, "CON_FIJ3 / 30 * DIA_TRAB", {{"cod_acum", 13}});
    liquidate(march);

    EXPECT_THAT(written("cod_conc, val_acum"), ElementsAre("11 500", "12 300", "13 350", "61 500", "62 300", "63 600"));
}

TEST_F(MidPeriodChange, AFixedValueThatIsNotConfiguredIsFollowedByNoConcept) {
    update("nm_parco", {{"cod_con1", 0}});
    update("nm_contr", {{"con_fij1", 600}, {"fec_fij1", on("2025-03-11")}});
    addFixed(bonus, "CON_FIJ1 / 30 * DIA_TRAB", {{"cod_acum", 0}});
    liquidate(march);

    EXPECT_THAT(written("val_acum"), ElementsAre("600"));
}

TEST_F(MidPeriodChange, ConceptOneFollowsTheSalaryOnRequest) {
    update("nm_parco", {{"cod_suel", 5}});
    addFixed(1, salaryByDays);
    addFixed(integralSalaryConcept, salaryByDays);
    liquidate(march);
    EXPECT_THAT(written("val_acum"), ElementsAre("3600000", "3300000"));

    engine.gBoVerAume = true;
    liquidateAfresh();
    EXPECT_THAT(written("val_acum"), ElementsAre("3300000", "3300000"));
}

TEST_F(MidPeriodChange, EachPartCountsItsOwnSundaysAndActingDays) {
    addCalendar(march);
    insert("nm_escar", {{"cod_esca", "A"}, {"div_pafe", "S"}});
    insert("nm_encar", {{"fec_ienc", on("2025-03-12")}, {"fec_fenc", on("2025-03-17")}, {"cod_escr", "A"}});
    addFixed(bonus, "DIA_DOMI * 100 + DIA_TREN");
    addFixed(salaryConcept, "SUE_BASI / 30 * DIA_DOMI");
    addFixed(integralSalaryConcept, "SUE_BASI / 30 * DIA_TREN");
    addFixed(bonus + 1, "DIA_DOMI * 100 + DIA_TREN");
    liquidate(march);

    // Two Sundays and then three; four acting days and then two.
    EXPECT_THAT(written("cod_conc, val_acum"), ElementsAre("1 560000", "2 640000", "50 506", "51 506"));
}

TEST_F(MidPeriodChange, TheNextConceptsSeeTheWholePeriodEvenWhenAPartFails) {
    addCalendar(march);
    addAbsence(leave, inMarch(4, 6));
    addAbsence(leave, inMarch(18, 18));
    addHistory(1, "2020-01-01", 3'000'000);
    addHistory(2, "2025-03-11", 3'000'000);
    addFixed(salaryConcept, salaryByDays);
    addFixed(50, "DIA_TRAB * 1000 + DIA_NTRA * 100 + DIA_NTME * 10 + DIA_DOMI");
    addFixed(51, "SUE_BASI");

    // The three parts have 7, 5 and 14 days worked.
    for (const int failsAt : {7, 5, 14, 99}) {
        SCOPED_TRACE(failsAt);
        database->execute("UPDATE nm_conce SET fli_auto = :formula WHERE cod_conc = 1",
                          {fmt::format("DIA_DOMI * 0 + 0 / (DIA_TRAB - {})", failsAt)});
        liquidateAfresh();
        EXPECT_THAT(written("cod_conc, val_acum, fec_inic"),
                    ElementsAre("50 26445 2025-03-01", "51 3600000 2025-03-01"));
        EXPECT_EQ(engine.failures.concepts, failsAt == 99 ? 0 : 1);
        EXPECT_EQ(engine.runPeriod(), march);
        EXPECT_EQ(engine.gDtFec_Cont, march.from);
    }
}

TEST_F(MidPeriodChange, ASettlementPaysWhatIsLeftOrTakesTheExcessBack) {
    addFixed(salaryConcept, salaryByDays);
    settleAfter({1'000'000, 10});
    EXPECT_THAT(written("cod_conc, val_acum, can_acum, val_real"), ElementsAre("1 2300000 20 3300000"));

    settleAfter({3'500'000, 32});
    EXPECT_THAT(written(), IsEmpty());
    EXPECT_THAT(logged, ElementsAre("Concepto(1) No Se Encuentra Definido Concepto de Reajuste de Sueldo.\r"
                                    "Revisar Parámetros de Encargos"));

    addConcept(readjustment, {{"tip_conc", "E"}});
    insert("nm_paren", {{"cod_rsue", readjustment}});
    settleAfter({3'500'000, 32});
    EXPECT_THAT(written("cod_conc, val_acum, can_acum"), ElementsAre("905 200000 2"));
}

TEST_F(MidPeriodChange, ASettlementRefundsTheWholeExcessWhateverTheReadjustmentConceptWasPaidBefore) {
    addFixed(salaryConcept, salaryByDays);
    addConcept(readjustment, {{"tip_conc", "E"}});
    insert("nm_paren", {{"cod_rsue", readjustment}});
    // 15 days at 100,000 and 15 at 120,000 make 3,300,000 for 30 days: 200,000 for 2 days were paid too much.
    for (const Extended readjustedBefore : {80'000, 200'000}) {
        SCOPED_TRACE(static_cast<double>(readjustedBefore));
        settleAfter({3'500'000, 32});
        addPaid("nm_acumu", readjustment, on("2025-03-10"), {readjustedBefore, 1});
        run(march, asSettlement);
        EXPECT_THAT(written("cod_conc, val_acum, can_acum"), ElementsAre("905 200000 2"));
    }
}

TEST_F(MidPeriodChange, AFormulaThatSubtractsWhatWasPaidRefundsTheExcess) {
    addConcept(readjustment, {{"tip_conc", "E"}});
    addFixed(salaryConcept, "SUE_BASI / 30 * CANT(DIA_TRAB) - VAL_PASE", {{"dia_cont", readjustment}});
    addPaid("nm_preno", salaryConcept, on("2025-03-20"), {4'000'000, 34});
    liquidate(march);

    EXPECT_THAT(written("cod_conc, val_acum, can_acum"), ElementsAre("905 700000 4"));
    ASSERT_EQ(engine.GLsNomina.size(), 1U);
    EXPECT_EQ(engine.GLsNomina[0].lSiCodConc, readjustment);
    EXPECT_EQ(engine.GLsNomina[0].LExValLiqu, -700'000);
}

TEST_F(MidPeriodChange, SundaysAndHolidaysArePaidAtTheSalaryOfTheirDay) {
    addCalendar(between("2025-02-20", "2025-04-10"), {on("2025-03-10"), on("2025-03-24")});
    addFixed(engine.gSmConDomi = 70, "7");
    addFixed(engine.gSmConFest = 71, "7");
    liquidate(march);
    EXPECT_THAT(written("val_acum"), ElementsAre("7", "7"));

    engine.gBoConDomi = engine.gBoConFest = true;
    for (const auto& [raised, rows] : std::vector<std::pair<const char*, Texts>>{
             {"2025-03-16", {"560000 40", "220000 16"}},
             {"2025-02-20", {"600000 40", "240000 16"}},
             {"2025-04-10", {"500000 40", "200000 16"}},
         }) {
        SCOPED_TRACE(raised);
        raiseOn(raised);
        liquidateAfresh();
        EXPECT_EQ(written("val_acum, can_acum"), rows);
        EXPECT_THAT(engine.GLsNomina, IsEmpty());
    }

    // Paid until the 9th: the Sundays of the 16th, 23rd and 30th, and the holidays of the 10th and the 24th are left.
    vacationPayrollPaidUntil(9);
    raiseOn("2025-03-16");
    liquidateAfresh();
    EXPECT_THAT(written("val_acum, can_acum"), ElementsAre("360000 24", "220000 16"));
}

TEST_F(MidPeriodChange, APeriodWithoutHolidaysPaysNoneWhateverTheFormulaSays) {
    addCalendar(march);
    addFixed(engine.gSmConFest = 71, "7");
    engine.gBoConFest = true;
    liquidate(march);

    EXPECT_THAT(written(), IsEmpty());
}

TEST_F(MidPeriodChange, OneConceptSeesTheSalaryWeightedByTheDaysWorked) {
    addFixed(engine.gSmConDesc = 72, "SUE_BASI");
    addFixed(73, "SUE_BASI");
    engine.gBoConDesc = true;
    addAbsence(leave, inMarch(3, 12));
    liquidate(march);
    EXPECT_THAT(written("val_acum"), ElementsAre("3450000", "3600000")); // 5 days and 15

    // Paid until the 2nd: 3 days at 100,000 and 15 at 120,000.
    vacationPayrollPaidUntil(2);
    liquidateAfresh();
    EXPECT_THAT(written("val_acum"), ElementsAre("3500000", "3600000"));
}

} // namespace
} // namespace nomina
