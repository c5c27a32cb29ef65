#pragma once

#include "platform/data/database.hpp"

namespace nomina {

/// Creates the tables, indexes, views and server procedures: all of them or, failing, none.
///
/// The dialect follows the product behind the connection, whatever engine name it goes by. A product other than SQLite
/// and PostgreSQL is a DatabaseError.
void createSchema(SDatabase& database);

/// Whether the database holds the payroll's tables, which the table of contracts stands for.
bool hasSchema(SDatabase& database);

} // namespace nomina
