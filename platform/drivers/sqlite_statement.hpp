#pragma once

#include "platform/data/driver.hpp"
#include "platform/drivers/failure.hpp"
#include "platform/drivers/statement_recorder.hpp"

struct sqlite3;

namespace nomina {

/// Prepares a statement whose values come back with the types that a server would give them.
///
/// SQLite keeps dates as text and knows the declared type of plain columns only. Here that type also holds under MIN,
/// MAX, SUM, COALESCE and their like. Any other expression takes the type of its values, an ISO date being a date.
/// A recorder, when given, hears each run.
std::unique_ptr<Statement> prepareSqliteStatement(sqlite3* connection, SqlTokens tokens,
                                                  StatementRecorder* recorder = nullptr);

/// Why the last call on the connection failed, by SQLite's codes and, for a file it could not open, the system's.
Reason reasonOfSqlite(sqlite3* connection);
/// The last call's failure, with its reason and SQLite's own message.
[[noreturn]] void throwLastError(sqlite3* connection);

/// Runs statements that have no parameters.
void executeSqlite(sqlite3* connection, const std::string& sql);

} // namespace nomina
