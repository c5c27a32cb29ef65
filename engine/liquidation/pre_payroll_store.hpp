#pragma once

#include "engine/liquidation/liquidation.hpp"

// The last step of the pre-payroll writer: where a finished row goes.
namespace nomina {

/// How a value takes part in the withholding of an employee with several contracts.
enum class WithholdingRole {
    none,
    current,
    deferred, ///< This is not the employee's last contract.
};

/// The concept that a withholding is written under, by the kind of contract and of withholding. It must be configured.
int withholdingConcept(const Liquidation& engine, const Row& contract, bool ordinary);

/// Stores a row under a concept: by SQL, through the client's dataset, or in CtDtsNmpreno. The row takes the entry's
/// texts.
void storeRow(Liquidation& engine, PrePayrollEntry&& entry, int conceptCode, WithholdingRole role);

} // namespace nomina
