/*
 * Runs small payrolls against a database and checks which rows a deduction's novelties leave
 * behind. A test sets up concepts, novelties and earlier payments, starts the engine through
 * liquidate, settle or PNmLiqEstandar, and then reads the rows written, the amounts left pending
 * in nm_nosde, the log and the failure counters. Engine flags and table rows stay in place between
 * two runs of one test, so a second run builds on the first unless the test clears or resets
 * something. Expected rows read as concept, sequence and value unless other columns are asked for.
 */
#include "tests/engine/fixture/novelties.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DeductionNovelties : public NoveltyPayroll {
protected:
    const Date midMarch = on("2025-03-15");
    const Date february = on("2025-02-28");

    // Sets up the garnishment side alone: both switches, prototype 7 with the loan in it, and the
    // nm_embar row. The novelty itself must still carry abr_apli EM to be set aside; one without
    // it gets an ordinary row.
    void addGarnishmentToSetAside() {
        engine.gBoOrdFech = engine.gBoRrepr = true;
        engine.gSmCodProEmb = 7;
        addToPrototype(7, loan, {{"inc_vari", "S"}});
        insert("nm_embar", {{"cod_conc", loan}, {"rmt_emba", 1}, {"val_dley", "S"}});
    }
    /// The client's statement for what a settlement sets against a concept that keeps a balance.
    void balancesAreSettledByWhatWasAccumulated() {
        // Returns the accumulated records one by one, not a sum, and bounds them from below by
        // date but not from above.
        engine.QryPrenomina.setSql(R"(
            SELECT val_acum, can_acum FROM nm_acumu
             WHERE cod_empr = :CODEMPR AND cod_empl = :CODEMPL AND nro_cont = :NROCONT AND cod_conc = :CODCONC
               AND fec_acum >= :FECACUM)");
    }
};

// The 50 deducted under contract 2 counts against the same balance, so 200 - 50 = 150 is taken
// instead of the instalment of 180, while val_tota keeps the 200. A balance of 0.5 leaves no row
// at all.
TEST_F(DeductionNovelties, AnInstalmentIsHeldToWhatIsLeftOfItsBalance) {
    engine.GBoCntrtas = false;
    addDeduction(loan, {{"res_sald", "S"}});
    addNovelty(loan, 1, 'F', 180, {{"sal_nove", 200}});
    addNovelty(loan, 2, 'F', 180, {{"sal_nove", 0.5}});
    addPaid("nm_preno", loan, midMarch, {50, 0}, {{"sec_conc", 1}, {"nro_cont", "2"}});
    liquidate(march);
    EXPECT_THAT(written("sec_conc, val_acum, val_tota"), ElementsAre("1 150 200"));

    // With this type the balances no longer limit anything, so both novelties give their full 180.
    engine.gStTipLide = "S";
    liquidateAfresh();
    EXPECT_THAT(written("val_acum"), ElementsAre("180", "180"));
}

TEST_F(DeductionNovelties, AVariableNoveltyInThePrePayrollIsNotDeductedAgain) {
    update("nm_eparc", {{"cod_prot", 9}});
    addDeduction(520);
    addDeduction(521);
    addToPrototype(9, 521);
    // Concept, sequence, quantity, and what was deducted of its 100.
    const int cases[][4] = {{520, 1, 0, 100}, {520, 2, 0, 40}, {520, 3, 2, 40}, {521, 1, 2, 40}};
    // Traced by case: 520/1 has its 100 deducted and gives nothing; 520/2 has 100 - 40 = 60 left;
    // 520/3 has a quantity but is not in prototype 9, so its earlier deduction closes it; 521/1
    // has a quantity and is in the prototype, so it is deducted whole again.
    for (const auto& [code, sequence, quantity, deducted] : cases) {
        addNovelty(code, sequence, 'V', 100, {{"can_nove", quantity}});
        addPaid("nm_preno", code, midMarch, {Extended(deducted), 0}, {{"sec_conc", sequence}});
    }
    liquidate(march);

    // Of an instalment deducted in part only the rest is due; a quantity of a concept in the prototype is valued anew.
    EXPECT_THAT(written(), ElementsAre("520 2 60", "521 1 100"));
}

