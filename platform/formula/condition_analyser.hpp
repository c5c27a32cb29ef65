#pragma once

#include "platform/core/variant.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nomina {

/// Evaluates conditions. Each text is compiled once and kept.
class TZsAnalExpr {
public:
    struct Result {
        bool failed = false;
        bool holds = false; ///< A condition in error is false.
    };

    /// Asked for every occurrence of every name, left to right; nothing means not found. Its exceptions pass through.
    std::function<std::optional<Variant>(std::string_view name)> SetupVariables;

    Result Analisis(std::string_view condition);
    /// What went wrong in the last condition that failed, and where.
    const std::string& lastError() const;
};

} // namespace nomina
