/*
 * Runs whole payrolls of one contract and checks the days counted, the concepts chosen, the lists
 * kept between runs and the way errors are reported. The salary pays 100,000 for each day worked,
 * so a wrong count of days shows up in its row as well as in the counters. Deductions are valued
 * after earnings and can read what has been earned so far. An error inside a concept is logged and
 * the run goes on, while wrong arguments throw. State set on the engine may outlast a run, so the
 * order of the runs within a test matters.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/fixed_concepts.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Every test starts with the salary as a fixed concept, so a full month gives 3,000,000 for 30
// days unless the test changes that.
class ContractRun : public FixedConceptPayroll {
protected:
    static constexpr int unpaidLeave = 41;

    ContractRun() {
        addFixed(salaryConcept, salaryFormula);
        // int_cont is what makes an absence under this concept reduce the days worked.
        addConcept(unpaidLeave, {{"int_cont", "S"}});
    }

    /// Worked and not worked in the period, the same in the month so far, and worked on the commercial calendar.
    std::vector<Extended> days() const {
        return {engine.GExdia_trab, engine.GExdia_ntra, engine.GExdia_tmes, engine.GExdia_ntme, engine.gDeDiaTrab};
    }
};

// The leave takes 5 days, so the salary is 25 * 100,000 = 2,500,000. With the bonus, TOT_INGR is
// 2,800,000 when the health deduction reads it, and 4% of that is 112,000. The loan comes from a
// novelty and so counts in PDeTotDedu but not in PDeTotFijo.
TEST_F(ContractRun, PaysTheDaysWorkedAndDeductsOnWhatWasEarnedSoFar) {
    constexpr int health = 500;
    addEarning(bonus);
    addNovelty(bonus, 1, 'V', 300'000);
    addFixedDeduction(health, "BASE(TOT_INGR) * 0.04");
    addDeduction(loan);
    addNovelty(loan, 1, 'F', 50'000);
    addAbsence(unpaidLeave, between("2025-03-10", "2025-03-14"));
    run(march);

    EXPECT_THAT(written("cod_conc, val_acum, can_acum, val_tota, num_dias"),
                ElementsAre("1 2500000 25 0 25", "50 300000 0 0 25", "500 112000 0 2800000 25", "520 50000 0 0 25"));
    EXPECT_THAT(recorded(), ElementsAre("1 2500000 25", "50 300000 0", "500 112000 0", "520 50000 0"));
    EXPECT_EQ(totals.PDeTotDeve, 2'800'000);
    EXPECT_EQ(totals.PDeTotDedu, 162'000);
    EXPECT_EQ(totals.PDeTotFijo, 112'000);
    EXPECT_THAT(logged, IsEmpty());
}

TEST_F(ContractRun, PaysTheDaysOfThePeriodLessAbsencesAndVacation) {
    const DateRange secondHalf = between("2025-03-16", "2025-03-31");
    addAbsence(unpaidLeave, between("2025-03-03", "2025-03-04"));
    addAbsence(unpaidLeave, between("2025-03-19", "2025-03-21"));
    run(secondHalf);
    EXPECT_THAT(rows(), ElementsAre("1 1200000 12"));
    // The half month has 15 commercial days less the 3 of the second absence. The absence of 3 and
    // 4 March lies before the period and so lowers the month's count alone: 30 - 5 = 25.
    EXPECT_THAT(days(), ElementsAre(12, 3, 25, 5, 12));
    EXPECT_EQ(engine.GExdia_peri, 15);

    // The two vacation days come off both the period and the month.
    engine.gExDiaVafe = 2;
    run(secondHalf);
    EXPECT_THAT(days(), ElementsAre(10, 5, 23, 7, 10));

    // On calendar days the 31st counts, so the period has 16 days and the month 31: 16 - 5 = 11
    // and 31 - 7 = 24. The last figure stays commercial, at 10.
    update("nm_pares", {{"dia_toma", "A"}});
    run(secondHalf);
    EXPECT_THAT(days(), ElementsAre(11, 5, 24, 7, 10));
    EXPECT_EQ(engine.GExdia_peri, 16);
}

TEST_F(ContractRun, DaysThatAVacationPayrollPaidAreNotPaidAgain) {
    // obs_erva holds the last day already paid, so the payroll starts on the 11th and pays 20
    // days.
    update("nm_contr", {{"mar_tarj", "A"}, {"obs_erva", "20250310"}});
    run(march);
    EXPECT_THAT(rows(), ElementsAre("1 2000000 20"));
    EXPECT_EQ(engine.gDtFec_Cont, on("2025-03-11"));

    run(march, asSettlement);
    EXPECT_EQ(engine.gDtFec_Defi, march.to);

    // Severance ignores the days paid beforehand and counts from the first of the month.
    run(march, [](RunArguments& arguments) { arguments.PChTipNomi = PayrollType::severance; });
    EXPECT_THAT(rows(), ElementsAre("1 3000000 30"));
    EXPECT_EQ(engine.gDtFec_Cont, march.from);

    // Only 20 days are left to pay and the absence has 25, so the days worked stop at 0 instead of
    // falling to -5. The month so far still counts all 30 days: 30 - 25 = 5.
    addAbsence(unpaidLeave, between("2025-03-01", "2025-03-25"));
    run(march);
    EXPECT_THAT(days(), ElementsAre(0, 25, 5, 25, 0));
}

TEST_F(ContractRun, AVacationPayrollThatPaidThePeriodToItsLastDayLeavesNoBusinessDayToPay) {
    // Wednesday 30 April is a business day, as are the 25 others that are not Sundays.
    const DateRange april = between("2025-04-01", "2025-04-30");
    addCalendar(april);
    // A value of zero would get no row, so the 1 is added to make a DIA_HTAP of zero visible.
    addFixed(60, "DIA_HTAP + 1");
    update("nm_contr", {{"mar_tarj", "U"}, {"obs_erva", "20250430"}});
    run(april);
    EXPECT_THAT(rows(), ElementsAre("60 1 0"));
}

// The flag needs both a settlement and a period that ends no later than the paid days. It is
// worked out again on each run, so the true of the first does not leak into the next ones.
TEST_F(ContractRun, ASettlementKnowsWhenEveryDayOfItsPeriodWasPaidBeforehand) {
    const DateRange paidDays = between("2025-03-01", "2025-03-10");
    update("nm_contr", {{"mar_tarj", "A"}, {"obs_erva", "20250310"}});
    run(paidDays, asSettlement);
    EXPECT_TRUE(engine.gBofec_cont);
    run(march, asSettlement);
    EXPECT_FALSE(engine.gBofec_cont);
    run(paidDays);
    EXPECT_FALSE(engine.gBofec_cont);
}

// On commercial days the flag turns all 30 days into days not worked. On calendar days it changes
// nothing: February keeps its 28, with 30 on the commercial calendar. The flag goes through the
// callback because preparation clears it, as the second run shows.
TEST_F(ContractRun, ALongIncapacityLeavesNoCommercialDayOfFebruary) {
    const DateRange february = between("2025-02-01", "2025-02-28");
    const auto afterLongIncapacity = [&](RunArguments&) { engine.gBoIncapFeb180 = true; };
    run(february, afterLongIncapacity);
    EXPECT_THAT(days(), ElementsAre(0, 30, 0, 30, 0));

    run(february);
    EXPECT_THAT(days(), ElementsAre(30, 0, 30, 0, 30));

    update("nm_pares", {{"dia_toma", "A"}});
    run(february, afterLongIncapacity);
    EXPECT_THAT(days(), ElementsAre(28, 0, 28, 0, 30));
}

// Without an absence there is nothing to give back, and the count stays at 30. With three days of
// absence the period goes from 27 to 28 days worked, while the month and the commercial count stay
// at 27. Both flags are needed: once gBoDesDi31 is off, the day is not returned.
TEST_F(ContractRun, The31stOfAnIncapacityIsGivenBackUpToThirtyDays) {
    const auto afterIncapacity = [&](RunArguments&) { engine.gBoIncapDia31 = true; };
    engine.gBoDesDi31 = true;
    run(march, afterIncapacity);
    EXPECT_THAT(days(), ElementsAre(30, 0, 30, 0, 30));

    addAbsence(unpaidLeave, between("2025-03-10", "2025-03-12"));
    run(march, afterIncapacity);
    EXPECT_THAT(days(), ElementsAre(28, 2, 27, 3, 27));

    engine.gBoDesDi31 = false;
    run(march, afterIncapacity);
    EXPECT_THAT(days(), ElementsAre(27, 3, 27, 3, 27));
}

// Hired on 15 January, country 4 pays the 15th to the 31st, 17 days; country 1 stops at the 30th
// and pays 16. A hire on the 1st gets the usual 30, and April has no 31st to add.
TEST_F(ContractRun, OneCountryPaysThe31stToWhoeverWasHiredInThePeriod) {
    for (const auto& [country, hired, worked] :
         {std::tuple{4, "2025-01-15", 17}, {4, "2025-01-01", 30}, {4, "2025-04-15", 16}, {1, "2025-01-15", 16}}) {
        update("gn_empre", {{"pai_empr", country}});
        update("nm_contr", {{"fec_ingr", on(hired)}});
        run(monthOf(on(hired)));
        EXPECT_EQ(engine.GExdia_trab, worked) << country << ' ' << hired;
    }
}

TEST_F(ContractRun, SomeoneNotHiredYetLeavesEverythingAsItWas) {
    update("nm_contr", {{"fec_ingr", on("2025-04-01")}});
    // This entry stands for an earlier result. A run that cleared the list before checking the
    // hiring date would lose it.
    liquidated.resize(1);
    run(march);
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_THAT(liquidated, SizeIs(1));
    EXPECT_EQ(engine.Gwocanconc, 0);
}

// Unlike a bad formula, these errors are not turned into log lines, since no single concept is at
// fault. No row is left behind and the list of concepts is null afterwards.
TEST_F(ContractRun, AnotherCompanyOrABadFilterReachesTheClient) {
    EXPECT_THROW(run(march, [](RunArguments& arguments) { arguments.PSiCodEmpr = 2; }), Error);
    EXPECT_THROW(run(march, [](RunArguments& arguments) { arguments.GStFilConcep = "tip_conc ="; }), Error);
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_EQ(engine.LstConceptos, nullptr);
}

// The novelty of 50 is worth 10 by itself but is dropped with its concept. TOT_INGR therefore
// holds the salary alone, and 4% of 3,000,000 is 120,000. The counter goes by concept, so three
// messages make two failures.
TEST_F(ContractRun, AFailingConceptLosesItsNoveltiesButLetsTheNextOneRun) {
    addFixed(50, "1 / 0");
    addNovelty(50, 1, 'F', 10);
    addFixed(51, "NO_EXISTE");
    addFixedDeduction(500, "TOT_INGR * 0.04");
    run(march);

    EXPECT_THAT(written(), ElementsAre("1 0 3000000", "500 0 120000"));
    EXPECT_THAT(logged, ElementsAre("Concepto(50) Hay error en la formula de liquidación Automatica",
                                    "Concepto(50) Fórmula: División por cero en la posición 3",
                                    "Concepto(51) Variable NO_EXISTE No Existe en la Base de Datos!!!"));
    EXPECT_EQ(engine.failures.concepts, 2);
}

// Positions count from 1, and an unexpected end is reported just after the last character:
// "(SUE_BASI" has 9, hence position 10. A division by zero is placed at its operator.
TEST_F(ContractRun, AFormulaInErrorSaysWhatIsWrongAndWhere) {
    // Signs and parentheses count alike, and the formula itself is the first level.
    const std::string tooDeep = std::string(199, '-') + "(1)";
    const std::string deepest = std::string(198, '-') + "(7)";
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"", "(SUE_BASI", "Fórmula: Se esperaba ')' y se encontró el final en la posición 10"},
        {"", "SUE_BASI # 2", "Fórmula: Se esperaba un operador y se encontró '#' en la posición 10"},
        {"", "SUE_BASI / (DIA_TRAB - 30)", "Fórmula: División por cero en la posición 10"},
        {"", tooDeep, "Fórmula: Demasiados niveles de anidamiento en la posición 201"},
        {"DIA_TRAB >", "1", "Condición: Se esperaba un valor y se encontró el final en la posición 11"},
    };
    addFixed(50, "");
    for (const auto& [condition, formula, reason] : cases) {
        SCOPED_TRACE(reason);
        database->execute("UPDATE nm_conce SET eva_auto = :condition, fli_auto = :formula WHERE cod_conc = 50",
                          {condition, formula});
        run(march);
        EXPECT_THAT(logged, ElementsAre("Concepto(50) Hay error en la formula de liquidación Automatica",
                                        "Concepto(50) " + reason));
    }
    database->execute("UPDATE nm_conce SET eva_auto = '', fli_auto = :formula WHERE cod_conc = 50", {deepest});
    run(march);
    EXPECT_THAT(written(), ElementsAre("1 0 3000000", "50 0 7"));
}

TEST_F(ContractRun, TheClientChoosesTheConcepts) {
    addFixed(50, "7");
    addFixedDeduction(500, "9");
    run(march, [](RunArguments& arguments) { arguments.GStFilConcep = "tip_conc = 'E' or cod_conc = 1"; });
    EXPECT_THAT(written("cod_conc"), ElementsAre("1", "500"));

    // With PBoTodosConc off, the run takes just the concept on which the client's query stands.
    run(march, [](RunArguments& arguments) {
        arguments.PBoTodosConc = false;
        arguments.QryConceptos.clearFilter();
        arguments.QryConceptos.locate("cod_conc", 50);
    });
    EXPECT_THAT(written("cod_conc"), ElementsAre("50"));

    run(march, [](RunArguments& arguments) { arguments.PSiProLiqu = 2; });
    EXPECT_THAT(rows(), IsEmpty());
}

// The second and third runs call the engine directly, because run would prepare it afresh and hide
// what carries over. With GInser_list set, records go to the client's list instead of GLsNomina,
// so the second run leaves one in each.
TEST_F(ContractRun, RecordsPileUpUntilTheClientAsksForAFreshStart) {
    run(march);
    engine.LstBases.resize(1);
    engine.GInser_list = true;
    RunArguments again = runFor(march);
    again.PBoIniBase = false;
    engine.PNmLiqEstandar(again);
    EXPECT_THAT(engine.GLsNomina, SizeIs(1));
    EXPECT_THAT(liquidated, SizeIs(1));
    EXPECT_THAT(engine.LstBases, IsEmpty());

    // This run does not turn PBoIniBase off, so both lists are emptied first; the one record in
    // liquidated is new. The totals are not reset by the engine: three salaries make 9,000,000.
    engine.PNmLiqEstandar(runFor(march));
    EXPECT_THAT(engine.GLsNomina, IsEmpty());
    EXPECT_THAT(liquidated, SizeIs(1));
    EXPECT_EQ(totals.PDeTotDeve, 9'000'000);
}

// The counts 1 and 2 come from the first run, the bonus being counted although it has no novelty.
// The settlement and the run with gStIndProceso at P add nothing.
TEST_F(ContractRun, OnlyAPayrollProcessReportsProgress) {
    addEarning(bonus);
    std::vector<int> reported;
    engine.onProgress = [&] { reported.push_back(engine.Gwocanconc); };
    run(march);
    run(march, asSettlement);
    engine.gStIndProceso = "P";
    run(march);
    EXPECT_THAT(reported, ElementsAre(1, 2));
}

TEST_F(ContractRun, ASpecialConceptIsOnlyAWorkingValue) {
    constexpr int specialPrototype = 9;
    // The flag names the prototype whose concepts are special.
    setFlag("Z0000010", "9");
    addFixed(60, "SUE_BASI / 2");
    addFixed(61, "1 / 0");
    addToPrototype(specialPrototype, 60);
    addToPrototype(specialPrototype, 61);
    engine.gBoInserta = engine.gBoInsertaTem = true;
    std::vector<bool> storesBases;
    engine.onProgress = [&] { storesBases.push_back(engine.gBoInserta); };
    run(march);
    EXPECT_THAT(written("cod_conc"), ElementsAre("1"));
    EXPECT_EQ(totals.PDeTotDeve, 3'000'000);
    // gBoInserta is switched off while 60 and 61 are valued and is back on after the run, even
    // though 61 fails.
    EXPECT_THAT(storesBases, ElementsAre(true, false, false));
    EXPECT_TRUE(engine.gBoInserta);

    update("nm_contr", {{"sue_basi", 4'000'000}});
    // Turning off PChGraPren does not stop the special values from being stored. The 2,000,000
    // from the new salary replaces the 1,500,000 of the first run, and the failed 61 leaves
    // nothing.
    run(march, [](RunArguments& arguments) { arguments.PChGraPren = false; });
    EXPECT_THAT(linesOf("SELECT cod_empl, nro_cont, cod_conc, fec_liqu, val_liqu, act_usua, act_esta FROM nm_tlesp"),
                ElementsAre("100 1 60 2025-03-31 2000000 ANA A"));
}

TEST_F(ContractRun, HoursReportedUnderTheOtherSalaryFailAnHourPaidSalary) {
    setFlag("Z0000005", "S");
    // The novelty is worth nothing; being there with a date in the period is enough to fail the
    // salary.
    addNovelty(integralSalaryConcept, 1, 'V', 0, {{"fec_real", on("2025-03-10")}});
    run(march);
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_THAT(logged, ElementsAre("Concepto(1) El Sueldo del Funcionario es el Concepto 1 y se Encuentran Novedades "
                                    "Generadas por el Concepto 2!!!"));
}

} // namespace
} // namespace nomina