// The first payroll of March deducted 40 of the 100 and left 60 pending: the second collects the 60 once.
TEST_F(DeductionNovelties, ASecondPayrollOfThePeriodCollectsTheRestOfAVariableInstalmentOnce) {
    update("nm_eparc", {{"gen_nove", "S"}});
    addDeduction(loan);
    addNovelty(loan, 1, 'V', 100);
    addPaid("nm_preno", loan, midMarch, {40, 0}, {{"sec_conc", 1}});
    // The same 60 is now known twice, as the rest of the instalment (100 - 40) and as a pending
    // amount. Adding both would deduct 120.
    addUndeducted(midMarch, 60);
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("520 1 60"));
    EXPECT_THAT(linesOf("SELECT nov_gene FROM nm_nosde"), ElementsAre("S"));
}

// An instalment of 10 that the formula turns into 300 is no amount to run down: the second payroll deducts its 300 too.
TEST_F(DeductionNovelties, ASecondPayrollOfThePeriodValuesAgainAnInstalmentThatIsNoAmount) {
    addDeduction(loan, {{"fli_nove", "VAL_NOVE * 30"}});
    addNovelty(loan, 1, 'V', 10);
    // Set against the bare instalment of 10, the 300 already paid would leave nothing to deduct.
    addPaid("nm_preno", loan, midMarch, {300, 0}, {{"sec_conc", 1}});
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("520 1 300"));
}

