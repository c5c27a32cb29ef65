/*
 * Prepares the base on which a concept's formula runs and afterwards corrects the value of the
 * COVID concept. The publishing functions leave their results in the engine, where baseOf and
 * adjustForCovid read them, so they must run first for the same concept. Callers try
 * publishCovidBase and turn to publishBase only when it returns false.
 */
#include "engine/liquidation/steps.hpp"

namespace nomina {
namespace {

bool managesBaseOrRange(const Row& conceptRow) {
    return conceptRow.isYes("man_base") || conceptRow.isYes("man_rang");
}

BaseRequest baseRequestOf(const ConceptArguments& call) {
    return {.QryParametros = call.QryParametros,
            .QryEmpleados = call.QryEmpleados,
            .QryPrototipos = call.QryPrototipos,
            .QryDiasNoTrab = call.QryDiasNoTrab,
            .PDtFecCont = call.PDtFecLiqu,
            .PChDiaToma = call.PChDiaToma};
}

// A code of 0 means that no such concept is configured. Settlements are left out altogether.
bool isCovidConcept(const Liquidation& engine, const ConceptArguments& call, int covidConcept) {
    return covidConcept != 0 && engine.gSmCodConc == covidConcept && !call.isSettlement();
}

bool covidMeasureApplies(const Liquidation& engine, const ConceptArguments& call) {
    return engine.gBoLiqCovid19 && DateRange{engine.gDtFecIc19, engine.gDtFecFc19}.contains(call.PDtFecLiqu);
}

std::string formulaOf(const Liquidation& engine, const ConceptArguments& call, const Row* novelty) {
    return novelty != nullptr ? engine.noveltyFormula(*novelty, call.PChTipNomi) : std::string();
}

} // namespace

bool publishBase(Liquidation& engine, const ConceptArguments& call, const Row* novelty) {
    if (!managesBaseOrRange(call.QryConceptos))
        return false;
    engine.gExCodConc = engine.gSmCodConc;
    engine.PNmCalBaseRango(baseRequestOf(call), call.QryConceptos, call.totals, formulaOf(engine, call, novelty));
    return true;
}

// Claims the concept only if it manages a base or range and its formula, or the novelty's, uses
// BAS_CO19.
bool publishCovidBase(Liquidation& engine, const ConceptArguments& call, int covidConcept, const Row* novelty) {
    if (!isCovidConcept(engine, call, covidConcept) || !managesBaseOrRange(call.QryConceptos) ||
        !engine.FBoItemEnFormula(call.QryConceptos, "BAS_CO19", formulaOf(engine, call, novelty)))
        return false;
    if (covidMeasureApplies(engine, call)) {
        engine.gExCodConc = engine.gSmCodConc;
        engine.PNmCalBaseRangoCo19(baseRequestOf(call), call.QryConceptos, call.totals, engine.gDtFecInicPer);
    }
    // True even when the measure doesn't cover the liquidation date: no base is computed then, and
    // the caller still skips publishBase.
    return true;
}

// A base of the value's own counts only when positive; an absent, zero or negative one gives way
// to the base last published in the engine.
Extended baseOf(const Liquidation& engine, const ConceptValue& valued) {
    return valued.base.value_or(0) > 0 ? *valued.base : engine.GExval_base;
}

std::optional<CovidAdjustment> adjustForCovid(Liquidation& engine, const ConceptArguments& call, int covidConcept,
                                              Extended value) {
    if (!isCovidConcept(engine, call, covidConcept) || !covidMeasureApplies(engine, call))
        return std::nullopt;
    // The formula ran on a base completed to the whole month; only the share really earned is due so far.
    if (engine.GExbas_Co19 > 0)
        value *= engine.gExBaReCo19 / engine.GExbas_Co19;
    const Extended paid = engine.pNmCalPromConc({.QryEmpleados = call.QryEmpleados,
                                                 .QryDiasNoTrab = call.QryDiasNoTrab,
                                                 .PSiCodConc = covidConcept,
                                                 .window = {engine.gDtFecInicPer, call.PDtFecPago},
                                                 .PChDiaToma = dayModeOf(call.QryEmpleados)});
    // A share rounded to 60,000 with 45,000 already paid leaves 15,000. The difference turns
    // negative when more was paid than is due, and liquidateDeduction relies on that sign to
    // refund.
    return CovidAdjustment{Liquidation::RedondearRete(value, thousands) - paid, paid};
}

} // namespace nomina
