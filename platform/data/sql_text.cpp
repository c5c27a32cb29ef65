/*
 * Cuts SQL into tokens, joins them again and numbers the named parameters. Blanks and comments
 * yield no token; they survive only as a mark on the token that follows, which rendering turns
 * into one space. Nothing is checked against a grammar, so unclosed quotes and comments simply run
 * to the end of the text.
 */
#include "platform/data/sql_text.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <algorithm>

namespace nomina {

namespace {

using Kind = SqlToken::Kind;

// Bytes beyond ASCII count as letters, which keeps a UTF-8 name such as año in one word whatever
// the locale.
bool isWordCharacter(char character) {
    const bool isLetter = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
    const bool isBeyondAscii = static_cast<unsigned char>(character) > 0x7F;
    return isLetter || isBeyondAscii || (character >= '0' && character <= '9') || character == '_';
}

std::size_t endOfWord(std::string_view sql, std::size_t from) {
    while (from < sql.size() && isWordCharacter(sql[from]))
        ++from;
    return from;
}

/// Just past the next `closer`; without one, the end of the text.
std::size_t endOf(std::string_view closer, std::string_view sql, std::size_t from) {
    const std::size_t found = sql.find(closer, from);
    return found == std::string_view::npos ? sql.size() : found + closer.size();
}

// A doubled quote looks like one quoted text right after another, so the loop goes on: 'a''b' ends
// first at 3, then at 6.
std::size_t lengthOfQuoted(std::string_view sql) {
    const std::string_view quote = sql.substr(0, 1);
    std::size_t end = 0;
    while (sql.substr(end).starts_with(quote))
        end = endOf(quote, sql, end + 1);
    return end;
}

// Gives 0 when a token starts here. A comment is taken whole, other blanks one character at a
// time; the text must not be empty.
std::size_t lengthOfBlank(std::string_view sql) {
    if (sql.starts_with("--"))
        return endOf("\n", sql, 2);
    if (sql.starts_with("/*"))
        return endOf("*/", sql, 2);
    return static_cast<unsigned char>(sql.front()) <= ' ' ? 1 : 0;
}

SqlToken firstToken(std::string_view sql) {
    const auto token = [sql](Kind kind, std::size_t length) {
        return SqlToken{.kind = kind, .text = std::string(sql.substr(0, length))};
    };
    // Counted from the second character, so it serves words, the name after a colon and the tag
    // between dollar signs alike.
    const std::size_t wordEnd = endOfWord(sql, 1);
    if (isWordCharacter(sql.front()))
        return token(Kind::word, wordEnd);
    if (sql.front() == '\'')
        return token(Kind::literal, lengthOfQuoted(sql));
    if (sql.front() == '"')
        return token(Kind::quotedName, lengthOfQuoted(sql));
    // A dollar-quoted literal ends at its own opening tag: in $a$x$a$ the closer is $a$. A lone $1
    // is a symbol and a word.
    if (sql.front() == '$' && sql.substr(wordEnd).starts_with('$'))
        return token(Kind::literal, endOf(sql.substr(0, wordEnd + 1), sql, wordEnd + 1));
    if (sql.front() == ':' && wordEnd > 1)
        return token(Kind::parameter, wordEnd);
    // The double colon is one symbol, or the cast in x::text would leave :text to be read as a
    // parameter.
    return token(Kind::symbol, sql.starts_with("::") ? 2 : 1);
}

} // namespace

// Compares the text with its quotes, so a quoted name never passes for a keyword.
bool SqlToken::is(std::string_view keywordOrSymbol) const {
    return equalsIgnoringCase(text, keywordOrSymbol);
}

std::string_view SqlToken::name() const {
    const std::string_view whole = text;
    if (kind == Kind::quotedName)
        return whole.substr(1, whole.size() - 2);
    return kind == Kind::parameter ? whole.substr(1) : whole;
}

SqlTokens tokenizeSql(std::string_view sql) {
    SqlTokens tokens;
    // The first token counts as following a blank, so that texts can be joined.
    bool followsBlank = true;
    while (!sql.empty()) {
        const std::size_t blank = lengthOfBlank(sql);
        if (blank == 0)
            tokens.emplace_back(firstToken(sql)).followsBlank = followsBlank;
        // Each round takes off at least one character, which is what ends the loop.
        sql.remove_prefix(blank == 0 ? tokens.back().text.size() : blank);
        followsBlank = blank != 0;
    }
    return tokens;
}

// Asks for a placeholder at each occurrence, in order, even when a parameter is repeated.
std::string renderSql(SqlSpan tokens, const std::function<std::string(const SqlToken&)>& placeholder) {
    std::string sql;
    for (const SqlToken& token : tokens) {
        if (token.followsBlank && !sql.empty())
            sql += ' ';
        sql += token.kind == Kind::parameter ? placeholder(token) : token.text;
    }
    return sql;
}

bool startsWith(SqlSpan tokens, std::initializer_list<std::string_view> keywordsOrSymbols) {
    // The size is compared first because first() must not be asked for more tokens than there are.
    return tokens.size() >= keywordsOrSymbols.size() &&
           std::ranges::equal(tokens.first(keywordsOrSymbols.size()), keywordsOrSymbols, &SqlToken::is);
}

void append(SqlTokens& tokens, SqlSpan more) {
    tokens.insert(tokens.end(), more.begin(), more.end());
}

void append(SqlTokens& tokens, std::string_view sql) {
    append(tokens, tokenizeSql(sql));
}

// Expects the opening parenthesis as the first token. Only commas at depth 1 separate: (a, f(b,
// c)) gives the items a and f(b, c), and a length of 10 tokens. The items are views into the
// caller's tokens, which must outlive them.
SqlList readList(SqlSpan tokens) {
    // The loop below would give one empty item here instead of none.
    if (startsWith(tokens, {"(", ")"}))
        return {.length = 2};
    SqlList list;
    int depth = 1;
    for (std::size_t start = 1, at = 1; at < tokens.size(); ++at) {
        depth += static_cast<int>(tokens[at].is("(")) - static_cast<int>(tokens[at].is(")"));
        if (depth == 0 || (depth == 1 && tokens[at].is(","))) {
            list.items.push_back(tokens.subspan(start, at - start));
            start = at + 1;
        }
        if (depth == 0) {
            list.length = at + 1;
            return list;
        }
    }
    throw DatabaseError("Falta cerrar un paréntesis en la sentencia SQL.");
}

SqlText::SqlText(SqlTokens statement) : tokens(std::move(statement)) {
    for (SqlToken& token : tokens) {
        if (token.kind != Kind::parameter)
            continue;
        const auto known = std::ranges::find_if(
            parameterNames, [&token](const std::string& name) { return equalsIgnoringCase(name, token.name()); });
        // For a new name this is the position it is about to take. It must be worked out before
        // the name is added, which may invalidate `known`. So :a, :B, :A get 0, 1, 0, and the
        // first spelling is kept.
        token.parameter = static_cast<std::size_t>(known - parameterNames.begin());
        if (known == parameterNames.end())
            parameterNames.emplace_back(token.name());
    }
}

} // namespace nomina
