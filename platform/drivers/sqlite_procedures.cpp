/*
 * Stores queries as text in a table of the database and replaces each call of one, found after
 * FROM or JOIN, with the query itself as a subquery. Creating parses the statement to check it,
 * then keeps its whole text; finding parses that text again, so both go through the same rules.
 * Expansion works on tokens alone: it looks the name up, puts the arguments in the places of the
 * parameters, and goes through the result again for further calls. The lookups use statements that
 * are prepared on first use and kept for the life of the object.
 */
#include "platform/drivers/sqlite_procedures.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/drivers/sqlite_statement.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {

namespace {

using Definition = SqliteProcedures::Definition;
using Kind = SqlToken::Kind;

// Ends the expansion of a procedure that calls itself, which would otherwise never stop.
constexpr int deepestCall = 8;

[[noreturn]] void throwBadDefinition() {
    throw DatabaseError("Se esperaba CREATE PROCEDURE nombre(parámetros) AS consulta.");
}

// The position counts from 0 and ignores case: for p(a, b), both :b and :B give 1. A parameter
// that is not declared is refused here, so at creation nothing is stored.
std::size_t positionAmongInputs(const SqlToken& parameter, const FunctionSignature& signature) {
    for (std::size_t position = 0; position < signature.inputs.size(); ++position)
        if (equalsIgnoringCase(signature.inputs[position], parameter.name()))
            return position;
    throw DatabaseError(
        fmt::format("El procedimiento {} no declara el parámetro {}.", signature.name, parameter.name()));
}

// The name must be a single token directly before the parenthesis; with a schema in front, the
// fourth token is a point and the statement is refused.
Definition parseDefinition(SqlSpan statement) {
    constexpr std::size_t wordsBeforeInputs = 3;
    if (statement.size() <= wordsBeforeInputs || !statement[wordsBeforeInputs].is("("))
        throwBadDefinition();
    Definition definition{{.name = std::string(statement[wordsBeforeInputs - 1].name())}};
    const SqlList inputs = readList(statement.subspan(wordsBeforeInputs));
    for (const SqlSpan input : inputs.items) {
        // An input is its name alone; one with a type after it has two tokens and is refused.
        if (input.size() != 1)
            throwBadDefinition();
        definition.signature.inputs.emplace_back(input.front().name());
    }
    const SqlSpan rest = statement.subspan(wordsBeforeInputs + inputs.length);
    if (!startsWith(rest, {"AS", "SELECT"}) && !startsWith(rest, {"AS", "WITH"}))
        throwBadDefinition();
    // Leaves out AS, so that the body can stand in parentheses as a subquery.
    append(definition.body, rest.subspan(1));
    for (SqlToken& token : definition.body)
        if (token.kind == Kind::parameter)
            token.parameter = positionAmongInputs(token, definition.signature);
    return definition;
}

/// The length of "FROM name" or "JOIN schema.name" when a parenthesis follows; otherwise 0.
std::size_t lengthOfCallHead(SqlSpan tokens) {
    if (tokens.front().kind != Kind::word || (!tokens.front().is("FROM") && !tokens.front().is("JOIN")))
        return 0;
    // The parenthesis is looked for at index 2 in "FROM name(" and at index 4 in "FROM
    // schema.name("; the name is the token before it. A symbol there, as in "FROM ((", makes it no
    // call.
    const std::size_t length = tokens.size() > 2 && tokens[2].is(".") ? 4 : 2;
    return tokens.size() > length && tokens[length].is("(") && tokens[length - 1].kind != Kind::symbol ? length : 0;
}

// Keeps an argument whole within the expression around it: 1 + 2 given for :a in ":a * 2" becomes
// (1 + 2) * 2.
void appendInParentheses(SqlTokens& tokens, SqlSpan content) {
    append(tokens, "(");
    append(tokens, content);
    append(tokens, ")");
}

SqlTokens bodyFor(const Definition& definition, const SqlList& arguments) {
    // Comes first because the parameters' numbers index the arguments below without a check of
    // their own.
    requireInputCount(definition.signature, arguments.items.size());
    SqlTokens body;
    for (const SqlToken& token : definition.body) {
        // The argument's tokens go in as they are, so a parameter of the calling statement keeps
        // its number there.
        if (token.kind == Kind::parameter)
            appendInParentheses(body, arguments.items[token.parameter]);
        else
            body.push_back(token);
    }
    return body;
}

} // namespace

