#pragma once

#include "engine/liquidation/steps.hpp"

// What the valuations across a change of salary share.
namespace nomina {

/// Where the days before a change start to count.
enum class CountingStart {
    none,         ///< A vacation payroll paid them already.
    contractDate, ///< At gDtFec_Cont.
    firstDay,     ///< At the start of the stretch.
};

CountingStart countingStart(const Liquidation& engine, const Row& employee, DateRange stretch);

/// Pays the Sunday or holiday concept day by day, each day at the salary then in force. False when the call's concept
/// is neither, or is left to its regular valuation.
bool liquidateRestDays(Liquidation& engine, const ConceptArguments& call);

/// Lets the formula of the weighted-salary concept see the salary weighted by the days worked at each amount.
void weighSalary(Liquidation& engine, const ConceptArguments& call);

} // namespace nomina
