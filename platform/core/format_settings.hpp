#pragma once

#include "platform/core/date.hpp"

#include <string>
#include <string_view>

namespace nomina {

/// How the process shows dates to people.
struct FormatSettings {
    std::string shortDateFormat = "yyyy-MM-dd";
    bool followsRegionalSettings = true; ///< Whether a change of the system's settings may replace the format.
};

FormatSettings& formatSettings();

/// By a pattern of "dd", "MM" and "yyyy" in either case; other characters stand for themselves.
std::string formatDate(Date date, std::string_view pattern);
/// In the process's short date format.
std::string formatDate(Date date);

} // namespace nomina
