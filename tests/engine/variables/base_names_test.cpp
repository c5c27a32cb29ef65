/*
 * Checks the names that answer with sums of earlier payments: severance, interest, service bonus,
 * period totals and net pay. Each test writes the rows it needs, places the run with stand, and
 * sets the engine fields that choose concepts, windows or a fresh reading before it asks.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class BaseNames : public PayrollWithNames {
protected:
    static constexpr int overtime = 50;
    static constexpr int loan = 51;
    static constexpr int summed = 5;

    BaseNames() {
        addConcept(overtime);
        addConcept(loan, {{"tip_conc", "E"}});
        addToPrototype(payrollPrototype, overtime);
        addToPrototype(summed, overtime);
        addToPrototype(summed, loan);
    }
};

TEST_F(BaseNames, SeveranceAndItsInterestAreReadOnlyOnRequestAndForOneEmployee) {
    update("nm_parco", {{"cod_cesa", 60}});
    // Of the two severance payments the answer takes the one of 31 December, 800, and not the
    // later 900.
    addPaid("nm_preno", 60, on("2025-01-31"), {900});
    addPaid("nm_preno", 60, on("2024-12-31"), {800});
    addPaid("nm_preno", integralSalaryConcept, march.to, {96});
    stand(march);
    expectAnswers({{"VAL_CESA", 0}, {"VAL_INTE", 0}});

    engine.GBoval_cesa = engine.gBoval_inte = true;
    expectAnswers({{"VAL_CESA", 800}, {"VAL_INTE", 96}});
    // With the rows gone, the same answers can only come from what the engine kept; resetting the
    // flags drops them.
    clear("nm_preno");
    expectAnswers({{"VAL_CESA", 800}, {"VAL_INTE", 96}});

    engine.IniciarBanderasDeFormulacion();
    expectAnswers({{"VAL_CESA", 0}, {"VAL_INTE", 0}});
}

TEST_F(BaseNames, ARequestOutlivesAFailure) {
    stand(march);
    engine.GBoval_cesa = engine.gBoval_inte = true;
    engine.QryVarParam = nullptr;

    EXPECT_THROW(ask("VAL_CESA"), Error);
    EXPECT_THROW(ask("VAL_INTE"), Error);
    EXPECT_TRUE(engine.GBoval_cesa && engine.gBoval_inte);
}

TEST_F(BaseNames, TheServiceBonusIsTheClientsOrThatOfTheSemester) {
    update("nm_parco", {{"cod_pri1", 61}, {"cod_pri2", 62}});
    addPaid("nm_preno", 61, march.to, {100});
    addPaid("nm_preno", 62, march.to, {200});
    engine.GExval_prim = 7;
    stand(march);
    EXPECT_EQ(ask("VAL_PRIM"), 7);

    engine.GBoval_prim = true;
    engine.GDtFec_liqu = on("2025-06-30");
    EXPECT_EQ(ask("VAL_PRIM"), 100);
    engine.GDtFec_liqu = on("2025-07-01");
    EXPECT_EQ(ask("VAL_PRIM"), 200);
}

TEST_F(BaseNames, EachSumHasItsOwnWindow) {
    // The figures double from row to row, so a total tells which rows it holds: VAL_TOEM is 20 +
    // 40 + 80, and CAN_AUAG is 4 + 8 + 32.
    addPaid("nm_acumu", overtime, on("2025-01-31"), {10, 1});
    addPaid("nm_acumu", overtime, on("2025-02-01"), {20, 2});
    addPaid("nm_acumu", overtime, on("2025-02-25"), {40, 4});
    addPaid("nm_preno", overtime, on("2025-03-10"), {80, 8});
    addPaid("nm_preno", overtime, on("2025-03-11"), {160, 16});
    addPaid("nm_preno", loan, on("2025-03-01"), {320, 32});
    addPaid("nm_preno", overtime, on("2025-03-01"), {640, 64}, {{"nro_cont", "2"}});
    engine.gSmCodProa = summed;
    engine.gDtFec_110I = on("2025-01-01");
    engine.gDtFec_110F = on("2025-02-01");
    stand(between("2025-02-25", "2025-03-10"));
    engine.gSmCodConc = overtime;
    engine.GExcod_base = summed;

    expectAnswers({{"CAN_PACM", 8}, {"VAL_TOEM", 140}, {"CAN_AUAG", 44}, {"DIA_REPA", 0}});
    // VAL_SINC follows one concept and includes contract "2", 40 + 80 + 640; BAS_SINC follows the
    // prototype within one contract, 40 + 80 + 320.
    expectAnswers({{"VAL_SINC", 760}, {"BAS_SINC", 440}});
    engine.gSmZ0000110 = summed;
    EXPECT_EQ(ask("DIA_REPA"), 3);
}

TEST_F(BaseNames, TheNetPayKeepsItsSignAndLeavesItsSize) {
    addPaid("nm_preno", overtime, march.to, {100});
    addPaid("nm_preno", loan, march.to, {120});
    stand(march);
    EXPECT_EQ(ask("VAL_NETO"), 0);

    // Without a base prototype there is nothing to add up. With it, the loan counts as a
    // deduction: 100 - 120.
    engine.GExcod_base = summed;
    EXPECT_EQ(ask("VAL_NETO"), -20);
    EXPECT_EQ(engine.gExValorNeto, 20);
}

} // namespace
} // namespace nomina
