#include "platform/drivers/connect.hpp"
#include "tests/support/every_backend.hpp"

#include <optional>

namespace nomina {
namespace {

using namespace std::chrono_literals;

/// A connection that waits for locks only briefly, beside one that holds the row it wants to change.
class LockWait : public OnEveryBackend {
protected:
    LockWait() { pay(1); }

    void holdTheRow() {
        holder.emplace(database);
        database.execute("UPDATE paid SET amount = 1 WHERE employee = 1");
    }

    void changeTheRowElsewhere() { brief->execute("UPDATE paid SET amount = 2 WHERE employee = 1"); }

    std::optional<Transaction> holder;
    std::unique_ptr<SDatabase> brief = connectTo(testDatabase.name(), {.lockWait = 200ms});
};

TEST_P(LockWait, AStatementGivesUpOnAHeldLockAfterItsWaitAndSucceedsOnceTheLockIsGone) {
    holdTheRow();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(changeTheRowElsewhere(), DatabaseBusyError);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 150ms);
    EXPECT_LT(waited, 3s);

    holder.reset();
    changeTheRowElsewhere();
    EXPECT_THAT(select("SELECT amount FROM paid"), testing::ElementsAre(2));
}

// A payroll run's connection keeps the server's own wait, which is to wait as long as it takes.
TEST_P(LockWait, TheUsualWaitLeavesTheServersSetting) {
    if (database.product() != Product::postgresql)
        GTEST_SKIP() << "SQLite has no setting of its own";
    EXPECT_THAT(select("SELECT current_setting('lock_timeout') AS wait"), testing::ElementsAre("0"));
    EXPECT_THAT(valuesOf(brief->select("SELECT current_setting('lock_timeout') AS wait")),
                testing::ElementsAre("200ms"));
}

INSTANTIATE_TEST_SUITE_P(, LockWait, everyBackend, backendName);

} // namespace
} // namespace nomina
