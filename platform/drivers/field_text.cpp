/*
 * Turns the text a server sends into a Variant of the field's type, or throws an error that names
 * the field.
 */
#include "platform/drivers/field_text.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

namespace nomina {

std::string_view withoutPadding(std::string_view text) {
    // Blank or empty text has no last character to find, and npos + 1 is 0, so the result is
    // empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

Variant fieldFromText(std::string_view text, FieldType field, std::string_view fieldName) {
    const auto required = [=](const auto& value) -> Variant {
        if (!value)
            throwUnreadableField(fieldName, text);
        return *value;
    };
    // Fractions of a second and the time zone may follow.
    constexpr std::size_t dateAndTimeLength = 19;
    switch (field.type) {
    case ValueType::integer: return required(parseInteger(text));
    case ValueType::number: return required(parseNumber(text));
    // Of "2024-03-05 10:20:30.123+02" the first 19 characters, up to the seconds, are parsed; a
    // shorter text goes whole.
    case ValueType::date: return required(Date::parseIso(text.substr(0, dateAndTimeLength)));
    default: return field.isPadded ? withoutPadding(text) : text;
    }
}

void throwUnreadableField(std::string_view fieldName, std::string_view text) {
    throw ConversionError(fmt::format("No se puede leer el valor \"{}\" del campo {}.", text, fieldName));
}

} // namespace nomina
