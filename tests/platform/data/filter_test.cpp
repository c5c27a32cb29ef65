#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/data/filter.hpp"
#include "tests/support/values.hpp"

#include <gmock/gmock.h>

#include <random>

namespace nomina {
namespace {

bool accepts(std::string_view text) {
    static const Columns columns(
        {{"cod_conc"}, {"cod_empl"}, {"val_acum"}, {"nro_cont"}, {"obs_erva"}, {"fec_desd"}, {"notas"}});
    static const std::vector<Variant> row{12, 1234567890123.0, -0.5, "7", "x' or 'a'='a", on("2024-02-29"), Variant()};
    Filter filter(text);
    filter.bind(columns);
    return filter.accepts(row.data());
}

std::string repeated(std::string_view piece, int times) {
    std::string text;
    while (times-- > 0)
        text += piece;
    return text;
}

TEST(Filter, OfOneTextFindsItsFieldsWhereEachLayoutHasThem) {
    constexpr std::string_view text = "second = 2 and (first = 1 or second = first)";
    const Columns firstThenSecond({{"first"}, {"second"}});
    const Columns secondThenFirst({{"third"}, {"second"}, {"first"}});
    Filter before(text);
    before.bind(firstThenSecond);
    Filter after(text);
    after.bind(secondThenFirst);
    const std::vector<Variant> ordered{1, 2};
    const std::vector<Variant> reordered{0, 2, 1};
    EXPECT_TRUE(before.accepts(ordered.data()));
    EXPECT_TRUE(after.accepts(reordered.data()));
    EXPECT_FALSE(after.accepts(std::vector<Variant>{1, 3, 1}.data()));
    before.bind(secondThenFirst);
    EXPECT_TRUE(before.accepts(reordered.data()));
}

TEST(Filter, ComparesAndCombines) {
    const std::vector<std::pair<std::string_view, bool>> cases{
        {" ", true},
        {"COD_CONC=12", true},
        {"cod_conc = 12.0", true},
        {"cod_conc <> 12", false},
        {"cod_conc < 12", false},
        {"cod_conc <= 12", true},
        {"cod_conc > 12", false},
        {"cod_conc >= 12", true},
        {"9 < cod_conc", true},
        {"cod_conc>-13", true},
        {"val_acum = -.5", true},
        {"val_acum < cod_conc", true},
        {"cod_empl = 1234567890123", true},
        {"cod_empl = 1234567890124", false},
        {"cod_conc = '012'", true},
        {"nro_cont = 7", true},
        {"nro_cont = '7' ", true},
        {"nro_cont = '07'", false},
        {"nro_cont > '10'", true},
        {"'s' = 'S'", false},
        {"fec_desd = '2024-02-29'", true},
        {"fec_desd < '2024-02-29 00:00:01'", true},
        {"notas = 0 or notas = '' or notas <= 0 or notas >= 0", false},
        {"notas <> 'I'", true},
        {"cod_conc = 12 or cod_conc = 1 and cod_conc = 2", true},
        {"(cod_conc = 12 or cod_conc = 1) AND cod_conc = 2", false},
        {"cod_conc = 12 and (cod_conc=1 OR cod_conc=2 or cod_conc=12 )", true},
        {"not cod_conc = 12 or cod_conc = 12", true},
        {"NOT(cod_conc = 12 or cod_conc = 1)", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(accepts(text), expected) << text;
}

TEST(Filter, QuotedTextCannotChangeTheCondition) {
    EXPECT_TRUE(accepts("obs_erva = " + singleQuoted("x' or 'a'='a")));
    EXPECT_FALSE(accepts("nro_cont = " + singleQuoted("x' or 'a'='a")));
}

TEST(Filter, BadTextsAreErrorsThatSayWhere) {
    for (const char* text : {"cod_conc", "cod_conc =", "= 1", "cod_conc == 1", "cod_conc = 1 2", "cod_conc = 1 and",
                             "(cod_conc = 1", "cod_conc = 1)", "()", "nro_cont = 'a", "nro_cont = '''", "cod_conc = -",
                             "cod_conc = 1.2.3", "cod_conc = 1,5", "cod_conc = or", "año = 1"})
        EXPECT_THROW(Filter{text}, Error) << text;

    EXPECT_THAT([] { accepts("cod_conc = and"); }, testing::ThrowsMessage<Error>(testing::HasSubstr("posición 12")));
    EXPECT_THROW(accepts("cod_conc = 12 or cod_prot = 1"), MissingObjectError);
    EXPECT_THROW(accepts("cod_conc = 'doce'"), ConversionError);
    EXPECT_THROW(accepts("fec_desd = '2023-02-29'"), ConversionError);
}

TEST(Filter, LengthIsUnlimitedButNestingIsNot) {
    EXPECT_TRUE(accepts(repeated("(cod_conc=1) or ", 50'000) + "cod_conc=12"));
    EXPECT_THROW(accepts(repeated("(", 100'000)), Error);
    EXPECT_THROW(accepts(repeated("not ", 100'000) + "cod_conc=12"), Error);
}

TEST(Filter, AnyJumbleEndsInAValueOrAnError) {
    const auto pieces = split("cod_conc=12|fec_desd|nro_cont|notas| and | or |not |(|)|'|=|<|>|-|.|9|"
                              "99999999999999999999| |\xff",
                              '|');
    std::mt19937 random(1);
    int values = 0;
    for (int round = 0; round < 20'000; ++round) {
        std::string text;
        for (auto length = 1 + random() % 7; length > 0; --length)
            text += pieces[random() % pieces.size()];
        try {
            accepts(text);
            ++values;
        } catch (const Error& error) {
            ASSERT_STRNE(error.what(), "") << text;
        }
    }
    EXPECT_GT(values, 100);
}

} // namespace
} // namespace nomina
