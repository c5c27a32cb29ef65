#pragma once

#include "platform/core/variant.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace nomina {

enum class FieldType { smallInteger, integer, number, text, date, time };

/// A column of a client dataset: how it is shown, what it accepts and who checks it.
struct TField {
    std::string name;
    FieldType type = FieldType::text;
    std::string label;     ///< What people call it; the name serves when there is none.
    std::size_t width = 0; ///< The most characters that a text keeps; 0 for any number.
    bool calculated = false;
    bool required = false; ///< A row cannot be posted without it.
    int Tag = 0;           ///< Free for whoever writes the field to leave a mark for its handlers.
    /// Runs when the field already reads as its new value, and refuses that value by throwing.
    std::function<void(const TField&)> OnValidate;
    /// Replaces the usual text of a value.
    std::function<std::string(const Variant&)> OnGetText;

    const std::string& displayLabel() const { return label.empty() ? name : label; }
    bool isNumeric() const;
    std::string displayText(const Variant& value) const;

    /// The value that a person means by a text; null for an empty one. Throws ConversionError, naming the field.
    Variant parse(std::string_view text, std::string_view dateFormat) const;
    /// With dates in the process's short format.
    Variant parse(std::string_view text) const;
};

inline constexpr std::string_view shortTimeFormat = "HH:mm";

/// The time of day in full, from 00:00:00 to 23:59:59.
std::string timeText(Date moment);

} // namespace nomina
