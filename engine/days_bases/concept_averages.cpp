/*
 * Gives a concept's amount over a window, or that amount brought to a 30-day month when the
 * request asks for an average. Amounts come from this run's values, from stored rows or from both,
 * and averages divide by the worked days that PNmDiasTrabajados counts. The methods that use
 * stored rows alone may also leave their day count in GExdia_trab, which the COVID-19 base falls
 * back on.
 */
#include "engine/days_bases/concept_averages.hpp"

#include <algorithm>

namespace nomina {
namespace {

const std::string paidByPeriodEnd = overPaidRows(R"(
    SELECT SUM(val_acum) AS val_acum FROM @paid
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
       AND fec_fina BETWEEN :first AND :last)");

const std::string paidUnderAnyContract = overPaidRows(R"(
    SELECT SUM(val_acum) AS val_acum FROM @paid
     WHERE cod_empr = :company AND cod_empl = :employee AND cod_conc = :concept
       AND fec_acum BETWEEN :first AND :last)");

constexpr std::string_view specialConceptValue = R"(
    SELECT val_liqu FROM nm_tlesp
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
       AND fec_liqu = :day
     ORDER BY act_hora, val_liqu)";

/// A definitive service bonus counts no day after the liquidation.
bool endsAtLiquidation(const DaysAndBases& engine, DateRange window) {
    return engine.gBoPrimaDefinitiva && window.to >= engine.GDtFec_liqu;
}

Extended daysOf(DaysAndBases& engine, const AverageRequest& request) {
    return daysAveraged(engine, request.QryEmpleados, request.QryDiasNoTrab, request.window, request.PChDiaToma);
}

Extended averageOfStored(DaysAndBases& engine, const AverageRequest& request, const Dataset& sums) {
    // The days are counted even when no average is asked for, because the next branch publishes
    // them in GExdia_trab.
    const Extended days = daysOf(engine, request);
    if (endsAtLiquidation(engine, request.window))
        engine.GExdia_trab = days;
    const Extended amount = sumOf(sums, "val_acum");
    return request.PChIndProm ? perMonth(amount, days) : amount;
}

} // namespace

Extended daysAveraged(DaysAndBases& engine, const Row& employee, Dataset& absences, DateRange window, DayMode mode) {
    // With a liquidation on 20 June, a window that runs to 30 June is counted only to 20 June.
    if (endsAtLiquidation(engine, window))
        window.to = engine.GDtFec_liqu;
    return engine.PNmDiasTrabajados(employee, absences, window, mode, Absences::interrupting).worked;
}

Extended DaysAndBases::pNmCalPromConc(const AverageRequest& request) {
    // With PBoIndPeri the other overload does not read the contract key, so an empty one is
    // enough.
    return pNmCalPromConc(request, request.PBoIndPeri ? ContractKey{} : keyOf(request.QryEmpleados));
}

Extended DaysAndBases::pNmCalPromConc(const AverageRequest& request, const ContractKey& contract) {
    Extended amount = PNmLeerLiqConcepto(request.PSiCodConc);
    if (!request.PBoIndPeri) {
        // These two modes drop this run's amount and keep the stored one. A run amount of 100, a
        // stored 500 and a PDeValProm of 50 give 550, or 450 in these modes; over 60 days, 550
        // averages to 275.
        if (gBoReteInde || gBoReliDefini)
            amount = 0;
        amount += ProcStpPromConc(contract, request.PSiCodConc, request.PChTipProm, request.window);
        amount -= request.PDeValProm;
    }
    return request.PChIndProm ? perMonth(amount, daysOf(*this, request)) : amount;
}

Extended DaysAndBases::pNmCalPromConcFecPago(const AverageRequest& request) {
    return averageOfStored(*this, request,
                           select(paidByPeriodEnd, keyOf(request.QryEmpleados), request.PSiCodConc, request.window));
}

Extended DaysAndBases::pNmCalPromConcSinCon(const AverageRequest& request) {
    const ContractKey key = keyOf(request.QryEmpleados);
    return averageOfStored(*this, request,
                           select(paidUnderAnyContract, key.company, key.employee, request.PSiCodConc, request.window));
}

Extended DaysAndBases::pNmCalUltimoValor(const Row& employee, int PSiCodConc, DateRange window, bool PBoIndPeri) {
    const Extended ofThisRun = PNmLeerLiqUltConc(PSiCodConc);
    // A zero from this run counts as no value and falls back to the stored rows, unless PBoIndPeri
    // is set.
    return PBoIndPeri || ofThisRun != 0 ? ofThisRun : ProcStpUltValor(keyOf(employee), PSiCodConc, window);
}

Extended DaysAndBases::ConceptoTempEspc(const Row& employee, int PSiCodConc, Date PDtFecFina) const {
    const Date day = isDefinitiveLiquidation() ? PDtFecFina : gDtFecPago;
    // A negative stored value is returned as 0.
    return std::max<Extended>(select(specialConceptValue, keyOf(employee), PSiCodConc, day).number("val_liqu"), 0);
}

} // namespace nomina
