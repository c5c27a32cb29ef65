/*
 * Checks the rows that earning novelties produce: their amounts, quantities and details, the
 * balances that limit them, and what a settlement pays or takes back. A test registers concepts
 * and novelties, adds earlier payments where they matter, runs the engine and compares the rows
 * with the expected text. Several tests put a special novelty before a plain one, because state
 * left over from the first would show in the second. Where a test runs more than once, the flags
 * set earlier remain in force.
 */
#include "tests/engine/fixture/novelties.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class EarningNovelties : public NoveltyPayroll {};

TEST_F(EarningNovelties, EachNoveltyGetsARowWithItsOwnDetailsAndNoneOfTheLastOnes) {
    update("nm_contr", {{"cod_ccos", 3}});
    addEarning(bonus, {{"exi_ccos", "S"}});
    addNovelty(bonus, 1, 'V', 400,
               {{"can_nove", 3.5},
                {"num_cuot", 6},
                {"fec_real", on("2025-03-10")},
                {"cod_ccos", 8},
                {"cod_terc", 900},
                {"obs_erva", "Ventas"}});
    // Has no details of its own, so it falls back to the start of the period and the contract's
    // cost centre 3. A 6, an 8 or a 900 here would come from the novelty before it.
    addNovelty(bonus, 2, 'V', 250);
    liquidate(march);

    EXPECT_THAT(written("sec_conc, val_acum, can_acum, num_cuot, fec_inic, cod_ccos, cod_terc, obs_erva"),
                ElementsAre("1 400 3.5 6 2025-03-10 8 900 Ventas", "2 250 0 0 2025-03-01 3 0 "));
    EXPECT_EQ(totals.PDeTotDeve, 650);
}

TEST_F(EarningNovelties, OnlyTheContractsOwnArePaidWhateverItsNumber) {
    // The quotes in the contract number would change the meaning of any SQL text into which it
    // were pasted.
    const ContractKey quoted{1, 100, "1' or '1"};
    addContract(quoted.employee, quoted.contract);
    addEarning(bonus);
    addNovelty(bonus, 1, 'V', 100);
    addNovelty(bonus, 2, 'V', 200, {{"nro_cont", quoted.contract}});
    addNovelty(bonus, 3, 'V', 300, {{"nro_cont", quoted.contract}, {"cod_empl", 101}});
    prepare(march, quoted);
    // The query now returns the novelties of all contracts, so the engine itself has to pick out
    // its own. The first belongs to another contract, and the third has the same contract number
    // but another employee.
    data.QryNovedades.setSql("SELECT * FROM nm_noved");
    data.QryNovedades.open();
    engine.PNmLiqEstandar(runFor(march));

    EXPECT_THAT(written(), ElementsAre("50 2 200"));
}

TEST_F(EarningNovelties, AFailingNoveltyIsLoggedAndCountedAndTheNextIsPaid) {
    // The divisor becomes the row's quantity: 1200 / 4 = 300 with quantity 4, and 1200 / 6 = 200
    // with quantity 6, not the 9 of the novelty. BASE supplies the 1200 of val_tota. In the
    // second, the division sign is the twelfth character, counted from one, which is the position
    // logged.
    addEarning(bonus, {{"fli_nove", "BASE(1200) / CANT(VAL_NOVE)"}});
    addNovelty(bonus, 1, 'V', 4);
    addNovelty(bonus, 2, 'V', 0);
    addNovelty(bonus, 3, 'V', 6, {{"can_nove", 9}});
    liquidate(march);

    EXPECT_THAT(written("val_acum, can_acum, val_tota"), ElementsAre("300 4 1200", "200 6 1200"));
    EXPECT_THAT(logged, ElementsAre("Concepto(50) Hay error en la formula de liquidación de novedad",
                                    "Concepto(50) Fórmula: División por cero en la posición 12"));
    EXPECT_EQ(engine.failures.novelties, 1);
    EXPECT_EQ(engine.failures.concepts, 0);
}

TEST_F(EarningNovelties, AVariableNoveltyIsPaidOnceAndAFixedOneEveryTime) {
    addEarning(bonus);
    addNovelty(bonus, 1, 'V', 100);
    addNovelty(bonus, 2, 'F', 200);
    // The amount is zero on purpose: for a variable novelty the mere presence of an earlier row
    // closes it.
    addPaid("nm_preno", bonus, on("2025-03-15"), {0, 0}, {{"sec_conc", 1}});
    addPaid("nm_preno", bonus, on("2025-03-15"), {200, 0}, {{"sec_conc", 2}});
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("50 2 200"));
}

