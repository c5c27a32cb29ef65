#pragma once

#include "platform/data/database.hpp"
#include "platform/data/sql_text.hpp"

namespace nomina {

/// The statement as a connection must run it.
///
/// - "{IF NAME}…{fi}" leaves its content when NAME is the engine's name, and nothing otherwise.
/// - "exec name :a, :b" selects from the function on SQLite and PostgreSQL, and is ODBC's call escape elsewhere.
/// - The table hint "WITH (NOLOCK)" is dropped on SQLite and PostgreSQL, whose readers never wait for a writer.
SqlText inDialect(std::string_view sql, std::string_view engineName, Product product);

} // namespace nomina
