/*
 * Measures seniority in years, days and complete months from the hire date and the other dates of
 * the contract, less the absences that interrupt service. Names asked while standing on one period
 * share what they have found, so an answer can depend on those asked before it; standing again
 * starts over. Most totals use months of thirty days.
 */
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

/// At the end of March 2025 the contract is five years and a quarter old.
using SeniorityNames = PayrollWithNames;

constexpr std::string_view noDate = "No Existe Fecha para calculo de Antiguedad del Empleado!!!";

TEST_F(SeniorityNames, YearsRunFromEachDateLessTheAbsencesThatInterrupt) {
    update("nm_contr",
           {{"fec_cesa", on("2024-01-01")}, {"fec_vaca", on("2024-10-01")}, {"fec_anti", on("2018-01-01")}});
    // Ninety days, or a quarter of a year, come off each count that began before them: 5.25
    // becomes 5 and 7.25 becomes 7. The count from October starts later and keeps its 0.5. The
    // paid leave takes nothing off.
    addAbsence(unpaidLeave, between("2024-04-01", "2024-06-30"));
    addAbsence(paidLeave, inMarch(3, 7));
    stand(march);

    expectAnswers({{"ANO_ANTI", 5}, {"ANO_ANTC", 1}, {"ANO_ANTV", 0.5}, {"ANO_ANTP", 7}});
    // ANO_ANTT ignores the absence, and once it has been asked ANO_ANTI gives 5.25 too, where it
    // gave 5 above.
    expectAnswers({{"ANO_ANTG", 5}, {"ANO_ANTT", 5.25}, {"ANO_ANTI", 5.25}});
    // Whichever of the two is asked first decides for both: from 2018 it is 2610 - 90 = 2520 days,
    // and from the hire date, after standing again below, 1890 - 90 = 1800.
    expectAnswers({{"DIA_ANTI", 2520}, {"DIA_ANTC", 2520}});
    stand(march);
    expectAnswers({{"ANO_ANTG", 5.25}, {"ANO_ANTI", 5.25}, {"DIA_ANTC", 1800}, {"DIA_ANTI", 1800}});
}

TEST_F(SeniorityNames, OneEmployeesStartOfServiceIsNotTheNextOnes) {
    stand(march);
    EXPECT_EQ(ask("ANO_ANTG"), 5.25);

    update("nm_contr", {{"fec_ingr", on("2024-04-01")}});
    stand(march);
    EXPECT_EQ(ask("ANO_ANTG"), 1);

    stand(march);
    // A start of service set after standing outranks the hire date: 1 April 2015 to 31 March 2025
    // is ten years.
    engine.GVrFec_IniT = on("2015-04-01");
    EXPECT_EQ(ask("ANO_ANTG"), 10);
}

TEST_F(SeniorityNames, OnlyWholeDaysOfAbsenceComeOffTheRealSeniority) {
    update("nm_contr", {{"fec_anti", on("2025-01-01")}});
    update("nm_pares", {{"dia_toma", Variant()}});
    addAbsence(unpaidLeave, inMarch(3, 4));
    // With the two days above, 2.5 days are lost. DIA_ANTI subtracts them all from 74, DIA_RANT
    // only the two whole ones.
    addAbsence(unpaidLeave, inMarch(10, 10), {{"num_dias", 0.5}});
    stand(inMarch(1, 15));

    // Without a mode the days are the calendar's: 31 + 28 + 15.
    expectAnswers({{"DIA_ANTI", 71.5}, {"DIA_RANT", 72}});
}

TEST_F(SeniorityNames, AMissingDateFailsAtEveryRequest) {
    update("nm_contr", {{"fec_cesa", Variant()}, {"fec_vaca", Variant()}, {"fec_anti", Variant()}});
    stand(march);

    // ANO_ANTP is asked twice to show that a first failure leaves no value behind for the second
    // request.
    for (const char* name : {"ANO_ANTP", "ANO_ANTP", "ANO_ANTC", "ANO_ANTV", "ANO_VAPE", "DIA_ANTI", "DIA_RANT"})
        EXPECT_EQ(failureOf(name), noDate) << name;

    update("nm_contr", {{"fec_ingr", Variant()}});
    stand(march);
    for (const char* name : {"ANO_ANTI", "ANO_ANTG", "ANO_ANTT", "DIA_ANTC"})
        EXPECT_EQ(failureOf(name), noDate) << name;
}

TEST_F(SeniorityNames, TheHireDateStandsInForTheSeniorityDateUnlessTheEmployerWasSubstituted) {
    addCalendar(between("2025-01-01", "2025-01-05"), {on("2025-01-01")});
    update("nm_contr", {{"fec_ingr", on("2025-01-02")}, {"fec_anti", Variant()}});
    stand(march);
    // One day short of three months of thirty, since 1 January is not included.
    EXPECT_EQ(ask("DIA_ANTC"), 89);

    // Hired on the year's first business day.
    setFlag("Z0000017", "S");
    stand(march);
    EXPECT_EQ(ask("DIA_ANTC"), 90);

    // After a substitution the hire date may no longer stand in, so the missing seniority date is
    // an error again.
    update("nm_contr", {{"sus_patr", "S"}});
    stand(march);
    EXPECT_EQ(failureOf("DIA_ANTC"), noDate);
}

TEST_F(SeniorityNames, JanuaryFromItsFirstBusinessDayIsCompleteOnlyForSomeNames) {
    addCalendar(between("2025-01-01", "2025-01-05"), {on("2025-01-01")});
    addToPrototype(payrollPrototype, paidLeave);
    update("nm_tprot", {{"ran_prom", 12}});
    stand(between("2025-01-02", "2025-06-30"));
    engine.GDtFec_liqd = on("2025-04-15");

    // February to June are the 5 months complete in any case; the names that accept the late start
    // in January give 6. MES_COMF stops at 15 April and counts February and March.
    expectAnswers({{"MES_COVE", 6}, {"MES_COMP", 5}, {"MES_CMPH", 6}, {"MES_COMF", 2}});
    // MES_COPP takes the prototype's range of 12, and MES_COMP then repeats it in place of its own
    // 5.
    expectAnswers({{"MES_COPP", 12}, {"MES_COMP", 12}});
}

} // namespace
} // namespace nomina
