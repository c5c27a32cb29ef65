#include "platform/data/filter.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace nomina {
namespace {

constexpr int deepestNesting = 64;
constexpr std::size_t longestQuotation = 200;

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

bool isWordCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') || character == '_' ||
           isDigit(character);
}

std::partial_ordering compare(const Variant& left, const Variant& right) {
    const auto both = [&](ValueType type) { return left.type() == type && right.type() == type; };
    const auto either = [&](ValueType type) { return left.type() == type || right.type() == type; };
    if (both(ValueType::integer))
        return left.asInt64() <=> right.asInt64();
    if (both(ValueType::text))
        return left.textView() <=> right.textView();
    if (either(ValueType::null))
        return std::partial_ordering::unordered;
    if (either(ValueType::date))
        return left.asDate() <=> right.asDate();
    return left.asNumber() <=> right.asNumber();
}

} // namespace

/// One function for each level of precedence. Between calls it stands on the start of the next token.
class Filter::Parser {
public:
    explicit Parser(std::string_view text) : text_(text) { advance(0); }

    Condition whole() {
        if (rest().empty())
            return {};
        Condition condition = disjunction();
        if (!rest().empty())
            fail("se esperaba AND u OR");
        return condition;
    }

private:
    Condition disjunction() { return junction(Operator::any, "or", &Parser::conjunction); }
    Condition conjunction() { return junction(Operator::all, "and", &Parser::factor); }

    Condition junction(Operator operation, std::string_view keyword, Condition (Parser::*part)()) {
        Condition first = (this->*part)();
        if (!takeKeyword(keyword))
            return first;
        Condition joined = enclose(operation, std::move(first));
        do
            joined.parts.push_back((this->*part)());
        while (takeKeyword(keyword));
        return joined;
    }

    Condition factor() {
        if (takeKeyword("not"))
            return enclose(Operator::none, nested(&Parser::factor));
        if (!take("("))
            return comparison();
        Condition inner = nested(&Parser::disjunction);
        if (!take(")"))
            fail("falta cerrar un paréntesis");
        return inner;
    }

    Condition nested(Condition (Parser::*part)()) {
        if (++depth_ > deepestNesting)
            fail("hay demasiados niveles");
        Condition inner = (this->*part)();
        --depth_;
        return inner;
    }

    static Condition enclose(Operator operation, Condition part) {
        Condition outer;
        outer.operation = operation;
        outer.parts.push_back(std::move(part));
        return outer;
    }

    Condition comparison() {
        Condition condition;
        condition.left = operand();
        condition.operation = comparator();
        condition.right = operand();
        return condition;
    }

    Operator comparator() {
        static constexpr std::array<std::pair<std::string_view, Operator>, 6> longestFirst{{
            {"<>", Operator::unequal},
            {"<=", Operator::lessOrEqual},
            {">=", Operator::greaterOrEqual},
            {"=", Operator::equal},
            {"<", Operator::less},
            {">", Operator::greater},
        }};
        for (const auto& [symbol, operation] : longestFirst) {
            if (take(symbol))
                return operation;
        }
        fail("se esperaba una comparación");
    }

    Operand operand() {
        Operand operand;
        const char start = rest().empty() ? '\0' : rest().front();
        if (start == '\'')
            operand.constant = quotedText();
        else if (isDigit(start) || start == '-' || start == '.')
            operand.constant = number();
        else {
            operand.field = fieldName();
            operand.slot = fields_++;
        }
        return operand;
    }

    std::string quotedText() {
        std::string text;
        for (std::string_view unread = rest().substr(1);;) {
            const std::size_t quote = unread.find('\'');
            if (quote == std::string_view::npos)
                fail("falta cerrar las comillas");
            text += unread.substr(0, quote);
            unread.remove_prefix(quote + 1);
            if (!unread.starts_with('\'')) {
                advance(rest().size() - unread.size());
                return text;
            }
            text += '\'';
            unread.remove_prefix(1);
        }
    }

