#pragma once

#include "platform/core/errors.hpp"

#include <string_view>

namespace nomina {

/// PostgreSQL refused the types that a statement was prepared with. Nothing was run.
class TypeMismatchError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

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
[[noreturn]] void throwMissingProcedure(std::string_view name);
[[noreturn]] void throwUnknownParameter(std::string_view procedure, std::string_view parameter);

} // namespace nomina
