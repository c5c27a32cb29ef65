/*
 * Passes each formula to one evaluator of the value dialect, kept as long as the parser, and turns
 * its answer into a Result.
 */
#include "platform/formula/math_parser.hpp"

#include "platform/formula/evaluator.hpp"

namespace nomina {

TMathParser::TMathParser() : evaluator_(std::make_unique<expressions::Evaluator>(expressions::Dialect::value)) {}

// Defined here because deleting the evaluator needs its complete type, which the header only
// declares.
TMathParser::~TMathParser() = default;

TMathParser::Result TMathParser::Parse(std::string_view expression) {
    // Without OnGetVar, each name counts as not found.
    const auto outcome = evaluator_->evaluate(
        expression, [this](std::string_view name) { return OnGetVar ? OnGetVar(name) : std::optional<Extended>(); });
    if (!outcome)
        return {.failed = true};
    return {.value = outcome->value, .quantity = outcome->quantity, .base = outcome->base};
}

const std::string& TMathParser::lastError() const {
    return evaluator_->lastError();
}

} // namespace nomina
