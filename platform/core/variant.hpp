#pragma once

#include "platform/core/date.hpp"
#include "platform/core/numbers.hpp"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace nomina {

enum class ValueType { null, integer, number, text, date };

/// A value of a column, a parameter or a formula variable.
///
/// Null reads as 0, empty text or the zero date. Text reads as a number or a date when it is one, and a date as its
/// serial day number; any other reading throws a ConversionError that shows the value.
class Variant {
public:
    Variant() = default;
    template <std::integral Integer>
    Variant(Integer value) : value_(static_cast<std::int64_t>(value)) {}
    template <std::floating_point Number>
    Variant(Number value) : value_(static_cast<double>(value)) {}
    Variant(std::string text) : value_(std::move(text)) {}
    // Texts are made in their place, not made aside and moved there.
    Variant(std::string_view text) : value_(std::in_place_type<std::string>, text) {}
    Variant(const char* text) : value_(std::in_place_type<std::string>, text) {}
    /// A letter code is a text of one character, or of none when it is '\0'.
    Variant(char letter) : value_(std::in_place_type<std::string>, letter == '\0' ? 0 : 1, letter) {}
    template <class Code, std::enable_if_t<std::is_enum_v<Code>, int> = 0>
    Variant(Code code) : Variant(static_cast<std::underlying_type_t<Code>>(code)) {}
    Variant(Date date) : value_(date) {}
    /// The database says yes and no with 'S' and 'N'.
    Variant(bool) = delete;

    ValueType type() const { return static_cast<ValueType>(value_.index()); }
    bool isNull() const { return type() == ValueType::null; }

    /// A number is rounded, halves to even; a text must be a whole number.
    std::int64_t asInt64() const {
        const auto* whole = std::get_if<std::int64_t>(&value_);
        return whole != nullptr ? *whole : int64OfOther();
    }
    int asInteger() const {
        const auto* whole = std::get_if<std::int64_t>(&value_);
        return whole != nullptr && std::in_range<int>(*whole) ? static_cast<int>(*whole) : integerOfOther();
    }
    Extended asNumber() const {
        if (const auto* number = std::get_if<double>(&value_))
            return *number;
        const auto* whole = std::get_if<std::int64_t>(&value_);
        return whole != nullptr ? static_cast<Extended>(*whole) : numberOfOther();
    }
    /// A number in its shortest form with up to 15 figures, a date in the short date format.
    std::string asText() const;
    /// The first character of the text; '\0' when there is none.
    char asLetter() const;
    Date asDate() const {
        const auto* date = std::get_if<Date>(&value_);
        return date != nullptr ? *date : dateOfOther();
    }

    /// The text of a value of type text, without a copy; empty for any other type.
    std::string_view textView() const {
        const auto* text = std::get_if<std::string>(&value_);
        return text != nullptr ? std::string_view(*text) : std::string_view();
    }

    /// Whole numbers and numbers compare by value; otherwise values of different types differ.
    friend bool operator==(const Variant& left, const Variant& right) {
        const auto* leftWhole = std::get_if<std::int64_t>(&left.value_);
        const auto* rightWhole = std::get_if<std::int64_t>(&right.value_);
        return leftWhole != nullptr && rightWhole != nullptr ? *leftWhole == *rightWhole : equalsOther(left, right);
    }

private:
    // The readings of the other types, kept out of line.
    std::int64_t int64OfOther() const;
    int integerOfOther() const;
    Extended numberOfOther() const;
    Date dateOfOther() const;
    static bool equalsOther(const Variant& left, const Variant& right);

    std::variant<std::monostate, std::int64_t, double, std::string, Date> value_;
};

} // namespace nomina
