#pragma once

#include "platform/core/guards.hpp"
#include "platform/formula/machine.hpp"

#include <array>
#include <functional>
#include <optional>
#include <unordered_map>

namespace nomina::expressions {

/// Compiles a text once, asks for its names, then runs it. What TMathParser and TZsAnalExpr have in common.
class Evaluator {
public:
    explicit Evaluator(Dialect dialect) : dialect_(dialect) {}

    /// Nothing when the expression fails. `lookup` gives a name's value, as something that a Binding is made from, or
    /// nothing when the name is not found; it may throw, and may itself call evaluate().
    template <class Lookup>
    std::optional<Outcome> evaluate(std::string_view source, const Lookup& lookup) {
        const Program* program = compiled(source);
        if (program == nullptr)
            return std::nullopt;

        const std::size_t outerBindings = bindings_.size();
        const OnExit release{[&] { bindings_.erase(bindings_.begin() + outerBindings, bindings_.end()); }};
        // Asking for a name has side effects, so a missing one does not spare those after it.
        const Name* missing = nullptr;
        for (const Name& name : program->names) {
            if (auto value = lookup(name.text))
                bindings_.emplace_back(std::move(*value));
            else if (missing == nullptr)
                missing = &name;
        }
        if (missing != nullptr) {
            reportMissing(*missing);
            return std::nullopt;
        }
        return run(*program, outerBindings);
    }
    const std::string& lastError() const { return lastError_; }

private:
    struct TextHash : std::hash<std::string_view> {
        using is_transparent = void;
    };

    const Program* compiled(std::string_view source);
    void reportMissing(const Name& name);
    /// Runs the program on the bindings from `firstBinding` on.
    std::optional<Outcome> run(const Program& program, std::size_t firstBinding);

    /// A program that was asked for by a text lying at this place. A formula read from a dataset comes back from the
    /// same place at each evaluation, where comparing it with the kept text is cheaper than hashing it.
    struct Recent {
        const char* place = nullptr;
        const std::string* text = nullptr; ///< The key in programs_.
        const Program* program = nullptr;
    };
    static constexpr std::size_t recentCount = 64;

    /// The program of a text that `recent` does not hold, which it holds then: found by hashing, or compiled. Out of
    /// line, so that the lookup of a text met before stays short.
    [[gnu::noinline]] const Program* kept(std::string_view source, Recent& recent);

    Dialect dialect_;
    std::unordered_map<std::string, Program, TextHash, std::equal_to<>> programs_; ///< Never erased.
    std::array<Recent, recentCount> recent_{};
    std::vector<Binding> bindings_; ///< Of all the evaluations under way, the innermost last.
    Machine machine_;
    std::string lastError_;
};

} // namespace nomina::expressions
