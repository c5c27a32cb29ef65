/*
 * Answers names for the salary and fixed values as they stood at a novelty or at the end of a
 * vacation, and for the daily salary and salary regime. The dated ones ask the history first;
 * those for a novelty fall back on the value of the run.
 */
#include "engine/variables/built_in.hpp"
#include "engine/variables/values_in_force.hpp"

namespace nomina {
namespace {

constexpr std::string_view regimeOfContract = R"(
    SELECT reg_sala FROM nm_contr WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract)";

constexpr std::string_view defaultRegime = "O";
constexpr Extended averageMonth = 30.4L;
constexpr int tenThousandths = -4;
/// Keeps a daily salary that formulas multiply back and truncate from falling just short.
constexpr Extended nudge = 1e-8L;

/// A novelty older than the history takes the salary found for an earlier novelty of the same concept.
Extended salaryAtNovelty(Variables& engine) {
    if (const std::optional<Extended> salary = valueInHistory(engine, FixedValue::salary, engine.GDtFec_real)) {
        // Kept on the engine with its flag, so the answer for a later novelty without history
        // depends on which novelties were asked before it.
        engine.gExSue_nove = *salary;
        engine.gBoSue_Nove = true;
    }
    return engine.gBoSue_Nove ? engine.gExSue_nove : valueOfRun(engine, FixedValue::salary);
}

template <FixedValue which>
Answer fixedValueAtNovelty(Variables& engine) {
    const std::optional<Extended> value = valueInHistory(engine, which, engine.GDtFec_real);
    // Nothing is remembered here, so a novelty older than the history takes the value of the run
    // at once.
    return value ? *value : valueOfRun(engine, which);
}

Extended dailySalary(Variables& engine) {
    // Values sent by the client outrank the employee row of a repeated liquidation, the same order
    // as in replacedFixedValue.
    const bool liquidatedAgain = engine.gBoNmLiqRe && !engine.gBoCalFijos;
    const Extended salary =
        liquidatedAgain ? engine.runEmployee().number("sue_basi") : valueOfRun(engine, FixedValue::salary);
    // A salary of 1,000,000 gives 32,894.7368 after rounding, and 32,894.73680001 with the nudge.
    return RedondearFloat(salary / averageMonth, tenThousandths) + nudge;
}

Extended salaryAtEndOfVacation(Variables& engine) {
    // No salary in the history gives zero, not the salary of the run.
    return valueInHistory(engine, FixedValue::salary, engine.gDtFec_fnpv).value_or(0);
}

Answer salaryRegime(Variables& engine) {
    const Dataset stored = engine.select(regimeOfContract, engine.runContract());
    // The default serves only when the contract has no row; a row that is found answers with its
    // own text.
    return stored.isEmpty() ? Variant(defaultRegime) : Variant(stored.text("reg_sala"));
}

constexpr BuiltIn names[] = {
    {"SUE_NOVE", computed<salaryAtNovelty>},
    {"FI1_NOVE", fixedValueAtNovelty<FixedValue::first>},
    {"FI2_NOVE", fixedValueAtNovelty<FixedValue::second>},
    {"FI3_NOVE", fixedValueAtNovelty<FixedValue::third>},
    {"SUE_BARE", computed<dailySalary>},
    {"SUE_VAPC", computed<salaryAtEndOfVacation>},
    {"REG_SALA", salaryRegime},

    // The client's figures.
    {"AJU_GRSS", field<&Variables::gExSueGrss>},
    {"VAL_SUEL", field<&Variables::gExValorBaseSueldo>},
};

} // namespace

BuiltIns salaryNames() {
    return names;
}

} // namespace nomina
