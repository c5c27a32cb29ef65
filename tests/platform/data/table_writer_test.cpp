#include "platform/core/errors.hpp"
#include "platform/data/table_writer.hpp"
#include "tests/support/test_database.hpp"

#include <gtest/gtest.h>

namespace nomina {
namespace {

TEST(TableWriter, FindsTheOneTableOfAQuery) {
    for (const char* select : {"SELECT  * FROM nm_preno", "select a, b from\nnm_preno p order by a, b",
                               "select * from nm_preno {IF MSSQL}WITH (NOLOCK, INDEX(i)){fi} where 1=0",
                               "select (select 1 from x, y), 'from z (' from nm_preno where a in (1, 2)"})
        EXPECT_EQ(tableOf(select), "nm_preno") << select;
}

TEST(TableWriter, RefusesQueriesWhoseRowsAreNotATables) {
    for (const char* select :
         {"", "select 1", "select * from", "select * from a, b", "select * from a left join b on 1=1",
          "select * from (select * from a) b", "select distinct x from a", "select x from a where 1=1 group by x",
          "select x from a where 1=1 union select x from b", "select 'x from a"})
        EXPECT_THROW(tableOf(select), Error) << select;
}

TEST(TableWriter, ANameCannotChangeTheStatement) {
    const TestDatabase database(Backend::sqlite);
    database->executeScript("CREATE TABLE t (a INTEGER)");
    const auto insertionInto = [](const char* column) {
        return RowChange{.columns = std::make_shared<const Columns>(std::vector<Column>{{column}}),
                         .after = {1},
                         .assigned = {true}};
    };

    EXPECT_THROW(writeChange(*database, "t AS u", insertionInto("a")), Error);
    EXPECT_THROW(writeChange(*database, "t", insertionInto("a/**/")), Error);
    EXPECT_TRUE(database->select("select * from t").isEmpty());
}

} // namespace
} // namespace nomina
