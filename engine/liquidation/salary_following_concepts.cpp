#include "engine/liquidation/mid_period.hpp"

#include <algorithm>

namespace nomina {
namespace {

bool isChosen(int chosenCode, int conceptCode) {
    return chosenCode != 0 && chosenCode == conceptCode;
}

/// The days from where counting starts up to the last change of salary, inside the period.
DateRange beforeChange(const Liquidation& engine, const ConceptArguments& call, CountingStart start) {
    return {start == CountingStart::contractDate ? engine.gDtFec_Cont : call.pDtFecInic,
            std::min(call.QryEmpleados.date("fec_suel") - 1, call.PDtFecFina)};
}

/// Each day is worth a thirtieth of the salary that it was worked at.
Amount atBothSalaries(const Row& employee, Extended daysBefore, Extended daysSince) {
    return {.value = employee.number("sue_ante") / commercialMonth * daysBefore +
                     employee.number("sue_basi") / commercialMonth * daysSince,
            .quantity = daysBefore + daysSince};
}

} // namespace

CountingStart countingStart(const Liquidation& engine, const Row& employee, DateRange stretch) {
    const Date paidUntil = engine.gDtFec_Cont - 1;
    if (paidUntil > stretch.from && paidUntil <= stretch.to && !stretch.contains(employee.date("fec_ingr")))
        return CountingStart::none;
    return stretch.contains(engine.gDtFec_Cont) ? CountingStart::contractDate : CountingStart::firstDay;
}

bool liquidateRestDays(Liquidation& engine, const ConceptArguments& call) {
    const Row& employee = call.QryEmpleados;
    const int code = call.QryConceptos.integer("cod_conc");
    const bool paysSundays = isChosen(engine.gSmConDomi, code);
    const bool paysHolidays = isChosen(engine.gSmConFest, code);
    if (!(paysSundays && engine.gBoConDomi) && !(paysHolidays && engine.gBoConFest))
        return false;
    const CountingStart start = countingStart(engine, employee, engine.runPeriod());
    if (start == CountingStart::none)
        return false;

    const auto daysIn = [&](DateRange stretch) {
        const RestDays found = engine.PNmDiasDomingos(calendarOf(employee), stretch);
        return (paysSundays ? found.sundays : 0) + (paysHolidays ? found.holidays : 0);
    };
    const Date change = employee.date("fec_suel");
    const Extended daysBefore = change < engine.GDtFec_Inic ? 0 : daysIn(beforeChange(engine, call, start));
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
    if (!engine.gBoConDesc || !isChosen(engine.gSmConDesc, call.QryConceptos.integer("cod_conc")))
        return;
    const Row& employee = call.QryEmpleados;
    const CountingStart start = countingStart(engine, employee, engine.runPeriod());
    if (start == CountingStart::none)
        return;

    const auto daysIn = [&](DateRange stretch) {
        return engine.PNmDiasTrabajados(employee, call.QryDiasNoTrab, stretch, DayMode::commercial, Absences::all)
            .worked;
    };
    const Extended daysBefore = daysIn(beforeChange(engine, call, start));
    const Extended daysSince = daysIn({employee.date("fec_suel"), call.PDtFecFina});
    Amount pay = atBothSalaries(employee, daysBefore, daysSince);
    if (start == CountingStart::firstDay)
        pay.value = roundHalfUp(pay.value);
    if (pay.quantity > 0)
        engine.gDoSueCambio = pay.value / pay.quantity * commercialMonth;
}

} // namespace nomina
