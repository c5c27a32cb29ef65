#pragma once

#include "platform/server/application_server.hpp"

#include <chrono>

namespace nomina {

inline constexpr const char* overtimeServerGuid = "{7DD16F55-56A1-4861-9418-81852D519190}";
inline constexpr const char* overtimeServerName = "ZNmTovel.ZNmTovelDmr";
inline constexpr const char* suiteDatabaseName = "DBZentav";
/// How long the screen's statements wait for a lock that another program holds before the screen says so: a person
/// should not face a window that stops answering for as long as a payroll run would wait.
inline constexpr std::chrono::seconds overtimeLockWait{5};

/// The application server of the overtime screen, which the host starts before it loads the module.
ServerDefinition overtimeServer();

} // namespace nomina
