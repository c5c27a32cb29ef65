#pragma once

#include "platform/core/variant.hpp"

#include <string_view>

// Values as the text in which servers send them.
namespace nomina {

struct FieldType {
    ValueType type = ValueType::null;
    bool isPadded = false; ///< Fixed-length text.
};

std::string_view withoutPadding(std::string_view text);

/// Throws ConversionError, naming the field, when the text is not of its type.
Variant fieldFromText(std::string_view text, FieldType field, std::string_view fieldName);
[[noreturn]] void throwUnreadableField(std::string_view fieldName, std::string_view text);

} // namespace nomina
