/*
 * Checks a base built from the lines of a prototype: payments are weighted and signed, variable
 * pay is brought to a full month, and days still pending are filled in from the salary or the
 * fixed values. Tests set the engine's fields directly, since pending days and days worked reach
 * the calculation through them rather than as arguments. Besides its result, the calculation
 * leaves a figure in gExBaReCo19.
 */
#include "tests/engine/fixture/base_prototype.hpp"

namespace nomina {
namespace {

class CovidBase : public BasePrototype {
protected:
    const Fields completed{{"inc_vari", "S"}};

    double covidBase() {
        return static_cast<double>(engine.pNmCalBaseCo19(employee(), parameters(), basePrototype, march));
    }
};

TEST_F(CovidBase, IsTheWeightedNetOfWhatWasPaid) {
    addLine(overtime, 'P', {{"inc_vari", "S"}, {"por_prom", 50}});
    addLine(commission, 'P', {}, {{"tip_conc", "E"}});
    pay(overtime, "2025-03-15", 1000, 2);
    pay(commission, "2025-03-15", 30);
    addPaid("nm_preno", overtime, on("2025-04-02"), {200}, {{"fec_fina", march.to}});
    stand(march);

    engine.gBoCLiqHon = true;
    // Half of 1000 less the deduction of 30. The April row stays out until gBoZ0000082 admits it
    // by its period end, adding half of 200.
    EXPECT_NEAR(covidBase(), 470, cent);
    EXPECT_NEAR(engine.gExBaReCo19, 470, cent);

    engine.gBoZ0000082 = true;
    EXPECT_NEAR(covidBase(), 570, cent);
    EXPECT_NEAR(engine.gExBaReCo19, 570, cent);
}

TEST_F(CovidBase, TheSalaryGainsItsPendingDaysOnce) {
    addLine(salaryConcept, 'A', {{"inc_vari", "S"}, {"por_prom", 50}});
    addPaid("nm_preno", salaryConcept, march.to, {500'000});
    pay(salaryConcept, "2025-03-15", 1'500'000);
    engine.gDeDiaPen = 10;
    stand(march);

    // Ten days of half the salary complete the pre-payroll's line; then both lines enter by half.
    EXPECT_NEAR(covidBase(), 1'250'000, cent);
    // This figure leaves out the pending days: half of 500,000 + 1,500,000. It is also what the
    // single row in nm_bases holds.
    EXPECT_NEAR(engine.gExBaReCo19, 1'000'000, cent);
    const Dataset stored = database->select("SELECT val_base FROM nm_bases");
    EXPECT_EQ(stored.rowCount(), 1U);
    EXPECT_NEAR(stored.number("val_base"), 1'000'000, cent);
}

TEST_F(CovidBase, VariablePayIsBroughtToAMonth) {
    addLine(overtime, 'P', completed, {{"num_peri", 8}});
    addLine(commission, 'P', completed);
    pay(overtime, "2025-03-15", 600, 16);
    pay(commission, "2025-03-15", 50);
    engine.gDeDiaPen = 10;
    stand(march);
    // Overtime has 8 units a day: 600 / 16 * 240 = 9000. Commission stays at 50 while GExdia_trab
    // is 0; with 15 days it doubles.
    EXPECT_NEAR(covidBase(), 9000 + 50, cent);

    engine.GExdia_trab = 15;
    EXPECT_NEAR(covidBase(), 9000 + 100, cent);
}

TEST_F(CovidBase, FurtherFixedValuesComeFromTheActiveRowThatLastsLongest) {
    const auto addValue = [&](int number, char state, const Variant& until, FieldValue value) {
        insert("nm_hocof", {{"num_conc", number}, {"est_nove", state}, {"fec_fina", until}, std::move(value)});
    };
    addValue(4, 'A', march.to, {"val_conc", 999});
    addValue(4, 'A', march.from, {"val_conc", 5000});
    addValue(5, 'I', {}, {"val_conc", 5000});
    addValue(10, 'A', {}, {"can_conc", 10});
    addValue(15, 'A', {}, {"val_conc", 1000});
    addValue(15, 'A', march.to, {"val_conc", 5000});
    insert("nm_pocof", {{"con_fi10", overtime}, {"con_fi15", commission}});
    addLine(overtime, 'A', completed);
    addLine(commission, 'A', completed);
    pay(overtime, "2025-03-15", 1);
    pay(commission, "2025-03-15", 1);
    engine.gDeDiaPen = 3;
    stand(march);

    // Position 0 is value number 4. Here 999 is still a percentage, 999% of 200, whereas 1000 is
    // an amount; can_conc 10 gives 10%. An open end outlasts 31 March, so number 15 takes 1000
    // rather than 5000.
    EXPECT_EQ(engine.CalculaFijos4al15(employee(), 200),
              (std::array<Extended, 12>{1998, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 1000}));
    // The 2 is what was paid. Three pending days of thirty add a tenth of 10% of the salary,
    // 30,000, and a tenth of 1000.
    EXPECT_NEAR(covidBase(), 2 + 30'000 + 100, cent);
}

} // namespace
} // namespace nomina
