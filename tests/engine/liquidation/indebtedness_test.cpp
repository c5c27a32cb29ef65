/*
 * Checks how much of a deduction the engine lets through when it would leave an employee too
 * little net pay, and what becomes of the rest. The fixture puts the engine in mid-run with set
 * totals; ValidaNivelEndeu then returns the part that may be deducted, and a refused amount goes
 * to nm_nosde. InsertaNovNoDesc is also called directly, to see how amounts for one concept
 * combine there.
 */
#include "tests/engine/fixture/novelties.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Indebtedness : public NoveltyPayroll {
protected:
    // With gen_nove at S a refused amount is stored and logged; a later test sets N and finds
    // neither row nor message.
    Indebtedness() { update("nm_eparc", {{"gen_nove", "S"}}); }

    /// A whole month in which 1,000 were earned and 200 deducted so far.
    void standWithLimit(std::string_view kind, Extended percentage, Extended leastNet) {
        update("nm_pares", {{"tip_ende", kind}, {"por_ende", percentage}, {"val_ende", leastNet}});
        // Rows and messages are counted per case, so those of the case before must go.
        database->execute("DELETE FROM nm_nosde");
        logged.clear();
        stand(march);
        engine.gDeTotDeveNiv_Ende = 1'000;
        engine.gDeTotDeduNiv_Ende = 200;
        engine.gDeDiaTrab = 30;
    }
    Extended allowedOf(Extended value) {
        return engine.ValidaNivelEndeu(employee(), data.QryConceptos, march.to, value);
    }
    void keep(Extended value) {
        engine.InsertaNovNoDesc(
            {.key = contract, .pSmCodConc = loan, .pSmSecConc = 1, .PDtFecPago = march.to, .pExValNove = value});
    }
};

TEST_F(Indebtedness, WhatDoesNotFitIsKeptOnceWhicheverChecksCutIt) {
    struct Case {
        const char* kind;
        int percentage, leastNet, allowed;
    };
    // The limit is the net that must remain, out of 800 so far. P 50 keeps half of 1,000 and
    // allows 300; V 600 allows 200; A applies the stricter of both, so 50 with 600 allows 200, and
    // with 900 the result stops at 0 instead of -100.
    const Case cases[] = {{"N", 90, 900, 500}, {"X", 90, 900, 500}, {"P", 30, 900, 500}, {"P", 50, 900, 300},
                          {"P", 80, 0, 0},     {"V", 90, 300, 500}, {"V", 90, 600, 200}, {"A", 50, 600, 200},
                          {"A", 50, 400, 300}, {"A", 50, 900, 0}};
    addDeduction(loan, {{"afe_ende", "S"}, {"liq_prop", "S"}});
    for (const auto& [kind, percentage, leastNet, allowed] : cases) {
        SCOPED_TRACE(fmt::format("{} {} % {}", kind, percentage, leastNet));
        standWithLimit(kind, percentage, leastNet);
        EXPECT_EQ(allowedOf(500), allowed);
        EXPECT_EQ(undeducted(), allowed == 500 ? Texts{} : Texts{fmt::format("2025-03-31 {} N", 500 - allowed)});
        EXPECT_EQ(logged.size(), allowed == 500 ? 0U : 1U);
        // The check only answers: the running total stays as it was, even when part of the value
        // is allowed.
        EXPECT_EQ(engine.gDeTotDeduNiv_Ende, 200);
    }
}

TEST_F(Indebtedness, SomeConceptsAndEverySettlementAreExempt) {
    // Without liq_prop the deduction is taken whole or not at all: 300 would fit, yet 0 is
    // allowed.
    addDeduction(loan);
    for (const auto& [counts, ofDays, allowed] : {std::tuple{"S", "N", 0}, {"N", "N", 500}, {"S", "S", 500}}) {
        update("nm_conce", {{"afe_ende", counts}, {"afe_dian", ofDays}});
        standWithLimit("P", 50, 0);
        EXPECT_EQ(allowedOf(500), allowed) << counts << ofDays;
        engine.GboLiqDefi = true;
        EXPECT_EQ(allowedOf(500), 500);
    }
}

