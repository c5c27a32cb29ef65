/*
 * Checks that the schema installs whole or not at all, and that it is built for the reads made of
 * it. The installation tests run on both products. The SQLite tests then insert dates in good and
 * bad forms, search the catalogue for unchecked columns, and read query plans to see that indexes
 * are used. The last test reads PostgreSQL's plans for calls to the procedures.
 */
#include "platform/core/errors.hpp"
#include "schema_fixture.hpp"
#include "tests/support/values.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace nomina {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

using Installation = testing::TestWithParam<Backend>;

INSTANTIATE_TEST_SUITE_P(, Installation, bothProducts, productName);

TEST_P(Installation, FollowsTheProductAndNotTheEngineName) {
    // The engine name is deliberately that of another product, so a schema chosen by the name
    // would be written in the wrong dialect and fail.
    const TestDatabase database(GetParam(), GetParam() == Backend::sqlite ? "PG" : "MSSQL");
    EXPECT_FALSE(hasSchema(*database));

    createSchema(*database);

    EXPECT_TRUE(hasSchema(*database));
    // One row from empty tables shows that the procedure was installed and answers without data.
    EXPECT_EQ(database->select("exec spNmValDepe :company, :employee, :day", {1, 7, on("2024-05-10")}).rowCount(), 1U);
}

TEST_P(Installation, LeavesNothingBehindWhenItsLastTableIsTaken) {
    const TestDatabase database(GetParam());
    // A table that already has one of the schema's names makes the creation throw. What was
    // created before it must be undone, while this table and its row must survive.
    database->executeScript("CREATE TABLE nm_phetp (kept INTEGER); INSERT INTO nm_phetp VALUES (1);");

    EXPECT_THROW(createSchema(*database), DatabaseError);

    EXPECT_FALSE(hasSchema(*database));
    EXPECT_EQ(database->select("SELECT kept FROM nm_phetp").integer("kept"), 1);
}

class SqliteSchema : public testing::Test {
protected:
    SqliteSchema() { createSchema(*database); }

    // Joins the steps of SQLite's plan into one text, so a pattern can name two tables in the
    // order they are read.
    std::string planOf(std::string_view query) {
        std::string plan;
        for (const Row step : database->select(fmt::format("EXPLAIN QUERY PLAN {}", query)))
            plan += step.text("detail") + '\n';
        return plan;
    }

    TestDatabase database{Backend::sqlite};
};

TEST_F(SqliteSchema, ADateIsAcceptedOnlyInTheFormThatComparesRight) {
    const auto store = [&](std::string_view date) {
        database->executeScript(fmt::format("INSERT INTO nm_preno (fec_acum) VALUES ({});", date));
    };
    // Dates are compared as text, so a day must have one spelling: "2024-03-31 00:00:00" would
    // sort after "2024-03-31" although both are the same moment. Midnight is therefore written as
    // the bare date, and a time is accepted just when it says something more.
    for (const auto* date : {"NULL", "'2024-02-29'", "'2024-03-31 00:00:01'", "'1899-12-30 18:00:00'"})
        EXPECT_NO_THROW(store(date)) << date;
    for (const auto* date : {"'2024-03-31 00:00:00'", "'2024-03-31T08:00:00'", "'2024-03-31 08:00'", "'31/03/2024'",
                             "'2024-3-1'", "'2023-02-29'", "''", "20240331", "45382"})
        EXPECT_THAT([&] { store(date); }, testing::ThrowsMessage<DatabaseError>(HasSubstr("fec_acum"))) << date;
}

TEST_F(SqliteSchema, EveryDateColumnIsChecked) {
    // Pairs each table with its columns and looks for the start of the column's check in the
    // table's own SQL. The CASE is null for a checked column and group_concat skips nulls, so the
    // names are those of unchecked columns.
    const Dataset unchecked = database->select(R"(
        SELECT COUNT(*) AS dates,
               group_concat(CASE WHEN instr(t.sql, 'CHECK (' || c.name || ' IS') = 0 THEN c.name END) AS names
          FROM sqlite_schema t, pragma_table_info(t.name) c
         WHERE t.type = 'table' AND c.type = 'TIMESTAMP')");
    // Without this, a query that matched no columns would pass as well.
    EXPECT_GT(unchecked.integer("dates"), 100);
    EXPECT_EQ(unchecked.text("names"), "");
}

