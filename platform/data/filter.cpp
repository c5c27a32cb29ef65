#include "platform/data/filter.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <charconv>

namespace nomina {
namespace {

constexpr int deepestNesting = 64;
constexpr std::size_t longestQuotation = 200;
// Room for the usual filter of a contract and a condition or two, so that it is read without growing.
constexpr std::size_t usualNodes = 8;
constexpr std::size_t usualConstants = 4;

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

bool isWordCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') || character == '_' ||
           isDigit(character);
}

bool isBlank(char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

/// Whether the word is the keyword, written in small letters, in any case.
bool isKeyword(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size())
        return false;
    for (std::size_t at = 0; at < word.size(); ++at) {
        if ((static_cast<unsigned char>(word[at]) | 0x20U) != static_cast<unsigned char>(keyword[at]))
            return false;
    }
    return true;
}

/// The outcomes of a comparison, one bit each, so that a comparison is the set of those that it accepts.
enum Outcome : std::uint8_t { less = 1, equal = 2, greater = 4, unordered = 8 };

std::uint8_t outcomeOf(std::partial_ordering order) {
    if (order < 0)
        return less;
    if (order > 0)
        return greater;
    return order == 0 ? equal : unordered;
}

/// Of values that are not both whole numbers.
[[gnu::noinline]] std::uint8_t compareOther(const Variant& left, const Variant& right) {
    const auto both = [&](ValueType type) { return left.type() == type && right.type() == type; };
    const auto either = [&](ValueType type) { return left.type() == type || right.type() == type; };
    if (both(ValueType::text))
        return outcomeOf(left.textView() <=> right.textView());
    if (either(ValueType::null))
        return unordered;
    if (either(ValueType::date))
        return outcomeOf(left.asDate() <=> right.asDate());
    return outcomeOf(left.asNumber() <=> right.asNumber());
}

std::uint8_t compare(const Variant& left, const Variant& right) {
    if (left.type() != ValueType::integer || right.type() != ValueType::integer)
        return compareOther(left, right);
    const std::int64_t leftWhole = left.asInt64();
    const std::int64_t rightWhole = right.asInt64();
    return leftWhole < rightWhole ? less : leftWhole == rightWhole ? equal : greater;
}

} // namespace

/// One function for each level of precedence, each adding its nodes to the filter's. Between calls it stands on the
/// start of the next token, and knows where the word there ends.
class Filter::Parser {
public:
    explicit Parser(Filter& filter) : text_(filter.text_), nodes_(filter.nodes_), constants_(filter.constants_) {
        advance(0);
    }

    void whole() {
        if (atEnd())
            return;
        nodes_.reserve(usualNodes);
        constants_.reserve(usualConstants);
        disjunction();
        if (!atEnd())
            fail("se esperaba AND u OR");
    }

private:
    void disjunction() { junction(Operator::any, "or", &Parser::conjunction); }
    void conjunction() { junction(Operator::all, "and", &Parser::factor); }

