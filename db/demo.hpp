#pragma once

#include "platform/data/database.hpp"

namespace nomina {

/// How many different contracts the demo company has. More than these repeat them under further employee codes.
inline constexpr int demoProfiles = 12;
inline constexpr int firstDemoEmployee = 1001;

/// Adds company 1 to an empty schema, with consecutive employee codes. Its prototype 1 liquidates March 2025.
void createDemoCompany(SDatabase& database, int contracts = demoProfiles);

} // namespace nomina
