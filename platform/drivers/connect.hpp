#pragma once

#include "platform/data/database.hpp"
#include "platform/drivers/statement_recorder.hpp"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace nomina {

struct ConnectOptions {
    bool createIfMissing = false; ///< For a database file.
    std::string engineName;       ///< The family to go by; when empty the server's own, and "MSSQL" for a file.
    StatementRecorder* recorder = nullptr; ///< Outlives the connection. Not heeded by ODBC.
    /// How long a statement waits for a lock that another connection holds before it fails with DatabaseBusyError. A
    /// payroll run waits for another that keeps the write lock contract after contract; a person should not. Through
    /// ODBC only a PostgreSQL server heeds it.
    std::chrono::milliseconds lockWait = std::chrono::minutes(10);
};

/// Opens a database named by a file path or ":memory:" (SQLite), "postgresql://…" or "odbc:…".
///
/// Passwords come from the drivers' usual files and variables. One that is part of the name never shows in an error.
std::unique_ptr<SDatabase> connectTo(std::string_view name, const ConnectOptions& options = {});

} // namespace nomina
