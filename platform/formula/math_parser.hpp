#pragma once

#include "platform/core/numbers.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nomina {

/// Evaluates value formulas. Each text is compiled once and kept.
class TMathParser {
public:
    struct Result {
        bool failed = false;
        Extended value = 0;
        Extended quantity = 0; ///< What CANT(x) recorded.
        Extended base = 0;     ///< What BASE(x) recorded.
    };

    /// Asked for every occurrence of every name, left to right; nothing means not found. Its exceptions pass through.
    std::function<std::optional<Extended>(std::string_view name)> OnGetVar;

    Result Parse(std::string_view expression);
    /// What went wrong in the last formula that failed, and where.
    const std::string& lastError() const;
};

} // namespace nomina
