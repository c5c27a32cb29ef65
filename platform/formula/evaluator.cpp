#include "platform/formula/evaluator.hpp"

#include "platform/core/guards.hpp"

#include <fmt/format.h>

namespace nomina::expressions {

std::optional<Outcome> Evaluator::evaluate(std::string_view source, const Lookup& lookup) {
    const Program* program = compiled(source);
    if (program == nullptr)
        return std::nullopt;

    const std::size_t outerBindings = bindings_.size();
    const OnExit release{[&] { bindings_.resize(outerBindings); }};
    if (!bindNames(*program, lookup))
        return std::nullopt;
    try {
        return machine_.run(*program, std::span(bindings_).subspan(outerBindings));
    } catch (const ExpressionError& error) {
        lastError_ = error.what();
        return std::nullopt;
    }
}

const Program* Evaluator::compiled(std::string_view source) {
    if (const auto known = programs_.find(source); known != programs_.end())
        return &known->second;
    try {
        return &programs_.emplace(source, compile(source, dialect_)).first->second;
    } catch (const ExpressionError& error) {
        lastError_ = error.what();
        return nullptr;
    }
}

bool Evaluator::bindNames(const Program& program, const Lookup& lookup) {
    // Asking for a name has side effects, so a missing one does not spare those after it.
    const Name* missing = nullptr;
    for (const Name& name : program.names) {
        if (auto value = lookup(name.text))
            bindings_.push_back(std::move(*value));
        else if (missing == nullptr)
            missing = &name;
    }
    if (missing != nullptr)
        lastError_ = ExpressionError(fmt::format("Variable desconocida '{}'", missing->text), missing->position).what();
    return missing == nullptr;
}

} // namespace nomina::expressions
