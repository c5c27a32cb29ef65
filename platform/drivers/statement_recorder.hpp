#pragma once

#include "platform/core/variant.hpp"

#include <span>
#include <string_view>

namespace nomina {

/// Is told each statement as a driver sends it to the database, so that a run can be replayed through the bare client
/// library. Only a benchmark sets one.
class StatementRecorder {
public:
    virtual ~StatementRecorder() = default;

    /// The text as the database receives it, and the values as they are bound: typed on SQLite, texts on PostgreSQL.
    /// A transaction's BEGIN, COMMIT and ROLLBACK come without values; the savepoints that guard each statement do not
    /// come.
    virtual void sent(std::string_view sql, std::span<const Variant> values) = 0;
};

} // namespace nomina
