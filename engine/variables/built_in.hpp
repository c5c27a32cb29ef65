#pragma once

#include "engine/variables/variables.hpp"

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace nomina {

/// Nothing when the handler has no data to answer with.
using Answer = std::optional<Variant>;

/// One row of a table of built-in names.
struct BuiltIn {
    std::string_view name;
    Answer (*answer)(Variables&);
};
using BuiltIns = std::span<const BuiltIn>;

/// The handler of a name that returns a field as it stands: `{"DIA_TRAB", field<&Variables::GExdia_trab>}`.
template <auto member>
Answer field(Variables& engine) {
    return Variant(engine.*member);
}

/// The handler of a name that a function works out: `{"DIA_SUSP", computed<suspensionDays>}`.
template <auto function>
Answer computed(Variables& engine) {
    return Answer(function(engine));
}

/// Runs `compute` unless the cache flag is up. A failure leaves the flag down, so no stale answer follows it.
template <class Compute>
void once(bool& isCached, Compute compute) {
    if (isCached)
        return;
    compute();
    isCached = true;
}

/// The handler of a name that a function works out once for each employee, and that is kept behind a cache flag.
template <auto flag, auto member, auto function>
Answer cached(Variables& engine) {
    once(engine.*flag, [&] { engine.*member = function(engine); });
    return Variant(engine.*member);
}

/// Runs `compute` when the request flag is up. A failure leaves the request standing.
template <class Compute>
void onRequest(bool& requested, Compute compute) {
    if (!requested)
        return;
    compute();
    requested = false;
}

// One table for each file of this folder.
BuiltIns contextNames();
BuiltIns workedDayNames();
BuiltIns calendarNames();
BuiltIns seniorityNames();
BuiltIns vacationPayNames();
BuiltIns vacationDayNames();
BuiltIns incapacityNames();
BuiltIns contributionNames();
BuiltIns salaryNames();
BuiltIns positionNames();
BuiltIns salaryChangeNames();
BuiltIns designationNames();
BuiltIns publicSectorNames();
BuiltIns familyNames();
BuiltIns baseNames();
BuiltIns garnishmentNames();
BuiltIns withholdingNames();

/// Every built-in name, in alphabetical order.
std::vector<std::string_view> builtInNames();

} // namespace nomina
