/*
 * Builds dates and ranges from ISO texts and prints them, and variants, in test failures;
 * GoogleTest finds each PrintTo through its argument's namespace, so they must stay in this one.
 */
#pragma once

#include "platform/core/date.hpp"
#include "platform/core/variant.hpp"

#include <ostream>
#include <string_view>

namespace nomina {

/// The date that an ISO text names.
inline Date on(std::string_view iso) {
    return Date::parseIso(iso).value();
}

inline DateRange between(std::string_view from, std::string_view to) {
    return {on(from), on(to)};
}

inline void PrintTo(Date date, std::ostream* out) {
    *out << date.iso();
}

inline void PrintTo(const DateRange& range, std::ostream* out) {
    *out << range.from.iso() << " to " << range.to.iso();
}

inline void PrintTo(const Variant& value, std::ostream* out) {
    // Null goes first and bare, so that it differs from the text "null", which prints in quotes.
    if (value.isNull())
        *out << "null";
    else if (value.type() == ValueType::text)
        *out << '"' << value.textView() << '"';
    else
        *out << (value.type() == ValueType::date ? value.asDate().iso() : value.asText());
}

} // namespace nomina
