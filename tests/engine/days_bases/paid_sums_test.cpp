/*
 * Checks the sums the engine takes over payments in nm_acumu and nm_preno. One fixture writes a
 * small set of rows with distinct amounts, so that a total shows which rows went into it by table,
 * contract, novelty and kind of concept. The tests then ask different methods for sums over the
 * same March rows and expect different selections.
 */
#include "tests/engine/fixture/payroll.hpp"

namespace nomina {
namespace {

constexpr int bonus = 40;
constexpr int loan = 50;
constexpr int neither = 60;
constexpr int basePrototype = 5;

class PaidSums : public Payroll {
protected:
    PaidSums() {
        addConcept(salaryConcept);
        addConcept(bonus);
        addConcept(loan, {{"tip_conc", "E"}});
        addConcept(neither, {{"tip_conc", "X"}});
        // The 50 would halve the amounts if a sum applied it; the nets below expect them whole.
        for (const int code : {salaryConcept, loan, neither})
            addToPrototype(basePrototype, code, {{"por_prom", 50}});
        addToPrototype(basePrototype, bonus, {{"tip_prom", "P"}});

        // This row lies one day before the window, and its amount is large enough to show in a
        // total that let it in.
        addPaid("nm_acumu", salaryConcept, march.from - 1, {99'999, 99});
        addPaid("nm_acumu", salaryConcept, march.from, {1'000, 10}, {{"val_tota", 7}});
        addPaid("nm_preno", salaryConcept, on("2025-03-15"), {4'000, 40}, {{"sec_conc", 2}});
        addPaid("nm_preno", salaryConcept, march.to, {2'000, 20});
        addPaid("nm_preno", salaryConcept, march.to, {30'000, 3}, {{"nro_cont", "2"}});
        addPaid("nm_preno", bonus, march.to, {500, 1});
        addPaid("nm_preno", neither, march.to, {60, 1});
        addPaid("nm_preno", loan, march.to, {100, 1});
        addPaid("nm_acumu", loan, march.to, {1'200, 2}, {{"val_tota", 9}});
        prepare(march);
    }

    TValoresPagados paid(const PaidOptions& options) {
        return engine.ObtConcPagado(contract, march, std::array{salaryConcept, loan, neither}, options);
    }
};

TEST_F(PaidSums, EachNetOfAPrototypeHasItsOwnRowsAndNoneIsWeighted) {
    // The salary rows of both tables make 1,000 + 4,000 + 2,000, and the loan 100 + 1,200. The
    // bonus, whose line has tip_prom P, and the concept of kind X are left out.
    EXPECT_EQ(engine.CalcularValorPagado(employee(), basePrototype, march), 7'000 - 1'300);
    // This net reads nm_preno alone and adds the concept of kind X as if it were an earning. The
    // next one takes both tables and also the 30,000 of contract 2.
    EXPECT_EQ(engine.CalculoNeto(contract, basePrototype, march), 6'000 + 500 + 60 - 100);
    EXPECT_EQ(engine.CalCuloBaseSinContr(1, contract.employee, basePrototype, march), 37'000 + 500 + 60 - 1'300);
    // A prototype without lines gives 0 and no error.
    EXPECT_EQ(engine.CalculoNeto(contract, 9, march), 0);
}

TEST_F(PaidSums, ASettlementSumsOnlyTheOtherContracts) {
    EXPECT_EQ(engine.CalCuloValorSinContr(contract, salaryConcept, march), 37'000);
    engine.GboLiqDefi = true;
    EXPECT_EQ(engine.CalCuloValorSinContr(contract, salaryConcept, march), 30'000);
}

TEST_F(PaidSums, ANoveltyIsSummedOverBothTablesAndContractNMeansAll) {
    // Novelty 0 leaves out the 4,000, which was written with sec_conc 2, so 1,000 + 2,000 remain.
    const Amount own = engine.CalcularValorPagadoSec(contract, salaryConcept, 0, march);
    EXPECT_EQ(own.value, 3'000);
    EXPECT_EQ(own.quantity, 30);
    EXPECT_EQ(engine.CalcularValorPagadoSec({1, contract.employee, "N"}, salaryConcept, 0, march).value, 33'000);
    EXPECT_EQ(engine.CalcularValorPagadoSec(contract, salaryConcept, 7, march).value, 0);
}

TEST_F(PaidSums, TheAggregateIsTakenInEachTableAndAddedUp) {
    // When several aggregates are asked for, the sum goes before the maximum and the maximum
    // before the minimum. Naming no table means both.
    EXPECT_EQ(paid({.ocSuma = true, .ocMaximo = true}).VAL_INGR, 6'000 + 1'000);
    EXPECT_EQ(paid({.ocMaximo = true, .ocMinimo = true}).VAL_INGR, 4'000 + 1'000);
    EXPECT_EQ(paid({.ocMinimo = true, .ocPrenomina = true}).VAL_INGR, 2'000);
    EXPECT_EQ(paid({.ocPromedio = true, .ocPrenomina = true, .ocAcumulado = true}).VAL_INGR, 3'000 + 1'000);
    // Without an aggregate the row of the latest date counts: 20 from nm_preno and 10 from
    // nm_acumu.
    EXPECT_EQ(paid({}).CAN_INGR, 20 + 10) << "the latest row of each";
    EXPECT_EQ(paid({}).VAL_EGRE, 1'300);
}

TEST_F(PaidSums, DifferencesLoseTheirSignUnlessAskedToKeepIt) {
    const TValoresPagados sizes = paid({.ocAcumulado = true});
    // The accumulated rows are 1,000 less 1,200, 10 less 2 and 7 less 9, so only the value and the
    // total would be negative.
    EXPECT_EQ(std::tuple(sizes.CAN_DIFE, sizes.VAL_DIFE, sizes.TOT_DIFE), std::tuple(8, 200, 2));
    const TValoresPagados withSign = paid({.ocAcumulado = true, .ocConSigno = true});
    EXPECT_EQ(std::tuple(withSign.CAN_DIFE, withSign.VAL_DIFE, withSign.TOT_DIFE), std::tuple(8, -200, -2));
}

TEST_F(PaidSums, ANewNoveltyCoversOnlyItsOwnDaysOfTheMonth) {
    const auto factor = [&] { return engine.CalcularFactorDias(contract, basePrototype, march); };
    const auto addNovelty = [&](int conceptCode, int total, int balance) {
        insert("nm_noved", {{"cod_conc", conceptCode},
                            {"sec_conc", 0},
                            {"val_tota", total},
                            {"sal_nove", balance},
                            {"fec_real", on("2025-03-16")}});
    };
    // Without a novelty the factor is 1. The loan, with its full 300 still owed, covers only the
    // 16th to the 30th, 15 / 30 = 0.5.
    EXPECT_EQ(factor(), 1);
    addNovelty(loan, 300, 300);
    EXPECT_EQ(factor(), 0.5);
    // The bonus already has 800 of its 900 settled, so it counts for the whole month. The weights
    // are the balances, 300 and 100.
    addNovelty(bonus, 900, 100);
    EXPECT_EQ(factor(), 0.625); // 3/4 of half a month, and 1/4 of a whole one.
    update("nm_noved", {{"sal_nove", 0}});
    EXPECT_EQ(factor(), 1);
}

} // namespace
} // namespace nomina
