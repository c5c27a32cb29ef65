/*
 * Runs a compiled program on a stack of operands. run() takes the instructions one by one: values
 * are pushed, arithmetic goes to calculate(), skips() decides the jumps of AND and OR, and apply()
 * does the rest. top_ points just past the last operand, so the right operand comes off first. A
 * text becomes a number only when an operation needs one. fail() throws with position_, which
 * run() sets before each instruction.
 */
#include "platform/formula/machine.hpp"

#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nomina::expressions {
namespace {

/// What cancels out is exactly 0, so that the binary noise of 0.1 + 0.2 − 0.3 cannot pass for a divisor.
Extended difference(Extended left, Extended right) {
    return nearlyEqual(left, right) ? 0 : left - right;
}

/// A text as the number or the serial day it is being compared with.
std::optional<double> readAs(ValueType type, std::string_view text) {
    // Against a date, an ISO text is tried first and then a plain serial number; otherwise only a
    // number will do.
    if (type != ValueType::date)
        return parseNumber(text);
    const auto date = Date::parseIso(text);
    return date ? date->serial() : parseNumber(text);
}

} // namespace

inline Extended Machine::finite(Extended number) const {
    // Results are stored as doubles, where anything larger is infinite; NaN fails the comparison too.
    if (!(std::abs(number) <= std::numeric_limits<double>::max())) [[unlikely]]
        fail("El resultado no es un número finito");
    // Adding zero takes the sign off −0.
    return number + 0;
}

inline void Machine::push(Extended number) {
    *top_++ = {.number = finite(number)};
}

// Only a view is stored: the program's texts and the bindings must stay in place until run()
// returns.
inline void Machine::pushText(std::string_view text) {
    *top_++ = {.type = ValueType::text, .text = text};
}

// A date keeps its type so that a text facing it can be read as ISO. Arithmetic drops it: a date +
// 1 is a plain number.
inline void Machine::pushBinding(const Binding& binding) {
    const auto* value = std::get_if<Variant>(&binding);
    if (value == nullptr)
        push(*std::get_if<Extended>(&binding));
    else if (value->type() == ValueType::text)
        pushText(value->textView());
    else if (value->type() == ValueType::date)
        *top_++ = {.type = ValueType::date, .number = value->asNumber()};
    else
        push(value->asNumber());
}

Outcome Machine::run(const Program& program, std::span<const Binding> bindings) {
    // Each number, text and name is pushed by one instruction, and a jump only goes forward: no run holds more.
    const std::size_t deepest = program.numbers.size() + program.texts.size() + program.names.size();
    if (stack_.size() < deepest)
        stack_.resize(deepest);
    top_ = stack_.data();
    // Cleared for each run, because CANT or BASE may be absent or lie on a side that AND or OR
    // skips.
    outcome_ = {};
    for (std::size_t next = 0; next < program.instructions.size();) {
        const auto& [operation, position, index] = program.instructions[next++];
        position_ = position;
        switch (operation) {
        case Operation::number: push(program.numbers[index]); break;
        case Operation::text: pushText(program.texts[index]); break;
        case Operation::variable: pushBinding(bindings[index]); break;
        case Operation::skipIfFalse:
        case Operation::skipIfTrue: next = skips(operation) ? index : next; break;
        case Operation::add:
        case Operation::subtract:
        case Operation::multiply:
        case Operation::divide:
        case Operation::power:
        case Operation::minimum:
        case Operation::maximum: calculate(operation); break;
        default: apply(operation);
        }
    }
    // An expression that comes down to a text must spell a number, or the run fails here.
    outcome_.value = popNumber();
    return outcome_;
}

// Takes the left side off the stack. If it settles the result, its truth is pushed back and the
// right side is jumped over; otherwise nothing is left of it and the right side's value becomes
// the result. So 0 OR 5 gives 5, which holds all the same.
bool Machine::skips(Operation jump) {
    const bool truth = popNumber() != 0;
    const bool settled = truth == (jump == Operation::skipIfTrue);
    if (settled)
        pushTruth(truth);
    return settled;
}

