#pragma once

#include "engine/liquidation/steps.hpp"

// What the valuations across a change of salary share.
namespace nomina {

/// The first day of a stretch that is left to pay: a vacation payroll has paid the days before gDtFec_Cont. Past the
/// stretch's end when it paid them all.
Date firstUnpaidDay(const Liquidation& engine, DateRange stretch);

/// Pays the Sunday or holiday concept day by day from the first day left to pay, each day at the salary then in force.
/// False when the call's concept is neither.
bool liquidateRestDays(Liquidation& engine, const ConceptArguments& call);

/// Lets the formula of the weighted-salary concept see the salary weighted by the days worked at each amount.
void weighSalary(Liquidation& engine, const ConceptArguments& call);

} // namespace nomina