    Variant number() {
        const std::string_view figures = rest().substr(0, rest().find_first_not_of("0123456789.", 1));
        Variant value;
        if (const auto whole = parseInteger(figures))
            value = *whole;
        else if (const auto fractional = parseNumber(figures))
            value = *fractional;
        else
            fail("el número no es válido");
        advance(figures.size());
        return value;
    }

    std::string_view fieldName() {
        const std::string_view name = word();
        if (name.empty() || equalsIgnoringCase(name, "and") || equalsIgnoringCase(name, "or"))
            fail("se esperaba un campo o un valor");
        advance(name.size());
        return name;
    }

    bool takeKeyword(std::string_view keyword) {
        const bool found = equalsIgnoringCase(word(), keyword);
        if (found)
            advance(keyword.size());
        return found;
    }

    bool take(std::string_view symbol) {
        const bool found = rest().starts_with(symbol);
        if (found)
            advance(symbol.size());
        return found;
    }

    std::string_view word() const {
        const std::string_view unread = rest();
        return {unread.begin(), std::ranges::find_if_not(unread, isWordCharacter)};
    }

    std::string_view rest() const { return text_.substr(offset_); }

    void advance(std::size_t length) {
        offset_ = std::min(text_.find_first_not_of(" \t\r\n", offset_ + length), text_.size());
    }

    [[noreturn]] void fail(std::string_view reason) const {
        throw Error(fmt::format("Filtro no válido \"{}\": {} en la posición {}", leftmost(text_, longestQuotation),
                                reason, offset_ + 1));
    }

    std::string_view text_;
    std::size_t offset_ = 0;
    int depth_ = 0;
    std::size_t fields_ = 0;
};

std::shared_ptr<const Filter::Condition> Filter::parsed(std::string_view text) {
    // A program filters by few texts, over and over; this only bounds one that makes endless ones.
    constexpr std::size_t mostKept = 512;
    // Not kept per thread: a library with thread-local destructors could not be unloaded.
    static std::mutex guard;
    static std::unordered_map<std::string, std::shared_ptr<const Condition>, TextHash, std::equal_to<>> kept;
    const std::lock_guard lock(guard);
    if (const auto found = kept.find(text); found != kept.end())
        return found->second;
    auto condition = std::make_shared<const Condition>(Parser(text).whole());
    if (kept.size() >= mostKept)
        kept.clear();
    kept.emplace(text, condition);
    return condition;
}

Filter::Filter(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") != std::string_view::npos)
        root_ = parsed(text);
}

void Filter::bind(const Columns& columns) {
    positions_.clear();
    if (root_)
        root_->bind(columns, positions_);
}

void Filter::Condition::bind(const Columns& columns, std::vector<std::size_t>& positions) const {
    for (const Condition& part : parts)
        part.bind(columns, positions);
    for (const Operand* operand : {&left, &right}) {
        if (operand->field.empty())
            continue;
        if (positions.size() <= operand->slot)
            positions.resize(operand->slot + 1);
        positions[operand->slot] = columns.positionOf(operand->field);
    }
}

bool Filter::Condition::holds(const Variant* row, const std::size_t* positions) const {
    const auto partHolds = [row, positions](const Condition& part) { return part.holds(row, positions); };
    const auto order = [&] { return compare(left.valueIn(row, positions), right.valueIn(row, positions)); };
    switch (operation) {
    case Operator::all: return std::ranges::all_of(parts, partHolds);
    case Operator::any: return std::ranges::any_of(parts, partHolds);
    case Operator::none: return std::ranges::none_of(parts, partHolds);
    case Operator::equal: return std::is_eq(order());
    case Operator::unequal: return std::is_neq(order());
    case Operator::less: return std::is_lt(order());
    case Operator::lessOrEqual: return std::is_lteq(order());
    case Operator::greater: return std::is_gt(order());
    case Operator::greaterOrEqual: return std::is_gteq(order());
    }
    return false;
}

} // namespace nomina
