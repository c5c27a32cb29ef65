#pragma once

#include "engine/state/state.hpp"
#include "engine/state/types.hpp"
#include "platform/data/dataset.hpp"

#include <array>
#include <string>
#include <string_view>
#include <tuple>

namespace nomina {

/// What was paid lies in the pre-payroll until its period closes, and in the accumulated table afterwards. Gives
/// `select` over both, joined by UNION ALL: once with NM_PRENO in the place of "@paid", once with NM_ACUMU.
std::string overPaidRows(std::string_view select);
/// The same, with the hint that keeps SQL Server from waiting for a pre-payroll that others are writing.
std::string overPaidRowsWithoutLocks(std::string_view select);

/// Which date puts a paid row inside a window.
enum class PaidBy { accrual, periodEnd };

/// A statement over paid rows in its two forms: with FEC_ACUM in the place of "@date", and with FEC_FINA.
class DatedStatement {
public:
    explicit DatedStatement(std::string_view sql);
    const std::string& by(PaidBy dating) const { return dating == PaidBy::accrual ? byAccrual_ : byPeriodEnd_; }

private:
    std::string byAccrual_;
    std::string byPeriodEnd_;
};

Extended sumOf(const Dataset& rows, std::string_view field);
/// The sums of VAL_ACUM and CAN_ACUM.
Amount paidAmount(const Dataset& rows);
/// The first row with this COD_CONC. The cursor stays where it is.
std::optional<Row> findConcept(const Dataset& rows, int conceptCode);
/// The same, by halves, over rows ordered by COD_CONC with each code once, as a company's concepts are read. Should the
/// rows be otherwise, a code not met on the way is still looked for row by row.
std::optional<Row> findConceptInOrder(const Dataset& rows, int conceptCode);
/// The codes that findConcept finds in the rows.
ConceptCodeSet conceptCodesOf(const Dataset& rows);

namespace detail {

/// The parameters that a value fills, in their order.
template <class Value>
auto partsOf(const Value& value) {
    return std::tie(value);
}
inline auto partsOf(const ContractKey& key) {
    return std::tie(key.company, key.employee, key.contract);
}
inline auto partsOf(const DateRange& range) {
    return std::tie(range.from, range.to);
}

} // namespace detail

/// The values for a statement's parameters. A ContractKey fills three of them and a DateRange two. Each is made in its
/// place: these are made for nearly every statement.
template <class... Values>
auto parameterValues(const Values&... values) {
    return std::apply([](const auto&... parts) { return std::array<Variant, sizeof...(parts)>{Variant(parts)...}; },
                      std::tuple_cat(detail::partsOf(values)...));
}

} // namespace nomina
