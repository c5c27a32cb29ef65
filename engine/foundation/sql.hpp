#pragma once

#include "engine/state/state.hpp"
#include "engine/state/types.hpp"
#include "platform/data/dataset.hpp"

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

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
ConceptCodes conceptCodesOf(const Dataset& rows);

namespace detail {

/// How many parameters a value fills, and each of them.
template <class Value>
struct Parts {
    static constexpr std::size_t count = 1;
    template <std::size_t>
    static Variant at(const Value& value) {
        return Variant(value);
    }
};
template <>
struct Parts<ContractKey> {
    static constexpr std::size_t count = 3;
    template <std::size_t part>
    static Variant at(const ContractKey& key) {
        if constexpr (part == 0)
            return key.company;
        else if constexpr (part == 1)
            return key.employee;
        else
            return key.contract;
    }
};
template <>
struct Parts<DateRange> {
    static constexpr std::size_t count = 2;
    template <std::size_t part>
    static Variant at(const DateRange& range) {
        if constexpr (part == 0)
            return range.from;
        else
            return range.to;
    }
};

struct PartPlace {
    std::size_t argument = 0;
    std::size_t part = 0;
};

/// For each parameter, the argument that fills it and which of its parts.
template <class... Values>
constexpr auto partPlaces() {
    constexpr std::array counts{std::size_t{0}, Parts<Values>::count...};
    std::array<PartPlace, (Parts<Values>::count + ... + 0)> places{};
    std::size_t next = 0;
    for (std::size_t argument = 1; argument < counts.size(); ++argument)
        for (std::size_t part = 0; part < counts[argument]; ++part)
            places[next++] = {.argument = argument - 1, .part = part};
    return places;
}

template <class... Values, std::size_t... parameter>
auto spread(std::index_sequence<parameter...>, const Values&... values) {
    [[maybe_unused]] constexpr auto places = partPlaces<Values...>();
    using Arguments = std::tuple<Values...>;
    [[maybe_unused]] const std::tuple<const Values&...> arguments(values...);
    return std::array<Variant, sizeof...(parameter)>{
        Parts<std::tuple_element_t<places[parameter].argument, Arguments>>::template at<places[parameter].part>(
            std::get<places[parameter].argument>(arguments))...};
}

} // namespace detail

/// The values for a statement's parameters. A ContractKey fills three of them and a DateRange two. Each is made in its
/// place: these are made for nearly every statement.
template <class... Values>
auto parameterValues(const Values&... values) {
    return detail::spread(std::make_index_sequence<(detail::Parts<Values>::count + ... + 0)>(), values...);
}

} // namespace nomina
