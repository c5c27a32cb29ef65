#pragma once

#include <fmt/format.h>

#include <string>

// The standard statements for the levels of a transaction, 0 being the transaction itself.
namespace nomina {

inline std::string beginSql(int level) {
    return level == 0 ? "BEGIN" : fmt::format("SAVEPOINT level_{}", level);
}

inline std::string commitSql(int level) {
    return level == 0 ? "COMMIT" : fmt::format("RELEASE SAVEPOINT level_{}", level);
}

inline std::string rollbackSql(int level) {
    return level == 0 ? "ROLLBACK" : fmt::format("ROLLBACK TO SAVEPOINT level_{}; {}", level, commitSql(level));
}

} // namespace nomina