// The pre-payroll keeps the 100,000 as 100,000.001: a cent that the column would lose is not a second instalment.
TEST_F(DeductionNovelties, ASecondPayrollOfThePeriodDoesNotDeductAVariableInstalmentAgain) {
    addDeduction(loan, {{"red_valo", "N"}});
    addNovelty(loan, 1, 'V', 100'000);
    liquidate(march);
    prepare(march);
    // The second run differs from the first in its payment date. What is left is 100,000 -
    // 100,000.001 = -0.001, which must count as nothing, so the first row stays the only one.
    RunArguments paidLater = runFor(march);
    paidLater.PDtFecPago = on("2025-04-05");
    engine.PNmLiqEstandar(paidLater);

    EXPECT_THAT(written(), ElementsAre("520 1 100000.001"));
}

// Another contract of the employee has deducted 100,000 of the 150,000 that the garnishment may take this month.
TEST_F(DeductionNovelties, AGarnishmentWithoutCourtOrBeneficiaryFindsWhatItHasDeducted) {
    // VAL_EBSS has to come out as the 100,000 deducted under contract 2, which gives 150,000 -
    // 100,000 = 50,000. If the lookup missed it, the full 150,000 would be taken.
    addVariable("VAL_EBSS");
    addDeduction(loan, {{"fli_nove", "150000 - VAL_EBSS"}});
    insert("nm_embar", {{"cod_conc", loan}, {"rmt_emba", 1}});
    addNovelty(loan, 1, 'F', 150'000);
    addPaid("nm_preno", loan, midMarch, {100'000, 0}, {{"sec_conc", 1}, {"nro_cont", "2"}});
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("520 1 50000"));
}

// Half of the 1,000 earned may be deducted. The first novelty is cut from 600 to 500 and leaves
// 100 pending; the second finds no room, so its 70 is refused whole. Neither case counts as a
// failure, although both are logged.
TEST_F(DeductionNovelties, WhatIsCutOrRefusedIsPickedUpByTheNextPayroll) {
    earnAThousandAndKeepHalf();
    addDeduction(loan, {{"afe_ende", "S"}, {"liq_prop", "S"}});
    addNovelty(loan, 1, 'F', 600);
    addNovelty(loan, 2, 'F', 70);
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("50 1 1000", "520 1 500"));
    EXPECT_THAT(linesOf("SELECT sec_conc, val_nove FROM nm_nosde ORDER BY sec_conc"), ElementsAre("1 100", "2 70"));
    EXPECT_THAT(logged,
                ElementsAre("Concepto(520) El empleado pasa el nivel de endeudamiento, se liquida proporcional.",
                            "Concepto(520) El empleado pasa el nivel de endeudamiento."));
    EXPECT_FALSE(engine.failures.any());

    database->execute("DELETE FROM nm_preno");
    // Earnings of 5,000 leave room for 2,500, so nothing is cut in April: 600 + 100 = 700 and 70 +
    // 70 = 140.
    database->execute("UPDATE nm_noved SET val_cuot = 5000 WHERE cod_conc = 50");
    liquidate(between("2025-04-01", "2025-04-30"));
    EXPECT_THAT(written(), ElementsAre("50 1 5000", "520 1 700", "520 2 140"));
    EXPECT_THAT(linesOf("SELECT nov_gene FROM nm_nosde"), ElementsAre("S", "S"));
}

TEST_F(DeductionNovelties, PendingAmountsAreAddedWaivedOrCollectedAlone) {
    struct Case {
        char kind;
        int instalment;
        const char* origin;
        const char* deducted;
    };
    update("nm_eparc", {{"gen_nove", "S"}});
    // The mark given to pending rows that have been taken up comes from this field, hence T below
    // where other tests find S.
    engine.gStActEsta = "T";
    addDeduction(loan);
    addNovelty(loan, 1, 'F', 0);
    addUndeducted(february, 100);
    addUndeducted(february, 50);
    // The pending rows add up to 150. A fixed 200 takes them along (350), unless its origin is ND,
    // which waives them (200). A variable instalment below zero is ignored and the 150 is
    // collected alone; one of 20 is added to it (170). The pending rows end up marked in all four
    // cases, the waived one included.
    for (const auto& [kind, instalment, origin, deducted] :
         {Case{'F', 200, "LL", "350"}, {'F', 200, "ND", "200"}, {'V', -20, "LL", "150"}, {'V', 20, "LL", "170"}}) {
        SCOPED_TRACE(deducted);
        // Makes both amounts pending again, since the case before has marked them as taken up.
        update("nm_nosde", {{"nov_gene", "N"}});
        update("nm_noved", {{"tip_nove", kind}, {"val_cuot", instalment}, {"abr_apli", origin}});
        liquidateAfresh();
        EXPECT_THAT(written("val_acum"), ElementsAre(deducted));
        EXPECT_THAT(linesOf("SELECT nov_gene, act_usua FROM nm_nosde"), ElementsAre("T ANA", "T ANA"));
    }
}

// Without liq_prop nothing is cut: 450 + 100 = 550 does not fit in 500 and is refused whole. The
// February row is closed and its 100 moves into the new row of 550, so the debt is neither lost
// nor held twice.
TEST_F(DeductionNovelties, ARefusalMovesThePendingAmountsToThisPayment) {
    earnAThousandAndKeepHalf();
    addDeduction(loan, {{"afe_ende", "S"}});
    addNovelty(loan, 1, 'F', 450);
    addUndeducted(february, 100);
    liquidate(march);

    EXPECT_THAT(undeducted(), ElementsAre("2025-02-28 100 S", "2025-03-31 550 N"));
}

TEST_F(DeductionNovelties, PendingAmountsThatAreCutJoinWhatThisPaymentLeftAlready) {
    earnAThousandAndKeepHalf();
    // Room for 500.4: the fixed value takes 500 of it, and the novelty is cut to the rest instead of being refused.
    engine.gStValLNR = "S";
    update("nm_pares", {{"por_ende", 49.96}});
    addDeduction(loan, {{"afe_ende", "S"}, {"liq_prop", "S"}, {"con_fijo", "S"}, {"fli_auto", "600"}});
    addNovelty(loan, 0, 'V', 0);
    addUndeducted(february, 50);
    // The fixed value, the novelty and the pending row now share sequence 0, so what is left of
    // them meets in one row: 600 - 500 = 100 from the fixed value plus the 50 of February gives
    // 150.
    update("nm_nosde", {{"sec_conc", 0}});
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("50 1 1000", "520 0 500"));
    EXPECT_THAT(undeducted(), ElementsAre("2025-02-28 50 S", "2025-03-31 150 N"));
}

TEST_F(DeductionNovelties, PendingAmountsStayPendingWhenTheNoveltyFails) {
    earnAThousandAndKeepHalf();
    addDeduction(loan, {{"afe_ende", "S"}, {"liq_prop", "S"}});
    // The huge quantity is what makes this novelty fail. The February amount must then keep its
    // mark N, or no later payroll would collect it.
    addNovelty(loan, 1, 'F', 450, {{"can_nove", 100'000}});
    addUndeducted(february, 100);
    liquidate(march);
    EXPECT_EQ(engine.failures.novelties, 1);
    EXPECT_THAT(undeducted(), ElementsAre("2025-02-28 100 N"));

    // Nor may Oracle's commit of the part that was cut make the take-up permanent.
    update("nm_noved", {{"can_nove", 1}});
    // This time 450 + 100 = 550 is cut to 500, so there is a part of 50 to store as pending before
    // the rows of the payroll fail to be written.
    breakThePrePayroll();
    prepare(march);
    engine.gStDrvZen = "ORA";
    engine.PNmLiqEstandar(runFor(march));
    EXPECT_EQ(engine.failures.writes, 2);
    EXPECT_THAT(undeducted(), ElementsAre("2025-02-28 100 N"));
}

// The first garnishment is kept in gDcEmbargNvl instead of the pre-payroll, yet it uses 300 of the
// room for 500. The second has no EM origin and gets a row with the 200 that remain.
TEST_F(DeductionNovelties, AGarnishmentSetAsideHasNoRowButTakesUpRoom) {
    earnAThousandAndKeepHalf();
    addDeduction(loan, {{"afe_ende", "S"}, {"liq_prop", "S"}});
    addGarnishmentToSetAside();
    addNovelty(loan, 1, 'F', 300, {{"abr_apli", "EM"}});
    addNovelty(loan, 2, 'F', 300);
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("50 1 1000", "520 2 200"));
    EXPECT_EQ(engine.gDcEmbargNvl.at("100-1-520-1").VAL_NOVE, 300);

    // The entry in gDcEmbargNvl has to outlive this call, because the next run recognises the
    // garnishment by it.
    engine.clearAccumulators();
    engine.PNmLiqEstandar(runFor(march));
    EXPECT_THAT(logged, testing::Contains("Concepto(520) La cuota de embargo 100-1-520-1 ya fue apartada."));
}

// Setting aside is for garnishments that fit whole. Here 600 is cut to 500, so the amount goes to
// a row and gDcEmbargNvl stays empty.
TEST_F(DeductionNovelties, AGarnishmentThatWasCutGetsItsRow) {
    earnAThousandAndKeepHalf();
    addDeduction(loan, {{"afe_ende", "S"}, {"liq_prop", "S"}});
    addGarnishmentToSetAside();
    addNovelty(loan, 1, 'F', 600, {{"abr_apli", "EM"}});
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("50 1 1000", "520 1 500"));
    EXPECT_THAT(engine.gDcEmbargNvl, IsEmpty());
}

// The first 600 passes whole even though it exceeds 500, because the net was still above the limit
// when its turn came. It leaves a net of 400, below the limit, so the next one is cut from 300 to
// 200.
TEST_F(DeductionNovelties, ALegalGarnishmentIsLimitedOnlyOnceTheNetIsBelowTheLimit) {
    earnAThousandAndKeepHalf();
    setFlag("Z0000017", "S");
    addDeduction(loan, {{"afe_ende", "S"}, {"liq_prop", "S"}});
    addToPrototype(7, loan);
    insert("nm_paemb", {{"cod_prot", 7}});
    addNovelty(loan, 1, 'F', 600);
    addNovelty(loan, 2, 'F', 300);
    // The last garnishment comes to nothing, and must not make a legal deduction of the value that follows.
    addNovelty(loan, 3, 'F', 0);
    addDeduction(530);
    addNovelty(530, 1, 'F', 40);
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("50 1 1000", "520 1 600", "520 2 200", "530 1 40"));
    // This is 600 + 200. The 40 of concept 530 would make it 840 if the legal mark of the
    // garnishments before it were still set.
    EXPECT_EQ(engine.gExValdley, 800);
}

// With tfe_cont the 600 is taken whole although there is room for 500, despite liq_prop. Once the
// room is used up, even 10 is refused and becomes pending.
TEST_F(DeductionNovelties, AConceptThatIsNeverCutIsDeductedWholeWhileAnyOfItFits) {
    earnAThousandAndKeepHalf();
    addDeduction(loan, {{"afe_ende", "S"}, {"liq_prop", "S"}, {"tfe_cont", "S"}});
    addNovelty(loan, 1, 'F', 600);
    addNovelty(loan, 2, 'F', 10);
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("50 1 1000", "520 1 600"));
    EXPECT_THAT(undeducted(), ElementsAre("2025-03-31 10 N"));
}

