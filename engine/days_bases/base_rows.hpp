#pragma once

#include "engine/days_bases/days_and_bases.hpp"

namespace nomina {

/// Stores a concept's share of a base, unless an earlier liquidation of this payroll did: that row stays as it is.
void storeBaseRowOnce(DaysAndBases& engine, const Row& employee, const BaseRow& row);

} // namespace nomina
