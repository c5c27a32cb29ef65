#pragma once

#include "platform/server/application_server.hpp"

namespace nomina {

inline constexpr const char* overtimeServerGuid = "{7DD16F55-56A1-4861-9418-81852D519190}";
inline constexpr const char* overtimeServerName = "ZNmTovel.ZNmTovelDmr";
inline constexpr const char* suiteDatabaseName = "DBZentav";

/// The application server of the overtime screen, which the host starts before it loads the module.
ServerDefinition overtimeServer();

} // namespace nomina
