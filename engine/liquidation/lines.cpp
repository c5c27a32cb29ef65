/*
 * Turns a valued concept into a Line and sends it two ways: as a record to a concept list and as
 * an entry to the pre-payroll writer. lineOf fills the line from the call and the engine's present
 * state, callers adjust it, and record and write pass it on. The two are separate because a
 * settlement or a refund may record one amount and write another. Recording depends on GboLiqDefi
 * at that moment, so the order in which callers set the flag, record and write matters.
 */
#include "engine/liquidation/steps.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

namespace nomina {

// Without whole units, 12.346 becomes 1235 cents, then 12.35, and goes out as 12.351. Zero and
// negative values then come back unrounded.
Extended roundAsStored(Extended value, bool wholeUnits) {
    if (wholeUnits)
        return roundHalfUp(value);
    // The thousandth keeps a column that truncates to two decimals from losing a cent.
    return value > 0 ? roundHalfUp(value * 100) / 100 + 0.001L : value;
}

// With 90 in GExdia_tovt and 30 in GExdia_dere the count is 3, or 4 when the formula adds one.
// Nothing comes back when either is zero, which also rules out a division by zero, or when the
// formula mentions neither.
std::optional<int> instalmentCount(const Liquidation& engine) {
    const std::string_view formula = engine.gStFormula;
    if (engine.GExdia_tovt == 0 || engine.GExdia_dere == 0 ||
        !(contains(formula, "DIA_TOVT") || contains(formula, "DIA_DERE")))
        return std::nullopt;
    const bool countsFromOne = contains(formula, "+1") || contains(formula, "+ 1");
    return wholePart(engine.GExdia_tovt / engine.GExdia_dere) + (countsFromOne ? 1 : 0);
}

void logConcept(const Liquidation& engine, const Row& employee, int conceptCode, std::string_view message) {
    engine.log(employee.int64("cod_empl"), fmt::format("Concepto({}) {}", conceptCode, message));
}

void Liquidation::PAdicLiqu(TDatosLiq record, bool wholeUnits, ConceptList& LstLiqu) {
    if (GboLiqDefi)
        return;
    record.LExValLiqu = roundAsStored(record.LExValLiqu, wholeUnits);
    record.LExValBase = roundHalfUp(record.LExValBase);
    // The record is a copy, so the multiplied quantity reaches only the list; the entry for the
    // writer keeps the line's own.
    if (gSmNum_peri != 0)
        record.LExCanConc *= gSmNum_peri;
    (GInser_list ? LstLiqu : GLsNomina).push_back(std::move(record));
}

Line lineOf(const Liquidation& engine, const ConceptArguments& call, Row conceptRow, Amount amount, Extended base) {
    return {.conceptRow = conceptRow,
            .amount = amount,
            .base = base,
            .daysWorked = call.PDeDiaTrab,
            .realDays = call.PDeDiaReal,
            .daysNotWorked = engine.GExdia_ntra,
            .start = call.pDtFecInic,
            .instalment = instalmentCount(engine).value_or(0),
            .observation = engine.gStObserva};
}

// The code and the rounding follow the line's concept, which may be a readjustment concept, while
// inc_vari stays that of the concept being liquidated.
void record(Liquidation& engine, const ConceptArguments& call, const Line& line) {
    engine.PAdicLiqu({.lSiCodConc = line.conceptRow.integer("cod_conc"),
                      .LExValLiqu = line.amount.value,
                      .LExValBase = line.base,
                      .LExDiaTrab = line.daysWorked,
                      .LExDiaNtra = line.daysNotWorked,
                      .LExCanConc = line.amount.quantity,
                      .LExSalConc = line.balance,
                      .LInSecConc = line.sequence,
                      .LStIndConc = call.QryConceptos.text("inc_vari")},
                     line.conceptRow.isYes("red_valo"), call.PLsConLiqu);
}

PrePayrollEntry entryOf(const Liquidation& engine, const ConceptArguments& call, const Line& line) {
    return {.QryEmpleados = call.QryEmpleados,
            .QryConceptos = line.conceptRow,
            .QryNmPreno = &call.QryNmPreno,
            .PChTipNomi = call.PChTipNomi,
            .PDtFecLiqu = call.PDtFecPago,
            .pDtFecInic = line.start,
            .PDtFecFina = call.PDtFecFina,
            .PSiPerAcum = call.PSiPerLiqu,
            .PSiMesAcum = call.PSiMesLiqu,
            .PDeNumDias = line.daysWorked,
            .PDeNumDRea = line.realDays,
            .PSiSecConc = line.sequence,
            .PSiNumCuot = line.instalment,
            .PDeCanAcum = line.amount.quantity,
            .PDeValTota = line.base,
            .PDeValReal = line.amount.value,
            .PDeValResu = line.amount.value,
            .PStCodUsua = call.PStCodUsua,
            .PStObsErva = line.observation,
            .pBoGraPren = engine.GBoGraPren,
            .PVrCodCcos = line.costCentre,
            .pStCodCarg = call.QryEmpleados.text("cod_carg"),
            .pSmCodGpro = call.QryEmpleados.integer("cod_gpro"),
            .pDoCodTerc = line.thirdParty};
}

bool write(Liquidation& engine, const ConceptArguments& call, const Line& line) {
    engine.gSmNumCuot = line.instalment;
    return engine.pNmInsPrenomina(entryOf(engine, call, line), call.totals);
}

// False speaks for the stored row alone; a record already made stays in its list.
bool recordAndWrite(Liquidation& engine, const ConceptArguments& call, const Line& line) {
    record(engine, call, line);
    return write(engine, call, line);
}

} // namespace nomina
