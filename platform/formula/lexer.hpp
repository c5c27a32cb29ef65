#pragma once

#include <cstddef>
#include <string_view>

namespace nomina::expressions {

enum class TokenKind { number, name, text, symbol, end };

struct Token {
    TokenKind kind = TokenKind::end;
    std::string_view spelling; ///< As written; a text keeps its quotes. AND, OR and NOT are symbols.
    std::size_t position = 0;
};

/// Cuts an expression into tokens.
class Lexer {
public:
    explicit Lexer(std::string_view source) : source_(source) {}

    /// Throws ExpressionError for a text that is never closed. Any unknown character is a symbol.
    Token next();

private:
    Token take(TokenKind kind, std::size_t end);
    Token takeWord();
    std::size_t endOfRun(std::size_t start, bool (*belongs)(char)) const;
    std::size_t endOfText() const;
    std::size_t endOfSymbol() const;

    std::string_view source_;
    std::size_t position_ = 0;
};

} // namespace nomina::expressions
