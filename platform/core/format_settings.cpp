/*
 * Writes dates by a pattern that is consumed from left to right, taken from settings shared by the
 * whole process when the caller gives none.
 */
#include "platform/core/format_settings.hpp"

#include "platform/core/text.hpp"

#include <fmt/format.h>

namespace nomina {

// Made at the first call; a change through the reference affects later calls of formatDate(Date).
FormatSettings& formatSettings() {
    static FormatSettings settings;
    return settings;
}

std::string formatDate(Date date, std::string_view pattern) {
    std::string text;
    // On a match it appends the zero-padded value and consumes the field; otherwise it changes
    // nothing. With "dd/MM/yyyy", 5 March 2023 gives "05/03/2023".
    const auto replace = [&](std::string_view field, int value) {
        if (!equalsIgnoringCase(pattern.substr(0, field.size()), field))
            return false;
        text += fmt::format("{:0{}}", value, field.size());
        pattern.remove_prefix(field.size());
        return true;
    };
    while (!pattern.empty()) {
        if (replace("dd", date.day()) || replace("MM", date.month()) || replace("yyyy", date.year()))
            continue;
        text += pattern.front();
        pattern.remove_prefix(1);
    }
    return text;
}

std::string formatDate(Date date) {
    return formatDate(date, formatSettings().shortDateFormat);
}

} // namespace nomina
