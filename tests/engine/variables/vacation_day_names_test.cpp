/*
 * Covers the names that count vacation days: before, within and after a period, paid in advance,
 * split on request or earned by seniority. Vacations come from two places, absences and the
 * records of nm_vacac, and the tests use one or both. Some names act only after a switch on the
 * engine has been set, and some use an answer given to an earlier name.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class VacationDayNames : public PayrollWithNames {
protected:
    void addVacation(DateRange days, Date paid) {
        insert("nm_vacac", {{"fec_dis1", days.from}, {"fec_dis2", days.to}, {"fec_pago", paid}, {"aut_mint", "1"}});
    }
};

TEST_F(VacationDayNames, DaysBeforeAVacationPaidInAdvanceCompleteFebruary) {
    struct Case {
        const char *liquidation, *start;
        int days;
    };
    // February counts as thirty days: from the 27th to a start on 1 March there are the 28th and
    // two more, 3 in all, and in the leap year 2. From 15 February to 3 March it is 15 + 2 = 17. A
    // vacation that began before the liquidation date gives 0.
    for (const Case& test : {Case{"2025-02-27", "2025-03-01", 3},
                             {"2024-02-28", "2024-03-01", 2},
                             {"2025-02-15", "2025-02-17", 1},
                             {"2025-02-15", "2025-03-03", 17},
                             {"2025-02-15", "2025-02-10", 0}}) {
        SCOPED_TRACE(test.start);
        const Date liquidation = on(test.liquidation);
        clear("nm_vacac");
        // A later vacation with the same payment date, stored first, so that only choosing the
        // earlier start gives the expected days.
        addVacation({on(test.start) + 60, on(test.start) + 70}, liquidation);
        addVacation({on(test.start), on(test.start) + 10}, liquidation);
        stand({PrimerDiaDelMes(liquidation), liquidation});
        EXPECT_EQ(ask("DIA_ANVA"), test.days);
    }
}

TEST_F(VacationDayNames, APartialPayrollCountsVacationUpToItsOwnDate) {
    addAbsence(vacationConcept, inMarch(10, 20));
    engine.gDtFec_Vape = on("2025-03-15");
    stand(march);
    EXPECT_EQ(ask("DIA_VAPE"), 11);
    // The date set above has no effect until the payroll is partial: then the 10th to the 15th
    // make 6 days instead of 11.
    engine.gStTipParc = "V";
    stand(march);
    EXPECT_EQ(ask("DIA_VAPE"), 6);
}

TEST_F(VacationDayNames, ThePaidVacationIsSplitOnRequest) {
    addCalendar(march);
    addVacation(between("2025-03-25", "2025-04-05"), march.to);
    addPaid("nm_preno", vacationConcept, march.to, {1'200'000, 12});
    stand(march);
    engine.GExdia_pagt = 15;
    engine.GExdia_tovt = 12;
    engine.GExdia_To31 = 1;
    // No split has been requested yet, so DIA_VAP1 is 0.
    expectAnswers({{"DIA_VAP1", 0}, {"DIA_NOHA", 4}, {"DIA_AJVA", 1}});

    engine.gBoDia_Vap1 = true;
    // One request serves both parts, and the switch is cleared once the split has succeeded.
    expectAnswers({{"DIA_VAP1", 5}, {"DIA_VAP2", 6}});
    EXPECT_FALSE(engine.gBoDia_Vap1);
    engine.gBoDia_Noha = true;
    EXPECT_EQ(ask("DIA_NOHA"), 1);

    engine.gBoDia_Vap1 = true;
    database->execute("DROP TABLE nm_vacac");
    EXPECT_THROW(ask("DIA_VAP2"), DatabaseError);
    // After a failure the request stays pending, so the split is tried again the next time.
    EXPECT_TRUE(engine.gBoDia_Vap1);
}

TEST_F(VacationDayNames, OnlyJanuaryCountsTheVacationsAcrossItsEdges) {
    addAbsence(vacationConcept, between("2024-12-20", "2025-01-10"));
    addAbsence(vacationConcept, between("2025-01-14", "2025-01-16"));
    addAbsence(vacationConcept, between("2025-01-25", "2025-02-05"));
    stand(between("2025-01-01", "2025-01-31"));
    // The first vacation gives 1 to 10 January; the last gives all its 12 days, including the five
    // in February. The one wholly inside the month adds nothing.
    EXPECT_EQ(ask("DIA_VTOT"), 10 + 12);
    stand(february2025);
    EXPECT_EQ(ask("DIA_VTOT"), 0);
}

TEST_F(VacationDayNames, The31stsOfAVacationCountOnReturningFromIt) {
    stand(between("2025-01-01", "2025-01-15"));
    EXPECT_EQ(ask("DIA_AJUV"), 0);

    // Without absences, the records count only those that led up to the last vacation.
    addVacation(between("2024-10-20", "2024-12-19"), on("2024-10-15"));
    addVacation(between("2024-12-20", "2025-01-10"), on("2024-12-15"));
    // This is 31 October, in the earlier vacation; 31 December belongs to the last one and is left
    // out.
    EXPECT_EQ(ask("DIA_AJUV"), 1);

    // As an absence, the stretch holds the 31sts of August, October and December.
    addAbsence(vacationConcept, between("2024-08-20", "2024-12-31"));
    EXPECT_EQ(ask("DIA_AJUV"), 3);
}

TEST_F(VacationDayNames, DaysAndYearsEarned) {
    update("nm_contr", {{"fec_vaca", on("2024-01-01")}});
    stand(march);
    engine.gDtFec_fnpv = on("2025-06-30");
    engine.GExdia_trab = 30;

    expectAnswers({{"ANO_VAPE", 1.5}, {"DIA_VLIQ", 30}});
    // Agrees with 450 days, fifteen months of thirty, over 365: 1.23288 rounds to 1.2329, and
    // 0.00000001 is added.
    EXPECT_DOUBLE_EQ(static_cast<double>(ask("CAN_TIRE").asNumber()), 1.23290001);
}

TEST_F(VacationDayNames, DaysBySeniorityLookUpTheYearsAskedBefore) {
    insert("nm_rango", {{"cod_rang", 4}, {"inc_limi", "S"}, {"inc_lims", "N"}});
    insert("nm_deran", {{"cod_rang", 4}, {"val_inic", 0}, {"val_fina", 5}, {"val_rang", 15}});
    insert("nm_deran", {{"cod_rang", 4}, {"val_inic", 5}, {"val_fina", 10}, {"val_rang", 18}});
    addToPrototype(8, vacationConcept, {{"ran_vari", 4}});
    stand(march);
    engine.gSmCodConc = vacationConcept;
    // The ranges hang on prototype 8, so nothing is found until the engine is liquidating that
    // one.
    EXPECT_EQ(ask("DIA_VADE"), 0);

    engine.gSmProLiqu = 8;
    // Before any years are asked for, zero falls in the first range and gives 15. ANO_ANTP leaves
    // 5.25 behind, which moves the next lookup to the second range.
    expectAnswers({{"DIA_VADE", 15}, {"ANO_ANTP", 5.25}, {"DIA_VADE", 18}});
}

} // namespace
} // namespace nomina
