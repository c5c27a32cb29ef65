#pragma once

namespace nomina {

/// Amounts, quantities and fractional day counts.
using Extended = long double;

/// Whether two values differ by no more than the error of having been stored as doubles: 0.1 + 0.2 and 0.3 do.
///
/// Every rounding below sees its argument this way, so the 1.00499999999999989 that a column gives for 1.005 is a half.
bool nearlyEqual(Extended left, Extended right);

/// To a multiple of 10^power, halves away from zero: power 3 gives thousands, power −2 cents.
Extended RedondearFloat(Extended value, int power);
/// To cents, halves away from zero.
Extended RedondearVenez(Extended value);

/// The integer part, plus 1 when the fraction is 0.5 or more. A negative value is thereby truncated: −2.7 gives −2.
Extended roundHalfUp(Extended value);
/// The integer part, plus 1 when the fraction is above 0.5. A negative value is truncated.
Extended roundHalfDown(Extended value);
/// To the nearest whole number, halves to the even neighbour.
Extended roundHalfEven(Extended value);
/// The integer part: 0.29 × 100 gives 29, though it falls short of it in binary.
Extended roundTowardZero(Extended value);

/// The integer part. Throws ConversionError when it does not fit.
int wholePart(Extended value);

/// The quotient, or 0 when there is nothing to divide by.
inline Extended divideOrZero(Extended dividend, Extended divisor) {
    return divisor == 0 ? 0 : dividend / divisor;
}

inline Extended percentOf(Extended amount, Extended percentage) {
    return amount * percentage / 100;
}

} // namespace nomina
