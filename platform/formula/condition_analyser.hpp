#pragma once

#include "platform/core/variant.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nomina {

namespace expressions {
class Evaluator;
}

/// Evaluates conditions. Each text is compiled once and kept.
///
/// A condition adds = <> < <= > >=, NOT, AND, OR and quoted text to the formulas of TMathParser. AND and OR stop early,
/// so that a test can guard a division, and a bare number holds unless it is 0. A date counts as its serial day. A text
/// is compared with a number or a date as the number or "YYYY-MM-DD" it spells; any other text just differs from them.
class TZsAnalExpr {
public:
    struct Result {
        bool failed = false;
        bool holds = false; ///< A condition in error is false.
    };

    TZsAnalExpr();
    ~TZsAnalExpr();

    /// Asked for every occurrence of every name, left to right; nothing means not found. Its exceptions pass through.
    std::function<std::optional<Variant>(std::string_view name)> SetupVariables;

    Result Analisis(std::string_view condition);
    /// What went wrong in the last condition that failed, and where.
    const std::string& lastError() const;

private:
    std::unique_ptr<expressions::Evaluator> evaluator_;
};

} // namespace nomina
