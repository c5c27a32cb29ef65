/*
 * Runs SQL text with :name parameters on each backend of the suite and expects the same values,
 * types and errors from all of them. The fixture stores two rows in paid, for employees 1 and
 * 9876543210123, which the tests read, filter and change. Many tests run one text repeatedly on
 * the same connection, because a statement kept from an earlier run must not carry over old
 * values, column positions or table layouts. Where a table has to change behind the connection's
 * back, a second connection to the same test database does it.
 */
#include "platform/drivers/connect.hpp"
#include "tests/support/every_backend.hpp"

#include <limits>

namespace nomina {
namespace {

// Too large for 32 bits but below 2^53, so a double holds it exactly.
constexpr std::int64_t thirteenFigures = 9'876'543'210'123;

class Statements : public OnEveryBackend {
protected:
    // The second row passes a double for the employee, 15.0 for the concept and a char for the
    // contract, so values must be converted to the type of their column. The blanks after "A1" are
    // gone when it is read back.
    Statements() {
        constexpr auto insert =
            "INSERT INTO paid VALUES (:employee, :concept, :amount, :paid, :due, :contract, :note, :rate)";
        database.execute(insert, {1, 10, 1500.0, on("2024-01-31"), on("2024-02-05"), "A1  ", "2024-01-01", 25});
        database.execute(insert, {double(thirteenFigures), 15.0, 0.25, on("2024-02-29 13:05:09"), {}, 'B', "", 1.5});
    }
};

TEST_P(Statements, ValuesAndColumnsHaveTheSameTypesEverywhere) {
    // The literals matter for their type as well as their value: SUM(concept) is the integer 25,
    // while MAX(rate) is 25.0. In the union of COUNT and SUM the count becomes 2.0, since a column
    // has one type for all its rows.
    const std::pair<const char*, Values> cases[] = {
        {"SELECT * FROM paid WHERE employee = 1",
         {1, 10, 1500.0, on("2024-01-31"), on("2024-02-05"), "A1", "2024-01-01", 25.0}},
        {"SELECT employee, concept, paid_on, note FROM paid WHERE employee > 1",
         {thirteenFigures, 15, on("2024-02-29 13:05:09"), ""}},
        {"SELECT MAX(paid_on), MIN(due_on) AS due, MAX(note), MIN(contract), MAX(concept) FROM paid",
         {on("2024-02-29 13:05:09"), on("2024-02-05"), "2024-01-01", "A1", 15}},
        {"SELECT SUM(amount), SUM(concept), COUNT(*), MAX(rate) FROM paid", {1500.25, 25, 2, 25.0}},
        {"SELECT COALESCE(SUM(amount), 0) FROM paid WHERE concept = 99", {0.0}},
        {"SELECT day, said FROM (SELECT MIN(paid_on) AS day, MAX(note) AS said FROM paid) firsts",
         {on("2024-01-31"), "2024-01-01"}},
        {"SELECT (SELECT MAX(due_on) FROM paid), (SELECT MAX(note) FROM paid)", {on("2024-02-05"), "2024-01-01"}},
        {"SELECT MIN(paid_on), MAX(note) FROM paid UNION ALL SELECT MAX(due_on), MIN(note) FROM paid",
         {on("2024-01-31"), "2024-01-01", on("2024-02-05"), ""}},
        {"SELECT COUNT(*) FROM paid UNION ALL SELECT SUM(amount) FROM paid", {2.0, 1500.25}},
        {"SELECT CASE WHEN concept = 10 THEN paid_on END, concept = 10 FROM paid WHERE employee = 1",
         {on("2024-01-31"), 1}},
    };
    for (const auto& [sql, expected] : cases) {
        SCOPED_TRACE(sql);
        const Dataset rows = database.select(sql);
        const Values values = valuesOf(rows);
        // The loop below indexes both lists by the same position, so it must not run if their
        // lengths differ.
        ASSERT_EQ(values, expected);
        for (std::size_t at = 0; at < values.size(); ++at) {
            // Types are compared separately, because equal values need not prove equal types.
            EXPECT_EQ(values[at].type(), expected[at].type()) << at;
            // Values lie row after row, so the remainder gives the column: with two columns, value
            // 2 is column 0 of the second row.
            EXPECT_EQ(rows.columns()[at % rows.columns().size()].type, expected[at].type()) << at;
        }
    }
}

TEST_P(Statements, AnAggregateOfNoRowsIsNullButKnowsItsType) {
    const Dataset rows = database.select("SELECT MAX(paid_on), SUM(amount), MIN(note) FROM paid WHERE concept = 99");
    // Parentheses make three null values; Values{3} would be the single value 3. With no value to
    // judge by, the types below must come from the columns.
    EXPECT_EQ(valuesOf(rows), Values(3));
    EXPECT_EQ(rows.columns()[0].type, ValueType::date);
    EXPECT_EQ(rows.columns()[1].type, ValueType::number);
    EXPECT_EQ(rows.columns()[2].type, ValueType::text);
}

TEST_P(Statements, RowsReadWhereEarlierRowsLayHoldOnlyTheirOwn) {
    {
        Dataset both = database.select("SELECT employee, concept FROM paid ORDER BY concept");
        // The new result replaces one with another type in its first column, so nothing of the old
        // integers may show through the texts.
        both = database.select("SELECT note, concept FROM paid ORDER BY concept");
        ASSERT_EQ(valuesOf(both), (Values{"2024-01-01", 10, "", 15}));
    }
    const Dataset one = database.select("SELECT concept FROM paid WHERE concept = 15");
    EXPECT_EQ(valuesOf(one), Values{15});
    // Read while the earlier result is still held, which must keep its 15.
    const Dataset none = database.select("SELECT concept FROM paid WHERE concept = 99");
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(valuesOf(one), Values{15});
}

TEST_P(Statements, ValuesComeBackExactlyAsStored) {
    std::string longText;
    // In UTF-8 the piece takes 1 + 2 + 2 + 3 = 8 bytes, so 188 copies make 1504, long enough to
    // show a value cut at a smaller buffer.
    while (longText.size() < 1500)
        longText += "añó€";
    // 0.1 + 0.2 differs from 0.3 only in its last digits, which a shortened number would lose. The
    // marks ?, :x and {fi} have a meaning in SQL text but must stay plain characters inside a
    // value.
    const std::pair<std::string, Values> cases[] = {
        {"amount", {0.1 + 0.2, 1.0 / 3, -1234567.89, 1e-300, 1e15, 1.7e308, 3.0, {}}},
        {"note", {"Peña's \"ñ\" \\ ? :x {fi}", "a\nb\r\n", " both ends ", longText, {}}},
        {"paid_on", {Date(), on("1899-12-29 23:59:59"), on("9999-12-31"), {}}},
    };
    for (const auto& [column, values] : cases) {
        for (const Variant& value : values) {
            // A column name cannot be a parameter, so it is joined into the text; the value is
            // bound.
            database.execute("UPDATE paid SET " + column + " = :value WHERE employee = 1", {value});
            EXPECT_EQ(select("SELECT " + column + " FROM paid WHERE employee = 1"), Values{value});
        }
    }
}

TEST_P(Statements, AParameterBehavesAsItsValueWhateverItMeets) {
    constexpr auto ofConcept = "SELECT employee FROM paid WHERE concept = :concept";
    EXPECT_EQ(select(ofConcept, {10}), Values{1});
    EXPECT_EQ(select(ofConcept, {10.0}), Values{1});
    EXPECT_EQ(select(ofConcept, {"10"}), Values{1});
    // None of these may turn into a match or an error: 10.4 must not be rounded to 10, the next
    // two exceed 16 and 32 bits, and null equals nothing.
    for (const Variant& other : Values{10.4, 70'000, thirteenFigures, {}})
        EXPECT_EQ(select(ofConcept, {other}), Values{});

    // The parameters must keep their fractions although concept is an integer: 10 * 0.25 and 10 /
    // 4.0 are both 2.5.
    EXPECT_EQ(select("SELECT concept * :a, concept / :b FROM paid WHERE employee = 1", {0.25, 4.0}),
              (Values{2.5, 2.5}));
    // Nothing around these parameters tells their type, so it has to come from the values.
    EXPECT_EQ(select("SELECT :a, :b, :c, :d", {7, 0.5, "x", on("2024-03-01")}),
              (Values{7, 0.5, "x", on("2024-03-01")}));
    EXPECT_EQ(select("SELECT employee FROM paid WHERE note = :note", {5}), Values{});
    EXPECT_EQ(select("SELECT employee FROM paid WHERE due_on = :day", {on("2024-02-05")}), Values{1});
    // The upper bound is midnight, so the payment of 13:05:09 on that day falls outside.
    EXPECT_EQ(select("SELECT employee FROM paid WHERE paid_on BETWEEN :a AND :b", {on("2024-01-31"), on("2024-02-29")}),
              Values{1});
}

TEST_P(Statements, AKeptStatementTakesTheValuesOfEachRunWhereverTheyLie) {
    const Variant first = on("2024-01-31");
    const Variant second = on("2024-02-29 13:05:09");
    // Each list repeats a value, changes it, passes null and returns to an earlier one. Some also
    // change the type, as from 10 to 10.0. Null finds no row in a comparison, but SELECT :text
    // gives it back as one null value.
    const std::pair<const char*, std::vector<std::pair<Variant, Values>>> cases[] = {
        {"SELECT employee FROM paid WHERE concept = :concept",
         {{10, {1}}, {10, {1}}, {15, {thirteenFigures}}, {{}, {}}, {10, {1}}, {10.0, {1}}, {15, {thirteenFigures}}}},
        {"SELECT employee FROM paid WHERE amount = :amount",
         {{1500.0, {1}}, {1500.0, {1}}, {0.25, {thirteenFigures}}, {1500, {1}}, {{}, {}}}},
        {"SELECT :text", {{"ab", {"ab"}}, {"ab", {"ab"}}, {"cd", {"cd"}}, {"", {""}}, {{}, {{}}}, {"ab", {"ab"}}}},
        {"SELECT employee FROM paid WHERE paid_on = :day",
         {{first, {1}}, {first, {1}}, {second, {thirteenFigures}}, {{}, {}}, {first, {1}}}},
    };
    for (const auto& [sql, runs] : cases) {
        // One place for the value of every run, as a caller may keep it.
        Values given(1);
        for (const auto& [value, expected] : runs) {
            SCOPED_TRACE(testing::Message() << sql << " <- " << value.asText());
            // The address stays the same while the value changes, so an unchanged address must not
            // be taken for an unchanged value.
            given.front() = value;
            EXPECT_EQ(valuesOf(database.select(sql, given)), expected);
        }
    }

    // Several places, each changing on its own.
    constexpr auto several =
        "SELECT employee FROM paid WHERE concept >= :concept AND amount < :limit AND note <> :note "
        "AND paid_on BETWEEN :from AND :to ORDER BY employee";
    const Variant all = thirteenFigures;
    // Each run differs from the first in at most one place. The limit is strict: 0.25 excludes the
    // amount 0.25, and 0.5 lets it in. A null note makes its comparison unknown, so no row is
    // found.
    const std::pair<Values, Values> runs[] = {
        {{10, 2000.0, "x", on("2024-01-01"), on("2024-03-01")}, {1, all}},
        {{11, 2000.0, "x", on("2024-01-01"), on("2024-03-01")}, {all}},
        {{10, 2000.0, "x", on("2024-01-01"), on("2024-03-01")}, {1, all}},
        {{10, 0.25, "x", on("2024-01-01"), on("2024-03-01")}, {}},
        {{10, 0.5, "x", on("2024-01-01"), on("2024-03-01")}, {all}},
        {{10, 2000.0, "", on("2024-01-01"), on("2024-03-01")}, {1}},
        {{10, 2000.0, {}, on("2024-01-01"), on("2024-03-01")}, {}},
        {{10, 2000.0, "", on("2024-01-01"), on("2024-03-01")}, {1}},
        {{10, 2000.0, "x", on("2024-01-01"), on("2024-01-30")}, {}},
        {{10, 2000.0, "x", on("2024-02-01"), on("2024-03-01")}, {all}},
        {{10, 2000.0, "x", on("2024-01-01"), on("2024-01-31")}, {1}},
    };
    for (const auto& [values, employees] : runs) {
        SCOPED_TRACE(testing::PrintToString(values));
        EXPECT_EQ(valuesOf(database.select(several, values)), employees);
    }
}

TEST_P(Statements, ValuesGoToDistinctNamesInOrderOfAppearance) {
    // Only two names count. Colons in the literal, the quoted alias and the comments are no
    // parameters, the MSSQL part does not apply here, and :CONCEPT is :Concept again, so one value
    // serves both.
    constexpr auto sql = R"(SELECT ':no?' AS "a:b" FROM paid {IF MSSQL}WITH (NOLOCK){fi} -- :nor
                             WHERE concept=:Concept AND employee=:employee /* :this */ AND concept >=:CONCEPT;)";
    EXPECT_THAT(database.parameterNames(sql), testing::ElementsAre("Concept", "employee"));
    EXPECT_EQ(database.select(sql, {10, 1}).text("a:b"), ":no?");
    EXPECT_THAT([&] { select(sql, {10}); }, failsNaming("Concept, employee"));
}

TEST_P(Statements, CountsTheRowsChangedAndTheStatementsRun) {
    const std::uint64_t before = database.statementCount();
    EXPECT_EQ(database.execute("UPDATE paid SET rate = 0"), 2);
    // Rows that are read do not count as changed, though the statement still counts as run.
    EXPECT_EQ(database.execute("SELECT * FROM paid"), 0);
    EXPECT_EQ(database.execute("DELETE FROM paid WHERE concept = :concept", {99}), 0);
    EXPECT_EQ(database.execute("DELETE FROM paid WHERE concept = :concept", {10}), 1);
    EXPECT_EQ(database.statementCount() - before, 4);
}

TEST_P(Statements, AMissingTableOrColumnIsAnErrorOfItsOwn) {
    // SQLite can read an unknown name in double quotes as a text, so the quoted "absent" would
    // otherwise succeed and return the word itself.
    for (const char* sql : {"SELECT * FROM absent", "SELECT absent FROM paid", R"(SELECT "absent" FROM paid)",
                            "INSERT INTO paid (absent) VALUES (1)", "UPDATE paid SET absent = 1"})
        EXPECT_THAT([&] { database.execute(sql); }, failsNaming<MissingObjectError>("absent")) << sql;
    // The last one fails because employee 1 is already stored.
    for (const char* sql :
         {"SELEC 1", "SELECT ?", "SELECT 'open", "SELECT MAX(1", " -- ", "INSERT INTO paid (employee) VALUES (1)"}) {
        EXPECT_THROW(database.execute(sql), DatabaseError) << sql;
        // The check above would also accept a class derived from DatabaseError, so the narrower
        // one is ruled out separately.
        EXPECT_THAT([&] { database.execute(sql); }, testing::Not(testing::Throws<MissingObjectError>())) << sql;
    }
}

TEST_P(Statements, WhatNoDatabaseShouldHoldIsNeverBound) {
    using Limits = std::numeric_limits<double>;
    constexpr auto sql = "UPDATE paid SET amount = :wage, note = :note WHERE concept = :concept";
    EXPECT_EQ(database.execute(sql, {1.5, "1", 10}), 1);
    const std::uint64_t before = database.statementCount();
    // The escape \000 takes three digits, so the text is '1', a zero byte and '2'. Its length is
    // given because a plain literal would end at the zero. When the wage is the valid 1.5, the
    // note must be the one named.
    for (const auto& [wage, note] : std::vector<std::pair<Variant, Variant>>{
             {Limits::quiet_NaN(), "1"}, {-Limits::infinity(), "1"}, {1.5, std::string("1\0002", 3)}})
        EXPECT_THAT([&] { database.execute(sql, {wage, note, 10}); }, failsNaming(wage == 1.5 ? "note" : "wage"));
    // Refused before the statement starts, which then writes what it is given next.
    EXPECT_EQ(database.statementCount(), before);
    EXPECT_EQ(database.execute(sql, {2.5, "1", 10}), 1);
    EXPECT_EQ(database.select("SELECT amount FROM paid WHERE concept = 10").number("amount"), 2.5);
}

TEST_P(Statements, AKeptStatementFollowsAChangeOfItsTable) {
    constexpr auto sql = "SELECT * FROM paid WHERE employee = :employee";
    EXPECT_FALSE(database.select(sql, {1}).hasField("mine"));
    database.execute("ALTER TABLE paid ADD COLUMN mine INTEGER DEFAULT 3");
    EXPECT_EQ(database.select(sql, {1}).integer("mine"), 3);
    // This connection does not see the change being made, unlike the one above, and still has to
    // return the new column.
    connectTo(testDatabase.name())->execute("ALTER TABLE paid ADD COLUMN theirs INTEGER DEFAULT 4");
    EXPECT_EQ(database.select(sql, {1}).integer("theirs"), 4);
}

TEST_P(Statements, AKeptStatementReadsItsColumnsWhereTheyAreNow) {
    constexpr auto sql = "SELECT * FROM layout";
    database.execute("CREATE TABLE layout (first INTEGER, second INTEGER)");
    database.execute("INSERT INTO layout VALUES (1, 2)");
    EXPECT_EQ(database.select(sql).integer("second"), 2);
    const auto other = connectTo(testDatabase.name());
    other->execute("DROP TABLE layout");
    // The first two columns have changed places. Reading by the old positions would give 20 for
    // first.
    other->execute("CREATE TABLE layout (second INTEGER, first INTEGER, third INTEGER)");
    other->execute("INSERT INTO layout VALUES (20, 10, 30)");
    const Dataset rows = database.select(sql);
    EXPECT_EQ(std::tuple(rows.integer("first"), rows.integer("second"), rows.integer("third")), std::tuple(10, 20, 30));
}

TEST_P(Statements, ATextIsKnownByWhatItSaysNotByWhereItLies) {
    std::string sql = "SELECT 1 AS one";
    EXPECT_EQ(database.select(sql).integer("one"), 1);
    // Index 7 is the digit after "SELECT ". Address and length stay the same, so only the
    // characters tell the two texts apart.
    sql[7] = '2';
    EXPECT_EQ(database.select(sql).integer("one"), 2);
}

TEST_P(Statements, EndlessTextsDoNotPileUpOnTheServer) {
    for (int number = 0; number < 2'100; ++number)
        ASSERT_EQ(select("SELECT " + std::to_string(number)), Values{number});
    if (database.product() == Product::postgresql) {
        // The view lists the statements prepared in this session. After 2,100 different texts,
        // older ones must have been released.
        EXPECT_LT(select("SELECT COUNT(*) FROM pg_prepared_statements").front().asInteger(), 2'000);
    }
}

INSTANTIATE_TEST_SUITE_P(, Statements, everyBackend, backendName);

} // namespace
} // namespace nomina
