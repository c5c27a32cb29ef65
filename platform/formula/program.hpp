#pragma once

#include "platform/core/errors.hpp"
#include "platform/core/numbers.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nomina::expressions {

/// Conditions add comparisons, AND, OR, NOT and text to the arithmetic of values.
enum class Dialect { value, condition };

enum class Operation {
    // Push one operand.
    number,
    text,
    variable,
    // Replace the top operand.
    negate,
    absolute,
    truncate,
    round,
    recordQuantity,
    recordBase,
    logicalNot,
    // Replace the top two operands with one.
    add,
    subtract,
    multiply,
    divide,
    power,
    minimum,
    maximum,
    equal,
    notEqual,
    less,
    lessOrEqual,
    greater,
    greaterOrEqual,
    // Jump, keeping the top operand, when it settles an AND or an OR; else drop it.
    skipIfFalse,
    skipIfTrue,
};

struct Instruction {
    Operation operation;
    std::size_t position;  ///< Where it stands in the source, from 0.
    std::size_t index = 0; ///< Into the program's numbers, texts or names; for a jump, into its instructions.
};

struct Name {
    std::string text;
    std::size_t position;
};

/// An expression in postfix order, so that running it needs no recursion however long it is.
struct Program {
    std::vector<Instruction> instructions;
    std::vector<Extended> numbers;
    std::vector<std::string> texts;
    std::vector<Name> names; ///< Every occurrence, left to right.
};

/// What is wrong with an expression, and where.
class ExpressionError : public Error {
public:
    ExpressionError(std::string_view problem, std::size_t position)
        : Error(std::string(problem) + " en la posición " + std::to_string(position + 1)) {}
};

/// Throws ExpressionError for bad syntax.
Program compile(std::string_view source, Dialect dialect);

} // namespace nomina::expressions
