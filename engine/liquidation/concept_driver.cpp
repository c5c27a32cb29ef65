#include "engine/liquidation/steps.hpp"
#include "platform/core/guards.hpp"

namespace nomina {
namespace {

constexpr std::string_view QryValNmProto = R"(
    SELECT b.cod_conc FROM nm_tprot a JOIN nm_proto b ON b.cod_empr = a.cod_empr AND b.cod_prot = a.cod_prot
     WHERE a.cod_empr = :company AND a.cod_prot = :prototype AND b.cod_conc = :concept)";

/// A concept that is due on one day of the year is liquidated only by the period that holds that day.
bool isDue(const Row& conceptRow, DateRange period) {
    if (!conceptRow.isYes("per_espe"))
        return true;
    const int month = conceptRow.integer("mes_liqu");
    const int day = conceptRow.integer("dia_liqu");
    if (month == 0 || day == 0)
        throw Error("Error En La Definición De Los Parámetros de Periodo Específico.");
    return period.contains(Date(period.from.year(), month, day)) || period.contains(Date(period.to.year(), month, day));
}

/// False when the concept ends here, without its novelties.
bool liquidateFixedValue(Liquidation& engine, ConceptArguments& call) {
    engine.gBoDescLiquPreno = true;
    if (!publishCovidBase(engine, call, engine.gSmZ0000195) && !publishBase(engine, call))
        engine.publishTotals(call.totals);
    return liquidateAcrossChange(engine, call) || liquidateRegularValue(engine, call);
}

/// A settlement may take projected novelties or, for some concepts, even those that are not due yet.
Dataset& noveltiesFor(Liquidation& engine, const ConceptArguments& call) {
    if (!call.isSettlement())
        return call.QryNovedades;
    if (engine.gBoProyLiqde)
        return engine.QryNmNovedPry;
    const bool settlesAll =
        engine.gSmZ0000034 > 0 &&
        !engine.select(QryValNmProto, engine.gSmCodigoEmpresa, engine.gSmZ0000034, engine.gSmCodConc).isEmpty();
    return settlesAll ? engine.QryNmNoved : call.QryNovedades;
}

} // namespace

void Liquidation::PNmLiqConcepto(ConceptArguments& call) {
    PNmLiqConcepto(call, call.QryConceptos.integer("cod_conc"));
}

void Liquidation::PNmLiqConcepto(ConceptArguments& call, int conceptCode) {
    const Restore start{call.pDtFecInic};
    const Row& conceptRow = call.QryConceptos;
    gSmCodConc = conceptCode;
    gSmNum_peri = conceptRow.integer("num_peri");
    if (!isDue(conceptRow, call.period()))
        return;
    if (conceptRow.isYes("con_fijo") && !isPaidByTheHour(*this, gSmCodConc) && !liquidateFixedValue(*this, call))
        return;

    if (isDeduction(conceptRow))
        pNmLiqConcEgreso(call, noveltiesFor(*this, call));
    else
        pNmLiqConcIngreso(call, noveltiesFor(*this, call));
}

} // namespace nomina
