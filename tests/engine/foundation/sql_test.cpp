#include "engine/foundation/sql.hpp"

#include <gtest/gtest.h>

namespace nomina {
namespace {

TEST(PaidRows, OnlyThePrePayrollGetsTheHintAndItFollowsTheAlias) {
    EXPECT_EQ(overPaidRowsWithoutLocks("FROM @paid WHERE x"),
              "FROM nm_preno {IF MSSQL}WITH (NOLOCK){fi} WHERE x\n UNION ALL FROM nm_acumu WHERE x");
    EXPECT_EQ(overPaidRowsWithoutLocks("FROM @paid paid, t"),
              "FROM nm_preno paid {IF MSSQL}WITH (NOLOCK){fi}, t\n UNION ALL FROM nm_acumu paid, t");
}

} // namespace
} // namespace nomina