// The smallest of instalment, own balance and contract balance is paid. Without a contract balance
// nothing is paid; with 300 the novelties give 200 and 300, so the first does not use up the
// balance for the second. Once GBoCntrtas is off, the own balance alone limits them, giving 200
// and 500.
TEST_F(EarningNovelties, ABalanceNoveltyIsHeldToTheContractsBalanceAndItsOwn) {
    addEarning(bonus, {{"res_sald", "S"}});
    addNovelty(bonus, 1, 'F', 500, {{"sal_nove", 200}});
    addNovelty(bonus, 2, 'F', 500, {{"sal_nove", 900}});
    liquidate(march);
    EXPECT_THAT(written(), IsEmpty());

    insert("nm_movco", {{"sal_cont", 300}, {"nro_cfal", 2}});
    liquidateAfresh();
    EXPECT_THAT(written("val_acum"), ElementsAre("200", "300"));

    engine.GBoCntrtas = false;
    liquidateAfresh();
    EXPECT_THAT(written("val_acum"), ElementsAre("200", "500"));
}

TEST_F(EarningNovelties, AnIncapacitysRowCarriesItsResolutionNumber) {
    constexpr int sickPay = 60;
    insert("nm_painc", {{"cod_conc", 59}, {"con_suel", sickPay}});
    // The two incapacities have their rmt_inca and rmt_dias crossed (7/4 and 4/7), so the result
    // reveals which column a novelty was matched by.
    insert("nm_incap", {{"rmt_inca", 7}, {"rmt_dias", 4}, {"num_reso", "RES-2021-000123"}});
    insert("nm_incap", {{"rmt_inca", 4}, {"rmt_dias", 7}, {"num_reso", "12"}});
    addEarning(bonus);
    addEarning(sickPay);
    addNovelty(bonus, 1, 'F', 100, {{"abr_apli", "IC"}, {"sec_apli", 4}});
    addNovelty(bonus, 2, 'F', 100, {{"sec_apli", 4}});
    addNovelty(sickPay, 1, 'F', 100, {{"sec_apli", 7}});
    liquidate(march);
    EXPECT_THAT(written("str_res1"), ElementsAre("12", "", "RES-2021-000123"));

    engine.gStLumDian = "S";
    liquidateAfresh();
    EXPECT_THAT(written("str_res1"), ElementsAre("4-12", "", "7-000123"));

    // The novelty's number is now looked up in rmt_dias: 4 finds the incapacity 7, and 7 finds the
    // incapacity 4. The prefix is still the rmt_inca of the row found.
    engine.gStLumFlag30 = "S";
    liquidateAfresh();
    EXPECT_THAT(written("str_res1"), ElementsAre("7-000123", "", "4-12"));
}

TEST_F(EarningNovelties, ASettlementPaysWhatIsLeftOrTakesTheExcessBackOnce) {
    addConcept(readjustment, {{"tip_conc", "E"}});
    addEarning(50);
    addEarning(51);
    addEarning(52, {{"dia_cont", readjustment}});
    // Against 800 and a quantity of 3, concept 50 still has 500 and 2 to come. The other two were
    // overpaid by 200 and 2: concept 51 names no readjustment concept and gets the negative row
    // itself, while 52 passes a positive one to 905.
    for (const auto& [code, paid] : {std::pair{50, 300}, {51, 1'000}, {52, 1'000}}) {
        addNovelty(code, 1, 'F', 800, {{"can_nove", 3}});
        addPaid("nm_acumu", code, on("2025-03-15"), {Extended(paid), code == 50 ? 1.0L : 5.0L}, {{"sec_conc", 1}});
    }
    // A second settlement of the readjustment rows, which have no sequence, would take these off them.
    for (const int code : {51, readjustment})
        addPaid("nm_acumu", code, on("2025-03-15"), {70, 0});
    settle();

    EXPECT_THAT(written("cod_conc, sec_conc, val_acum, can_acum"),
                ElementsAre("50 1 500 2", "51 0 -200 -2", "905 0 200 2"));
    EXPECT_THAT(logged, IsEmpty());
}

// The first novelty was overpaid by 0.5, which comes to nothing and writes no row. That must not
// end the settlement of the concept, since the second still has 800 - 300 = 500 due.
TEST_F(EarningNovelties, AReadjustmentThatComesToNothingLeavesTheNextNoveltyToBeSettled) {
    addConcept(readjustment, {{"tip_conc", "E"}});
    addEarning(bonus, {{"dia_cont", readjustment}});
    for (const auto& [sequence, paid] : {std::pair{1, 800.5L}, {2, 300.0L}}) {
        addNovelty(bonus, sequence, 'F', 800);
        addPaid("nm_acumu", bonus, on("2025-03-15"), {paid, 0}, {{"sec_conc", sequence}});
    }
    settle();

    EXPECT_THAT(written(), ElementsAre("50 2 500"));
}

// The fixed value mentions APL_NILE but amounts to zero. The 800 of the novelty that follows must
// not be added to gExValdley.
TEST_F(EarningNovelties, ALegalValueOfNothingDoesNotMakeALegalOneOfTheNovelty) {
    addVariable("APL_NILE");
    addEarning(bonus, {{"con_fijo", "S"}, {"fli_auto", "0 * APL_NILE"}});
    addNovelty(bonus, 1, 'F', 800);
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("50 1 800"));
    EXPECT_EQ(engine.gExValdley, 0);
}

} // namespace
} // namespace nomina
