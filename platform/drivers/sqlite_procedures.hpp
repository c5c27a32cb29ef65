#pragma once

#include "platform/core/text.hpp"
#include "platform/drivers/function_call.hpp"

#include <memory>
#include <optional>
#include <unordered_map>

struct sqlite3;

namespace nomina {

/// The procedures of an SQLite database, which has none of its own.
///
///     CREATE PROCEDURE name(first, second) AS SELECT … :first … :second …
///
/// keeps the query in a table of the database. Its columns are the outputs. A statement that selects
/// "FROM name(a, b)" gets the query in that place, with the arguments for its parameters.
class SqliteProcedures {
public:
    struct Definition {
        FunctionSignature signature;
        SqlTokens body; ///< Its parameters are numbered as the inputs.
    };

    SqliteProcedures(sqlite3* connection, std::string_view engineName);

    void create(SqlSpan statement) const;
    std::optional<Definition> find(std::string_view name) const;
    /// `known`, when given, is a definition just found, taken for a call of that very name instead of being looked up
    /// again. `depth` counts the procedures whose bodies are being expanded.
    SqlTokens withCallsExpanded(SqlSpan tokens, const Definition* known = nullptr, int depth = 0) const;

private:
    ResultSet run(std::string_view sql, std::initializer_list<Variant> values = {}) const;

    sqlite3* connection_;
    std::string engineName_;
    /// Its own statements, prepared once each.
    mutable std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> statements_;
};

} // namespace nomina
