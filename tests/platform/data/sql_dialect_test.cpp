#include "platform/core/errors.hpp"
#include "platform/data/sql_dialect.hpp"

#include <gtest/gtest.h>

namespace nomina {
namespace {

std::string translated(std::string_view sql, std::string_view engineName, Product product) {
    return renderSql(inDialect(sql, engineName, product).tokens,
                     [](const SqlToken& token) { return "?" + std::to_string(token.parameter); });
}

TEST(SqlDialect, FindsParametersOnlyOutsideTextsNamesAndComments) {
    const std::pair<const char*, const char*> cases[] = {
        {"a=:P AND b<>:q_1 OR c=:p", "a=?0 AND b<>?1 OR c=?0"},
        {"'it''s :no' \"nor:this\" :yes", "'it''s :no' \"nor:this\" ?0"},
        {"a-- it's :no\n+/* :nor ' */:yes", "a + ?0"},
        {"a::date, :b::int", "a::date, ?0::int"},
        {"$f$ :no $$ ' $f$ :yes", "$f$ :no $$ ' $f$ ?0"},
        {"'WITH (NOLOCK) {IF X}' 'open :no", "'WITH (NOLOCK) {IF X}' 'open :no"},
        {"a : b /* open :no", "a : b"},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(translated(sql, "PG", Product::postgresql), expected);
}

TEST(SqlDialect, KeepsAConditionalPartForItsEngineAndAHintForARealServer) {
    constexpr auto sql = "FROM t{IF MSSQL}WITH (NOLOCK){fi}WHERE {if ora}:a{IF PG}x{FI}{fi} :b {fn now()}";
    EXPECT_EQ(translated(sql, "MSSQL", Product::other), "FROM t WITH (NOLOCK) WHERE ?0 {fn now()}");
    EXPECT_EQ(translated(sql, "MSSQL", Product::sqlite), "FROM t WHERE ?0 {fn now()}");
    EXPECT_EQ(translated(sql, "ORA", Product::other), "FROM t WHERE ?0 ?1 {fn now()}");
    EXPECT_THROW(translated("a {IF ORA} b", "PG", Product::postgresql), DatabaseError);
}

TEST(SqlDialect, ExecBecomesTheProductsOwnCall) {
    EXPECT_EQ(translated("exec dbo.total :a,\n:b;", "ORA", Product::other), "{call dbo.total ( ?0, ?1 )}");
    EXPECT_EQ(translated("EXEC total", "MSSQL", Product::sqlite), "SELECT * FROM total ( )");
}

} // namespace
} // namespace nomina
