/*
 * Checks the names that split the twelve months before the liquidation date into a current and a
 * previous part, each with its days and salary. The boundary depends on which concept is
 * liquidated: the service bonus, the vacation bonus or another with an accrual year. Days are
 * counted in months of thirty, so a full window has 360. The four names are asked together, and a
 * last name, VAL_BASE, depends on which of them came before.
 */
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

/// The twelve months to March 2025 begin on 1 April 2024. The salary rose to 3,000,000 on 1 January.
class SalaryChangeNames : public PayrollWithNames {
protected:
    static constexpr int bonus = 50;
    static constexpr int basePrototype = 5;

    SalaryChangeNames() {
        addConcept(bonus, {{"cod_acum", bonus}});
        addToPrototype(payrollPrototype, bonus);
        insert("nm_hsuel", {{"rmt_hsue", 1}, {"fec_nove", on("2020-01-01")}, {"sue_basi", 2'000'000}});
        insert("nm_hsuel", {{"rmt_hsue", 2}, {"fec_nove", on("2024-09-01")}, {"sue_basi", 2'400'000}});
        insert("nm_hsuel", {{"rmt_hsue", 3}, {"fec_nove", on("2025-01-01")}, {"sue_basi", 3'000'000}});
        // This makes concept 50 the service bonus; tests that set 99 instead take the path of any
        // other concept.
        engine.lSmCodPrim = bonus;
    }

    // With the mark "S" a part counts only where the base concept was paid; with "N" payments are
    // not needed.
    void useBasePrototype(int months, std::string_view mark) {
        insert("nm_tprot", {{"cod_prot", basePrototype}, {"uni_prom", "M"}, {"ran_prom", months}});
        addToPrototype(basePrototype, bonus, {{"inc_vari", mark}});
        engine.gSmPrototipoDeBase = basePrototype;
    }

    void expectSplit(int currentDays, int currentSalary, int previousDays, int previousSalary) {
        // Standing again discards the split found before, so every call measures the rows as they
        // are now.
        stand(march);
        expectAnswers({{"DIA_PACT", currentDays},
                       {"VAL_SACT", currentSalary},
                       {"DIA_PANT", previousDays},
                       {"VAL_SANT", previousSalary}});
    }
};

TEST_F(SalaryChangeNames, TheServiceBonusYearTurnsOnTheAnniversaryOfHiringOrOfTheLastVacation) {
    // Hired on 1 January, the employee has 90 days from January to March and 270 from April to
    // December.
    expectSplit(90, 3'000'000, 270, 2'400'000);

    engine.gDtFecPagoDef = march.to;
    // Only this vacation moves the boundary: it accrued to 31 January, so the year turns on 1
    // February and leaves 60 and 300 days. The second has the wrong type, and the third is paid on
    // the payment date itself, not before it.
    insert("nm_vacac", {{"tip_liqu", "N"}, {"fec_cau2", on("2024-01-31")}, {"fec_pago", on("2024-06-15")}});
    insert("nm_vacac", {{"tip_liqu", "D"}, {"fec_cau2", on("2024-08-31")}, {"fec_pago", on("2024-09-15")}});
    insert("nm_vacac", {{"tip_liqu", "N"}, {"fec_cau2", on("2024-10-31")}, {"fec_pago", march.to}});
    expectSplit(60, 3'000'000, 300, 2'400'000);
}

TEST_F(SalaryChangeNames, AnAnniversaryOn29FebruaryFallsOn1March) {
    update("nm_contr", {{"fec_ingr", on("2020-02-29")}});
    expectSplit(30, 3'000'000, 330, 2'400'000);
}

TEST_F(SalaryChangeNames, TheWindowEndsWhenTheEmployeeLeaves) {
    update("nm_contr", {{"fec_deja", on("2025-03-15")}});
    // The window closes on 15 March: 30 + 30 + 15 days are current, and the other 285 of the 360
    // are previous. Leaving after the period, as below, changes nothing.
    expectSplit(75, 3'000'000, 285, 2'400'000);
    update("nm_contr", {{"fec_deja", on("2025-04-15")}});
    expectSplit(90, 3'000'000, 270, 2'400'000);
}

