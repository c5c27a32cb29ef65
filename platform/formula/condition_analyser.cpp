/*
 * Answers whether a condition holds by evaluating it as a number, with SetupVariables as the
 * source of names; while that is unset, each name counts as unknown and the condition fails.
 */
#include "platform/formula/condition_analyser.hpp"

#include "platform/formula/evaluator.hpp"

namespace nomina {

TZsAnalExpr::TZsAnalExpr() : evaluator_(std::make_unique<expressions::Evaluator>(expressions::Dialect::condition)) {}

// Defined here, where Evaluator is a complete type, as its unique_ptr needs.
TZsAnalExpr::~TZsAnalExpr() = default;

TZsAnalExpr::Result TZsAnalExpr::Analisis(std::string_view condition) {
    const auto outcome = evaluator_->evaluate(condition, [this](std::string_view name) {
        return SetupVariables ? SetupVariables(name) : std::optional<Variant>();
    });
    return {.failed = !outcome, .holds = outcome && outcome->value != 0};
}

const std::string& TZsAnalExpr::lastError() const {
    return evaluator_->lastError();
}

} // namespace nomina
