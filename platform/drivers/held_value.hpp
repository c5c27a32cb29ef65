#pragma once

#include "platform/core/variant.hpp"

#include <bit>
#include <cstdint>
#include <string>

namespace nomina {

/// What a kept statement's place was last given. A statement keeps its values from one run to the next, so a place
/// given the value that it holds need not be given it again.
struct HeldValue {
    static constexpr auto nothing = static_cast<ValueType>(-1);

    /// Whether the place holds `value`: one of its type, and equal to it. A text is compared with `text`.
    bool holds(const Variant& value) const {
        // Told by the value's own type, whose reading then needs no second look at it.
        const ValueType given = value.type();
        if (type != given)
            return false;
        // Codes and counts are most of what is bound.
        if (given == ValueType::integer)
            return whole == value.asInt64();
        switch (given) {
        // Bit by bit, since 0 and -0 are equal and yet kept apart.
        case ValueType::number: return std::bit_cast<std::uint64_t>(number) == bitsOf(value);
        case ValueType::text: return text == value.textView();
        case ValueType::date: return date == value.asDate();
        default: return true;
        }
    }

    /// Takes `value` as held. Its text, a text's own characters among them, is the driver's to write in `text`.
    void take(const Variant& value) {
        type = value.type();
        switch (type) {
        case ValueType::integer: whole = value.asInt64(); break;
        case ValueType::number: number = static_cast<double>(value.asNumber()); break;
        case ValueType::date: date = value.asDate(); break;
        default: break;
        }
    }

    ValueType type = nothing;
    std::int64_t whole = 0;
    double number = 0;
    Date date;
    std::string text; ///< What the driver gave the place, in the form that it gives it.

private:
    static std::uint64_t bitsOf(const Variant& value) {
        return std::bit_cast<std::uint64_t>(static_cast<double>(value.asNumber()));
    }
};

} // namespace nomina
