/*
 * Rewrites a statement for one engine, working on tokens so that literals and comments are never
 * mistaken for syntax. Conditions are settled first, and the later steps see only what remains.
 * Parameters are numbered last, so one that stands only in a dropped branch is not asked for.
 */
#include "platform/data/sql_dialect.hpp"

#include "platform/core/errors.hpp"

#include <algorithm>

namespace nomina {

namespace {

/// Drops tokens from the front without letting their neighbours run together.
void skip(std::span<SqlToken>& rest, std::size_t count) {
    // Without the blank, a{IF X}b would be rendered as ab.
    rest = rest.subspan(count);
    if (!rest.empty())
        rest.front().followsBlank = true;
}

SqlTokens withConditionsSettled(SqlTokens tokens, std::string_view engineName) {
    // Most statements have no condition, and keep every token as it is.
    if (std::ranges::none_of(tokens, [](const SqlToken& token) { return token.text == "{"; }))
        return tokens;
    SqlTokens kept;
    // One entry for each condition still open, innermost last. A token is kept only when all are
    // true, so a matching condition inside a failed one still gives nothing.
    std::vector<bool> conditions;
    for (std::span rest(tokens); !rest.empty();) {
        if (startsWith(rest, {"{", "IF"}) && rest.size() > 3 && rest[3].is("}")) {
            conditions.push_back(rest[2].is(engineName));
            skip(rest, 4);
        } else if (startsWith(rest, {"{", "FI", "}"}) && !conditions.empty()) {
            conditions.pop_back();
            skip(rest, 3);
        } else {
            // Other braces, such as those of an ODBC escape, and a {fi} with no open condition
            // come here as plain tokens.
            if (std::ranges::count(conditions, false) == 0)
                kept.push_back(std::move(rest.front()));
            rest = rest.subspan(1);
        }
    }
    if (!conditions.empty())
        throw DatabaseError("Falta {fi} en la sentencia SQL.");
    return kept;
}

SqlTokens withoutTableHints(SqlTokens tokens) {
    if (std::ranges::none_of(tokens, [](const SqlToken& token) { return token.is("NOLOCK"); }))
        return tokens;
    SqlTokens kept;
    for (std::span rest(tokens); !rest.empty();) {
        // Only this exact form goes; a hint list with anything else in it is kept.
        if (startsWith(rest, {"WITH", "(", "NOLOCK", ")"})) {
            skip(rest, 4);
        } else {
            kept.push_back(std::move(rest.front()));
            rest = rest.subspan(1);
        }
    }
    return kept;
}

/// From what follows "exec": a name, perhaps with its schema, and the arguments.
SqlTokens procedureCall(SqlSpan call, Product product) {
    // Steps over a dot and a name at a time: dbo.f :a, :b has a name of three tokens and becomes
    // SELECT * FROM dbo.f ( :a, :b ).
    std::size_t nameLength = 1;
    while (nameLength + 1 < call.size() && call[nameLength].is("."))
        nameLength += 2;
    SqlTokens tokens = tokenizeSql(product == Product::other ? "{call" : "SELECT * FROM");
    append(tokens, call.first(nameLength));
    append(tokens, "(");
    append(tokens, call.subspan(nameLength));
    append(tokens, product == Product::other ? ")}" : ")");
    return tokens;
}

} // namespace

SqlText inDialect(std::string_view sql, std::string_view engineName, Product product) {
    SqlTokens tokens = withConditionsSettled(tokenizeSql(sql), engineName);
    if (product != Product::other)
        tokens = withoutTableHints(std::move(tokens));
    // Done before the call is built, or the semicolon would end up inside its parentheses.
    if (!tokens.empty() && tokens.back().is(";"))
        tokens.pop_back();
    if (tokens.size() > 1 && tokens.front().is("EXEC"))
        tokens = procedureCall(SqlSpan(tokens).subspan(1), product);
    return SqlText(std::move(tokens));
}

} // namespace nomina
