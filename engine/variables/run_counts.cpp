/*
 * Derives the figures that several groups of names share from the contract being liquidated. Years
 * come from a start date on the employee row, whose days up to the end date daysIn counts as
 * worked and yearsWorked divides by the commercial year.
 */
#include "engine/variables/run_counts.hpp"

#include "platform/core/errors.hpp"

namespace nomina {

DayCounts daysIn(Variables& engine, DateRange window, DayMode mode, HireDate hireDate, Absences which) {
    return engine.PNmDiasTrabajados(engine.runEmployee(), engine.runAbsences(), window, mode, which, hireDate);
}

Date seniorityStart(const Variables& engine, std::string_view column) {
    const std::optional<Date> start = engine.runEmployee().optionalDate(column);
    // A missing date stops the calculation, as a zero seniority would pass for a real figure.
    if (!start)
        throw Error("No Existe Fecha para calculo de Antiguedad del Empleado!!!");
    return *start;
}

Extended yearsWorked(Variables& engine, std::string_view column, Date end, HireDate hireDate) {
    const DateRange service{seniorityStart(engine, column), end};
    return daysIn(engine, service, DayMode::commercial, hireDate).worked / commercialYear;
}

Extended wholePaidAbsenceDays(const Variables& engine, DateRange window) {
    return roundTowardZero(engine.AusenciasRemuneradas(engine.runEmployee(), window) / hoursPerDay);
}

Extended unscaledQuantity(const Variables& engine, int conceptCode, Extended quantity) {
    const std::optional<Row> conceptRow = findConceptInOrder(engine.QryNmConce, conceptCode);
    // A concept that is not found counts as factor zero, which leaves the quantity as stored; with
    // a factor of 2, a stored 30 gives 15.
    const Extended factor = conceptRow ? conceptRow->number("num_peri") : 0;
    return factor == 0 ? quantity : quantity / factor;
}

} // namespace nomina
