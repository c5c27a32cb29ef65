#pragma once

#include <string_view>

namespace nomina {

/// Throws the server's own message as a DatabaseError, or as a MissingObjectError when a table or column is missing.
[[noreturn]] void throwServerError(std::string_view message, bool isMissingObject = false);
[[noreturn]] void throwMissingProcedure(std::string_view name);

} // namespace nomina