SqliteProcedures::SqliteProcedures(sqlite3* connection, std::string_view engineName)
    : connection_(connection), engineName_(engineName) {}

void SqliteProcedures::create(SqlSpan statement) const {
    // Parsed before anything is written, so a bad definition does not even make the table.
    const Definition definition = parseDefinition(statement);
    run("CREATE TABLE IF NOT EXISTS stored_procedures (name TEXT PRIMARY KEY COLLATE NOCASE, definition TEXT)");
    // A name already taken, even in other case, fails on the primary key; nothing is replaced.
    run("INSERT INTO stored_procedures VALUES (:name, :definition)", {definition.signature.name, renderSql(statement)});
}

std::optional<Definition> SqliteProcedures::find(std::string_view name) const {
    // The table exists only once a procedure has been created, and preparing the query below would
    // fail without it.
    if (run("SELECT 1 FROM sqlite_schema WHERE name = 'stored_procedures'").values.empty())
        return std::nullopt;
    const ResultSet found =
        run("SELECT definition FROM stored_procedures WHERE name LIKE :pattern ESCAPE '!' ORDER BY length(name), name",
            {functionPattern(name, engineName_)});
    // Of several names that fit the pattern, the shortest is taken, and among equally long ones
    // the first in order.
    if (found.values.empty())
        return std::nullopt;
    return parseDefinition(tokenizeSql(found.values.front().textView()));
}

// With p(a) defined as SELECT :a * 2 AS n, "SELECT n FROM p(1 + 2)" becomes "SELECT n FROM (SELECT
// (1 + 2) * 2 AS n)".
SqlTokens SqliteProcedures::withCallsExpanded(SqlSpan tokens, const Definition* known, int depth) const {
    SqlTokens expanded;
    expanded.reserve(tokens.size());
    while (!tokens.empty()) {
        expanded.push_back(tokens.front());
        const std::size_t head = lengthOfCallHead(tokens);
        const std::optional<Definition> definition = head == 0 ? std::nullopt
                                                     : known && tokens[head - 1].name() == known->signature.name
                                                         ? std::optional(*known)
                                                         : find(tokens[head - 1].name());
        // A name that is no stored procedure, such as a table function of SQLite, stays as
        // written. Only one token is passed over, so calls within its parentheses are still found.
        if (!definition) {
            tokens = tokens.subspan(1);
            continue;
        }
        // Calls are expanded at depths 0 to 7, so eight may be nested and the ninth is refused.
        if (depth == deepestCall)
            throw DatabaseError(fmt::format("Demasiadas llamadas anidadas en {}.", definition->signature.name));
        const SqlList arguments = readList(tokens.subspan(head));
        // The arguments are already in the body when it is expanded, so calls inside them are
        // expanded too.
        appendInParentheses(expanded, withCallsExpanded(bodyFor(*definition, arguments), nullptr, depth + 1));
        tokens = tokens.subspan(head + arguments.length);
    }
    return expanded;
}

// A statement is compiled when its text is first run, not before, which lets the insertion follow
// the making of its table.
ResultSet SqliteProcedures::run(std::string_view sql, std::initializer_list<Variant> values) const {
    auto kept = statements_.find(sql);
    if (kept == statements_.end())
        kept = statements_.emplace(sql, prepareSqliteStatement(connection_, SqlText(tokenizeSql(sql)).tokens)).first;
    ResultSet rows;
    kept->second->run(values, rows);
    return rows;
}

} // namespace nomina
