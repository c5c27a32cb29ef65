#pragma once

#include "engine/variables/variables.hpp"

// Counts for the contract being liquidated that several groups of names share.
namespace nomina {

DayCounts daysIn(Variables& engine, DateRange window, DayMode mode, HireDate hireDate,
                 Absences which = Absences::interrupting);

/// From 1 January to the liquidation date.
inline DateRange yearSoFar(const Variables& engine) {
    return {EneroPrimero(engine.GDtFec_liqu), engine.GDtFec_liqu};
}

/// From the 1st of the month in which the period starts to the period's end.
inline DateRange monthToPeriodEnd(const Variables& engine) {
    return {PrimerDiaDelMes(engine.GDtFec_Inic), engine.GDtFec_fina};
}

/// The date of the employee row from which some seniority counts. It is an error to lack it.
Date seniorityStart(const Variables& engine, std::string_view column);
/// Commercial years worked from that date to `end`.
Extended yearsWorked(Variables& engine, std::string_view column, Date end, HireDate hireDate = HireDate::ignore);

/// The whole days in the hours of paid absence of a window.
Extended wholePaidAbsenceDays(const Variables& engine, DateRange window);

inline int vacationConceptOf(const Variables& engine) {
    return engine.runParameters().integer("cod_vact");
}
/// A quantity as stored for a concept, without the factor NUM_PERI by which it was stored.
Extended unscaledQuantity(const Variables& engine, int conceptCode, Extended quantity);

} // namespace nomina
