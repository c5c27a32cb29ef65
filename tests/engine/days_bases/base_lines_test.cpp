/*
 * Checks what the mode letters of prototype lines, as given to addLine(), contribute to a base.
 * The tests set up salaries, posts, payments or novelties and compare the base, by default that of
 * March, whose window starts in January. Several modes average only after a change in the value,
 * and changesWithin() sets how many months back that change is looked for. Later steps build on
 * the rows and engine flags of earlier ones, so their order within a test matters.
 */
#include "tests/engine/fixture/base_prototype.hpp"

namespace nomina {
namespace {

class BaseLines : public BasePrototype {
protected:
    /// The salary rose from 2,400,000 on 1 March.
    void raiseSalary() {
        // The contract already holds the 3,000,000 and only needs the date of the raise.
        update("nm_contr", {{"fec_suel", march.from}});
        insert("nm_hsuel", {{"fec_nove", on("2020-01-01")}, {"sue_basi", 2'400'000}});
        insert("nm_hsuel", {{"fec_nove", march.from}, {"sue_basi", 3'000'000}});
    }
    void addPost(char kind, DateRange days, double salary) {
        insert("nm_encar", {{"fec_ienc", days.from},
                            {"fec_fenc", days.to},
                            {"tip_enca", kind},
                            {"ind_esta", "A"},
                            {"sue_basr", salary}});
    }
    static Fields changesWithin(int months) { return {{"uni_vari", "M"}, {"ran_vari", months}}; }
};

TEST_F(BaseLines, AFixedValueIsTheActingPostsWhenThatPaysAny) {
    // This ties concept 15 to the fifth fixed value, whose 500 come from nm_hocof, while the 70 of
    // the first come from the contract.
    insert("nm_pocof", {{"con_fij5", 15}});
    insert("nm_hocof", {{"num_conc", 5}, {"fec_nove", march.from}, {"val_conc", 500}});
    update("nm_contr", {{"con_fij1", 70}});
    addLine(salaryConcept, 'A');
    addLine(firstFixedConcept, 'A');
    addLine(15, 'A');
    addPost('T', march, 4'000'000);

    EXPECT_NEAR(base(), 4'000'570, cent);
}

TEST_F(BaseLines, TheHistoryIsAveragedOnlyAfterAChangeWhichAlsoAdmitsTheLinesThatAwaitOne) {
    raiseSalary();
    addLine(salaryConcept, 'H', changesWithin(1));
    addLine(overtime, 'G', {{"inc_vari", "V"}});
    pay(overtime, "2025-02-28", 5);
    // The raise falls on the first day of the one-month span and is no change there, so the salary
    // stays whole and the overtime is kept out.
    EXPECT_NEAR(base(), 3'000'000, cent);

    // The salary gives (2 * 2,400,000 + 3,000,000) / 3 = 2,600,000, and the change lets in the 5
    // of overtime undivided.
    update("nm_proto", changesWithin(2));
    EXPECT_NEAR(base(), 2'600'005, cent);

    // The average now runs over the two months of the variation: (2,400,000 + 3,000,000) / 2 =
    // 2,700,000.
    engine.gStRanConc = "S";
    EXPECT_NEAR(base(), 2'700'005, cent);

    update("nm_contr", {{"fec_ingr", march.from}});
    EXPECT_NEAR(base(), 3'000'000, cent) << "the salary of the first day is no change";
}

TEST_F(BaseLines, AFurtherFixedValueIsAveragedFromItsOwnHistory) {
    addLine(14, 'H', changesWithin(2));
    insert("nm_hocof", {{"num_conc", 4}, {"est_nove", "A"}, {"fec_nove", on("2024-01-01")}, {"val_conc", 300}});
    insert("nm_hocof", {{"num_conc", 4}, {"est_nove", "A"}, {"fec_nove", march.from}, {"val_conc", 600}});
    // Nothing ties concept 14 to the fourth fixed value yet, so its history is not used.
    EXPECT_NEAR(base(), 0, cent);

    // January and February at 300 and March at 600 average 400.
    insert("nm_pocof", {{"con_fij4", 14}});
    EXPECT_NEAR(base(), 400, cent);

    update("nm_pocof", {{"con_fij4", {}}, {"con_fij9", 14}});
    update("nm_hocof", {{"num_conc", 9}});
    EXPECT_NEAR(base(), 0, cent) << "a base knows none beyond the eighth";
}

TEST_F(BaseLines, AChangedFixedValueIsAveragedByItsOwnDatesNotTheSalarys) {
    const Date hired = on("2020-01-01");
    update("nm_contr", {{"con_fij1", 600}, {"fec_fij1", march.from}});
    // Both rows share fec_nove, so dating the value by it would show no change. Only fec_fij1
    // places the 600 in March, for (2 * 300 + 600) / 3 = 400.
    insert("nm_hsuel", {{"rmt_hsue", 1}, {"fec_nove", hired}, {"con_fij1", 300}, {"fec_fij1", hired}});
    insert("nm_hsuel", {{"rmt_hsue", 2}, {"fec_nove", hired}, {"con_fij1", 600}, {"fec_fij1", march.from}});
    addLine(firstFixedConcept, 'H', changesWithin(2));
    EXPECT_NEAR(base(), 400, cent);

    update("nm_proto", {{"tip_prom", "C"}});
    EXPECT_NEAR(base(), 400, cent);
}

TEST_F(BaseLines, WhatWasPaidIsAveragedOnlyAfterAChange) {
    raiseSalary();
    addLine(salaryConcept, 'V', changesWithin(1));
    pay(salaryConcept, "2025-02-28", 7'500'000);
    // Without a change the current salary stands and the 7,500,000 paid are ignored. Below, with
    // one, they are divided by the three months.
    EXPECT_NEAR(base(), 3'000'000, cent);

    update("nm_proto", changesWithin(2));
    EXPECT_NEAR(base(), 2'500'000, cent);
}

TEST_F(BaseLines, ActingPostsEnterTheAverageOfTheSalary) {
    addLine(salaryConcept, 'C', changesWithin(3));
    EXPECT_NEAR(base(), 3'000'000, cent);

    raiseSalary();
    EXPECT_NEAR(base(), 2'600'000, cent);

    // February now takes the post's pay: (2,400,000 + 4,500,000 + 3,000,000) / 3 = 3,300,000.
    addPost('D', between("2025-02-01", "2025-02-28"), 4'500'000);
    EXPECT_NEAR(base(), 3'300'000, cent);

    update("nm_encar", {{"fec_fenc", march.to}});
    update("nm_contr", {{"fec_ingr", on("2025-02-01")}});
    EXPECT_NEAR(base(), 4'500'000, cent) << "the post has lasted since the hiring";

    // With this flag the average is made all the same, and January counts at the old salary:
    // (2,400,000 + 2 * 4,500,000) / 3 = 3,800,000.
    engine.gBoVarCont = true;
    EXPECT_NEAR(base(), 3'800'000, cent);
}

TEST_F(BaseLines, AContractThatEndsWithinItsFirstMonthIsNotBroughtToAMonth) {
    addLine(overtime, 'D');
    pay(overtime, "2025-03-31", 600);
    update("nm_contr", {{"fec_ingr", on("2025-03-11")}});
    // The 600 cover 20 days, from the 11th to the 30th, and become 600 / 20 * 30 = 900.
    EXPECT_NEAR(base(), 900, cent);

    engine.gStTipLiqu = "D";
    EXPECT_NEAR(base(), 600, cent);

    // The 600 are now spread over three full months.
    update("nm_contr", {{"sus_patr", "S"}});
    EXPECT_NEAR(base(), 200, cent) << "it goes on from its seniority date";
}

TEST_F(BaseLines, TheQuantityOfTheVariationWindowIsPublishedBesideTheAverage) {
    addLine(overtime, 'E', changesWithin(1));
    pay(overtime, "2025-02-28", 600, 4);
    pay(overtime, "2025-03-15", 300, 7);

    EXPECT_NEAR(base(), 300, cent);
    // The amount averages all three months, 900 / 3, but the quantity is March's alone, without
    // the 4 of February.
    EXPECT_EQ(engine.specialQuantity, 7);
}

TEST_F(BaseLines, WholeMonthsEndWithTheLastCompleteOne) {
    addLine(overtime, 'M');
    pay(overtime, "2025-03-31", 3);
    pay(overtime, "2025-05-31", 30);
    pay(overtime, "2025-06-10", 300);
    // A complete June gives (30 + 300) / 3 over April to June. A period that ends on the 15th
    // leaves June out, and March to May give (3 + 30) / 3.
    EXPECT_NEAR(baseOf(between("2025-06-01", "2025-06-30")), 110, cent);
    EXPECT_NEAR(baseOf(between("2025-06-01", "2025-06-15")), 11, cent);

    // With a range of one month even a complete June yields May's 30.
    update("nm_tprot", {{"ran_prom", 1}});
    EXPECT_NEAR(baseOf(between("2025-06-01", "2025-06-30")), 30, cent);
}

TEST_F(BaseLines, AnAmountIsDividedByTheQuantitiesOfAnotherPrototype) {
    addLine(overtime, 'S');
    addToPrototype(6, commission);
    pay(overtime, "2025-02-28", 600, 99);
    engine.gSmZ0000110 = 6;
    // Commission has no quantity yet, and the missing divisor gives 0 instead of an error.
    // Overtime's own 99 are not used.
    EXPECT_NEAR(base(), 0, cent);

    pay(commission, "2025-01-31", 1, 5);
    // The 15 in nm_preno join the 5 already paid: 600 / 20 * 30 = 900.
    addPaid("nm_preno", commission, march.to, {1, 15});
    EXPECT_NEAR(base(), 900, cent);
}

TEST_F(BaseLines, ASpecialConceptIsNamedByTheLengthOfTheVariation) {
    engine.gDtFecPago = march.to;
    // In this mode ran_vari holds a concept number and not a length of time: 60 finds the row in
    // nm_tlesp.
    addLine(overtime, 'T', {{"ran_vari", 60}});
    insert("nm_tlesp", {{"cod_conc", 60}, {"fec_liqu", march.to}, {"val_liqu", 700}});

    EXPECT_NEAR(base(), 700, cent);
}

TEST_F(BaseLines, NoveltiesComeBeforeWhatWasPaid) {
    addLine(overtime, 'U');
    pay(overtime, "2025-02-28", 600);
    liquidated = {{overtime, 50}};
    EXPECT_NEAR(base(), 650, cent);

    // Now the 600 paid are left out and only the liquidated 50 remain.
    update("nm_proto", {{"inc_vari", "S"}});
    EXPECT_NEAR(base(), 50, cent);

    // Novelties take the place of the liquidated amount, and the rows of one concept add up.
    insert("nm_noved", {{"cod_conc", overtime}, {"val_cuot", 8}});
    insert("nm_noved", {{"cod_conc", overtime}, {"val_cuot", 9}});
    EXPECT_NEAR(base(), 17, cent);
}

} // namespace
} // namespace nomina
