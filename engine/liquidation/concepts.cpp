/*
 * Holds small lookups that the liquidation steps share: what a concept code stands for in the
 * company's setup, and how its stored quantity reads without its factor. It also resets the state
 * that the engine keeps per concept.
 */
#include "engine/liquidation/steps.hpp"

namespace nomina {
namespace {

constexpr std::string_view hourPaidFlag = "Z0000005";

constexpr std::string_view QryNmProto = R"(
    SELECT inc_vari FROM nm_proto WHERE cod_empr = :company AND cod_prot = :prototype AND cod_conc = :concept)";

} // namespace

// Code 0 stands for no concept and is answered without a search.
std::optional<Row> companyConcept(const Liquidation& engine, int conceptCode) {
    return conceptCode == 0 ? std::nullopt : findConceptInOrder(engine.QryNmConce, conceptCode);
}

Dataset prototypeLine(const Liquidation& engine, int prototype, int conceptCode) {
    return engine.select(QryNmProto, engine.gSmCodigoEmpresa, prototype, conceptCode);
}

bool paysFixedValue(Liquidation& engine, const Row& parameters, int conceptCode) {
    return fixedValueOf(parameters, conceptCode) || fixedSlotOf(engine.fixedConceptSlots(), conceptCode);
}

bool isPaidByTheHour(const Liquidation& engine, int conceptCode) {
    return engine.flagAsLastRead(hourPaidFlag) == "S" &&
           fixedValueOf(engine.companyParameters(), conceptCode) == FixedValue::salary;
}

// A stored 240 with num_peri 30 gives 8. An unknown concept or a factor of 0 returns the quantity
// unchanged, which also avoids dividing by zero.
Extended withoutFactor(const Liquidation& engine, int conceptCode, Extended storedQuantity) {
    const auto conceptRow = companyConcept(engine, conceptCode);
    const int factor = conceptRow ? conceptRow->integer("num_peri") : 0;
    return factor == 0 ? storedQuantity : storedQuantity / factor;
}

void startConcept(Liquidation& engine) {
    static const ConceptState fresh{.GBodia_vaca = true, .GBodia_tovt = true};
    // Assigns only the ConceptState part of the engine; its other members keep their values.
    static_cast<ConceptState&>(engine) = fresh;
    engine.gBoDescLey = false;
}

} // namespace nomina
