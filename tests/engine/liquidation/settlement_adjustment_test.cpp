/*
 * Checks how a settlement subtracts what the contract has already been paid and turns an excess
 * into a deduction under a readjustment concept. Payments go into nm_acumu first, then the
 * contract is settled and the remaining rows are compared. Most tests go through a whole
 * liquidation; those that use leftOf ask AjusteDefinitivo directly, to see the signed remainder
 * before it becomes a row. Where it goes depends on the concept: its own dia_cont, or the one that
 * the parameter tables give for salaries and fixed values.
 */
#include "tests/engine/fixture/fixed_concepts.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The contract ends on 20 March.
class Settlement : public FixedConceptPayroll {
protected:
    // Twenty days at 100,000 make the full salary 2,000,000, the figure from which the tests below
    // subtract.
    void settleContract() { run(between("2025-03-01", "2025-03-20"), asSettlement); }
    // The 15th lies inside the settled period, so the payment counts against it.
    void payInAdvance(int code, Amount amount) { addPaid("nm_acumu", code, on("2025-03-15"), amount); }
    void addSalary() {
        addFixed(salaryConcept, salaryFormula);
        addConcept(readjustment, {{"tip_conc", "E"}});
        // cod_rsue is where an excess of salary goes; without it the concept fails and is logged.
        insert("nm_paren", {{"cod_rsue", readjustment}});
    }

    /// What is left of an amount of the bonus, with what was paid from a day on.
    std::pair<double, double> leftOf(Amount amount, std::string_view since = "2025-03-01", int sequence = 0) {
        // Set here because the tests that use this call do not all run a settlement first.
        engine.gBoDescLiquPreno = true;
        const Amount left = engine.AjusteDefinitivo({.key = contract,
                                                     .pSmCodConc = bonus,
                                                     .pSmSecConc = sequence,
                                                     .PDtFecLiqu = on(since),
                                                     .PBoLiqDef = true,
                                                     .amount = amount});
        return {left.value, left.quantity};
    }
};

TEST_F(Settlement, PaysWhatIsLeftOfTheSalaryAndTakesBackAnExcess) {
    struct Case {
        Amount paid;
        Texts expected;
    };
    const Case cases[] = {{{0, 0}, {"1 2000000 20"}},
                          {{1'500'000, 15}, {"1 500000 5"}},
                          {{2'000'000, 20}, {}},
                          {{2'000'000.4, 20}, {}},
                          {{3'000'000, 30}, {"905 1000000 10"}}};
    addSalary();
    // Paid before the period, so it must not reduce any of the results below. The deletion in the
    // loop starts at 1 March and leaves it in place.
    addPaid("nm_acumu", salaryConcept, on("2025-02-28"), {3'000'000, 30});
    for (const auto& [paid, expected] : cases) {
        SCOPED_TRACE(static_cast<double>(paid.value));
        database->execute("DELETE FROM nm_acumu WHERE fec_acum >= :first", {march.from});
        payInAdvance(salaryConcept, paid);
        settleContract();
        EXPECT_EQ(rows(), expected);
        EXPECT_THAT(recorded(), IsEmpty());
        EXPECT_THAT(logged, IsEmpty());
    }
}

