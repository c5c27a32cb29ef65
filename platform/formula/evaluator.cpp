/*
 * Finds or compiles the program of a text and runs it, turning an ExpressionError from either step
 * into an empty result and a message in lastError_. The slot for the text's address is tried
 * first, then the map of all programs.
 */
#include "platform/formula/evaluator.hpp"

#include <fmt/format.h>

#include <cstdint>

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
    // Texts lie at least sixteen bytes apart.
    Recent& recent = recent_[reinterpret_cast<std::uintptr_t>(source.data()) / 16 % recentCount];
    // The same place may hold another text by now, so the text is compared too. Two places that
    // share a slot only cost time.
    if (recent.place == source.data() && recent.text != nullptr && *recent.text == source)
        return recent.program;
    return kept(source, recent);
}

const Program* Evaluator::kept(std::string_view source, Recent& recent) {
    auto known = programs_.find(source);
    if (known == programs_.end()) {
        try {
            known = programs_.emplace(source, compile(source, dialect_)).first;
        } catch (const ExpressionError& error) {
            lastError_ = error.what();
            return nullptr;
        }
    }
    // These pointers stay valid because the map erases nothing and rehashing moves no element.
    recent = {.place = source.data(), .text = &known->first, .program = &known->second};
    return &known->second;
}

void Evaluator::reportMissing(const Name& name) {
    lastError_ = ExpressionError(fmt::format("Variable desconocida '{}'", name.text), name.position).what();
}

} // namespace nomina::expressions
