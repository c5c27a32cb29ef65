/*
 * Checks the helpers that build queries over both tables of paid rows and that look up concept
 * codes in a result. The lookups come in three forms, a row search, a set built once from the
 * rows, and a search that relies on ascending codes. The tests hold them to the same answers, also
 * for odd values, unsorted rows and empty results.
 */
#include "engine/foundation/sql.hpp"

#include <gtest/gtest.h>

namespace nomina {
namespace {

// One FROM clause becomes two, joined by UNION ALL, and the rest of the text is repeated in both.
// SQL Server expects a table hint after the alias, so with "@paid paid, t" the hint must land
// between the alias and the comma.
TEST(PaidRows, OnlyThePrePayrollGetsTheHintAndItFollowsTheAlias) {
    EXPECT_EQ(overPaidRowsWithoutLocks("FROM @paid WHERE x"),
              "FROM nm_preno {IF MSSQL}WITH (NOLOCK){fi} WHERE x\n UNION ALL FROM nm_acumu WHERE x");
    EXPECT_EQ(overPaidRowsWithoutLocks("FROM @paid paid, t"),
              "FROM nm_preno paid {IF MSSQL}WITH (NOLOCK){fi}, t\n UNION ALL FROM nm_acumu paid, t");
}

TEST(ConceptCodeSet, HoldsTheCodesThatFindConceptFinds) {
    // Codes read as whole numbers or as numbers; a text or a null never names a concept.
    const Dataset rows(ResultSet{std::make_shared<const Columns>(std::vector<Column>{{"cod_conc", ValueType::null}}),
                                 {Variant(12), Variant(13.0), Variant(14.5), Variant("15"), Variant(), Variant(7),
                                  Variant(25'000), Variant(-3.0)}});
    // The set must agree with the row search on each case: 13.0 counts as 13, 14.5 is neither 14
    // nor 15, and the null does not turn into code 0. The negative code and the distant 25,000
    // show that the set is not tied to a small positive range.
    const ConceptCodeSet codes = conceptCodesOf(rows);
    const std::initializer_list<std::pair<int, bool>> cases = {{7, true},       {12, true},  {13, true}, {14, false},
                                                               {15, false},     {16, false}, {0, false}, {25'000, true},
                                                               {25'001, false}, {-3, true},  {-4, false}};
    for (const auto& [code, isThere] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(codes.contains(code), isThere);
        EXPECT_EQ(findConcept(rows, code).has_value(), isThere);
    }
    // A dataset without columns or rows gives an empty set.
    EXPECT_FALSE(conceptCodesOf(Dataset()).contains(0));
}

TEST(ConceptsInOrder, AreFoundByHalvesAndOtherwiseRowByRow) {
    const auto dataset = [](std::vector<Variant> codes) {
        const auto columns = std::make_shared<const Columns>(
            std::vector<Column>{{"cod_conc", ValueType::integer}, {"nom_conc", ValueType::text}});
        std::vector<Variant> values;
        // Values lie row after row, so each code must be followed directly by its name.
        for (const Variant& code : codes) {
            values.push_back(code);
            values.emplace_back("concepto " + code.asText());
        }
        return Dataset(ResultSet{columns, std::move(values)});
    };
    const Dataset ordered = dataset({1, 5, 9, 40, 41, 300, 301});
    // Halving alone would miss 5 here: the middle code is 41, which sends the search left, away
    // from the last row. Only the search row by row finds it.
    const Dataset unordered = dataset({300, 1, 41, 9, 5});
    for (const auto& [rows, code, name] :
         std::initializer_list<std::tuple<const Dataset*, int, std::string_view>>{{&ordered, 1, "concepto 1"},
                                                                                  {&ordered, 41, "concepto 41"},
                                                                                  {&ordered, 301, "concepto 301"},
                                                                                  {&ordered, 2, ""},
                                                                                  {&ordered, 302, ""},
                                                                                  {&unordered, 5, "concepto 5"},
                                                                                  {&unordered, 300, "concepto 300"},
                                                                                  {&unordered, 7, ""}}) {
        SCOPED_TRACE(code);
        const std::optional<Row> found = findConceptInOrder(*rows, code);
        // Each real name starts with "concepto", so an empty text can only mean that no row was
        // found.
        EXPECT_EQ(found ? found->text("nom_conc") : "", name);
    }
    EXPECT_FALSE(findConceptInOrder(Dataset(), 1));
}

} // namespace
} // namespace nomina
