#pragma once

#include "platform/library/session.hpp"

namespace nomina {

/// Splits gStParHpv into words and quoted phrases, which replace gSlParams. Those that begin with AND, in any case,
/// are taken out, and the first of them is what gStParHpv keeps. It is only kept: nothing here runs it as SQL.
void ProcesarParametros(Session& globals);

} // namespace nomina
