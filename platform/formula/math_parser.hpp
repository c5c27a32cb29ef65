#pragma once

#include "platform/core/numbers.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nomina {

namespace expressions {
class Evaluator;
}

/// Evaluates value formulas. Each text is compiled once and kept.
///
/// A formula has numbers with a point, names, + - * / ^, unary minus, parentheses and the functions ABS, TRUNC, ROUND,
/// MIN and MAX, whose names ignore case. CANT(x) and BASE(x) give x and record it. Bad syntax, a name that is not
/// found, a division by zero and a result that is not finite make it fail.
class TMathParser {
public:
    struct Result {
        bool failed = false;
        Extended value = 0;
        Extended quantity = 0; ///< What CANT(x) recorded.
        Extended base = 0;     ///< What BASE(x) recorded.
    };

    TMathParser();
    ~TMathParser();

    /// Asked for every occurrence of every name, left to right; nothing means not found. Its exceptions pass through.
    std::function<std::optional<Extended>(std::string_view name)> OnGetVar;

    Result Parse(std::string_view expression);
    /// What went wrong in the last formula that failed, and where.
    const std::string& lastError() const;

private:
    std::unique_ptr<expressions::Evaluator> evaluator_;
};

} // namespace nomina
