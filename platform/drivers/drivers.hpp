#pragma once

#include "platform/data/driver.hpp"
#include "platform/drivers/connect.hpp"

namespace nomina {

std::unique_ptr<Driver> openSqlite(const std::string& path, const ConnectOptions& options);

} // namespace nomina
