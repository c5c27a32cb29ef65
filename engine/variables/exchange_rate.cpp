/*
 * Looks up exchange rates among the company's 'TRM' rows of bp_hiinc. Two lookups search a window
 * of dates and may return no value, one whatever the currency and one for the currency of the
 * contract; the third reads today's rate as a plain number.
 */
#include "engine/variables/variables.hpp"
#include "platform/core/clock.hpp"

namespace nomina {
namespace {

constexpr std::string_view ratesLatestFirst = R"(
    SELECT nro_reso, val_incr FROM bp_hiinc
     WHERE cod_empr = :company AND tip_incr = 'TRM' AND fec_incr BETWEEN :first AND :last
     ORDER BY fec_incr DESC, COALESCE(val_incr, 0) DESC)";

constexpr std::string_view ratesOfDay = R"(
    SELECT val_incr FROM bp_hiinc
     WHERE cod_empr = :company AND UPPER(tip_incr) = 'TRM' AND fec_incr = :today
     ORDER BY COALESCE(val_incr, 0) DESC)";

/// The contract's variable that holds the NRO_RESO of the currency in which it is paid.
constexpr std::string_view currencyVariable = "PAG_MEXT";

std::optional<Extended> rateOf(const Row& row) {
    if (row.isNull("val_incr"))
        return std::nullopt;
    return row.number("val_incr");
}

} // namespace

std::optional<Extended> Variables::exchangeRate(DateRange window) const {
    // Only the first row is read: the latest date and, on that date, the highest value. If its
    // value is null, no older rate is tried.
    return rateOf(select(ratesLatestFirst, gSmCodigoEmpresa, window));
}

std::optional<Extended> Variables::exchangeRate(const ContractKey& key, DateRange window) {
    const std::optional<std::string> currency = contractVariable(key, currencyVariable);
    if (!currency)
        return std::nullopt;
    for (const Row& row : select(ratesLatestFirst, gSmCodigoEmpresa, window)) {
        // The first match is the latest for that currency, and it ends the search even if its
        // value is null.
        if (!row.isNull("nro_reso") && row.is("nro_reso", *currency))
            return rateOf(row);
    }
    return std::nullopt;
}

Extended Variables::todaysExchangeRate() const {
    return select(ratesOfDay, gSmCodigoEmpresa, now().atMidnight()).number("val_incr");
}

} // namespace nomina
