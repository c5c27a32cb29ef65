/*
 * Checks how a session's parameter text is split into a list of items and one condition.
 */
#include "module/parameters.hpp"

#include <gtest/gtest.h>

namespace nomina {
namespace {

TEST(SessionParameters, AreWordsAndPhrasesLessThoseThatBeginWithAnd) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
        std::string condition;
    };
    // Only the opening letters count, in either case, so andino is taken as a condition. Of two
    // conditions the first is kept and the second is dropped.
    for (const Case& each : std::vector<Case>{
             {R"(a b " c d e" f)", {"a", "b", "c d e", "f"}},
             {R"(X "AND COD_EMPR = 1" "and y = 2")", {"X"}, "AND COD_EMPR = 1"},
             {"andino b", {"b"}, "andino"},
             {" a b", {"", "a", "b"}},
             {R"("abc)", {"", "abc"}},
             {"a    b\tc  ", {"a", "b\tc"}},
             {R"(ab"cd" e)", {"b", "d", "e"}},
         }) {
        SCOPED_TRACE(each.text);
        // The old item shows that the list is replaced, not added to.
        Session globals{.gStParHpv = each.text, .gSlParams = {"old"}};
        ProcesarParametros(globals);
        EXPECT_EQ(globals.gSlParams, each.items);
        EXPECT_EQ(globals.gStParHpv, each.condition);
    }
}

} // namespace
} // namespace nomina