// 3,000,000 / 30 x 20 = 2,000,000 for 20 days against 3,000,000 for 30 paid: 1,000,000 for 10 days to take back;
// and 2,000 against 2,500 paid for the bonus: 500. Whatever the readjustment concept has paid on its own.
TEST_F(Settlement, AReadjustmentRowIsWrittenAsTheSettlementLeftIt) {
    addSalary();
    // The bonus is no salary or fixed value, so it names its readjustment concept in dia_cont.
    addFixed(bonus, "2000", {{"dia_cont", readjustment}});
    // If the rows of 905 were settled in turn, 80,000 would leave 920,000 of the first row and
    // 1,000,000 would leave nothing.
    for (const Extended ownRows : {80'000.0L, 1'000'000.0L}) {
        SCOPED_TRACE(static_cast<double>(ownRows));
        database->execute("DELETE FROM nm_acumu");
        payInAdvance(salaryConcept, {3'000'000, 30});
        payInAdvance(bonus, {2'500, 0});
        payInAdvance(readjustment, {ownRows, 0});
        settleContract();
        EXPECT_THAT(rows(), testing::UnorderedElementsAre("905 1000000 10", "905 500 0"));
    }
}

TEST_F(Settlement, ASalaryThatIsNoLongerDueIsTakenBackOnlyByAPayrollProcess) {
    addSalary();
    addConcept(41, {{"int_cont", "S"}});
    // The absence covers the whole settlement, so the salary comes to zero and all of the advance
    // is in excess.
    addAbsence(41, between("2025-03-01", "2025-03-20"));
    payInAdvance(salaryConcept, {1'500'000, 15});
    settleContract();
    EXPECT_THAT(rows(), ElementsAre("905 1500000 15"));

    engine.gStIndProceso = "P";
    settleContract();
    EXPECT_THAT(rows(), IsEmpty());
}

// Each concept was paid its own code, so a row's value names the concept it came from. The
// transport concept qualifies by itself and 51 because its formula names DIA_DOMI, though the
// result is zero; 50 has neither reason and is left alone.
TEST_F(Settlement, OtherConceptsOfNoValueAreSettledOnlyWhenTheyPayDays) {
    addCalendar(march);
    addConcept(readjustment, {{"tip_conc", "E"}});
    for (const auto& [code, formula] : {std::pair{transportConcept, "0"}, {50, "0"}, {51, "0 * DIA_DOMI"}}) {
        addFixed(code, formula, {{"dia_cont", readjustment}});
        payInAdvance(code, {static_cast<Extended>(code), 0});
    }
    settleContract();
    EXPECT_THAT(rows(), testing::UnorderedElementsAre("905 20 0", "905 51 0"));
}

TEST_F(Settlement, AnyConceptOfNoValueIsSettledWhenAVacationEndsWithTheContract) {
    const DateRange vacation = between("2025-03-11", "2025-03-20");
    addConcept(vacationConcept);
    addAbsence(vacationConcept, vacation);
    insert("nm_vacac", {{"fec_dis1", vacation.from}, {"fec_dis2", vacation.to}});
    addConcept(readjustment, {{"tip_conc", "E"}});
    addFixed(bonus, "0", {{"dia_cont", readjustment}});
    payInAdvance(bonus, {300, 3});
    settleContract();
    EXPECT_THAT(rows(), ElementsAre("905 300 3"));

    // Ending one day before the contract is enough to leave the bonus unsettled.
    update("nm_vacac", {{"fec_dis2", vacation.to - 1}});
    settleContract();
    EXPECT_THAT(rows(), IsEmpty());
}

// The advance of 1,000 plays no part here. The salary gives -1 * 4 and is taken back as 4 without
// its quantity, the bonus gives -50 * 4 and is taken back as 200 with its 4.
TEST_F(Settlement, ANegativeValueIsTakenBackAsItStandsWithItsQuantityUnlessItIsASalary) {
    addConcept(readjustment, {{"tip_conc", "E"}});
    for (const int code : {salaryConcept, bonus}) {
        addFixed(code, fmt::format("-{} * CANT(4)", code), {{"dia_cont", readjustment}});
        payInAdvance(code, {1'000, 10});
    }
    settleContract();
    EXPECT_THAT(rows(), testing::UnorderedElementsAre("905 4 0", "905 200 4"));
}

// Each concept is worth 100 and was paid 100 plus its code, so the excess equals the code. 2 uses
// the salary's cod_rsue, 13 uses cod_rco3, and 18 counts as a fixed value because nm_pocof says
// so. 11 goes to 905, the concept it names itself, and not to 902.
TEST_F(Settlement, EachFixedValueHasItsReadjustmentConceptUnlessItNamesItsOwn) {
    insert("nm_paren", {{"cod_rsue", 901}, {"cod_rco1", 902}, {"cod_rco3", 903}});
    insert("nm_pocof", {{"con_fij8", 18}, {"cod_rfi8", 904}});
    for (int code = 901; code <= readjustment; ++code)
        addConcept(code, {{"tip_conc", "E"}});
    for (const int code : {integralSalaryConcept, 11, 13, 18}) {
        addFixed(code, "100", {{"dia_cont", code == 11 ? readjustment : 0}});
        payInAdvance(code, {100.0L + code, 0});
    }
    settleContract();
    EXPECT_THAT(written("cod_conc, val_acum"), ElementsAre("901 2", "903 13", "904 18", "905 11"));
}

// A negative value needs a readjustment concept even when nothing was paid before, and nm_paren is
// left empty. 14 and 15 are treated as fixed values because nm_pocof lists them.
TEST_F(Settlement, AMissingReadjustmentConceptIsNamedInTheLog) {
    insert("nm_pocof", {{"con_fij4", 14}, {"con_fij5", 15}});
    for (const int code : {salaryConcept, 12, 14, 15})
        addFixed(code, "-10");
    settleContract();

    const auto missing = [](int code, std::string_view which) {
        return fmt::format(
            "Concepto({}) No Se Encuentra Definido Concepto de Reajuste {}\rRevisar Parámetros de Encargos", code,
            which);
    };
    EXPECT_THAT(logged, ElementsAre(missing(1, "de Sueldo."), missing(12, "Concepto fijo 2"),
                                    missing(14, "de Concepto fijo 4."), missing(15, "Concepto fijo 5")));
    EXPECT_EQ(engine.failures.concepts, 4);
}

// The 400 was paid under sequence 1, that of the novelty. 50 keeps 1,000 in val_real but writes
// 600, while 51 is the contribution named by cod_salu and stays whole. The total adds both before
// settling, so it is 2,000 and not 1,600.
TEST_F(Settlement, TheWriterSettlesANoveltyAfterCountingItButNotAContribution) {
    update("nm_parco", {{"cod_salu", 51}});
    for (const int code : {50, 51}) {
        addEarning(code);
        addNovelty(code, 1, 'F', 1'000);
        addPaid("nm_acumu", code, on("2025-03-15"), {400}, {{"sec_conc", 1}});
    }
    settleContract();
    EXPECT_THAT(written("cod_conc, val_acum, val_real"), ElementsAre("50 600 1000", "51 1000 1000"));
    EXPECT_EQ(totals.PDeTotDeve, 2'000);
}

// Until the client gives QryPrenomina a statement, the concept fails with a message that names it.
// Then the statement decides what counts as paid: without a condition on the sequence, 1,000 - 100
// - 200 = 700; with it, only the payment of sequence 0 is seen and 900 is left.
TEST_F(Settlement, AConceptWithABalanceIsSettledByTheClientsQuery) {
    addFixed(bonus, "1000", {{"res_sald", "S"}});
    payInAdvance(bonus, {100, 0});
    addPaid("nm_acumu", bonus, on("2025-03-15"), {200}, {{"sec_conc", 1}});
    settleContract();
    EXPECT_THAT(logged, ElementsAre(testing::HasSubstr("QryPrenomina")));

    const std::string statement = R"(
        SELECT val_acum, can_acum FROM nm_acumu
         WHERE fec_acum >= :FECACUM AND cod_conc = :CODCONC AND nro_cont = :NROCONT AND cod_empl = :CODEMPL
           AND cod_empr = :CODEMPR)";
    for (const auto& [condition, left] : {std::pair{"", "700"}, {" AND sec_conc = :SecConc", "900"}}) {
        engine.QryPrenomina.setSql(statement + condition);
        settleContract();
        EXPECT_THAT(written("val_acum"), ElementsAre(left));
    }
}

// The 61 paid is first divided by num_peri, giving 30.5. Against 30 the whole units are equal, so
// the quantity stays at 30; against 40 the difference is 9.5. Nothing was paid under sequence 1,
// so that amount comes back untouched, as does any amount once gBoVaLiquiS is off.
TEST_F(Settlement, LessThanACentIsNothingAndQuantitiesCompareByWholeUnits) {
    addConcept(bonus, {{"num_peri", 2}});
    payInAdvance(bonus, {1'000, 61});
    stand(march);
    EXPECT_EQ(leftOf({1'000.004L, 30}), std::pair(0.0, 30.0));
    EXPECT_EQ(leftOf({1'000.25L, 40}), std::pair(0.25, 9.5));
    EXPECT_EQ(leftOf({1'000, 40}, "2025-03-01", 1), std::pair(1'000.0, 40.0));

    engine.gBoVaLiquiS = false;
    EXPECT_EQ(leftOf({1'000, 40}), std::pair(1'000.0, 40.0));
}

// Asked from the 31st, the payment of the 30th would be missed. With periods of 15 days or more it
// is found and leaves 600; with 14 or 7 it is not.
TEST_F(Settlement, On31stItLooksBackToThe30thUnlessPayIsWeekly) {
    addPaid("nm_acumu", bonus, on("2025-03-30"), {400});
    for (const auto& [daysPerPeriod, left] : {std::pair{30, 600}, {15, 600}, {14, 1'000}, {7, 1'000}}) {
        update("nm_pares", {{"dia_peri", daysPerPeriod}});
        settleContract();
        EXPECT_EQ(leftOf({1'000, 0}, "2025-03-31").first, left) << daysPerPeriod;
    }
}

// con_reaj links the bonus to 51, so 400 and 100 both count as paid. gBoReliDefini leaves out the
// 100 and its day, giving 600 for 6 days, until nm_pocof names the bonus as a fixed value.
TEST_F(Settlement, AnEarlierReadjustmentCountsAsPaidButAgainOnlyForAFixedValue) {
    addConcept(bonus, {{"con_reaj", 51}});
    payInAdvance(bonus, {400, 4});
    payInAdvance(51, {100, 1});
    stand(march);
    EXPECT_EQ(leftOf({1'000, 10}), std::pair(500.0, 5.0));

    engine.gBoReliDefini = true;
    EXPECT_EQ(leftOf({1'000, 10}), std::pair(600.0, 6.0));

    insert("nm_pocof", {{"con_fij6", bonus}});
    stand(march);
    EXPECT_EQ(leftOf({1'000, 10}), std::pair(500.0, 5.0));
}

// 100 against 600 paid is an excess of 500. It is dropped to zero when the month is complete and
// the prototype is the payroll one; if either condition fails, the -500 remains to be taken back.
TEST_F(Settlement, ACompleteMonthLetsOnePrototypeKeepItsExcess) {
    addEarning(bonus);
    payInAdvance(bonus, {600, 0});
    stand(march);
    for (const auto& [completeMonth, prototype, left] :
         {std::tuple{true, payrollPrototype, 0}, {true, 2, -500}, {false, payrollPrototype, -500}}) {
        engine.gBoMesCompl = completeMonth;
        engine.gSmCodPrdv = prototype;
        EXPECT_EQ(leftOf({100, 0}).first, left) << completeMonth << prototype;
    }
}

} // namespace
} // namespace nomina
