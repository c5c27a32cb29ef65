/*
 * Checks two bases for contributions. The first weighs March's payments by the percentages of a
 * prototype and signs them by concept type, with variants that select by period end or take in
 * every contract. The second rebuilds the previous month's base and days from the first source
 * that has something to offer: filed returns, then liquidated novelties, then the contract's own
 * pay.
 */
#include "tests/engine/fixture/payroll.hpp"

namespace nomina {
namespace {

constexpr int bonus = 40;
constexpr int basePrototype = 5;

class Law1393 : public Payroll {
protected:
    Law1393() {
        addConcept(salaryConcept);
        addConcept(bonus);
        // Type E makes this concept a deduction: its weighted amount is subtracted from the base.
        addConcept(firstFixedConcept, {{"tip_conc", "E"}});
        addToPrototype(basePrototype, salaryConcept);
        addToPrototype(basePrototype, bonus, {{"por_prom", 40}});
        addToPrototype(basePrototype, firstFixedConcept, {{"por_prom", 50}});
        update("nm_eparc", {{"cod_gpro", basePrototype}, {"top_ingr", 40}});
        addPaid("nm_acumu", salaryConcept, march.from, {3'000'000, 30});
        // One day before the window; the odd amount would show in any sum it slipped into.
        addPaid("nm_acumu", salaryConcept, march.from - 1, {999, 30});
        addPaid("nm_preno", salaryConcept, march.to, {700'000, 7}, {{"nro_cont", "2"}});
        addPaid("nm_preno", bonus, march.to, {1'000'000, 1}, {{"fec_fina", march.to + 15}});
        addPaid("nm_preno", firstFixedConcept, march.to, {200'000, 1});
    }
};

TEST_F(Law1393, WeighsAndSignsEachConcept) {
    prepare(march);
    const PrototypeSums sums = engine.ProcStpCalBaseLey1393(contract, basePrototype, march);
    // 3,000,000 of salary + 40% of 1,000,000 - 50% of 200,000 = 3,300,000. Contract 2's 700,000
    // stays out.
    EXPECT_EQ(sums.PDeValBase, 3'300'000);
    EXPECT_EQ(sums.PExValIngr, 3'400'000);
    EXPECT_EQ(sums.PExValEgre, 100'000);
    EXPECT_EQ(sums.PExPorBase, 2'900'000);
    EXPECT_EQ(engine.CalBaseNoSalarial(contract, march).PExValBase, 3'300'000);
    EXPECT_EQ(engine.CalBaseNoSalarial(contract, march).pExTopIngr, 40);
}

TEST_F(Law1393, ByPeriodEndLeavesOutWhatPaysALaterPeriod) {
    prepare(march);
    // The bonus was paid in March for a period ending in April, so its 400,000 drops out.
    EXPECT_EQ(engine.CalculaBasePrototipo1393FecPago(contract, march, basePrototype), 2'900'000);
    EXPECT_EQ(engine.CalBaseNoSalarialFecPago(contract, march).PExValBase, 2'900'000);
}

TEST_F(Law1393, TheCompanyMayTakeInEveryContract) {
    update("nm_eparc", {{"cod_ingr", 0}});
    prepare(march);
    // The 700,000 of contract 2 now enters at full weight: 3,300,000 + 700,000.
    EXPECT_EQ(engine.ValorPrototipo(contract, march, basePrototype), 4'000'000);
}

class PreviousMonthBase : public Payroll {
protected:
    using BaseAndDays = std::pair<Extended, Extended>;

    PreviousMonthBase() {
        // Together with the wage on the next line this sets the ceiling: 25 * 1,000,000.
        update("nm_param", {{"ibc_maxi", 25}});
        engine.gDoValSmlv = 1'000'000;
    }

    BaseAndDays ofDecember() {
        prepare(march);
        // Any date in January asks for December. The result is unpacked into a pair so that
        // EXPECT_EQ can compare both values at once.
        const auto [base, days] = engine.CalcularBaseMesAnteriorAutol(employee(), parameters(), on("2025-01-15"));
        return {base, days};
    }

    void file(const char* date, const char* kind, Extended base, int days) {
        insert("nm_autol", {{"fec_proc", on(date)}, {"tip_plan", kind}, {"ing_salu", base}, {"dia_aeps", days}});
    }
};

TEST_F(PreviousMonthBase, IsTheLatestReturnBroughtToThirtyDays) {
    file("2024-12-01", "A", 1, 30);
    file("2024-12-20", "E", 1'500'000, 5);
    file("2024-12-20", "E", 2'500'000, 10);
    file("2024-12-20", "N", 2, 30);
    file("2024-12-31", "D", 3, 30);
    file("2025-01-01", "E", 4, 30);
    // Both E returns of the 20th are added: 4,000,000 over 15 days, times 30, is 8,000,000. The
    // later D and the January return do not displace them.
    EXPECT_EQ(ofDecember(), BaseAndDays(8'000'000, 15));

    update("nm_autol", {{"dia_aeps", 20}});
    // The base is raised to thirty days but not lowered: 40 days leave it at 4,000,000. Zero days
    // leave it unscaled too, with no division.
    EXPECT_EQ(ofDecember(), BaseAndDays(4'000'000, 40));
    update("nm_autol", {{"dia_aeps", 0}});
    EXPECT_EQ(ofDecember(), BaseAndDays(4'000'000, 0));
}

TEST_F(PreviousMonthBase, WithoutAReturnIsTheLatestLiquidationOfNovelties) {
    // A return whose base is 0 counts as none, which lets the novelties speak.
    file("2024-12-20", "E", 0, 30);
    for (const auto& [sequence, base] : {std::pair{1, 9}, {2, 400'000}, {2, 600'000}})
        insert("nm_novss",
               {{"fec_acum", on("2024-12-31")}, {"sec_liqu", sequence}, {"ibc_salu", base}, {"dia_cosa", 10}});
    // Only the highest sec_liqu counts, its rows added: 1,000,000 over 20 days, times 30.
    EXPECT_EQ(ofDecember(), BaseAndDays(1'500'000, 20));
}

TEST_F(PreviousMonthBase, WithoutEitherIsTheContractsPayUpToTheTop) {
    for (const auto& [type, salary, expected] :
         {std::tuple{"F", 3'000'000, 4'000'000}, {"I", 19'000'000, 14'000'000}, {"I", 39'000'000, 25'000'000}}) {
        update("nm_contr", {{"tip_sala", type}, {"sue_basi", salary}, {"con_fij1", 400'000}, {"con_fij3", 600'000}});
        EXPECT_EQ(ofDecember(), BaseAndDays(expected, 30));
    }
}

} // namespace
} // namespace nomina
