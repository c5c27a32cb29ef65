/*
 * Checks which rows remain when Transaction scopes nest, fail, are abandoned or lose their server.
 * A scope destroyed without commit() undoes its own rows, a committed inner scope passes its rows
 * to the enclosing one, and the outermost commit makes them visible elsewhere. That is why
 * stored() looks through a fresh connection, which cannot see uncommitted work. Some tests run
 * under a thread that keeps cancelling statements, and one compares a long random sequence with a
 * simple model. The last ones cover two writers in SQLite and the error for full storage.
 */
#include "platform/drivers/connect.hpp"
#include "platform/drivers/failure.hpp"
#include "tests/support/every_backend.hpp"

#include <fmt/format.h>

#include <atomic>
#include <future>
#include <random>
#include <thread>

namespace nomina {
namespace {

using namespace std::chrono_literals;

class Transactions : public OnEveryBackend {
protected:
    /// The employees that another connection sees.
    Values stored() { return valuesOf(connectTo(testDatabase.name())->select("SELECT employee FROM paid ORDER BY 1")); }
};

TEST_P(Transactions, OnlyCommittedScopesLeaveTheirWork) {
    {
        const Transaction abandoned(database);
        // Committing the inner scope is not enough: row 1 goes when the enclosing scope ends
        // without a commit.
        Transaction inner(database);
        pay(1);
        inner.commit();
    }
    Transaction outer(database);
    pay(2);
    {
        const Transaction abandoned(database);
        pay(3);
    }
    Transaction inner(database);
    pay(4);
    // A scope cannot commit while one inside it is open. The refusal leaves both usable, as the
    // commits below show.
    EXPECT_THROW(outer.commit(), DatabaseError);
    inner.commit();
    EXPECT_EQ(stored(), Values{});
    outer.commit();
    // The outer object still exists but its transaction is over, so this row is stored at once.
    pay(5);
    EXPECT_EQ(stored(), (Values{2, 4, 5}));
}

TEST_P(Transactions, AFailedStatementUndoesOnlyItself) {
    Transaction outer(database);
    // PostgreSQL refuses further statements in a transaction after an error until a rollback, so
    // each failure has to be undone by itself for pay(1) to work.
    EXPECT_THROW(select("SELECT * FROM absent"), MissingObjectError);
    pay(1);
    EXPECT_THROW(pay(1), DatabaseError);
    {
        const Transaction abandoned(database);
        EXPECT_THROW(pay(1), DatabaseError);
        pay(2);
    }
    EXPECT_THROW(select("SELEC"), DatabaseError);
    Transaction inner(database);
    pay(3);
    // Row 4 is new but row 1 is a duplicate. Both belong to one statement, so 4 must go as well.
    EXPECT_THROW(database.execute("INSERT INTO paid (employee) VALUES (4), (1)"), DatabaseError);
    inner.commit();
    EXPECT_THROW(database.executeScript("DROP TABLE absent"), DatabaseError);
    EXPECT_EQ(select("SELECT employee FROM paid WHERE note = :untyped", {5}), Values{});
    pay(5);
    outer.commit();
    EXPECT_EQ(stored(), (Values{1, 3, 5}));
}

TEST_P(Transactions, CommitKeepsTheWorkSoFarAndTheScopesGoOn) {
    // With no transaction open, this must not be an error.
    database.execute("COMMIT");
    {
        const Transaction abandoned(database);
        pay(1);
        {
            const Transaction alsoAbandoned(database);
            pay(2);
            // Stores 1 and 2 for good, although both scopes are abandoned later. Row 3 comes after
            // it and is undone with the inner scope, row 4 with the outer one.
            database.execute("commit");
            pay(3);
        }
        EXPECT_EQ(select("SELECT employee FROM paid ORDER BY 1"), (Values{1, 2}));
        pay(4);
    }
    EXPECT_EQ(stored(), (Values{1, 2}));

    Transaction outer(database);
    Transaction inner(database);
    database.execute("COMMIT");
    pay(5);
    inner.commit();
    outer.commit();
    EXPECT_EQ(stored(), (Values{1, 2, 5}));
}

TEST_P(Transactions, ACommitThatIsRefusedFailsAndStoresNothing) {
    // SQLite checks foreign keys only on connections where this is switched on.
    if (database.product() == Product::sqlite)
        database.executeScript("PRAGMA foreign_keys = ON");
    database.execute("CREATE TABLE loan (employee BIGINT REFERENCES paid DEFERRABLE INITIALLY DEFERRED)");
    // Outside a transaction the statement commits by itself, so the deferred check comes at once.
    // Inside one, below, the same insert passes and the commit is refused.
    EXPECT_THROW(database.execute("INSERT INTO loan VALUES (9)"), DatabaseError);
    {
        Transaction transaction(database);
        pay(1);
        database.execute("INSERT INTO loan VALUES (9)");
        EXPECT_THROW(transaction.commit(), DatabaseError);
    }
    pay(2);
    EXPECT_EQ(stored(), Values{2});
}

TEST_P(Transactions, NothingIsStoredOnceTheServerHasDroppedTheTransaction) {
    {
        Transaction outer(database);
        const Transaction inner(database);
        pay(1);
        if (database.product() == Product::sqlite) {
            // On a conflict, OR ROLLBACK ends the whole transaction in SQLite, not just the
            // statement. The scopes are still open, so pay(2) must fail and not be stored on its
            // own.
            EXPECT_THROW(database.execute("INSERT OR ROLLBACK INTO paid (employee) VALUES (1)"), DatabaseError);
            EXPECT_THROW(pay(2), DatabaseError);
            EXPECT_THROW(database.execute("COMMIT"), DatabaseError);
        } else {
            EXPECT_THROW(database.execute("SELECT pg_terminate_backend(pg_backend_pid())"), ConnectionLostError);
            EXPECT_THROW(pay(2), ConnectionLostError);
            EXPECT_THROW(database.execute("COMMIT"), ConnectionLostError);
        }
    }
    EXPECT_EQ(stored(), Values{});
    if (database.product() == Product::postgresql) {
        // The connection stays lost after the scopes have ended; it is not silently opened again.
        EXPECT_THROW(pay(3), ConnectionLostError);
        EXPECT_THROW(const Transaction next(database), ConnectionLostError);
    }
}

/// Cancels whatever a connection runs, from another connection, until it goes.
class CancelStorm {
public:
    // The process id is read before the thread starts. The name is copied into the thread, which
    // may outlive the caller's string.
    CancelStorm(SDatabase& database, const std::string& name)
        : backend_(database.select("SELECT pg_backend_pid() AS pid").field("pid")), storm_([this, name] {
              const auto canceller = connectTo(name);
              while (storming_)
                  canceller->select("SELECT pg_cancel_backend(:pid)", {backend_});
          }) {}
    ~CancelStorm() {
        // The flag must be cleared first, or join() would wait for a loop that does not end.
        storming_ = false;
        storm_.join();
    }
    CancelStorm(const CancelStorm&) = delete;
    CancelStorm& operator=(const CancelStorm&) = delete;

private:
    Variant backend_;
    std::atomic<bool> storming_ = true;
    // Declared last because members are initialized in this order, and the thread reads the other
    // two as soon as it starts.
    std::thread storm_;
};

// Cancels that also hit the statements that undo a failure may leave the server's transaction aborted. That is then
// ended, and no other transaction fails for it.
TEST_P(Transactions, AFailureWhoseRescueIsCancelledSpoilsNoLaterTransaction) {
    if (GetParam() == Backend::sqlite)
        GTEST_SKIP() << "Nothing can cancel a statement of SQLite from another connection.";
    const CancelStorm storm(database, testDatabase.name());
    std::vector<std::string> aborted;
    for (int round = 0; round < 1500 && aborted.size() < 3; ++round) {
        // Cancelled statements are expected here and ignored. Only messages that speak of an
        // aborted transaction are kept, and three are enough to stop.
        const auto attempt = [&](const auto& statement) {
            try {
                statement();
            } catch (const DatabaseError& failure) {
                if (std::string_view(failure.what()).find("transaction is aborted") != std::string_view::npos)
                    aborted.emplace_back(failure.what());
            }
        };
        attempt([&] {
            const Transaction failing(database);
            pay(round);
            // The error is caught inside the scope, so the scope ends in the usual way even if
            // undoing the failure was cancelled.
            attempt([&] { select("SELECT 1 / 0"); });
        });
        attempt([&] {
            Transaction next(database);
            select("SELECT COUNT(*) FROM paid");
            next.commit();
        });
    }
    EXPECT_THAT(aborted, testing::IsEmpty());
}

// Under the same storm, a scope that is left undone never leaves its rows behind, though the statement that undoes it
// may itself be cancelled: what the outer transaction then commits is only its own.
TEST_P(Transactions, AnUndoneScopeLeavesNothingThoughItsRollbackIsCancelled) {
    if (GetParam() == Backend::sqlite)
        GTEST_SKIP() << "Nothing can cancel a statement of SQLite from another connection.";
    const CancelStorm storm(database, testDatabase.name());
    for (int round = 0; round < 2000; ++round) {
        try {
            Transaction outer(database);
            // The outer scope writes even numbers and the undone one odd numbers, so a single odd
            // row at the end shows that something leaked.
            pay(2 * round);
            {
                const Transaction undone(database);
                pay(2 * round + 1);
            }
            outer.commit();
        } catch (const DatabaseError&) {
            // Cancelled: nothing of the round need be stored, and nothing of its scope may be.
        }
    }
    const Values odd =
        valuesOf(connectTo(testDatabase.name())->select("SELECT employee FROM paid WHERE employee % 2 = 1"));
    EXPECT_THAT(odd, testing::IsEmpty());
}

// Drivers that set savepoints of their own can trip over ours in orders that nobody would think of writing down.
TEST_P(Transactions, AnyOrderOfScopesWritesAndFailuresKeepsExactlyWhatWasCommitted) {
    struct Scope {
        std::unique_ptr<Transaction> transaction;
        // The size of expected when the scope opened, which is what remains if it is abandoned.
        std::size_t rowsBefore;
    };
    std::vector<Scope> scopes;
    Values expected;
    // Leaves the innermost scope. Abandoning cuts expected back, and pop_back() destroys the
    // uncommitted transaction, which undoes the same rows. With 2 rows at opening and 5 now, the
    // last 3 go.
    const auto leaveScope = [&](bool commits) {
        commits ? scopes.back().transaction->commit() : expected.resize(scopes.back().rowsBefore);
        scopes.pop_back();
    };
    // The default seed gives the same sequence in each run, so a failing step can be repeated.
    std::minstd_rand random;
    for (int step = 0; step < 600; ++step) {
        const auto choice = random() % 12;
        if (choice < 3) {
            scopes.push_back({std::make_unique<Transaction>(database), expected.size()});
        } else if (choice < 7 && !scopes.empty()) {
            // Of 3 to 6, the first two commit and the others abandon. With no scope open, all four
            // become writes in the next branch.
            leaveScope(choice < 5);
        } else if (choice < 9) {
            pay(step);
            expected.emplace_back(step);
        } else if (choice < 11) {
            EXPECT_THROW(select(choice == 9 ? "SELECT absent" : "INSERT INTO paid (employee) VALUES (-1), (-1)"),
                         DatabaseError);
        } else if (step % 4 == 0) {
            database.execute("COMMIT");
            // After a COMMIT no open scope can undo the rows so far, so each one now starts from
            // the present size.
            for (Scope& scope : scopes)
                scope.rowsBefore = expected.size();
        } else {
            // Steps only grow and rows are appended, so expected is already in the order of the
            // query.
            EXPECT_EQ(select("SELECT employee FROM paid ORDER BY 1"), expected) << step;
        }
    }
    while (!scopes.empty())
        leaveScope(true);
    EXPECT_EQ(stored(), expected);
}

INSTANTIATE_TEST_SUITE_P(, Transactions, everyBackend, backendName);

TEST(SqliteTransactions, ASecondWriterWaitsBeforeItReads) {
    const TestDatabase database(Backend::sqlite);
    database->executeScript("CREATE TABLE loan (balance INTEGER); INSERT INTO loan VALUES (100)");
    const auto other = connectTo(database.name());

    // Declared before the transaction so that it is destroyed after it. The destructor of this
    // future waits for its thread, which in turn waits for the first transaction to end.
    std::future<int> balanceSeen;
    Transaction first(*database);
    balanceSeen = std::async(std::launch::async, [&other] {
        const Transaction second(*other);
        return other->select("SELECT balance FROM loan").integer("balance");
    });
    // The second transaction must still be waiting to begin. Had it been let in, it could have
    // read the old 100 and not the 70 expected below.
    EXPECT_EQ(balanceSeen.wait_for(50ms), std::future_status::timeout);
    database->execute("UPDATE loan SET balance = 70");
    first.commit();
    EXPECT_EQ(balanceSeen.get(), 70);
}

// A full disk is no failure to log and go past: no later write would fare better.
TEST(FullStorage, IsToldApartFromTheOtherFailures) {
    const TestDatabase database(Backend::sqlite);
    database->executeScript("CREATE TABLE payslip (text TEXT)");
    const int pages = database->select("PRAGMA page_count").integer("page_count");
    // Leaves room for two more pages, while the loop below tries to write 200,000 characters.
    database->executeScript(fmt::format("PRAGMA max_page_count = {}", pages + 2));
    const auto fill = [&] {
        for (int payslip = 0; payslip < 100; ++payslip)
            database->execute("INSERT INTO payslip VALUES (:text)", {std::string(2000, 'x')});
    };
    EXPECT_THAT(fill, testing::ThrowsMessage<StorageFullError>(
                          testing::HasSubstr("el disco está lleno. Detalle: database or disk is full")));

    EXPECT_THROW(throwServerState("53100", "could not extend file: No space left on device"), StorageFullError);
    EXPECT_THROW(throwServerState("23505", "duplicate key value"), DatabaseError);
}

// The server says so by its state, which ODBC hands on.
TEST(FullStorage, OnTheServerIsToldApartAlsoThroughOdbc) {
    for (const Backend backend : {Backend::postgresql, Backend::odbc}) {
        const TestDatabase database(backend);
        EXPECT_THAT(
            [&] {
                // Raises the state of a full disk without filling one.
                database->executeScript(
                    "DO $$ BEGIN RAISE EXCEPTION 'could not extend file' USING ERRCODE = '53100'; END $$");
            },
            testing::ThrowsMessage<StorageFullError>(testing::HasSubstr("could not extend file")));
    }
}

} // namespace
} // namespace nomina