TEST_F(SalaryChangeNames, TheBaseLeftDependsOnTheNameAskedAndTheClientsSwitchStays) {
    update("nm_contr", {{"fec_ingr", on("2020-02-01")}});
    engine.gBoCalFijos = true;
    stand(march);

    // The order of these requests is part of the test: VAL_BASE gives the current salary after
    // DIA_PANT but the previous one after VAL_SANT.
    expectAnswers({{"DIA_PANT", 300}, {"VAL_BASE", 3'000'000}, {"VAL_SANT", 2'400'000}, {"VAL_BASE", 2'400'000}});
    // The client turned this switch on, and the split must hand it back unchanged.
    EXPECT_TRUE(engine.gBoCalFijos);

    useBasePrototype(12, "N");
    expectAnswers({{"DIA_PANT", 300}, {"VAL_BASE", 0}});
}

TEST_F(SalaryChangeNames, AnInterruptionVoidsOnlyTheCurrentPart) {
    // These two days fall in the previous part, whose 270 days nevertheless stay whole.
    addAbsence(unpaidLeave, between("2024-05-06", "2024-05-07"));
    expectSplit(0, 0, 270, 2'400'000);
}

TEST_F(SalaryChangeNames, LessThanAYearIsAllCurrentButTheVacationBonusStartsWithTheYearOfPayment) {
    update("nm_contr", {{"fec_ingr", on("2024-07-01")}});
    engine.gDtFecPago = march.to;
    expectSplit(270, 3'000'000, 0, 0);

    // Now the count starts on 1 January of the payment year, not on the hire date: 90 days instead
    // of 270.
    engine.lInCodPrvac = bonus;
    expectSplit(90, 3'000'000, 0, 0);
}

TEST_F(SalaryChangeNames, AnotherConceptTurnsWithItsAccrualYearAndCountsOnlyWhereItWasPaid) {
    engine.lSmCodPrim = 99;
    useBasePrototype(12, "S");
    // The accrual year begins on 1 July, so April to June are the 90 previous days and July to
    // March the 270 current ones.
    insert("nm_dprol",
           {{"cod_prot", basePrototype}, {"cod_gpro", 1}, {"tip_pago", "A"}, {"mes_inic", 7}, {"dia_inic", 1}});
    // Without payments the current part disappears entirely, while the previous one keeps its days
    // but has no salary.
    expectSplit(0, 0, 90, 0);

    addPaid("nm_acumu", bonus, on("2025-01-31"), {1'200'000});
    expectSplit(270, 3'000'000, 90, 0);
    addPaid("nm_acumu", bonus, on("2024-06-15"), {1'200'000});
    expectSplit(270, 3'000'000, 90, 2'400'000);

    // Unless the payment is yearly, the accrual year starts in the current one, even after the window.
    update("nm_dprol", {{"tip_pago", "S"}});
    // The year would now start on 1 July 2025, beyond the window, so all 360 days are previous.
    expectSplit(0, 0, 360, 2'400'000);
}

TEST_F(SalaryChangeNames, WithoutAnAccrualYearThereIsNoPreviousPart) {
    engine.lSmCodPrim = 99;
    useBasePrototype(3, "N");
    expectSplit(90, 3'000'000, 0, 0);
    EXPECT_EQ(ask("VAL_BASE"), 3'000'000);

    update("nm_proto", {{"inc_vari", "S"}});
    expectSplit(0, 0, 0, 0);
    addPaid("nm_acumu", bonus, on("2025-01-31"), {1'200'000});
    expectSplit(90, 3'000'000, 0, 0);
    EXPECT_EQ(ask("VAL_BASE"), 0);

    // A prototype without a unit looks back to the hire date.
    update("nm_tprot", {{"uni_prom", Variant()}});
    // From 1 January 2020 to the end of March 2025 is 5 × 360 + 90 = 1890 days.
    expectSplit(1890, 3'000'000, 0, 0);
}

} // namespace
} // namespace nomina
