#pragma once

#include "platform/drivers/connect.hpp"
#include "platform/drivers/function_call.hpp"

// What holds for PostgreSQL whether it is reached through libpq or through ODBC.
namespace nomina {

/// Makes dates come in ISO form and numbers with all their figures, whatever the server's own settings.
inline constexpr const char* postgresqlSessionSettings =
    "SET client_encoding = 'UTF8'; SET DateStyle = 'ISO'; SET extra_float_digits = 3";

/// The statement that has the session wait for a lock no longer than the options say; empty for the usual wait, which
/// is left to the server's own settings, so that a payroll run waits as it always has.
std::string lockWaitSetting(const ConnectOptions& options);

// A failure spoils the whole transaction, unless its statement stands behind a savepoint.
inline constexpr const char* setGuard = "SAVEPOINT guard";
inline constexpr const char* releaseGuard = "RELEASE guard";
inline constexpr const char* returnToGuard = "ROLLBACK TO guard; RELEASE guard";

/// A statement whose parameters take the types of their values, as on the other products.
///
/// Left to itself PostgreSQL gives a parameter the type of its neighbour, so "days * :factor" would refuse 0.5. The
/// statement is therefore made once for each combination of types, with casts; where the server refuses those, as for
/// a number compared with a text column, it is made without.
std::unique_ptr<Statement> typedByItsValues(const SqlText& sql, StatementMaker make);

/// Finds the function in the search path. A call of a volatile function, the only kind that may write, is prepared by
/// `prepareWriter` when given.
std::unique_ptr<Procedure> preparePostgresqlFunction(Driver& driver, const std::string& name,
                                                     const StatementMaker& prepareWriter = {});

} // namespace nomina
