#include "engine/liquidation/mid_period.hpp"

#include <algorithm>

namespace nomina {
namespace {

bool isChosen(int chosenCode, int conceptCode) {
    return chosenCode != 0 && chosenCode == conceptCode;
}

/// The days up to the last change of salary, inside the period.
DateRange beforeChange(const ConceptArguments& call) {
    return {call.pDtFecInic, std::min(call.QryEmpleados.date("fec_suel") - 1, call.PDtFecFina)};
}

/// Each day is worth a thirtieth of the salary that it was worked at.
Amount atBothSalaries(const Row& employee, Extended daysBefore, Extended daysSince) {
    return {.value = employee.number("sue_ante") / commercialMonth * daysBefore +
                     employee.number("sue_basi") / commercialMonth * daysSince,
            .quantity = daysBefore + daysSince};
}

} // namespace

Date firstUnpaidDay(const Liquidation& engine, DateRange stretch) {
    // A settlement of a period that was paid to its last day counts the contract from that day still.
    return std::max(stretch.from, engine.gBofec_cont ? engine.gDtFeObAcu : engine.gDtFec_Cont);
}

bool liquidateRestDays(Liquidation& engine, const ConceptArguments& call) {
    const Row& employee = call.QryEmpleados;
    const int code = engine.gSmCodConc;
    const bool paysSundays = isChosen(engine.gSmConDomi, code);
    const bool paysHolidays = isChosen(engine.gSmConFest, code);
    if (!(paysSundays && engine.gBoConDomi) && !(paysHolidays && engine.gBoConFest))
        return false;

    const auto daysIn = [&](DateRange stretch) {
        stretch.from = firstUnpaidDay(engine, stretch);
        const RestDays found = engine.PNmDiasDomingos(calendarOf(employee), engine.sinceHire(employee, stretch));
        return (paysSundays ? found.sundays : 0) + (paysHolidays ? found.holidays : 0);
    };
    const Date change = employee.date("fec_suel");
    const Extended daysBefore = change < engine.GDtFec_Inic ? 0 : daysIn(beforeChange(call));
    const Extended daysSince = daysIn({std::max(change, engine.GDtFec_Inic), call.PDtFecFina});

    Amount pay = atBothSalaries(employee, daysBefore, daysSince);
    pay.quantity *= hoursPerDay;
    if (call.QryConceptos.isYes("red_valo"))
        pay.value = roundHalfUp(pay.value);
    if (pay.value > 0) {
        Line line = lineOf(engine, call, call.QryConceptos, pay, 0);
        line.instalment = engine.gSmNumCuot;
        write(engine, call, line);
    }
    return true;
}

void weighSalary(Liquidation& engine, const ConceptArguments& call) {
    if (!engine.gBoConDesc || !isChosen(engine.gSmConDesc, engine.gSmCodConc))
        return;
    const Row& employee = call.QryEmpleados;

    const auto daysIn = [&](DateRange stretch) {
        stretch.from = firstUnpaidDay(engine, stretch);
        return engine.PNmDiasTrabajados(employee, call.QryDiasNoTrab, stretch, DayMode::commercial, Absences::all)
            .worked;
    };
    const Extended daysBefore = daysIn(beforeChange(call));
    const Extended daysSince = daysIn({employee.date("fec_suel"), call.PDtFecFina});
    Amount pay = atBothSalaries(employee, daysBefore, daysSince);
    // Counted from the period's first day, the weighted salary is one of whole units.
    if (!engine.runPeriod().contains(engine.gDtFec_Cont))
        pay.value = roundHalfUp(pay.value);
    if (pay.quantity > 0)
        engine.gDoSueCambio = pay.value / pay.quantity * commercialMonth;
}

} // namespace nomina
