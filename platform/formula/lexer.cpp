/*
 * Cuts the source into tokens on demand: next() skips spacing, picks a kind by the first character
 * and has take() cut the token and move position_ past it. Finding where a token ends changes no
 * state. Spellings are views, so the source must outlive the tokens. Once the source is used up,
 * each further call gives an empty end token.
 */
#include "platform/formula/lexer.hpp"

#include "platform/core/text.hpp"
#include "platform/formula/program.hpp"

namespace nomina::expressions {
namespace {

bool isSpacing(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

bool isFigure(char character) {
    return character >= '0' && character <= '9';
}

bool isInNumber(char character) {
    return isFigure(character) || character == '.';
}

bool isInName(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') || character == '_' ||
           isFigure(character);
}

bool isKeyword(std::string_view word) {
    return equalsIgnoringCase(word, "AND") || equalsIgnoringCase(word, "OR") || equalsIgnoringCase(word, "NOT");
}

} // namespace

Token Lexer::next() {
    position_ = endOfRun(position_, isSpacing);
    if (position_ == source_.size())
        return take(TokenKind::end, position_);
    const char first = source_[position_];
    // Must come before the test for names, which accept figures too: 2X is the number 2 and the
    // name X, while X2 is one name.
    if (isInNumber(first))
        return take(TokenKind::number, endOfRun(position_, isInNumber));
    if (isInName(first))
        return takeWord();
    if (first == '\'' || first == '"')
        return take(TokenKind::text, endOfText());
    return take(TokenKind::symbol, endOfSymbol());
}

Token Lexer::take(TokenKind kind, std::size_t end) {
    const Token token{kind, source_.substr(position_, end - position_), position_};
    position_ = end;
    return token;
}

Token Lexer::takeWord() {
    // The whole word is cut before the test for keywords, so ORDEN is a name although it starts
    // with OR.
    Token word = take(TokenKind::name, endOfRun(position_, isInName));
    if (isKeyword(word.spelling))
        word.kind = TokenKind::symbol;
    return word;
}

std::size_t Lexer::endOfRun(std::size_t start, bool (*belongs)(char)) const {
    while (start < source_.size() && belongs(source_[start]))
        ++start;
    return start;
}

std::size_t Lexer::endOfText() const {
    const char quote = source_[position_];
    std::size_t end = position_;
    // A doubled quote closes the text and opens it again.
    while (end < source_.size() && source_[end] == quote) {
        // In 'a''b' the first closing quote is at 2; the quote at 3 keeps the loop going, and the
        // text ends at 6.
        const std::size_t closing = source_.find(quote, end + 1);
        if (closing == std::string_view::npos)
            throw ExpressionError("Texto sin comilla de cierre", position_);
        end = closing + 1;
    }
    return end;
}

std::size_t Lexer::endOfSymbol() const {
    const std::string_view rest = source_.substr(position_);
    // Pairs are tried first, so that <= is not cut into < and =.
    const bool isPair = rest.starts_with("<>") || rest.starts_with("<=") || rest.starts_with(">=");
    return position_ + leftmost(rest, isPair ? 2 : 1).size();
}

} // namespace nomina::expressions
