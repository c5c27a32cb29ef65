/*
 * Evaluates conditions on named variables and checks whether they hold, fail, or ask for the right
 * names. The fixture's hook answers from a map and logs the names it is asked for, while expectAll
 * runs a list of conditions on one analyser, so nothing may linger from one condition to the next.
 * Failure is a result of its own: a condition in error has failed set and holds false.
 */
#include "platform/formula/condition_analyser.hpp"
#include "tests/support/values.hpp"

#include <gmock/gmock.h>

#include <map>

namespace nomina {
namespace {

class Conditions : public testing::Test {
protected:
    Conditions() {
        analyser.SetupVariables = [this](std::string_view name) {
            // emplace_back returns the stored string, so the name is logged before the search and
            // a missing one is logged too.
            const auto found = variables.find(asked.emplace_back(name));
            // No value at all means an unknown name and makes the condition fail; NULA is found
            // but empty, and counts as 0.
            return found == variables.end() ? std::nullopt : std::optional(found->second);
        };
    }

    void expectAll(bool holds, std::initializer_list<std::string_view> conditions) {
        for (const auto condition : conditions) {
            const auto result = analyser.Analisis(condition);
            EXPECT_FALSE(result.failed) << condition << ": " << analyser.lastError();
            EXPECT_EQ(result.holds, holds) << condition;
        }
    }

    TZsAnalExpr analyser;
    std::map<std::string, Variant> variables{{"DIAS", 15},
                                             {"CERO", 0},
                                             {"TASA", 0.1},
                                             {"NULA", {}},
                                             {"TIPO", "I"},
                                             {"AREA", "010"},
                                             {"NOMBRE", "D'Luz"},
                                             {"INICIO", on("2023-01-01")},
                                             {"FIN", on("2023-01-15")}};
    std::vector<std::string> asked;
};

TEST_F(Conditions, CompareNumbers) {
    // In double arithmetic 0.1 * 3 comes out just above 0.3, so TASA * 3 <= 0.3 holds only if such
    // noise is ignored.
    expectAll(true, {"DIAS = 15", "DIAS <> 16", "DIAS < 16", "DIAS <= 15", "DIAS > 14", "DIAS >= 15", "NULA = 0",
                     "DIAS * 2 = MAX(30, 1)", "TASA = 0.1", "TASA * 3 <= 0.3", "DIAS"});
    // The tolerance must stay small: two numbers of 13 digits that differ by one are still
    // different.
    expectAll(false, {"DIAS = 16", "DIAS <> 15", "DIAS < 15", "DIAS <= 14", "DIAS > 15", "DIAS >= 16", "TASA > 0.1",
                      "9999999999999 = 9999999999998", "CERO"});
}

TEST_F(Conditions, CompareTextsExactlyAndWithNumbersAsNumbers) {
    // AREA holds the text 010. Against the number 10 it is compared as a number and is equal;
    // against the text '10' below it is compared letter by letter and is not.
    expectAll(true, {"TIPO = 'I'", "TIPO = \"I\"", "TIPO < 'J'", "NOMBRE = 'D''Luz'", "NOMBRE = \"D'Luz\"", "AREA = 10",
                     "9 < AREA", "AREA + 1 = 11", "CERO <> 'S'", "'' = ''", "'OR' <> ')'"});
    expectAll(false, {"TIPO = 'i'", "AREA = '10'", "CERO = 'S'", "TIPO = 0"});
}

TEST_F(Conditions, DatesAreSerialDays) {
    // Days are counted from 1899-12-30, which makes 2023-01-01 day 44927. FIN - INICIO is 14, and
    // 1 more gives the 15 of DIAS.
    expectAll(true, {"INICIO < FIN", "FIN - INICIO + 1 = DIAS", "INICIO = 44927", "FIN > '2023-01-14'"});
}

TEST_F(Conditions, NotBindsTighterThanAndAndThatThanOr) {
    expectAll(true, {"1 = 1 OR 1 = 2 AND 1 = 2", "not 1 = 2", "NOT 1 = 1 Or 1 = 1", "NOT NOT DIAS", "0 OR 0 OR 1"});
    expectAll(false, {"(1 = 1 OR 1 = 2) and 1 = 2", "NOT 1 = 2 AND 1 = 2", "1 AND 0 AND 1"});
}

TEST_F(Conditions, ATestGuardsADivisionYetEveryNameIsAsked) {
    expectAll(false, {"CERO <> 0 AND DIAS / CERO > 1"});
    // The division by CERO is not carried out, yet the names to its right were asked for, in order
    // of appearance and with the repeated one asked twice.
    EXPECT_THAT(asked, testing::ElementsAre("CERO", "DIAS", "CERO"));
    expectAll(true, {"CERO = 0 OR DIAS / CERO > 1"});
}

TEST_F(Conditions, InErrorAreFalse) {
    // A hundred thousand nested negations must end in a failed result, not in an exhausted stack.
    std::string negations;
    for (int count = 0; count < 100'000; ++count)
        negations += "NOT ";
    // NOT DIAS / CERO > 1 guards against negating an error: were the failed comparison merely
    // false, NOT would turn it into true.
    for (const char* condition : {"", "1 = 1 OR FALTA = 1", "NOT DIAS / CERO > 1", "1 < DIAS < 20", "TIPO > 1",
                                  "TIPO + 1 = 1", "TIPO", "TIPO = 'I", "DIAS = 15 AND", negations.c_str()}) {
        const auto result = analyser.Analisis(condition);
        EXPECT_TRUE(result.failed) << condition;
        EXPECT_FALSE(result.holds) << condition;
    }
}

} // namespace
} // namespace nomina
