#include "platform/core/numbers.hpp"

#include "platform/core/errors.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nomina {
namespace {

// Room for a few roundings to double, yet less than the gap between any two numbers of 15 figures.
constexpr Extended relativeNoise = 3 * std::numeric_limits<double>::epsilon();
// In a huge value the relative margin alone would swallow real fractions.
constexpr Extended largestNoise = 0.005L;

/// The whole number or half that `value` stands for, if it is nearly one; else the value itself.
Extended withoutNoise(Extended value) {
    const Extended nearestHalf = std::rint(value * 2) / 2;
    return nearlyEqual(value, nearestHalf) ? nearestHalf : value;
}

/// A small negative amount rounds to −0, which would be shown with its sign.
Extended withoutNegativeZero(Extended value) {
    return value == 0 ? 0 : value;
}

Extended roundHalfAway(Extended value) {
    return withoutNegativeZero(std::round(withoutNoise(value)));
}

Extended fractionOf(Extended value) {
    return withoutNoise(value) - roundTowardZero(value);
}

} // namespace

bool nearlyEqual(Extended left, Extended right) {
    return std::abs(left - right) <= std::min(std::abs(left) * relativeNoise, largestNoise);
}

Extended RedondearFloat(Extended value, int power) {
    // Negative powers of ten are not exact in binary, so the scale is always the positive one.
    const Extended scale = std::pow(10.0L, std::abs(static_cast<Extended>(power)));
    if (power >= 0)
        return std::isfinite(scale) ? roundHalfAway(value / scale) * scale : 0;
    return std::isfinite(value * scale) ? roundHalfAway(value * scale) / scale : value;
}

Extended RedondearVenez(Extended value) {
    return RedondearFloat(value, -2);
}

Extended roundHalfUp(Extended value) {
    return roundTowardZero(value) + (fractionOf(value) >= 0.5L ? 1 : 0);
}

Extended roundHalfDown(Extended value) {
    return roundTowardZero(value) + (fractionOf(value) > 0.5L ? 1 : 0);
}

Extended roundHalfEven(Extended value) {
    return withoutNegativeZero(std::rint(withoutNoise(value)));
}

Extended roundTowardZero(Extended value) {
    return withoutNegativeZero(std::trunc(withoutNoise(value)));
}

int wholePart(Extended value) {
    const Extended whole = roundTowardZero(value);
    if (std::isnan(whole) || whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        throw ConversionError(fmt::format("El valor {:.15g} no cabe en un número entero", value));
    return static_cast<int>(whole);
}

} // namespace nomina
