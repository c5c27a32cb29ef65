/*
 * Checks the arithmetic, error texts, variable lookup and limits of the formula parser. The
 * fixture's hook answers names from a map and logs them in order, and valueOf evaluates a formula
 * that is expected to succeed. One parser serves all evaluations of a test, so the cases also show
 * that results, recorded quantities and errors do not leak from one formula into the next, even
 * when the hook itself calls the parser.
 */
#include "platform/core/errors.hpp"
#include "platform/formula/math_parser.hpp"

#include <gmock/gmock.h>

#include <map>

namespace nomina {
namespace {

std::string repeated(std::string_view piece, int times) {
    std::string text;
    while (times-- > 0)
        text += piece;
    return text;
}

class Formulas : public testing::Test {
protected:
    Formulas() {
        parser.OnGetVar = [this](std::string_view name) {
            const auto found = variables.find(asked.emplace_back(name));
            return found == variables.end() ? std::nullopt : std::optional(found->second);
        };
    }

    // A failure is reported with the parser's own message but does not stop the test, so the
    // returned value is still compared by the caller.
    Extended valueOf(std::string_view formula) {
        const auto result = parser.Parse(formula);
        EXPECT_FALSE(result.failed) << parser.lastError();
        return result.value;
    }

    TMathParser parser;
    // Names differ by case: a is here and A is not. BASE is also the name of a function; without a
    // parenthesis after it, it is read as this variable.
    std::map<std::string, Extended> variables{{"SUE_BASI", 1'500'000}, {"DIA_TRAB", 15}, {"a", 1}, {"BASE", 7},
                                              {"TASA", 0.1},           {"ORDEN", 2}};
    std::vector<std::string> asked;
};

TEST_F(Formulas, FollowTheUsualPrecedence) {
    // Power binds tighter than the sign before it and groups from the right: -2 ^ 2 is -(2 ^ 2) =
    // -4, and 2 ^ 3 ^ 2 is 2 ^ 9 = 512. In the row of functions, 3 + (-2) + 3 = 4 needs Trunc to
    // cut towards zero and ROUND to take 2.5 up to 3, not to the even 2.
    const std::pair<const char*, Extended> cases[] = {
        {"SUE_BASI / 30 * DIA_TRAB", 750'000},
        {"2 + 3 * 4", 14},
        {"(2 + 3) * 4", 20},
        {"10 - 4 - 3", 3},
        {"24 / 4 / 2", 3},
        {"2 * -3 - -1", -5},
        {"-2 ^ 2", -4},
        {"2 ^ 3 ^ 2", 512},
        {"2 ^ -1 * 4", 2},
        {"\t.5 +\r\n1.", 1.5},
        {"abs(-3) + Trunc(-2.7) + ROUND(2.5)", 4},
        {"MIN(3, 1, 2) + MAX(10, MIN(30, 20))", 21},
        {"BASE + ORDEN", 9},
    };
    for (const auto& [formula, value] : cases)
        EXPECT_EQ(valueOf(formula), value) << formula;
}

TEST_F(Formulas, BinaryNoiseDoesNotShow) {
    EXPECT_EQ(valueOf("TASA - 0.1"), 0);
    // A quotient a hair below 10 would be cut to 9, so the noise has to go before TRUNC sees the
    // value.
    EXPECT_EQ(valueOf("TRUNC(1 / TASA)"), 10);
    // Removing noise must not cost real digits: a half beside 13 whole digits survives.
    EXPECT_EQ(valueOf("9999999999999.5 - 9999999999999"), 0.5);
}

TEST_F(Formulas, RecordQuantityAndBaseForOneEvaluation) {
    const auto recorded = parser.Parse("BASE(SUE_BASI / 30) * cant(DIA_TRAB + 1)");
    // BASE and CANT pass their argument on and record it: 1,500,000 / 30 = 50,000 and 15 + 1 = 16,
    // whose product is 800,000.
    EXPECT_EQ(std::tuple(recorded.value, recorded.quantity, recorded.base), std::tuple(800'000, 16, 50'000));
    const auto plain = parser.Parse("1");
    // A formula that calls neither function gives zeros, not what the previous one recorded.
    EXPECT_EQ(std::tuple(plain.quantity, plain.base), std::tuple(0, 0));
}

TEST_F(Formulas, ATextChangedWhereItLiesIsWorkedOutAfresh) {
    // As a formula read from a row is, when the row is read again into the same storage.
    std::string formula = "DIA_TRAB + 1";
    const char* const place = formula.data();
    // The first two texts have the same length as well as the same address, so only their content
    // tells them apart; remembering a formula by place and length would answer 16 instead of 30.
    for (const auto& [text, value] : std::initializer_list<std::pair<const char*, Extended>>{
             {"DIA_TRAB + 1", 16}, {"DIA_TRAB * 2", 30}, {"DIA_TRAB", 15}, {"DIA_TRAB * 2", 30}, {"ORDEN + 1", 3}}) {
        formula = text;
        // The case proves nothing if the assignment moved the text, so the test stops here when it
        // did.
        ASSERT_EQ(formula.data(), place);
        EXPECT_EQ(valueOf(formula), value) << text;
    }
    // A text that lies nowhere is no formula either.
    EXPECT_TRUE(parser.Parse(std::string_view()).failed);
}

TEST_F(Formulas, AskForEveryOccurrenceEveryTimeEvenPastAMissingName) {
    EXPECT_TRUE(parser.Parse("a + A * a").failed);
    variables["A"] = 5;
    EXPECT_EQ(valueOf("a + A * a"), 6);
    // Three names from the failed evaluation and three from the second: a missing A does not cut
    // the first round short, and a known formula still asks again for its values.
    EXPECT_THAT(asked, testing::ElementsAre("a", "A", "a", "a", "A", "a"));
}

TEST_F(Formulas, ErrorsSayWhatAndWhere) {
    // Positions count from 1, and the end lies one past the last character: 7 for the six of (1 +
    // 2. Errors of calculation point at the operator, as with the / at 3 in 5 / (a - 1). Of two
    // unknown names the first is reported.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Se esperaba un valor y se encontró el final en la posición 1"},
        {"(1 + 2", "Se esperaba ')' y se encontró el final en la posición 7"},
        {"1,5", "Se esperaba un operador y se encontró ',' en la posición 2"},
        {"1 > 0", "Se esperaba un operador y se encontró '>' en la posición 3"},
        {"AÑO", "Se esperaba un operador y se encontró 'Ñ' en la posición 2"},
        {"'1'", "Se esperaba un valor y se encontró ''1'' en la posición 1"},
        {"MIN(1)", "Se esperaba ',' y se encontró ')' en la posición 6"},
        {"ABS(1, 2)", "Se esperaba ')' y se encontró ',' en la posición 6"},
        {"1.300.000", "Número no válido '1.300.000' en la posición 1"},
        {"2 * RAIZ(4)", "Función desconocida 'RAIZ' en la posición 5"},
        {"a + X + Y", "Variable desconocida 'X' en la posición 5"},
        {"5 / (a - 1)", "División por cero en la posición 3"},
        {"1 / 10 ^ 400", "El resultado no es un número finito en la posición 8"},
        {"(-8) ^ 0.5", "El resultado no es un número finito en la posición 6"},
    };
    for (const auto& [formula, error] : cases) {
        EXPECT_TRUE(parser.Parse(formula).failed) << formula;
        EXPECT_EQ(parser.lastError(), error);
    }
}

TEST_F(Formulas, WithoutAHookNoNameIsFound) {
    parser.OnGetVar = nullptr;
    EXPECT_TRUE(parser.Parse("a").failed);
    EXPECT_EQ(valueOf("1 + 1"), 2);
}

TEST_F(Formulas, LengthIsFreeButNestingIsNot) {
    // A long sum is a chain, not a nest: 100,000 terms and the last a, each worth 1, give 100,001.
    EXPECT_EQ(valueOf(repeated("a + ", 100'000) + "a"), 100'001);
    EXPECT_EQ(valueOf(repeated("(", 100) + "a" + repeated(")", 100)), 1);
    // Each of these opens a new level in its own way: parenthesis, sign, call, and power, which
    // groups from the right. They must be refused with a message before the stack runs out.
    for (const char* opening : {"(", "-", "ABS(", "1^"}) {
        EXPECT_TRUE(parser.Parse(repeated(opening, 100'000) + "1").failed) << opening;
        EXPECT_THAT(parser.lastError(), testing::HasSubstr("anidamiento"));
    }
}

TEST_F(Formulas, TheHookMayEvaluateOnTheSameParserAndMayThrow) {
    parser.OnGetVar = [this](std::string_view name) -> Extended {
        if (name == "ROTA")
            throw Error("sin catálogo");
        if (name != "INNER")
            return variables.at(std::string(name));
        // The hook's exception passes out through the inner Parse, and the same parser must go on
        // working afterwards, both for the next line and for the outer formula still under way.
        EXPECT_THROW(parser.Parse("a + ROTA"), Error);
        // The inner formula has a hundred terms, far more than the outer one, and records a
        // quantity of 100, so any working state the two shared would show.
        return valueOf("CANT(" + repeated("a + ", 99) + "a)");
    };
    const auto outer = parser.Parse("CANT(DIA_TRAB) * INNER + BASE");
    // 15 * 100 + 7; the quantity below stays the outer 15, not the 100 recorded inside.
    EXPECT_EQ(outer.value, 1507);
    EXPECT_EQ(outer.quantity, 15);
}

} // namespace
} // namespace nomina
