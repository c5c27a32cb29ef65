#pragma once

#include "apps/nomina/payroll_run.hpp"
#include "platform/data/database.hpp"

#include <string>

// What the benchmarks do with the demo company: create it, liquidate its March, and sum up what that wrote.
namespace nomina {

void createDemo(const std::string& name, int contracts);
/// Throws unless every contract was liquidated.
void liquidateMarch(SDatabase& database, EmployeeRange employees = {});
/// The count and sums of the rows that a run writes, to show that two runs wrote the same.
std::string writtenRows(SDatabase& database);

} // namespace nomina
