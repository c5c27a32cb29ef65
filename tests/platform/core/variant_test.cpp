/*
 * Checks how a value of one type reads as another, when such a reading must fail, and which values
 * are equal. Reading is lenient where a sensible result exists, but equality crosses types only
 * between numbers.
 */
#include "platform/core/errors.hpp"
#include "platform/core/variant.hpp"
#include "tests/support/values.hpp"

#include <gmock/gmock.h>

namespace nomina {
namespace {

TEST(Variants, NullReadsAsNothingButIsNotZero) {
    const Variant null;
    EXPECT_EQ(null.asInteger(), 0);
    EXPECT_EQ(null.asNumber(), 0);
    EXPECT_EQ(null.asText(), "");
    EXPECT_EQ(null.asLetter(), '\0');
    EXPECT_TRUE(null.asDate().isZero());
    EXPECT_NE(null, Variant(0));
}

TEST(Variants, ReadAsOtherTypes) {
    EXPECT_EQ(Variant(2.5).asInteger(), 2);
    // Halves go to the even neighbour, so 2.5 gives 2 and -3.5 gives -4. A date instead drops its
    // time: 44927.75 reads as 44927.
    EXPECT_EQ(Variant(-3.5).asInteger(), -4);
    EXPECT_EQ(Variant(" 12 ").asInteger(), 12);
    EXPECT_EQ(Variant("1.5").asNumber(), 1.5);
    EXPECT_EQ(Variant(on("2023-01-01 18:00:00")).asNumber(), 44927.75);
    EXPECT_EQ(Variant(on("2023-01-01 18:00:00")).asInteger(), 44927);
    EXPECT_EQ(Variant(44927).asDate(), on("2023-01-01"));
    EXPECT_EQ(Variant("2023-01-01").asDate(), on("2023-01-01"));
    EXPECT_EQ(Variant(0.1 + 0.2).asText(), "0.3");
    EXPECT_EQ(Variant(-0.0).asText(), "0");
    EXPECT_EQ(Variant(1234567890123.0).asText(), "1234567890123");
    EXPECT_EQ(Variant(on("2023-01-31")).asText(), "2023-01-31");
    EXPECT_EQ(Variant("SN").asLetter(), 'S');
    // The letter is the first character of the value's text, not the character whose code is 71.
    EXPECT_EQ(Variant(71).asLetter(), '7');
}

TEST(Variants, AnImpossibleReadingShowsTheValue) {
    EXPECT_THAT([] { Variant("A1").asNumber(); }, testing::ThrowsMessage<ConversionError>(testing::HasSubstr("'A1'")));
    // Text with a fraction is refused, although the number 2.5 is rounded.
    EXPECT_THROW(Variant("1.5").asInteger(), ConversionError);
    EXPECT_THROW(Variant(3'000'000'000).asInteger(), ConversionError);
    EXPECT_THROW(Variant(1e19).asInt64(), ConversionError);
    EXPECT_THROW(Variant("ayer").asDate(), ConversionError);
}

TEST(Variants, OnlyNumbersAreEqualAcrossTypes) {
    EXPECT_EQ(Variant(3), Variant(3.0));
    // The integer is 2^53 + 1, which becomes 2^53 when converted to a double, so the comparison
    // must not go through one.
    EXPECT_NE(Variant(9'007'199'254'740'993), Variant(9'007'199'254'740'992.0));
    EXPECT_NE(Variant(3), Variant("3"));
    EXPECT_NE(Variant(0), Variant(Date()));
}

} // namespace
} // namespace nomina
