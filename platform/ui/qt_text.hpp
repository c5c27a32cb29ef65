/*
 * Turns UTF-8 text of a given length into the QString that Qt takes.
 */
#pragma once

#include <QString>

#include <string_view>

namespace nomina {

inline QString toQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace nomina
