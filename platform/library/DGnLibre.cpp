/*
 * Writes log lines to the host's receiver or, failing that, to the standard error stream, and
 * formats numbers by a mask.
 */
#include "platform/library/DGnLibre.hpp"

#include "platform/core/text.hpp"
#include "platform/data/client_dataset.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

namespace nomina {
namespace {

// Only the character '0' counts, so a mask such as "0.##" gives no decimals.
int zerosIn(std::string_view mask) {
    return static_cast<int>(std::count(mask.begin(), mask.end(), '0'));
}

void writeToStandardError(const Variant& employee, std::string_view message) noexcept {
    try {
        fmt::print(stderr, "Empleado {}: {}\n", printable(employee.asText()), printable(message));
    } catch (...) {
        // With the error stream gone there is nowhere left to report to.
    }
}

} // namespace

void TDtmGnLibre::GrabarLog(const Variant& employee, std::string_view message) const noexcept {
    if (!onLog) {
        writeToStandardError(employee, message);
        return;
    }
    // Copying the line can throw as well as the receiver, so both stand inside the try, and this
    // noexcept function falls back to the error stream.
    try {
        onLog({employee, std::string(message)});
    } catch (...) {
        // A broken receiver must neither stop the payroll nor lose the line.
        writeToStandardError(employee, message);
    }
}

void TDtmGnLibre::ReConsultar(SClientDataSet& dataset, std::initializer_list<Variant> values) {
    dataset.open(values);
}

std::string TDtmGnLibre::FormatFloatDef(std::string_view mask, const Variant& value, Extended fallback) {
    // Only the zeros from the point on count: "0.00" leaves ".00", so 2 decimals. Without a point,
    // find gives npos, min turns it into the mask's size, and the empty rest gives 0.
    const int decimals = zerosIn(mask.substr(std::min(mask.find('.'), mask.size())));
    const Extended number = value.isNull() ? fallback : value.asNumber();
    return fmt::format("{:.{}f}", RedondearFloat(number, -decimals), decimals);
}

} // namespace nomina
