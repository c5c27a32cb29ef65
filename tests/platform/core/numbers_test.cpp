/*
 * Checks rounding to a power of ten, the separate rules for halves, and the cut to a whole number.
 * The inputs are mostly doubles that cannot hold their decimal value exactly, and the results must
 * be those of the decimal arithmetic a person would do on paper.
 */
#include "platform/core/errors.hpp"
#include "platform/core/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace nomina {
namespace {

// The power names the last place kept: 3 rounds to thousands, -2 to hundredths. The double nearest
// 1.005 lies slightly below it and must still give 1.01, while 1.00499999999999 is truly less and
// gives 1. Extreme powers must neither overflow nor fail: they give 0 or the value unchanged.
TEST(Rounding, GoesToAPowerOfTenWithHalvesAwayFromZero) {
    // The values are doubles, as a column gives them.
    const struct {
        double value;
        int power;
        Extended rounded;
    } cases[] = {{2.5, 0, 3},
                 {-2.5, 0, -3},
                 {1'300'500, 3, 1'301'000},
                 {1'300'499.99, 3, 1'300'000},
                 {52'050, 2, 52'100},
                 {1.005, -2, 1.01L},
                 {-1.005, -2, -1.01L},
                 {1.00499999999999, -2, 1},
                 {9.99499999999999, -2, 9.99L},
                 {98'765'432'109.865, -2, 98'765'432'109.87L},
                 {1e15 + 0.375, 0, 1e15L},
                 {9'007'199'254'740'991, -2, 9'007'199'254'740'991},
                 {12.5, 32'767, 0},
                 {12.5, -32'768, 12.5}};
    for (const auto& [value, power, rounded] : cases)
        EXPECT_EQ(RedondearFloat(value, power), rounded) << value << " at " << power;
    EXPECT_EQ(RedondearVenez(2.675), 2.68L);
    // A result of zero must not carry the minus sign of its input.
    EXPECT_FALSE(std::signbit(RedondearFloat(-0.2, 0)));
}

TEST(Rounding, AgreesWithWholeNumberArithmeticOnContributions) {
    for (int rate = 1; rate < 300; ++rate) { // In thousandths, which no double holds exactly.
        for (long salary = 1'300'000; salary < 1'310'000; salary += 50) {
            const Extended contribution = static_cast<Extended>(salary) * (rate / 1000.0);
            // Adding 500 before the whole division rounds halves up: 1,300,100 at 5 thousandths is
            // 6,500.5, and (6,500,500 + 500) / 1000 gives 6,501.
            ASSERT_EQ(RedondearFloat(contribution, 0), (salary * rate + 500) / 1000) << salary << " × " << rate;
        }
    }
}

TEST(Rounding, EachRuleTreatsHalvesAndNegativesItsOwnWay) {
    // Products just off a half or a whole number count as being on it: 28.999999999999996 has the
    // whole part 29, not 28. For -2.7 only the half-even rule reaches -3.
    const struct {
        double value;
        Extended up, down, even, towardZero;
    } cases[] = {{2.4, 2, 2, 2, 2},
                 {2.5, 3, 2, 2, 2},
                 {3.5, 4, 3, 4, 3},
                 {2.6, 3, 3, 3, 2},
                 {-2.7, -2, -2, -3, -2},
                 {100.49999999999999, 101, 100, 100, 100}, // 1.005 × 100
                 {54.50000000000001, 55, 54, 54, 54},      // 0.545 × 100
                 {28.999999999999996, 29, 29, 29, 29}};    // 0.29 × 100
    for (const auto& [value, up, down, even, towardZero] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(roundHalfUp(value), up);
        EXPECT_EQ(roundHalfDown(value), down);
        EXPECT_EQ(roundHalfEven(value), even);
        EXPECT_EQ(wholePart(value), towardZero);
    }
}

TEST(Rounding, AWholePartMustFit) {
    // The fraction is dropped before the range matters, so this still fits in 32 bits; the values
    // below are one past either limit, or no number.
    EXPECT_EQ(wholePart(2'147'483'647.9L), 2'147'483'647);
    for (const double value : {2'147'483'648.0, -2'147'483'649.0, std::nan("")})
        EXPECT_THROW(wholePart(value), ConversionError) << value;
}

} // namespace
} // namespace nomina
