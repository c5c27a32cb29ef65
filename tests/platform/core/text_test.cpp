/*
 * Checks the text helpers: trimming, case, comparison, escaping, splitting, quoting and number
 * parsing. Text is UTF-8, so the cases mix accented letters, broken sequences and control
 * characters to show that bytes are neither misread nor cut apart.
 */
#include "platform/core/text.hpp"

#include <gmock/gmock.h>

#include <string_view>
#include <tuple>
#include <vector>

namespace nomina {
namespace {

using testing::ElementsAre;

TEST(Text, AccentedLettersAreNeitherTrimmedChangedNorCut) {
    EXPECT_EQ(trim("\t ñandú\r\n"), "ñandú");
    // Only the unaccented letters change case; the ñ stays small.
    EXPECT_EQ(toUpper("año_z1"), "AñO_Z1");
    // The length is in characters: "añ" takes three bytes, and cutting at two would split the ñ.
    EXPECT_EQ(leftmost("añejo", 2), "añ");
    EXPECT_EQ(leftmost("añejo", 9), "añejo");
    EXPECT_TRUE(equalsIgnoringCase("Cod_Empl", "COD_EMPL"));
    EXPECT_FALSE(equalsIgnoringCase("Cod_Empl", "COD_EMP"));
}

TEST(Text, NamesOfAnyLengthMatchWithoutRegardToCaseWhereverTheyDiffer) {
    const std::vector<std::tuple<std::string_view, std::string_view, bool>> cases{
        {"p_cod_empresa", "P_COD_EMPRESA", true}, // differing in both eight-character pieces and the rest
        {"P_COD_EMPRESA", "P_COD_EMPRESA", true},
        {"X_COD_EMPRESA", "P_COD_EMPRESA", false}, // in the first characters, after equal last eight
        {"P_COD_EMPRESO", "P_COD_EMPRESA", false}, // in the last
        {"P_NRO_CONTRATO_ANTERIOR", "p_nro_contrato_anteriob", false},
        {"P_NRO_CONTRATO_ANTERIOR", "p_nro_contrato_anterior", true},
        {"", "", true},
    };
    for (const auto& [left, right, equal] : cases) {
        SCOPED_TRACE(left);
        EXPECT_EQ(equalsIgnoringCase(left, right), equal);
        // Each pair is also compared the other way round, since the result must not depend on
        // which side holds the capitals.
        EXPECT_EQ(equalsIgnoringCase(right, left), equal);
    }
}

TEST(Text, WhatATerminalWouldActOnIsShownEscaped) {
    using namespace std::string_view_literals;
    const std::vector<std::pair<std::string_view, std::string_view>> cases{
        {"Peña Ruiz", "Peña Ruiz"},
        {"a\x1b[2Jb", "a\\x1B[2Jb"},
        {"bell\a, nul\0, tab\t, del\x7f"sv, "bell\\x07, nul\\x00, tab\\x09, del\\x7F"},
        {"csi \xc2\x9b"
         "0m",
         "csi \\u009B0m"},
        {"lone \xff, cut \xc3, surrogate \xed\xa0\x80, overlong \xc0\xaf", "lone \\xFF, cut \\xC3, surrogate "
                                                                           "\\xED\\xA0\\x80, overlong \\xC0\\xAF"},
        {"\xc3", "\\xC3"},
        {"€ 𝄞", "€ 𝄞"},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(printable(text), shown);
    }
}

TEST(Text, SplittingKeepsEmptyPieces) {
    // Four separators make five pieces, but an empty text makes none, not one empty piece.
    EXPECT_THAT(split(";a;;b;", ';'), ElementsAre("", "a", "", "b", ""));
    EXPECT_THAT(split("", ';'), ElementsAre());
}

TEST(Text, QuotingDoublesTheQuotesInside) {
    EXPECT_EQ(singleQuoted("x' or 'a'='a"), "'x'' or ''a''=''a'");
}

TEST(Text, OnlyAWholeTextIsANumber) {
    EXPECT_EQ(parseInteger(" +9999999999999 "), 9'999'999'999'999);
    EXPECT_EQ(parseNumber("-1.25e2"), -125);
    // Hexadecimal, inf and nan are forms that the C library's strtod accepts, and 1e999 is too
    // large for a double; none may pass.
    for (const char* text : {"", "+", "+-1", "12a", "1,5", "1 2", "0x10", "inf", "nan", "1e999"})
        EXPECT_EQ(parseNumber(text), std::nullopt) << text;
    // The first has a decimal point; the second is one more than 64 signed bits hold.
    for (const char* text : {"1.0", "9223372036854775808"})
        EXPECT_EQ(parseInteger(text), std::nullopt) << text;
}

} // namespace
} // namespace nomina
