/*
 * Turns the text of a formula or condition into a Program: postfix instructions, beside the
 * numbers, texts and names they refer to by index. The methods parse with a single token of
 * lookahead: a level calls the next tighter one for its operands and emits its operator after
 * them, so 2 + 3 * 4 becomes 2 3 4 * +. Parentheses and arguments lead back to the loosest level.
 * Each instruction carries the position of its token for errors at run time, and a token out of
 * place ends the compilation with an ExpressionError.
 */
#include "platform/core/guards.hpp"
#include "platform/core/text.hpp"
#include "platform/formula/lexer.hpp"
#include "platform/formula/program.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <optional>
#include <span>
#include <utility>

namespace nomina::expressions {
namespace {

/// Far beyond what anyone writes, and far short of what exhausts the stack.
constexpr int deepestNesting = 200;

struct Spelling {
    std::string_view text;
    Operation operation;
};

constexpr auto comparisons = std::to_array<Spelling>({{"=", Operation::equal},
                                                      {"<>", Operation::notEqual},
                                                      {"<", Operation::less},
                                                      {"<=", Operation::lessOrEqual},
                                                      {">", Operation::greater},
                                                      {">=", Operation::greaterOrEqual}});
constexpr auto additions = std::to_array<Spelling>({{"+", Operation::add}, {"-", Operation::subtract}});
constexpr auto multiplications = std::to_array<Spelling>({{"*", Operation::multiply}, {"/", Operation::divide}});
constexpr auto functionsOfOne = std::to_array<Spelling>({{"ABS", Operation::absolute},
                                                         {"TRUNC", Operation::truncate},
                                                         {"ROUND", Operation::round},
                                                         {"CANT", Operation::recordQuantity},
                                                         {"BASE", Operation::recordBase}});
constexpr auto functionsOfMany = std::to_array<Spelling>({{"MIN", Operation::minimum}, {"MAX", Operation::maximum}});

std::optional<Operation> operationOf(const Token& token, std::span<const Spelling> spellings) {
    for (const auto& [text, operation] : spellings) {
        if (equalsIgnoringCase(token.spelling, text))
            return operation;
    }
    return std::nullopt;
}

// The lexer takes any run of figures and points, so 1.2.3 arrives here whole; from_chars stops at
// the second point and the test on stop refuses it. There are no exponents: 1E5 is cut into 1 and
// the name E5.
Extended numberOf(const Token& token) {
    Extended number = 0;
    const char* const end = token.spelling.data() + token.spelling.size();
    const auto [stop, error] = std::from_chars(token.spelling.data(), end, number);
    if (error != std::errc{} || stop != end)
        throw ExpressionError(fmt::format("Número no válido '{}'", token.spelling), token.position);
    return number;
}

// The step of two skips the second half of a doubled quote: 'a''b' gives a'b. Relies on the lexer
// having found the closing quote.
std::string unquoted(std::string_view quoted) {
    std::string text;
    for (std::size_t at = 1; at + 1 < quoted.size(); at += quoted[at] == quoted.front() ? 2 : 1)
        text += quoted[at];
    return text;
}

/// Recursive descent, one function per level of precedence, loosest first.
class Compiler {
public:
    Compiler(std::string_view source, Dialect dialect) : dialect_(dialect), lexer_(source), token_(lexer_.next()) {}

    // Good for one call, hence on a temporary: the program is moved out. Anything left after a
    // full expression is refused, such as the second < in 1 < X < 5.
    Program run() && {
        expression();
        if (token_.kind != TokenKind::end)
            refuseToken("un operador");
        return std::move(program_);
    }

private:
    using Level = void (Compiler::*)();

    // In the formula dialect comparisons, NOT, AND and OR are not looked for, so meeting one ends
    // in refuseToken().
    void expression() { nested(dialect_ == Dialect::condition ? &Compiler::disjunction : &Compiler::sum); }
    void disjunction() { shortCircuit("OR", Operation::skipIfTrue, &Compiler::conjunction); }
    void conjunction() { shortCircuit("AND", Operation::skipIfFalse, &Compiler::negation); }
    // NOT binds looser than a comparison: NOT A = B is NOT (A = B).
    void negation() { prefixed("NOT", Operation::logicalNot, &Compiler::negation, &Compiler::comparison); }

    /// Comparisons do not chain: 1 < X < 5 would not mean what it seems to.
    void comparison() {
        sum();
        rightOperand(comparisons, &Compiler::sum);
    }

    void sum() { leftAssociative(additions, &Compiler::product); }
    void product() { leftAssociative(multiplications, &Compiler::signedPower); }
    void signedPower() { prefixed("-", Operation::negate, &Compiler::signedPower, &Compiler::power); }

