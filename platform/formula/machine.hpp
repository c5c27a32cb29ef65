#pragma once

#include "platform/core/variant.hpp"
#include "platform/formula/program.hpp"

#include <compare>
#include <span>
#include <variant>

namespace nomina::expressions {

/// The value of a name. A Variant alone would cut an amount down to a double.
using Binding = std::variant<Extended, Variant>;

struct Outcome {
    Extended value = 0;    ///< A condition holds when this is not 0.
    Extended quantity = 0; ///< What the last CANT(x) recorded.
    Extended base = 0;     ///< What the last BASE(x) recorded.
};

/// Runs programs on a stack of operands, whose storage it keeps from one run to the next.
class Machine {
public:
    /// `bindings` holds the value of each of the program's names. Throws ExpressionError.
    Outcome run(const Program& program, std::span<const Binding> bindings);

private:
    struct Operand {
        ValueType type = ValueType::number; ///< Number, text or date.
        Extended number = 0;                ///< For a date, its serial day.
        std::string_view text;
    };

    bool skips(Operation jump);
    void apply(Operation operation);
    void calculate(Operation operation);
    std::partial_ordering compareTopTwo();
    std::partial_ordering orderTopTwo();

    /// The number as a result may be, or the failure that says it is not finite.
    Extended finite(Extended number) const;
    void push(Extended number);
    void pushTruth(bool truth) { push(truth ? 1 : 0); }
    void pushText(std::string_view text);
    void pushBinding(const Binding& binding);
    Operand pop();
    Extended popNumber();
    Extended numberOfText(std::string_view text) const;
    [[noreturn]] void fail(std::string_view problem) const;

    /// Made as deep as the deepest program run so far, so that a push needs no test for room.
    std::vector<Operand> stack_;
    Operand* top_ = nullptr;   ///< Just past the top operand.
    std::size_t position_ = 0; ///< In the source, of the instruction being run.
    Outcome outcome_;
};

} // namespace nomina::expressions
