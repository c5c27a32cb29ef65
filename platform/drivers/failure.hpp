#pragma once

#include "platform/core/errors.hpp"

#include <string>
#include <string_view>

namespace nomina {

/// PostgreSQL refused the types that a statement was prepared with. Nothing was run.
class TypeMismatchError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

/// Why the database failed, as far as its codes tell: each driver reads its own codes, and the user reads the same
/// words whichever the driver. A reason also chooses the error thrown.
enum class Reason {
    unknown,
    missingFile,
    missingFolder,
    cannotOpenFile,
    notADatabase,
    noPermission,
    readOnly,
    readOnlyMount,
    busy,
    diskFull,
    diskError,
    damaged,
    cannotConnect,
    connectionLost,
    refusedLogin,
    missingDatabase,
    missingObject,
    uniqueKeyTaken,
    typeMismatch,
};

/// The reason of an SQLSTATE, or of an ODBC state: through the PostgreSQL ODBC driver most are the server's own.
Reason reasonOfState(std::string_view state);

/// A client library's message as a server words its own: on one line, and without a full stop at its end.
std::string asTheServerWords(std::string_view message);

/// Throws the database's own message after the reason's words, for whoever must mend what failed.
[[noreturn]] void throwFailure(Reason reason, std::string_view message);
/// Throws the server's own message as a DatabaseError, or as a MissingObjectError when a table or column is missing.
[[noreturn]] void throwServerError(std::string_view message, bool isMissingObject = false);
/// Likewise, telling the kind of failure by its SQLSTATE.
[[noreturn]] void throwServerState(std::string_view state, std::string_view message);
/// The server's own message as a StorageFullError.
[[noreturn]] void throwStorageFull(std::string_view message);
/// The server's own message, or the client library's, as a ConnectionLostError.
[[noreturn]] void throwConnectionLost(std::string_view message);
/// The server's own message as a DatabaseBusyError.
[[noreturn]] void throwBusy(std::string_view message);
/// libpq's message on a connection that could not be made, as it reads with every field: "FATAL:  28P01: …".
[[noreturn]] void throwRefusedConnection(std::string_view verboseMessage);
[[noreturn]] void throwMissingProcedure(std::string_view name);
[[noreturn]] void throwUnknownParameter(std::string_view procedure, std::string_view parameter);

} // namespace nomina