TEST_F(SqliteSchema, EveryTableOfEmployeesIsReadByEmployeeWithoutAScan) {
    const Dataset tables = database->select(R"(
        SELECT t.name FROM sqlite_schema t, pragma_table_info(t.name) c
         WHERE t.type = 'table' AND c.name = 'cod_empl')");
    ASSERT_GT(tables.rowCount(), 30U);
    // The plan shows the conditions used to seek in an index, not those tested on rows afterwards,
    // so finding the employee there proves the seek.
    for (const Row table : tables)
        EXPECT_THAT(planOf(fmt::format("SELECT * FROM {} WHERE cod_empr = 1 AND cod_empl = 7", table.text("name"))),
                    HasSubstr("cod_empl=?"));
}

TEST_F(SqliteSchema, TheReadsOfARunSeekTheirRows) {
    using Cases = std::vector<std::pair<std::string_view, std::string_view>>;
    // In the patterns a dot stands for the question mark that SQLite prints for a value, since a
    // bare question mark is an operator in a regular expression.
    for (const auto& [query, seek] : Cases{
             {R"(SELECT SUM(val_acum) FROM paid_values WHERE cod_empr = 1 AND cod_empl = 7 AND nro_cont = 'A'
                    AND cod_conc = 10 AND fec_acum BETWEEN '2024-01-01' AND '2024-12-31')",
              "nm_preno .*cod_conc=. AND fec_acum>.*nm_acumu USING COVERING .*cod_conc=. AND fec_acum>"},
             {R"(SELECT SUM(amount) FROM base_values WHERE cod_empr = 1 AND cod_empl = 7 AND cod_prot = 5
                    AND fec_acum BETWEEN '2024-01-01' AND '2024-12-31')",
              "nm_preno .*cod_empl=.*nm_acumu .*cod_empl="},
             {R"(SELECT cod_empl FROM nm_bases WHERE cod_empr = 1 AND cod_empl = 7 AND nro_cont = 'A' AND con_liqu = 10
                    AND cod_prot = 5 AND cod_conc = 20 AND fec_base = '2024-03-31')",
              "fec_base=. AND con_liqu="},
             {"SELECT MAX(rmt_hsue) FROM nm_hsuel WHERE cod_empr = 1 AND cod_empl = 7 AND nro_cont = 'A'", "nro_cont="},
             {"SELECT sue_basi FROM nm_hsuel WHERE cod_empr = 1 AND rmt_hsue = 3", "rmt_hsue="},
             {"SELECT * FROM nm_contr WHERE cod_empl = 7 AND NOT (cod_empr = 1 AND nro_cont = 'A')", "cod_empl="},
             {"SELECT * FROM nm_suspg WHERE cod_emde = 1 AND cod_empl = 7", "cod_empl="},
             {R"(SELECT * FROM gn_calen WHERE cod_empr = 1 AND ini_tipc = 'BI' AND cod_tipc = 1
                    AND fec_cale BETWEEN '2024-03-01' AND '2024-03-31')",
              "fec_cale>"},
             {"SELECT * FROM gn_calen WHERE cod_empr = 1 AND cod_tipc = 1 AND fec_cale = '2024-03-01'", "fec_cale="},
         }) {
        SCOPED_TRACE(query);
        const std::string plan = planOf(query);
        EXPECT_THAT(plan, ContainsRegex(seek));
        // Limited to the tables' prefixes, so a step that scans a view's result is allowed.
        EXPECT_THAT(plan, Not(ContainsRegex("SCAN (nm|gn)_")));
    }
}

TEST(PostgresqlSchema, ProceduresAreFoldedIntoTheCallAndSeekTheEmployee) {
    const TestDatabase database(Backend::postgresql);
    createSchema(*database);
    // With empty tables a scan is the cheapest plan. A float code compared as a float could not use the index even so.
    database->executeScript("SET enable_seqscan = off;");

    for (const auto* call :
         {"spnmcalpromconcepto(1, 7, 'A', '2024-03-01', '2024-03-31', 10, 'P')",
          "spnmcalcanconcepto(1, 7, 'A', '2024-03-01', '2024-03-31', 10)",
          "spnmcalultimovalor(1, 7, 'A', '2024-03-01', '2024-03-31', 10)",
          "spnmcalbaseespecial(1, 7, 'A', '2024-03-01', '2024-03-31', 5)",
          "spnmcalbaseley1393(1, 7, 'A', '2024-03-01', '2024-03-31', 5)",
          "spnmajustedefinitivo(1, 7, 'A', 10, '2024-03-01', 0)", "spnmvaldepe(1, 7, '2024-03-01')"}) {
        SCOPED_TRACE(call);
        int seeks = 0;
        for (const Row step : database->select(fmt::format("EXPLAIN SELECT * FROM {}", call)))
            seeks += testing::Value(step.fieldAt(0).asText(), ContainsRegex("Index Cond: .*cod_empl = "));
        EXPECT_EQ(seeks, 2);
    }
}

} // namespace
} // namespace nomina
