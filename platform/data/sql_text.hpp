#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nomina {

struct SqlToken {
    enum class Kind { word, quotedName, literal, parameter, symbol };

    Kind kind = Kind::symbol;
    std::string text;          ///< As written, with its quotes or its colon.
    bool followsBlank = false; ///< Whether blanks or comments came before it.
    std::size_t parameter = 0; ///< For a parameter, its place among the statement's distinct names.

    /// Whether it is this keyword, in either case, or this symbol.
    bool is(std::string_view keywordOrSymbol) const;
    /// The text without the quotes of a name or the colon of a parameter.
    std::string_view name() const;
};

using SqlTokens = std::vector<SqlToken>;
using SqlSpan = std::span<const SqlToken>;

/// Cuts a text into tokens, dropping blanks and comments. It never fails: judging the syntax is left to the server.
SqlTokens tokenizeSql(std::string_view sql);
/// The text of the tokens, with what `placeholder` gives in place of each parameter.
std::string renderSql(SqlSpan tokens, const std::function<std::string(const SqlToken&)>& placeholder = &SqlToken::text);

bool startsWith(SqlSpan tokens, std::initializer_list<std::string_view> keywordsOrSymbols);
void append(SqlTokens& tokens, SqlSpan more);
void append(SqlTokens& tokens, std::string_view sql);

/// What stands between a pair of parentheses, cut at its own commas.
struct SqlList {
    std::vector<SqlSpan> items;
    std::size_t length = 0; ///< In tokens, both parentheses included.
};

/// Reads the list that `tokens` begin with. Throws DatabaseError when it is not closed.
SqlList readList(SqlSpan tokens);

/// A statement with its parameters numbered.
struct SqlText {
    explicit SqlText(SqlTokens statement);

    SqlTokens tokens;
    std::vector<std::string> parameterNames; ///< Distinct without regard to case, in order of first appearance.
};

} // namespace nomina
