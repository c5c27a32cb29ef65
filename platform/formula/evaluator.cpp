#include "platform/formula/evaluator.hpp"

#include <fmt/format.h>

namespace nomina::expressions {

std::optional<Outcome> Evaluator::run(const Program& program, std::size_t firstBinding) {
    try {
        return machine_.run(program, std::span(bindings_).subspan(firstBinding));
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

void Evaluator::reportMissing(const Name& name) {
    lastError_ = ExpressionError(fmt::format("Variable desconocida '{}'", name.text), name.position).what();
}

} // namespace nomina::expressions
