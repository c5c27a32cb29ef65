#pragma once

#include "platform/formula/machine.hpp"

#include <functional>
#include <optional>
#include <unordered_map>

namespace nomina::expressions {

/// Compiles a text once, asks for its names, then runs it. What TMathParser and TZsAnalExpr have in common.
class Evaluator {
public:
    using Lookup = std::function<std::optional<Binding>(std::string_view name)>;

    explicit Evaluator(Dialect dialect) : dialect_(dialect) {}

    /// Nothing when the expression fails. `lookup` may throw, and may itself call evaluate().
    std::optional<Outcome> evaluate(std::string_view source, const Lookup& lookup);
    const std::string& lastError() const { return lastError_; }

private:
    struct TextHash : std::hash<std::string_view> {
        using is_transparent = void;
    };

    const Program* compiled(std::string_view source);
    bool bindNames(const Program& program, const Lookup& lookup);

    Dialect dialect_;
    std::unordered_map<std::string, Program, TextHash, std::equal_to<>> programs_;
    std::vector<Binding> bindings_; ///< Of all the evaluations under way, the innermost last.
    Machine machine_;
    std::string lastError_;
};

} // namespace nomina::expressions
