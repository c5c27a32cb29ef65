// Any text must end in a value or an error, as a formula, as a condition and as a filter.

#include "platform/core/errors.hpp"
#include "platform/data/dataset.hpp"
#include "platform/formula/condition_analyser.hpp"
#include "platform/formula/math_parser.hpp"

#include <cmath>
#include <cstdlib>

namespace nomina {
namespace {

/// One row with a field of each type. Its fields are also the variables.
Dataset sampleRow() {
    using enum ValueType;
    const std::vector<Column> columns{
        {"WHOLE", integer}, {"AMOUNT", number}, {"WORD", text}, {"DAY", date}, {"EMPTY", null}};
    return Dataset({std::make_shared<Columns>(columns), {15, 1300000.5, "S", Date(2023, 1, 31), {}}});
}

void require(bool promise) {
    if (!promise)
        std::abort();
}

void tryAsFormula(std::string_view text, const Row& row) {
    TMathParser parser;
    parser.OnGetVar = [&](std::string_view name) {
        return row.hasField(name) ? std::optional(row.number("AMOUNT")) : std::nullopt;
    };
    const auto result = parser.Parse(text);
    require(result.failed != parser.lastError().empty());
    require(std::isfinite(static_cast<double>(result.value)));
    require(parser.Parse(text).value == result.value);
}

void tryAsCondition(std::string_view text, const Row& row) {
    TZsAnalExpr analyser;
    analyser.SetupVariables = [&](std::string_view name) {
        return row.hasField(name) ? std::optional(row.field(name)) : std::nullopt;
    };
    const auto result = analyser.Analisis(text);
    require(!result.failed || !result.holds);
}

void tryAsFilter(std::string_view text, Dataset& rows) {
    try {
        rows.filterBy(text);
    } catch (const Error&) {
        rows.clearFilter();
        require(rows.rowCount() == 1);
    }
}

} // namespace
} // namespace nomina

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
    nomina::Dataset rows = nomina::sampleRow();
    nomina::tryAsFormula({data, size}, rows);
    nomina::tryAsCondition({data, size}, rows);
    nomina::tryAsFilter({data, size}, rows);
    return 0;
}