// Sequence and date must both match. The first novelty has the right date but another sequence,
// and the third has the right sequence but another date.
TEST_F(DeductionNovelties, AConceptRowThatStandsForOneNoveltyLiquidatesOnlyThatOne) {
    engine.gBoSecConc = true;
    addDeduction(loan);
    addNovelty(loan, 1, 'F', 10, {{"fec_real", midMarch}});
    addNovelty(loan, 2, 'F', 20, {{"fec_real", midMarch}});
    addNovelty(loan, 2, 'F', 30, {{"fec_real", february}});
    data.QryConceptos.addCalculatedField({"sec_conc", ValueType::integer}, [](const Row&) { return 2; });
    data.QryConceptos.addCalculatedField({"fec_nove", ValueType::date}, [this](const Row&) { return midMarch; });
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("520 2 20"));
}

// The kind A comes from the concept row, not from the novelty, which is an ordinary fixed one.
// Collecting the instalment as well would give 110.
TEST_F(DeductionNovelties, AConceptRowOfArrearsCollectsThePendingAmountsWithoutTheInstalment) {
    engine.gBoSecConc = true;
    update("nm_eparc", {{"gen_nove", "S"}});
    addDeduction(loan);
    addNovelty(loan, 1, 'F', 10, {{"fec_real", midMarch}});
    addUndeducted(february, 100);
    data.QryConceptos.addCalculatedField({"sec_conc", ValueType::integer}, [](const Row&) { return 1; });
    data.QryConceptos.addCalculatedField({"fec_nove", ValueType::date}, [this](const Row&) { return midMarch; });
    data.QryConceptos.addCalculatedField({"tip_nove", ValueType::text}, [](const Row&) { return "A"; });
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("520 1 100"));
}

