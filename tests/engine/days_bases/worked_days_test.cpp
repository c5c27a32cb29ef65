/*
 * Checks how many days of a window count as worked once the contract's dates and the absences are
 * taken off. The helper loads the employee and absences for a window through stand and then
 * counts, so rows changed between two calls are seen. Tests that call PNmDiasTrabajados directly
 * reuse what was loaded before. Commercial counts give a month 30 days, and many of the cases
 * concern what that does to a 31st and to February.
 */
#include "tests/engine/fixture/absences.hpp"

namespace nomina {
namespace {

class WorkedDays : public PayrollWithAbsences {
protected:
    DayCounts count(DateRange window, DayMode mode = commercial, Absences which = Absences::all) {
        stand(window);
        return engine.PNmDiasTrabajados(employee(), absences(), window, mode, which);
    }
};

TEST_F(WorkedDays, TheWindowIsClippedToTheContract) {
    update("nm_contr",
           {{"fec_ingr", on("2025-03-11")}, {"fec_anti", on("2025-03-06")}, {"fec_venc", on("2025-03-20")}});
    // Hired on the 11th, the employee has the 11th to the 30th, 20 days. Ignoring the hire date
    // gives the full 30.
    EXPECT_EQ(count(march).worked, 20);
    EXPECT_EQ(
        engine.PNmDiasTrabajados(employee(), absences(), march, commercial, Absences::all, HireDate::ignore).worked,
        30);
    engine.gBoValiFecF = true;
    // The flag brings in the expiry date, so the count runs from the 11th to the 20th. With
    // sus_patr S it starts from fec_anti, the 6th, instead.
    EXPECT_EQ(count(march).worked, 10);
    update("nm_contr", {{"sus_patr", "S"}});
    EXPECT_EQ(count(march).worked, 15);

    engine.Gvadia_ntra = true;
    // The contract starts after this window, so the result is 0 and not a negative number.
    EXPECT_EQ(engine.PNmDiasTrabajados(employee(), absences(), february2025, commercial, Absences::all).worked, 0);
    EXPECT_TRUE(engine.Gvadia_ntra);
}

TEST_F(WorkedDays, WhoeverStartsOnTheFirstBusinessDayMayBePaidJanuaryWhole) {
    const DateRange window = between("2025-01-01", "2025-01-31");
    // 1 January is made a holiday, which leaves the 2nd as the first business day. Being hired
    // then costs one commercial day unless the flag is set; being hired on the 3rd costs two
    // either way.
    addCalendar(window, {window.from});
    update("nm_contr", {{"fec_ingr", on("2025-01-02")}});
    EXPECT_EQ(count(window).worked, 29);
    setFlag("Z0000017", "S");
    EXPECT_EQ(count(window).worked, 30);
    update("nm_contr", {{"fec_ingr", on("2025-01-03")}});
    EXPECT_EQ(count(window).worked, 28);
}

TEST_F(WorkedDays, TheLastDayOfFebruaryFillsTheMonthUnlessTheContractEnds) {
    const DateRange lastDay = between("2025-02-28", "2025-02-28");
    // The last day of February also stands for the days missing up to 30: 29 and 30 in a leap year
    // make 2, and 28 to 30 make 3. The 28th of a leap year is not the last day and counts as 1.
    EXPECT_EQ(count(between("2024-02-29", "2024-02-29")).worked, 2);
    EXPECT_EQ(count(between("2024-02-28", "2024-02-28")).worked, 1);
    EXPECT_EQ(count(lastDay, realDays).worked, 1);
    EXPECT_EQ(count(lastDay).worked, 3);
    engine.GboLiqDefi = true;
    EXPECT_EQ(engine.PNmDiasTrabajados(employee(), absences(), lastDay, commercial, Absences::all).worked, 1);
    update("nm_contr", {{"ind_acti", "R"}, {"fec_deja", lastDay.to}});
    EXPECT_EQ(count(lastDay).worked, 1);
}

TEST_F(WorkedDays, TheLetterChoosesWhichAbsencesCount) {
    addAbsence(unpaidLeave, inMarch(3, 5));
    addAbsence(paidLeave, inMarch(10, 10), {{"num_dias", 0.5}});
    addAbsence(paidLeave, between("2025-02-20", "2025-03-01"));
    // Three unpaid days, half a paid one and the single March day of the earlier leave make 4.5,
    // and 30 - 4.5 = 25.5.
    EXPECT_EQ(count(march).worked, 25.5);
    EXPECT_TRUE(engine.Gvadia_ntra);
    EXPECT_EQ(count(march, commercial, Absences::notInterrupting).notWorked, 1.5);
    EXPECT_EQ(count(march, commercial, Absences::interrupting).notWorked, 3);
    // A letter that is not known gives the same 3 as the interrupting absences.
    EXPECT_EQ(count(march, commercial, Absences{'X'}).notWorked, 3);
}

TEST_F(WorkedDays, AVacationOrIncapacityCostsNothingOnThe31st) {
    for (const auto& [code, lost] : {std::pair{vacationConcept, 0}, {sickLeave, 0}, {paidLeave, 1}}) {
        SCOPED_TRACE(code);
        clear("nm_diasn");
        addAbsence(code, between("2025-03-31", "2025-04-05"));
        EXPECT_EQ(count(march).notWorked, lost);
        EXPECT_EQ(count(march, realDays).notWorked, 1);
        // The first five days of April count for each kind; only the 31st differs.
        EXPECT_EQ(count(between("2025-03-01", "2025-04-30")).notWorked, lost + 5);
    }
}

TEST_F(WorkedDays, AFebruaryAbsenceCountsRealDaysUnlessTheInterruptionGoesOn) {
    const DateRange earlyMarch = inMarch(1, 4);
    addAbsence(unpaidLeave, between("2025-02-19", "2025-02-28"));
    // These three rows differ from the February absence in employee, contract or kind, so none of
    // them continues it and the count stays at 10.
    addAbsence(unpaidLeave, earlyMarch, {{"cod_empl", 200}});
    addAbsence(unpaidLeave, earlyMarch, {{"nro_cont", "2"}});
    addAbsence(paidLeave, earlyMarch);
    EXPECT_EQ(count(february2025).notWorked, 10);
    // In a window longer than February the month is commercial: the 19th to the 30th make 12. The
    // same 12 apply to February alone once an unpaid leave of this contract goes on in March.
    EXPECT_EQ(count(between("2025-01-01", "2025-02-28")).notWorked, 12);
    addAbsence(unpaidLeave, earlyMarch);
    EXPECT_EQ(count(february2025).notWorked, 12);

    // Days 25 to 28 make 4 for the paid leave, which does not interrupt. For the unpaid one the
    // month is filled to 30, making 6.
    for (const auto& [code, lost] : {std::pair{paidLeave, 4}, {unpaidLeave, 6}}) {
        clear("nm_diasn");
        addAbsence(code, between("2025-02-25", "2025-03-04"));
        EXPECT_EQ(count(february2025).notWorked, lost) << code;
    }
}

TEST_F(WorkedDays, UnpaidLeaveMayKeepFebruaryCommercial) {
    addAbsence(unpaidLeave, february2025);
    addToPrototype(7, unpaidLeave);
    engine.gStValLNR = "S";
    // The leave takes 28 real days and leaves 2. Neither the letter S nor the prototype in
    // com_exre is enough alone; both are needed to reach 0.
    EXPECT_EQ(count(february2025).worked, 2);
    update("nm_eparc", {{"com_exre", 7}});
    EXPECT_EQ(count(february2025).worked, 0);
    engine.gStValLNR = "N";
    EXPECT_EQ(count(february2025).worked, 2);
}

TEST_F(WorkedDays, SoMayAnIncapacityOfOver180Days) {
    addAbsence(sickLeave, february2025);
    insert("nm_incap", {{"cod_conc", sickLeave}, {"rmt_dias", 1}, {"num_diat", 181}});
    EXPECT_EQ(count(february2025).worked, 2);
    engine.gBoZ0000008 = true;
    EXPECT_EQ(count(february2025).worked, 0);
    // Exactly 180 days are not yet enough, even with the flag set.
    update("nm_incap", {{"num_diat", 180}});
    EXPECT_EQ(count(february2025).worked, 2);
}

TEST_F(WorkedDays, AContractNumberCannotChangeTheFilter) {
    // The employee number exceeds 32 bits, and the quotes in the contract would let each row
    // through if they were taken as part of the filter. The expected 2 leaves out the 11 days of
    // the other contract.
    const ContractKey odd{1, 1'234'567'890'123, "x' or ''='"};
    addContract(odd.employee, odd.contract);
    addAbsence(vacationConcept, inMarch(3, 4), {{"cod_empl", odd.employee}, {"nro_cont", odd.contract}});
    addAbsence(vacationConcept, inMarch(10, 20));
    prepare(march, odd);
    Dataset everyones = database->select("SELECT * FROM nm_diasn");
    EXPECT_EQ(engine.DiasNoTrabajados(employee(), everyones, march, commercial, Absences::all), 2);
    // The dataset is filtered in place, so afterwards it shows only the one row of this contract.
    engine.PNmDiasVacaciones(employee(), everyones, parameters());
    EXPECT_EQ(everyones.rowCount(), 1U);
}

TEST_F(WorkedDays, AnOrdinaryCountRunsNoStatement) {
    addAbsence(paidLeave, inMarch(3, 5));
    stand(march);
    // The statements are counted only after stand, which does the loading; the count itself must
    // work from the rows already held.
    const auto before = database->statementCount();
    EXPECT_EQ(engine.PNmDiasTrabajados(employee(), absences(), march, commercial, Absences::all).worked, 27);
    EXPECT_EQ(database->statementCount(), before);
}

} // namespace
} // namespace nomina