    // A sign in front binds looser than the power, and one may open the exponent: -2 ^ 2 is -4 and
    // 2 ^ -1 is 0.5. As the exponent is itself a signedPower, powers group to the right: 2 ^ 3 ^ 2
    // is 2 ^ 9.
    void power() {
        operand();
        if (const auto caret = accept("^")) {
            nested(&Compiler::signedPower);
            emit(Operation::power, *caret);
        }
    }

    void operand() {
        if (accept("(")) {
            expression();
            expect(")");
        } else if (token_.kind == TokenKind::name) {
            variableOrCall(advance());
        } else if (token_.kind == TokenKind::number) {
            // The size before the push is the index that the number is about to take, so the
            // instruction has to be emitted first.
            emit(Operation::number, token_, program_.numbers.size());
            program_.numbers.push_back(numberOf(advance()));
        } else if (token_.kind == TokenKind::text && dialect_ == Dialect::condition) {
            emit(Operation::text, token_, program_.texts.size());
            program_.texts.push_back(unquoted(advance().spelling));
        } else {
            refuseToken("un valor");
        }
    }

    void variableOrCall(const Token& name) {
        if (accept("(")) {
            arguments(name);
            expect(")");
        } else {
            // Each occurrence gets its own entry, so X + X needs two bindings, in the order of the
            // names. The name is copied because the token only views the source, which the program
            // may outlive.
            emit(Operation::variable, name, program_.names.size());
            program_.names.push_back({std::string(name.spelling), name.position});
        }
    }

    void arguments(const Token& function) {
        if (const auto ofOne = operationOf(function, functionsOfOne)) {
            expression();
            emit(*ofOne, function);
        } else if (const auto ofMany = operationOf(function, functionsOfMany)) {
            expression();
            expect(",");
            // At least two arguments, folded from the left: MAX(A, B, C) becomes A B max C max.
            do {
                expression();
                emit(*ofMany, function);
            } while (accept(","));
        } else {
            throw ExpressionError(fmt::format("Función desconocida '{}'", function.spelling), function.position);
        }
    }

    void shortCircuit(std::string_view keyword, Operation skip, Level side) {
        (this->*side)();
        while (const auto junction = accept(keyword)) {
            // The target is known only once the right side is compiled, and the instruction is
            // found again by index because the vector may have moved. In A OR B OR C the first
            // jump lands on the second skip, at 3, which meets the same truth and jumps on to 5.
            const std::size_t jump = program_.instructions.size();
            emit(skip, *junction);
            (this->*side)();
            program_.instructions[jump].index = program_.instructions.size();
        }
    }

    void prefixed(std::string_view symbol, Operation operation, Level withPrefix, Level withoutPrefix) {
        if (const auto prefix = accept(symbol)) {
            nested(withPrefix);
            emit(operation, *prefix);
        } else {
            (this->*withoutPrefix)();
        }
    }

    void leftAssociative(std::span<const Spelling> operators, Level side) {
        (this->*side)();
        // Each operator is emitted before the next is looked for, so 8 - 3 - 2 runs as (8 - 3) - 2
        // and gives 3.
        while (rightOperand(operators, side)) {
        }
    }

    /// Takes one of the operators and what follows it, if one comes next.
    bool rightOperand(std::span<const Spelling> operators, Level side) {
        const auto operation = operationOf(token_, operators);
        if (!operation)
            return false;
        const Token symbol = advance();
        (this->*side)();
        // Carries the operator's position, so a division by zero is reported at its / and not at
        // the divisor.
        emit(*operation, symbol);
        return true;
    }

    /// Every recursion passes through here.
    void nested(Level level) {
        // The outermost expression counts as a level: 199 pairs of parentheses around a number
        // pass, 200 are refused.
        const Restore saved{depth_};
        if (++depth_ > deepestNesting)
            throw ExpressionError("Demasiados niveles de anidamiento", token_.position);
        (this->*level)();
    }

    Token advance() { return std::exchange(token_, lexer_.next()); }

    // A quoted 'OR' cannot pass for the keyword, since a text token keeps its quotes.
    std::optional<Token> accept(std::string_view symbol) {
        return equalsIgnoringCase(token_.spelling, symbol) ? std::optional(advance()) : std::nullopt;
    }

    void expect(std::string_view symbol) {
        if (!accept(symbol))
            refuseToken(singleQuoted(symbol));
    }

    [[noreturn]] void refuseToken(std::string_view wanted) const {
        const std::string found = token_.kind == TokenKind::end ? "el final" : fmt::format("'{}'", token_.spelling);
        throw ExpressionError(fmt::format("Se esperaba {} y se encontró {}", wanted, found), token_.position);
    }

    void emit(Operation operation, const Token& token, std::size_t index = 0) {
        program_.instructions.push_back({operation, token.position, index});
    }

    Dialect dialect_;
    Lexer lexer_;
    Token token_;
    int depth_ = 0;
    Program program_;
};

} // namespace

Program compile(std::string_view source, Dialect dialect) {
    return Compiler(source, dialect).run();
}

} // namespace nomina::expressions