// No incapacity 5 exists. Its novelty comes second on purpose: the empty column shows that the
// number found for the first is not carried over.
TEST_F(DeductionNovelties, OnlyAnIncapacityThatIsFoundLeavesItsNumber) {
    engine.gStLumDian = "S";
    insert("nm_incap", {{"rmt_inca", 4}, {"num_reso", "2021-000123"}});
    addDeduction(loan);
    addNovelty(loan, 1, 'F', 10, {{"sec_apli", 4}});
    addNovelty(loan, 2, 'F', 10, {{"sec_apli", 5}});
    liquidate(march);

    EXPECT_THAT(written("str_res1"), ElementsAre("4-000123", ""));
}

TEST_F(DeductionNovelties, ASettlementDeductsWhatIsLeftAndRefundsAnExcess) {
    update("nm_eparc", {{"cod_prot", 9}});
    addConcept(readjustment);
    addDeduction(520, {{"num_peri", 2}});
    addDeduction(521, {{"dia_cont", readjustment}});
    addDeduction(522, {{"dia_cont", readjustment}});
    addDeduction(523);
    addToPrototype(9, 522);
    addNovelty(520, 1, 'V', 1'000, {{"can_nove", 10}, {"fec_real", midMarch}});
    // This payment stands in both tables but must count once: 1,000 - 300 - 300 = 400. The
    // quantities of 4 + 4 are halved by num_peri 2, which gives the four units deducted.
    addPaid("nm_preno", 520, midMarch, {300, 4}, {{"sec_conc", 1}});
    addPaid("nm_acumu", 520, midMarch, {300, 4}, {{"sec_conc", 1}});
    addPaid("nm_acumu", 520, february, {300, 4}, {{"sec_conc", 1}});
    // All three are over-deducted by 800 - 500 = 300, but a single refund row appears. Concepts
    // 521 and 522 both name the refund concept and differ in that 522 belongs to the prototype;
    // 523 names none, so it is logged and counted as a failure.
    for (const int code : {521, 522, 523}) {
        addNovelty(code, 1, 'V', 500);
        addPaid("nm_acumu", code, midMarch, {800, 0}, {{"sec_conc", 1}});
    }
    settle();

    // Ten units less the four deducted, stored doubled.
    EXPECT_THAT(written("cod_conc, sec_conc, val_acum, can_acum"), ElementsAre("520 1 400 12", "905 0 300 0"));
    EXPECT_THAT(logged, ElementsAre("Concepto(523) No Se Encuentra Definido Concepto de Devolución y no Insertara "
                                    "Registro en Prenomina "));
    EXPECT_EQ(engine.failures.novelties, 1);

    // With this switch a settlement ignores what was deducted before and takes the novelties at
    // their full value.
    engine.gBoZ0000093 = true;
    database->execute("DELETE FROM nm_preno WHERE tip_nomi = 'D'");
    settle();
    EXPECT_THAT(written("val_acum"), ElementsAre("1000", "500", "500", "500"));
}

// The settlement looks at the balance instead of the instalment: 900 - 40 = 860, where another
// instalment would be 40.
TEST_F(DeductionNovelties, ASettlementCollectsTheWholeBalanceOfALoan) {
    engine.GBoCntrtas = false;
    balancesAreSettledByWhatWasAccumulated();
    addDeduction(loan, {{"res_sald", "S"}});
    addNovelty(loan, 1, 'F', 40, {{"sal_nove", 900}});
    addPaid("nm_acumu", loan, midMarch, {40, 0}, {{"sec_conc", 1}});
    settle();

    EXPECT_THAT(written(), ElementsAre("520 1 860"));
}

// A balance of 50,000 of which 80,000 were deducted: 30,000 go back, whatever the refund concept paid on its own.
TEST_F(DeductionNovelties, ASettlementRefundsWhatABalanceWasOverDeductedAsItStands) {
    engine.GBoCntrtas = false;
    balancesAreSettledByWhatWasAccumulated();
    addConcept(readjustment);
    addDeduction(loan, {{"res_sald", "S"}, {"dia_cont", readjustment}});
    addNovelty(loan, 1, 'F', 50'000, {{"sal_nove", 50'000}});
    addPaid("nm_acumu", loan, midMarch, {80'000, 0}, {{"sec_conc", 1}});
    // Taking this payment off the refund would leave 20,000.
    addPaid("nm_acumu", readjustment, midMarch, {10'000, 0});
    settle();

    EXPECT_THAT(written(), ElementsAre("905 0 30000"));
}

// The excess is 12,000 - 10,400 = 1,600 as it stands, but it is refunded in whole thousands, as
// 2,000.
TEST_F(DeductionNovelties, CovidReliefPaidInExcessIsRefunded) {
    engine.gSmZ0000196 = loan;
    engine.gBoLiqCovid19 = true;
    engine.gDtFecIc19 = engine.gDtFecInicPer = march.from;
    engine.gDtFecFc19 = march.to;
    addConcept(readjustment);
    addDeduction(loan, {{"dia_cont", readjustment}});
    addNovelty(loan, 1, 'F', 10'400);
    addPaid("nm_acumu", loan, midMarch, {12'000, 0});
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("905 0 2000"));
}

} // namespace
} // namespace nomina