TEST_F(Indebtedness, ThePercentageIsOfTheRightBaseAndRoundedToEven) {
    addDeduction(loan, {{"afe_ende", "S"}, {"liq_prop", "S"}});
    update("nm_eparc", {{"val_ddly", "S"}, {"gen_nove", "N"}});
    update("nm_contr", {{"ind_acti", "P"}});
    standWithLimit("P", 50, 0);
    // The percentage is of 901 - 60 - 40 = 801, but the net is still 1,000 - 200. Keeping 400 of
    // it allows 400; keeping the unrounded 400.5 allows 399.5.
    engine.gDeTotDevpNiv_Ende = 901;
    engine.gExValdley = 60;
    engine.gExValAcumDley = 40;
    EXPECT_EQ(allowedOf(500), 400); // Half of 801 is kept as 400.

    engine.gSmPaisEmpr = Country::unroundedLimit;
    EXPECT_EQ(allowedOf(500), 399.5);
    EXPECT_THAT(undeducted(), IsEmpty());
    EXPECT_THAT(logged, IsEmpty());
}

TEST_F(Indebtedness, TheLeastNetPayIsScaledToTheDaysOfThePeriod) {
    addDeduction(loan, {{"afe_ende", "S"}, {"liq_prop", "S"}});
    update("nm_pares", {{"dia_peri", 7}});
    standWithLimit("V", 0, 900);
    // Without days nothing has to remain, so all 800 may go. For 15 days, 900 * 15 / 30 = 450 must
    // remain, which allows 350.
    engine.gDeDiaTrab = 0;
    EXPECT_EQ(allowedOf(900), 800);
    engine.gDeDiaTrab = 15;
    EXPECT_EQ(allowedOf(900), 350);
    // These 4 + 2 days count instead of the 15: 900 * 6 / 30 = 180 must remain. With 1,500 in
    // place of 900 it is 300.
    engine.GExdia_trab = 4;
    engine.gExDiaInca = 2;
    EXPECT_EQ(allowedOf(900), 620);
    engine.gExValMini = 1'500;
    EXPECT_EQ(allowedOf(900), 500);
}

TEST_F(Indebtedness, AFixedDeductionMayMissTheLeastNetPayByLessThanOne) {
    earnAThousandAndKeepHalf();
    update("nm_pares", {{"tip_ende", "V"}, {"val_ende", 600}});
    // Taking 400.25 leaves 599.75, short of 600 by only 0.25, so it passes and is written as 400.
    // One more would fall short by at least 1 and is kept undeducted.
    addDeduction(loan, {{"afe_ende", "S"}, {"con_fijo", "S"}, {"fli_auto", "400.25"}});
    addDeduction(521, {{"afe_ende", "S"}, {"con_fijo", "S"}, {"fli_auto", "1"}});
    addNovelty(loan, 1, 'F', 0.75);
    liquidate(march);

    EXPECT_THAT(written(), ElementsAre("50 1 1000", "520 0 400"));
    EXPECT_THAT(linesOf("SELECT cod_conc, sec_conc, val_nove FROM nm_nosde ORDER BY cod_conc"),
                ElementsAre("520 1 1", "521 0 1"));
    EXPECT_FALSE(engine.failures.any());
}

TEST_F(Indebtedness, ASecondAmountIsDroppedUnlessItIsAGarnishmentOrTheFirstWasTakenUp) {
    addDeduction(loan);
    stand(march);
    // Stored as 10.26 plus 0.001. The 5 that follows is dropped, because the first row still has
    // nov_gene at N.
    keep(10.256);
    keep(5);
    EXPECT_THAT(undeducted(), ElementsAre("2025-03-31 10.261 N"));

    update("nm_nosde", {{"nov_gene", "S"}});
    keep(7);
    EXPECT_THAT(undeducted(), ElementsAre("2025-03-31 7.001 N"));

    // Once the prototype is a garnishment, amounts add up: 7.001 + 5.001 = 12.002. A row already
    // taken up is still replaced, not added to.
    insert("nm_paemb", {{"cod_prot", payrollPrototype}});
    stand(march);
    keep(5);
    EXPECT_THAT(undeducted(), ElementsAre("2025-03-31 12.002 N"));

    update("nm_nosde", {{"nov_gene", "S"}});
    keep(3);
    // With gBoReterel set nothing is stored, or the 100 would have been added to the 3.001.
    engine.gBoReterel = true;
    keep(100);
    EXPECT_THAT(undeducted(), ElementsAre("2025-03-31 3.001 N"));
}

TEST_F(Indebtedness, OracleCommitsAnUndeductedAmountAtOnce) {
    stand(march);
    for (const auto& [engineName, rowsLeft] : {std::pair{"MSSQL", 0U}, {"ORA", 1U}}) {
        engine.gStDrvZen = engineName;
        {
            // Rolled back at the end of the block, so a row survives only if the engine committed
            // it itself.
            const Transaction abandoned(*database);
            keep(5);
        }
        EXPECT_EQ(undeducted().size(), rowsLeft) << engineName;
    }
}

} // namespace
} // namespace nomina
