#pragma once

#include "engine/foundation/foundation.hpp"

// The steps that value formulas and registered procedures share.
namespace nomina {

/// The text without line breaks and tabs, which leave no blank behind, and trimmed.
std::string PNmLimpiarFormula(std::string_view text);

/// Works out a condition, whose marks become those in force. An empty one holds.
PairResult checkCondition(Foundation& engine, std::string_view condition);

} // namespace nomina
