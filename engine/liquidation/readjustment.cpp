/*
 * Finds the concept under which an overpayment is given back and turns the negative line into a
 * positive one. The lookups start from engine.gSmCodConc, so it must already be the concept being
 * liquidated. Its own readjustment concept, named in dia_cont, comes first;
 * fixedValueReadjustmentConcept then falls back on the fixed values and the fixed slots.
 */
#include "engine/liquidation/steps.hpp"

#include <fmt/format.h>

// What was paid or deducted in excess is not written as a negative amount, but as a positive one under a readjustment
// concept.
namespace nomina {
namespace {

constexpr int firstFixedSlot = 4;

/// The readjustment concept with this code; `missing` is thrown when the company has none.
Row checkedReadjustment(const Liquidation& engine, const ConceptArguments& call, int code, const Error& missing) {
    const auto readjustment = companyConcept(engine, code);
    if (!readjustment)
        throw Error(missing);
    // A different factor is only logged; the concept is used all the same.
    if (readjustment->integer("num_peri") != engine.gSmNum_peri)
        logConcept(
            engine, call.QryEmpleados, code,
            fmt::format("(Reintegro) El Factor de Conversion es diferente al del Concepto({})", engine.gSmCodConc));
    return *readjustment;
}

/// `number` is 0 for the salary.
Error missingFixedReadjustment(int number) {
    // 0 gives "de Sueldo.", 4 gives "de Concepto fijo 4." and 5 gives "Concepto fijo 5".
    std::string which = fmt::format("Concepto fijo {}", number);
    if (number == 0)
        which = "de Sueldo.";
    else if (number == firstFixedSlot)
        which = fmt::format("de {}.", which);
    return Error(
        fmt::format("No Se Encuentra Definido Concepto de Reajuste {}\rRevisar Parámetros de Encargos", which));
}

} // namespace

Error missingReadjustment(int conceptCode) {
    return Error(fmt::format("No Se Encuentra Definido Concepto de Reajuste para el Concepto({})", conceptCode));
}

// Empty when no readjustment is configured, but a code that the company has no concept for throws.
std::optional<Row> ownReadjustmentConcept(const Liquidation& engine, const ConceptArguments& call) {
    const auto conceptRow = companyConcept(engine, engine.gSmCodConc);
    const int code = conceptRow ? conceptRow->integer("dia_cont") : 0;
    if (code == 0)
        return std::nullopt;
    return checkedReadjustment(engine, call, code, missingReadjustment(engine.gSmCodConc));
}

Row requiredReadjustmentConcept(const Liquidation& engine, const ConceptArguments& call) {
    if (const auto own = ownReadjustmentConcept(engine, call))
        return *own;
    throw Error("No Se Encuentra Definido Concepto de Devolución y no Insertara Registro en Prenomina ");
}

// A fixed value of 0 reads cod_rsue and one of 2 reads cod_rco2, both from QryNmParen; a slot 5
// reads cod_rfi5. Empty only when the concept is neither a fixed value nor in a slot.
std::optional<Row> fixedValueReadjustmentConcept(Liquidation& engine, const ConceptArguments& call) {
    if (const auto own = ownReadjustmentConcept(engine, call))
        return own;
    if (const auto value = fixedValueOf(call.QryParametros, engine.gSmCodConc)) {
        const int number = static_cast<int>(*value);
        const int code = engine.QryNmParen.integer(number == 0 ? "cod_rsue" : fmt::format("cod_rco{}", number));
        return checkedReadjustment(engine, call, code, missingFixedReadjustment(number));
    }
    if (const auto slot = fixedSlotOf(engine.fixedConceptSlots(), engine.gSmCodConc)) {
        const int code = engine.fixedConceptSlots().integer(fmt::format("cod_rfi{}", *slot));
        return checkedReadjustment(engine, call, code, missingFixedReadjustment(*slot));
    }
    return std::nullopt;
}

// Value and quantity are turned separately, and anything under 1 becomes 0: -300 with a quantity
// of -0.5 gives 300 and 0. A positive figure also gives 0.
Amount asRefund(Amount overpaid) {
    const auto turned = [](Extended figure) { return -figure < 1 ? 0 : -figure; };
    return {turned(overpaid.value), turned(overpaid.quantity)};
}

Line asRefund(Line overpaid, Row readjustmentConcept) {
    overpaid.conceptRow = readjustmentConcept;
    overpaid.amount = asRefund(overpaid.amount);
    return overpaid;
}

} // namespace nomina
