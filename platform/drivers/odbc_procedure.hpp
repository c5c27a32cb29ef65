#pragma once

#include "platform/data/driver.hpp"
#include "platform/drivers/odbc_connection.hpp"

namespace nomina {

/// A procedure called through ODBC's "{call …}", with output parameters.
///
/// Not every driver takes parameters by name, so the server's catalogue is asked for their order.
std::unique_ptr<Procedure> prepareOdbcProcedure(OdbcConnection& connection, const std::string& name);

} // namespace nomina
