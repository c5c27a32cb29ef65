#pragma once

namespace nomina {

/// Amounts, quantities and fractional day counts.
using Extended = long double;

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
