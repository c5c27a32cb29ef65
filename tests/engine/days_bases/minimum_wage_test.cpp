/*
 * Checks how the engine finds the minimum wage of a date, recognises a contribution base in yearly
 * tables, rounds a contribution and decides on an exoneration. Two fixtures write the rows these
 * results rest on: one the wage tables, the other a paid salary with its prototypes and flags.
 * Several tests change a row or a flag halfway, so their later expectations build on the earlier
 * changes and cannot be reordered freely.
 */
#include "platform/core/clock.hpp"
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/payroll.hpp"

#include <gmock/gmock.h>

namespace nomina {
namespace {

using testing::StartsWith;
using testing::ThrowsMessage;

class WageTables : public Payroll {
protected:
    WageTables() {
        addTable("SM1", 2023, 1'160'000);
        addTable("SM1", 2024, 1'300'000);
        addTable("S25", 2024, 32'500'000);
        addTable("SM3", 2024, 3'900'000);
    }

    /// A year's table, with lines of 30 and 15 days whose health contribution is 4 %.
    void addTable(const char* key, int year, int monthlyBase) {
        // The header row and its two lines carry the same number, which ties them together. It
        // grows with each call, so no two tables share one.
        const FieldValue number{"rmt_salm", ++tables_};
        insert("nm_salmi",
               {number, {"tip_regi", key}, {"fec_iniv", Date(year, 1, 1)}, {"fec_finv", Date(year, 12, 31)}});
        // SM1 of 2024 gets 1,300,000 for 30 days and 650,000 for 15, the latter with a
        // contribution of 650,000 / 25 = 26,000. Multiplying before dividing keeps the base exact,
        // and the largest product, 32,500,000 * 30, still fits a 32-bit int.
        for (const int days : {30, 15}) {
            const int base = monthlyBase * days / 30;
            insert("nm_dsalm",
                   {number, {"tip_regi", "EPS"}, {"dia_coti", days}, {"bas_coti", base}, {"val_coti", base / 25}});
        }
    }

private:
    int tables_ = 0;
};

TEST_F(WageTables, TheMinimumWageOfAnEarlierYearComesFromItsTable) {
    // Holding the clock in 2025 keeps the results from depending on the day the test is run.
    const FixedClock clock(on("2025-06-01"));
    engine.gDoValSmlv = 1'500'000;
    prepare(march);
    // An empty date and one in 2025 give the engine's current wage. A date before the first table,
    // such as 2010, takes the oldest table instead of failing.
    for (const auto& [date, wage] : {std::pair{Date(), 1'500'000},
                                     {on("2025-01-01"), 1'500'000},
                                     {on("2024-12-31"), 1'300'000},
                                     {on("2023-01-01"), 1'160'000},
                                     {on("2010-01-01"), 1'160'000}})
        EXPECT_EQ(engine.ObtSalMinlVige(&data.QryParametros, date), wage) << date.iso();
    // For a date in 2025 the wage is given only against the parameters query; a null or a
    // different query yields 0.
    EXPECT_EQ(engine.ObtSalMinlVige(nullptr, march.to), 0);
    EXPECT_EQ(engine.ObtSalMinlVige(&data.QryNmContr, march.to), 0);

    // With the tables empty, the current wage stands in for 2024. A statement that fails is
    // reported as an Error instead.
    database->execute("DELETE FROM nm_salmi");
    EXPECT_EQ(engine.ObtSalMinlVige(&data.QryParametros, on("2024-12-31")), 1'500'000);
    database->execute("DROP TABLE nm_salmi");
    EXPECT_THAT([&] { engine.ObtSalMinlVige(nullptr, on("2024-12-31")); },
                ThrowsMessage<Error>(StartsWith("Error al calcular valor de salario mínimo vigente. Error: ")));
}

TEST_F(WageTables, ABaseIsRecognisedInTheTablesOfItsOwnDate) {
    const Date in2023 = on("2023-06-30");
    const Date in2024 = on("2024-06-30");
    // A last field of 3 lets 32,500,400 match the line of 32,500,000, while 0 does not. 650,000 is
    // the base of 15 days, so it is missed for 30 days and found with -1, which leaves the days
    // open. A third field of 3 looks only for that many wages, and 7 comes back unchanged though
    // no table holds the base 5. The text with quotes is compared as a plain value and matches
    // nothing.
    const std::vector<std::pair<TabulatedBaseSearch, int>> cases{
        {{in2024, "EPS", 0, 30, 32'500'400, 3}, 25},
        {{in2024, "EPS", 0, 30, 32'500'400, 0}, 0},
        {{in2024, "EPS", 0, 30, 650'000, 0}, 0},
        {{in2024, "EPS", 0, -1, 650'000, 0}, 1},
        {{in2024, "EPS", 3, 30, 1'300'000, 0}, 0},
        {{in2024, "EPS", 3, 30, 3'900'000, 0}, 3},
        {{in2024, "EPS", 7, 0, 5, 0}, 7},
        {{in2024, "x' OR 'a' = 'a", 0, 30, 1'300'000, 0}, 0},
        {{in2024, "EPS", 0, 30, 1'160'000, 0}, 0},
        {{in2023, "EPS", 0, 30, 1'160'000, 0}, 1},
    };
    for (const auto& [search, wages] : cases)
        EXPECT_EQ(engine.CalNumSmlvConBaseNmSalm(search), wages) << search.pExBase << " for " << search.pInDiaTrab;
}

TEST_F(WageTables, AContributionIsTabulatedOnlyForOneTwentyFiveOrFortyFiveWages) {
    using enum Contribution::Source;
    const auto contribution = [&](Extended wages, Extended days) {
        const auto [source, base, value] =
            engine.RedondearAporte({wages, on("2024-06-30"), "EPS", days, 3, 2, 1'234'567, 49'382});
        return std::tuple{source, base, value};
    };
    EXPECT_EQ(contribution(1, 15), std::tuple(table, 650'000, 26'000));
    EXPECT_EQ(contribution(25, 30), std::tuple(table, 32'500'000, 1'300'000));
    // Three wages are rounded although SM3 has a line for 30 days. One wage for 29 days and 45
    // wages are rounded too, as the fixture has no line for them. The 3 and 2 passed above fit
    // rounding to thousands and hundreds: 1,234,567 gives 1,235,000 and 49,382 gives 49,400.
    for (const auto& [wages, days] : {std::pair{3.0, 30}, {1.5, 30}, {45.0, 30}, {1.0, 29}})
        EXPECT_EQ(contribution(wages, days), std::tuple(rounded, 1'235'000, 49'400)) << wages;
}

/// The top is ten minimum wages of 1,000,000.
/// Prototype 5 takes an ordinary salary whole, and 6 an integral one at 70 %.
class Exoneration : public Payroll {
protected:
    Exoneration() {
        update("nm_param", {{"por_medu", 1}, {"exe_tret", 10}, {"sal_minl", 1'000'000}, {"emp_mefa", 12.5}});
        insert("nm_tipex", {{"cod_tipe", 1}, {"red_tipe", "N"}});
        insert("nm_passo", {{"cod_gpro", 1}, {"emp_salu", 4}});
        insert("nm_tprot", {{"cod_prot", 6}, {"por_base", 70}});
        addConcept(salaryConcept);
        addToPrototype(5, salaryConcept);
        addToPrototype(6, salaryConcept);
        setFlag("Z0000002", "5");
        setFlag("Z0000001", "6");
        addPaid("nm_preno", salaryConcept, march.to, {10'000'000, 30});
    }

    TCreeParams verdict(const char* salaryType = "F", Extended days = 30, int contributor = 1) {
        return engine.CreeVerifExonerado({contract, contributor, salaryType, march, days});
    }
};

TEST_F(Exoneration, HoldsUpToTheTopOfTheDaysWorked) {
    // The top shrinks with the days, 10,000,000 * 15 / 30 = 5,000,000, and a salary equal to it
    // still qualifies. The integral 14,000,000 counts as 9,800,000, and its type is recognised
    // despite the blank and the small letter.
    for (const auto& [paid, type, days, exonerated] : {std::tuple{10'000'000, "F", 30, true},
                                                       {10'000'001, "F", 30, false},
                                                       {5'000'000, "F", 15, true},
                                                       {5'000'001, "F", 15, false},
                                                       {14'000'000, " i", 30, true}}) {
        update("nm_preno", {{"val_acum", paid}});
        EXPECT_EQ(verdict(type, days).FBoExonera, exonerated) << paid;
        EXPECT_EQ(verdict(type, days).FBoApoPatr, !exonerated) << paid;
    }
    // The loop left 14,000,000 as the paid salary, 70 % of which is the base expected here.
    EXPECT_EQ(verdict("I").FDoValBase, 9'800'000);
    EXPECT_EQ(verdict().FDoTopSmlv, 10);
}

TEST_F(Exoneration, AFlagAddsTheEmployersShareAndTheContributorsRounding) {
    EXPECT_TRUE(verdict().FBoRedondSS);
    EXPECT_EQ(verdict().FDoPorPatr, 0);
    setFlag("Z0000023", "S");
    EXPECT_FALSE(verdict().FBoRedondSS);
    // 8.5 is the fixture's 12.5 less its 4.
    EXPECT_EQ(verdict().FDoPorPatr, 8.5);
    update("nm_tipex", {{"red_tipe", "S"}});
    EXPECT_TRUE(verdict().FBoRedondSS && verdict().FBoRedondA);
}

TEST_F(Exoneration, NeedsACompanyAndAContributorThatQualifyAndAPrototype) {
    EXPECT_FALSE(verdict("F", 30, 2).FBoExonera);
    setFlag("Z0000002", "9");
    EXPECT_THAT([&] { verdict(); }, ThrowsMessage<Error>(testing::EndsWith("sin un porcentaje válido")));
    setFlag("Z0000002", "cinco");
    EXPECT_THAT([&] { verdict(); }, ThrowsMessage<Error>(StartsWith("No se ha establecido un prototipo de base")));
    // The flag still holds a text that is no number, yet nothing is thrown, so the company is
    // checked before the prototype is looked up. Here both results are false, not opposites as in
    // the test of the top.
    update("nm_param", {{"por_medu", 0}});
    EXPECT_FALSE(verdict().FBoExonera || verdict().FBoApoPatr);
}

} // namespace
} // namespace nomina