    void junction(Operator operation, std::string_view keyword, void (Parser::*part)()) {
        const std::size_t first = nodes_.size();
        (this->*part)();
        if (!takeKeyword(keyword))
            return;
        nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(first), Node{.operation = operation});
        do
            (this->*part)();
        while (takeKeyword(keyword));
        nodes_[first].size = nodes_.size() - first;
    }

    void factor() {
        if (takeKeyword("not")) {
            const std::size_t first = nodes_.size();
            nodes_.push_back({.operation = Operator::none});
            nested(&Parser::factor);
            nodes_[first].size = nodes_.size() - first;
        } else if (take('(')) {
            nested(&Parser::disjunction);
            if (!take(')'))
                fail("falta cerrar un paréntesis");
        } else {
            comparison();
        }
    }

    void nested(void (Parser::*part)()) {
        if (++depth_ > deepestNesting)
            fail("hay demasiados niveles");
        (this->*part)();
        --depth_;
    }

    void comparison() {
        Node node;
        node.left = operand();
        node.outcomes = comparator();
        node.right = operand();
        nodes_.push_back(node);
    }

    /// The outcomes that the comparison accepts. A null differs from everything.
    std::uint8_t comparator() {
        const char second = offset_ + 1 < text_.size() ? text_[offset_ + 1] : '\0';
        switch (current()) {
        case '=': advance(1); return equal;
        case '<':
            if (second == '>' || second == '=') {
                advance(2);
                return second == '>' ? less | greater | unordered : less | equal;
            }
            advance(1);
            return less;
        case '>': advance(second == '=' ? 2 : 1); return second == '=' ? greater | equal : greater;
        default: fail("se esperaba una comparación");
        }
    }

    Operand operand() {
        const char start = current();
        if (start == '\'')
            return quotedText();
        if (isDigit(start) || start == '-' || start == '.')
            return number();
        return fieldName();
    }

    Operand constant() const { return {.at = constants_.size() - 1}; }

    Operand quotedText() {
        std::string doubled; // Only a text with a quote inside is put together.
        for (std::string_view unread = text_.substr(offset_ + 1);;) {
            const std::size_t quote = unread.find('\'');
            if (quote == std::string_view::npos)
                fail("falta cerrar las comillas");
            const std::string_view piece = unread.substr(0, quote);
            unread.remove_prefix(quote + 1);
            if (!unread.starts_with('\'')) {
                if (doubled.empty())
                    constants_.emplace_back(piece);
                else
                    constants_.emplace_back(std::move(doubled.append(piece)));
                advance(text_.size() - offset_ - unread.size());
                return constant();
            }
            doubled.append(piece) += '\'';
            unread.remove_prefix(1);
        }
    }

    Operand number() {
        std::size_t end = offset_ + 1;
        while (end < text_.size() && (isDigit(text_[end]) || text_[end] == '.'))
            ++end;
        const std::string_view figures = text_.substr(offset_, end - offset_);
        std::int64_t whole = 0;
        if (const auto [stop, error] = std::from_chars(figures.data(), figures.data() + figures.size(), whole);
            error == std::errc{} && stop == figures.data() + figures.size())
            constants_.emplace_back(whole);
        else if (const auto fractional = parseNumber(figures))
            constants_.emplace_back(*fractional);
        else
            fail("el número no es válido");
        advance(figures.size());
        return constant();
    }

    Operand fieldName() {
        const std::string_view name = word();
        if (name.empty() || isKeyword(name, "and") || isKeyword(name, "or"))
            fail("se esperaba un campo o un valor");
        const Operand field{.at = 0, .nameStart = offset_, .nameLength = name.size()};
        advance(name.size());
        return field;
    }

    bool takeKeyword(std::string_view keyword) {
        const bool found = isKeyword(word(), keyword);
        if (found)
            advance(keyword.size());
        return found;
    }

    bool take(char symbol) {
        const bool found = current() == symbol;
        if (found)
            advance(1);
        return found;
    }

    bool atEnd() const { return offset_ == text_.size(); }
    char current() const { return atEnd() ? '\0' : text_[offset_]; }
    std::string_view word() const { return text_.substr(offset_, wordEnd_ - offset_); }

    void advance(std::size_t length) {
        std::size_t at = std::min(offset_ + length, text_.size());
        while (at < text_.size() && isBlank(text_[at]))
            ++at;
        offset_ = at;
        while (at < text_.size() && isWordCharacter(text_[at]))
            ++at;
        wordEnd_ = at;
    }

    [[noreturn]] void fail(std::string_view reason) const {
        throw Error(fmt::format("Filtro no válido \"{}\": {} en la posición {}", leftmost(text_, longestQuotation),
                                reason, offset_ + 1));
    }

    std::string_view text_;
    std::vector<Node>& nodes_;
    std::vector<Variant>& constants_;
    std::size_t offset_ = 0;
    std::size_t wordEnd_ = 0;
    int depth_ = 0;
};

Filter::Filter(std::string_view text) : text_(text) {
    Parser(*this).whole();
}

void Filter::bind(const Columns& columns) {
    const std::string_view text = text_;
    for (Node& node : nodes_) {
        for (Operand* operand : {&node.left, &node.right}) {
            if (operand->nameLength != 0)
                operand->at = columns.positionOf(text.substr(operand->nameStart, operand->nameLength));
        }
    }
}

inline bool Filter::comparisonHolds(const Node& node, const Variant* row) const {
    return (node.outcomes & compare(valueOf(node.left, row), valueOf(node.right, row))) != 0;
}

bool Filter::holds(const Node* node, const Variant* row) const {
    // The parts of a junction are mostly comparisons, which are worked out here rather than in a call of their own.
    const auto partHolds = [this, row](const Node* part) {
        return part->operation == Operator::compare ? comparisonHolds(*part, row) : holds(part, row);
    };
    const Node* const end = node + node->size;
    switch (node->operation) {
    case Operator::compare: return comparisonHolds(*node, row);
    case Operator::all:
        for (const Node* part = node + 1; part != end; part += part->size) {
            if (!partHolds(part))
                return false;
        }
        return true;
    case Operator::any:
        for (const Node* part = node + 1; part != end; part += part->size) {
            if (partHolds(part))
                return true;
        }
        return false;
    case Operator::none: return !partHolds(node + 1);
    }
    return false;
}

void Filter::findAccepted(const Variant* rows, std::size_t count, std::size_t width,
                          std::vector<std::size_t>& accepted) const {
    accepted.clear();
    if (nodes_.empty()) {
        for (std::size_t index = 0; index < count; ++index)
            accepted.push_back(index);
    } else if (const Node& root = nodes_.front(); root.operation == Operator::compare) {
        // A field of each row in turn, or a constant for all of them.
        const auto walk = [this, rows, width](const Operand& operand) {
            return operand.nameLength != 0 ? std::pair(rows + operand.at, width)
                                           : std::pair(&constants_[operand.at], std::size_t{0});
        };
        const auto [left, leftStep] = walk(root.left);
        const auto [right, rightStep] = walk(root.right);
        for (std::size_t index = 0; index < count; ++index) {
            if ((root.outcomes & compare(left[index * leftStep], right[index * rightStep])) != 0)
                accepted.push_back(index);
        }
    } else {
        for (std::size_t index = 0; index < count; ++index) {
            if (holds(&root, rows + index * width))
                accepted.push_back(index);
        }
    }
}

} // namespace nomina
