#pragma once

#include "platform/data/driver.hpp"
#include "platform/drivers/connect.hpp"

namespace nomina {

std::unique_ptr<Driver> openSqlite(const std::string& path, const ConnectOptions& options);
std::unique_ptr<Driver> openPostgresql(const std::string& uri, const ConnectOptions& options);
/// `source` is the name of a data source or a whole connection string.
std::unique_ptr<Driver> openOdbc(const std::string& source, const ConnectOptions& options);

} // namespace nomina