void Machine::apply(Operation operation) {
    switch (operation) {
    case Operation::negate: return push(-popNumber());
    case Operation::absolute: return push(std::abs(popNumber()));
    case Operation::truncate: return push(roundTowardZero(popNumber()));
    case Operation::round: return push(RedondearFloat(popNumber(), 0));
    // The value is noted and passed on: CANT(3) * BASE(20) gives 60, with quantity 3 and base 20.
    // When one of them occurs twice, the last to run stays.
    case Operation::recordQuantity: return push(outcome_.quantity = popNumber());
    case Operation::recordBase: return push(outcome_.base = popNumber());
    case Operation::logicalNot: return pushTruth(popNumber() == 0);
    // Unordered operands are not equal and do count as different, so 'S' <> 0 holds; the four
    // orderings below fail on them instead.
    case Operation::equal: return pushTruth(std::is_eq(compareTopTwo()));
    case Operation::notEqual: return pushTruth(std::is_neq(compareTopTwo()));
    case Operation::less: return pushTruth(std::is_lt(orderTopTwo()));
    case Operation::lessOrEqual: return pushTruth(std::is_lteq(orderTopTwo()));
    case Operation::greater: return pushTruth(std::is_gt(orderTopTwo()));
    case Operation::greaterOrEqual: return pushTruth(std::is_gteq(orderTopTwo()));
    default: return calculate(operation);
    }
}

/// The result takes the place of the left operand, which saves the stack a pop and a push.
void Machine::calculate(Operation operation) {
    const Extended right = popNumber();
    Operand& top = top_[-1];
    const Extended left = top.type == ValueType::text ? numberOfText(top.text) : top.number;
    Extended result = 0;
    switch (operation) {
    // Adding numbers of opposite sign can leave noise as well, so a sum is taken as left minus the
    // negated right.
    case Operation::add: result = difference(left, -right); break;
    case Operation::subtract: result = difference(left, right); break;
    case Operation::multiply: result = left * right; break;
    case Operation::divide:
        if (right == 0)
            fail("División por cero");
        result = left / right;
        break;
    case Operation::minimum: result = std::min(left, right); break;
    case Operation::maximum: result = std::max(left, right); break;
    default: result = std::pow(left, right);
    }
    // A negative base with a fractional exponent gives NaN, and 0 ^ -1 gives infinity; finite()
    // refuses both.
    top = {.number = finite(result)};
}

/// A word and a number are unordered, and so simply differ: an empty column comes as 0 and is tested against 'S'.
std::partial_ordering Machine::compareTopTwo() {
    const Operand right = pop();
    const Operand left = pop();
    // Two texts go by their characters even when both spell numbers: '10' is less than '9'. Only a
    // number or a date on the other side makes a text be read as one.
    if (left.type == ValueType::text && right.type == ValueType::text)
        return left.text <=> right.text;

    const auto numberFacing = [](const Operand& operand, const Operand& other) -> std::optional<Extended> {
        if (operand.type == ValueType::text)
            return readAs(other.type, operand.text);
        return operand.number;
    };
    const auto leftNumber = numberFacing(left, right);
    const auto rightNumber = numberFacing(right, left);
    if (!leftNumber || !rightNumber)
        return std::partial_ordering::unordered;
    // Goes through difference() so that noise does not break an equality: 0.1 + 0.2 = 0.3 holds.
    return difference(*leftNumber, *rightNumber) <=> 0;
}

std::partial_ordering Machine::orderTopTwo() {
    const std::partial_ordering order = compareTopTwo();
    if (order == std::partial_ordering::unordered)
        fail("No se puede ordenar un texto frente a un número o una fecha");
    return order;
}

Machine::Operand Machine::pop() {
    return *--top_;
}

Extended Machine::popNumber() {
    const Operand& top = *--top_;
    return top.type == ValueType::text ? numberOfText(top.text) : top.number;
}

Extended Machine::numberOfText(std::string_view text) const {
    const auto number = parseNumber(text);
    if (!number)
        fail(fmt::format("El texto '{}' no es un número", text));
    return *number;
}

void Machine::fail(std::string_view problem) const {
    throw ExpressionError(problem, position_);
}

} // namespace nomina::expressions
