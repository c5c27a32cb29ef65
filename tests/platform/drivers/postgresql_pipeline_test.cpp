#include "platform/data/stored_procedure.hpp"
#include "platform/drivers/connect.hpp"
#include "platform/drivers/postgresql_connection.hpp"
#include "tests/support/every_backend.hpp"

#include <fmt/format.h>

#include <functional>

namespace nomina {
namespace {

using Query = PostgresqlConnection::Query;

class PostgresqlPipeline : public testing::Test {
protected:
    PostgresqlPipeline() { database.executeScript("CREATE TABLE paid (employee BIGINT PRIMARY KEY, amount INTEGER)"); }

    /// Each a new query, prepared on its first run.
    static Query insert() { return {"INSERT INTO paid (employee) VALUES ($1::int8)"}; }
    static Query countAll() { return {.sql = "SELECT COUNT(*) FROM paid", .isRead = true}; }
    static std::string firstValue(const PostgresqlConnection::Result& result) { return PQgetvalue(result.get(), 0, 0); }

    std::string count(PostgresqlConnection& connection) {
        Query counting{"SELECT COUNT(*) FROM paid"};
        return firstValue(connection.run(counting, {}));
    }
    void payLater(int employee, std::string_view subject = "el pago") {
        const std::array<Variant, 1> values{employee};
        database.executeUnanswered("INSERT INTO paid (employee) VALUES (:employee)", values, subject);
    }
    Values stored() { return valuesOf(connectTo(testDatabase.name())->select("SELECT employee FROM paid ORDER BY 1")); }

    TestDatabase testDatabase{Backend::postgresql};
    SDatabase& database = *testDatabase;
};

TEST_F(PostgresqlPipeline, AStatementPreparedAgainAfterItsTableWasAlteredReadsTheNewTypes) {
    database.execute("INSERT INTO paid (employee, amount) VALUES (1, 5)");
    const auto amount = [&] { return database.select("SELECT amount FROM paid").field("amount"); };
    // A statement is planned again after its 64th run: here just after another connection has altered the table.
    for (int run = 0; run < 64; ++run)
        ASSERT_EQ(amount(), Variant(5));
    connectTo(testDatabase.name())->executeScript("ALTER TABLE paid ALTER amount TYPE text USING 'cinco'");
    EXPECT_EQ(amount(), Variant("cinco"));
}

TEST_F(PostgresqlPipeline, BeginAndQueuedWritesGoWithTheNextStatementOrTheCommit) {
    PostgresqlConnection connection(testDatabase.name());
    Query writing = insert();
    const std::array<const char*, 1> first{"1"}, second{"2"}, third{"3"};

    const auto start = connection.roundTrips();
    connection.begin();
    EXPECT_TRUE(connection.isInTransaction());
    connection.queue(writing, first, "el pago"); // Not prepared yet: it goes at once, and BEGIN with it.
    EXPECT_EQ(connection.roundTrips(), start + 1);
    connection.queue(writing, second, "el pago");
    connection.queue(writing, third, "el pago");
    EXPECT_EQ(connection.roundTrips(), start + 1);
    EXPECT_EQ(count(connection), "3");
    EXPECT_EQ(connection.roundTrips(), start + 2);
    const std::array<const char*, 1> fourth{"4"};
    connection.queue(writing, fourth, "el pago");
    connection.commit();
    EXPECT_EQ(connection.roundTrips(), start + 3);
    EXPECT_EQ(stored(), (Values{1, 2, 3, 4}));

    // Outside a transaction nothing waits.
    const std::array<const char*, 1> fifth{"5"};
    connection.queue(writing, fifth, "el pago");
    EXPECT_EQ(connection.roundTrips(), start + 4);
    EXPECT_EQ(stored(), (Values{1, 2, 3, 4, 5}));
}

TEST_F(PostgresqlPipeline, AQueuedWriteThatFailsIsNamedAtTheNextStatementAndSpoilsTheCommit) {
    {
        Transaction transaction(database);
        payLater(1);
        payLater(1, "el concepto 105");
        payLater(2);
        EXPECT_THAT([&] { database.select("SELECT employee FROM paid"); },
                    failsNaming<EarlierWriteError>("Al escribir el concepto 105 en PAID"));
        // The transaction is usable: the writes queued with the failed one are undone, what went before stays.
        EXPECT_EQ(valuesOf(database.select("SELECT employee FROM paid")), Values{1});
        payLater(3);
        EXPECT_THAT([&] { transaction.commit(); }, failsNaming("el concepto 105"));
    }
    EXPECT_EQ(stored(), Values{});

    {
        Transaction transaction(database);
        payLater(4);
        payLater(4, "la base del concepto 7");
        EXPECT_THAT([&] { transaction.commit(); }, failsNaming("la base del concepto 7"));
    }
    EXPECT_EQ(stored(), Values{});

    // The next transaction knows nothing of those failures.
    Transaction transaction(database);
    payLater(5);
    payLater(6);
    transaction.commit();
    EXPECT_EQ(stored(), (Values{5, 6}));
}

// A queued write whose plan the server makes again after another session altered its table fails for its types. That
// failure is the write's: the statement that carried it must not take it for its own and be prepared again.
TEST_F(PostgresqlPipeline, AQueuedWriteRefusedForItsTypesIsNamedAndNotTakenForTheNextStatementsOwn) {
    const auto payLater = [&](int employee) {
        const std::array<Variant, 2> values{employee, 5};
        database.executeUnanswered("INSERT INTO paid (employee, amount) VALUES (:employee, :amount)", values,
                                   "la prenómina del concepto 71", 71);
    };
    const auto count = [&] { return database.select("SELECT COUNT(*) AS paid FROM paid").integer("paid"); };
    payLater(1);
    EXPECT_EQ(count(), 1);
    connectTo(testDatabase.name())->executeScript("ALTER TABLE paid ALTER amount TYPE date USING NULL");

    Transaction transaction(database);
    payLater(2);
    try {
        count();
        ADD_FAILURE() << "The refused write went unnoticed";
    } catch (const EarlierWriteError& failure) {
        EXPECT_EQ(failure.owner(), 71);
        EXPECT_THAT(failure.what(), testing::EndsWith(". Al escribir la prenómina del concepto 71 en PAID"));
        EXPECT_THAT(failure.what(), testing::Not(testing::HasSubstr("VALUES")));
    }
    EXPECT_EQ(count(), 1);
    EXPECT_THROW(transaction.commit(), EarlierWriteError);
}

// A scope that is left undone takes its queued writes with it, also when one of them failed: the engine computes on
// what remains before the outer transaction ends. The failure went with its scope, and spoils nothing outside it.
TEST_F(PostgresqlPipeline, GoingBackToASavepointUndoesItsQueuedWritesAlsoWhenOneOfThemFailed) {
    database.execute("INSERT INTO paid (employee) VALUES (9)");
    for (const int queued : {3, 9}) {
        SCOPED_TRACE(queued);
        Transaction transaction(database);
        payLater(1);
        {
            const Transaction pending(database);
            database.execute("INSERT INTO paid (employee) VALUES (2)");
            payLater(queued, "el pendiente");
        }
        EXPECT_EQ(valuesOf(database.select("SELECT employee FROM paid ORDER BY 1")), (Values{1, 9}));
        transaction.commit();
        EXPECT_EQ(stored(), (Values{1, 9}));
        database.execute("DELETE FROM paid WHERE employee = 1");
    }

    // A failure from before the scope still spoils the commit.
    Transaction transaction(database);
    payLater(9, "el concepto 105");
    EXPECT_THROW(database.select("SELECT 1"), EarlierWriteError);
    {
        const Transaction pending(database);
        payLater(4);
    }
    EXPECT_THAT([&] { transaction.commit(); }, failsNaming<EarlierWriteError>("el concepto 105"));
}

// A statement may go while its write waits: the failure still names it.
TEST_F(PostgresqlPipeline, AQueuedWriteOfAStatementThatIsGoneIsNamedWhenItFails) {
    PostgresqlConnection connection(testDatabase.name());
    const std::array<const char*, 1> one{"1"};
    connection.begin();
    {
        Query writing = insert();
        connection.queue(writing, one, "el pago");
        connection.queue(writing, one, "el concepto 105");
        connection.retire(writing);
    }
    Query counting = countAll();
    EXPECT_THAT([&] { connection.run(counting, {}); }, failsNaming<EarlierWriteError>("el concepto 105 en PAID"));
    connection.rollback();
}

TEST_F(PostgresqlPipeline, AFailedStatementAfterQueuedWritesUndoesOnlyItself) {
    Transaction transaction(database);
    payLater(1);
    payLater(2);
    EXPECT_THROW(database.select("SELECT absent FROM paid"), MissingObjectError);
    payLater(3);
    EXPECT_THROW(database.execute("INSERT INTO paid (employee) VALUES (3)"), DatabaseError);
    {
        const Transaction abandoned(database);
        payLater(4);
    }
    transaction.commit();
    EXPECT_EQ(stored(), (Values{1, 2, 3}));
}

// The guard is first set after the transaction's first statement: that one's failure begins the transaction again.
TEST_F(PostgresqlPipeline, ATransactionWhoseFirstStatementFailsGoesOn) {
    database.execute("INSERT INTO paid (employee) VALUES (9)");
    const std::array<Variant, 1> nine{9};
    struct Case {
        std::string_view kind;
        std::function<void()> fail;
    };
    for (const auto& [kind, fail] : {
             Case{"read", [&] { EXPECT_THROW(database.select("SELECT absent FROM paid"), MissingObjectError); }},
             Case{"write",
                  [&] { EXPECT_THROW(database.execute("INSERT INTO paid (employee) VALUES (9)"), DatabaseError); }},
             Case{"lock", [&] { EXPECT_THROW(database.select("SELECT 1 / 0 FROM paid FOR UPDATE"), DatabaseError); }},
         }) {
        SCOPED_TRACE(kind);
        Transaction transaction(database);
        fail();
        payLater(1);
        EXPECT_THROW(database.select("SELECT 1 / 0"), DatabaseError);
        payLater(2);
        transaction.commit();
        EXPECT_EQ(stored(), (Values{1, 2, 9}));
        database.execute("DELETE FROM paid WHERE employee < 9");
    }

    // A queued write that fails first spoils the transaction all the same.
    {
        Transaction transaction(database);
        database.executeUnanswered("INSERT INTO paid (employee) VALUES (:employee)", nine, "el concepto 105");
        EXPECT_THAT([&] { transaction.commit(); }, failsNaming("el concepto 105"));
    }
    Transaction transaction(database);
    database.executeUnanswered("INSERT INTO paid (employee) VALUES (:employee)", nine, "el concepto 105");
    EXPECT_THAT([&] { database.select("SELECT employee FROM paid"); }, failsNaming("el concepto 105"));
    EXPECT_EQ(valuesOf(database.select("SELECT employee FROM paid")), Values{9});
    EXPECT_THAT([&] { transaction.commit(); }, failsNaming("el concepto 105"));
}

// A contract's lock opens its transaction, with the reads that it needs next behind it: their failure keeps the lock.
TEST_F(PostgresqlPipeline, ALockThatOpensTheTransactionOutlivesAFailedReadSentAhead) {
    database.execute("INSERT INTO paid (employee) VALUES (9)");
    PostgresqlConnection connection(testDatabase.name());
    Query dividing{.sql = "SELECT 10 / $1::int4", .isRead = true};
    Query locking{"SELECT employee FROM paid WHERE employee = 9 FOR UPDATE"};
    const std::array<const char*, 1> one{"1"}, zero{"0"};
    EXPECT_EQ(firstValue(connection.run(dividing, one)), "10");

    connection.begin();
    connection.readAhead(dividing, zero);
    EXPECT_EQ(firstValue(connection.run(locking, {})), "9");
    EXPECT_THROW(connectTo(testDatabase.name())->select("SELECT employee FROM paid FOR UPDATE NOWAIT"), DatabaseError);
    EXPECT_THROW(connection.run(dividing, zero), DatabaseError);
    EXPECT_THROW(connectTo(testDatabase.name())->select("SELECT employee FROM paid FOR UPDATE NOWAIT"), DatabaseError);
    connection.commit();
}

// Under REPEATABLE READ the first statement takes the snapshot, which a failure after it must not give up.
TEST_F(PostgresqlPipeline, AFailureAfterTheFirstReadKeepsItsSnapshot) {
    database.executeScript("SET default_transaction_isolation = 'repeatable read'");
    Transaction transaction(database);
    EXPECT_EQ(valuesOf(database.select("SELECT COUNT(*) FROM paid")), Values{0});
    connectTo(testDatabase.name())->execute("INSERT INTO paid (employee) VALUES (1)");
    EXPECT_THROW(database.select("SELECT 1 / 0"), DatabaseError);
    EXPECT_EQ(valuesOf(database.select("SELECT COUNT(*) FROM paid")), Values{0});
    transaction.commit();
    EXPECT_EQ(valuesOf(database.select("SELECT COUNT(*) FROM paid")), Values{1});
}

// A read has no savepoint of its own: its failure goes back to the one set after the last write that succeeded.
TEST_F(PostgresqlPipeline, AFailedReadKeepsEveryWriteThatSucceededBeforeIt) {
    database.executeScript(R"(
        CREATE FUNCTION pay_now(who BIGINT) RETURNS TABLE (paid BIGINT) LANGUAGE sql AS $$
            INSERT INTO paid (employee) VALUES (who) RETURNING employee $$)");
    const DataModule owner{database};
    TADStoredProc paying(owner, "pay_now");
    paying.createParameter({"who", ParameterType::integer, {}, 3});
    const auto failedRead = [&] { EXPECT_THROW(database.select("SELECT 1 / 0"), DatabaseError); };

    Transaction transaction(database);
    database.execute("INSERT INTO paid (employee) VALUES (1)");
    EXPECT_THROW(database.select("SELECT absent FROM paid"), MissingObjectError);
    payLater(2);
    failedRead();
    paying.execute();
    failedRead();
    EXPECT_EQ(database.execute("UPDATE paid SET amount = 7 WHERE employee = 1"), 1);
    failedRead();
    {
        Transaction inner(database);
        payLater(4);
        failedRead();
        inner.commit();
    }
    failedRead();
    {
        const Transaction abandoned(database);
        payLater(5);
        failedRead();
    }
    failedRead();
    EXPECT_EQ(valuesOf(database.select("SELECT employee FROM paid ORDER BY 1")), (Values{1, 2, 3, 4}));
    transaction.commit();
    EXPECT_EQ(stored(), (Values{1, 2, 3, 4}));
    EXPECT_EQ(valuesOf(connectTo(testDatabase.name())->select("SELECT amount FROM paid WHERE employee = 1")),
              Values{7});
}

// Two processes must not pay one contract: the lock that a reading statement takes outlives a failed read after it.
// A client's function is called by selecting its rows, and may write: a later failure must not undo what it wrote, nor
// may an answer sent ahead outlive it.
TEST_F(PostgresqlPipeline, AFunctionThatWritesCountsAsAWriteWhenItsRowsAreSelected) {
    database.executeScript(R"(
        CREATE FUNCTION "Pay_now"(who BIGINT) RETURNS TABLE (paid BIGINT) LANGUAGE sql AS $$
            INSERT INTO paid (employee) VALUES (who) RETURNING employee $$;
        CREATE FUNCTION paid_count() RETURNS TABLE (paid BIGINT) LANGUAGE sql STABLE AS $$
            SELECT COUNT(*) FROM paid $$)");
    const auto payNow = [&](int employee) {
        const std::array<Variant, 1> values{employee};
        EXPECT_EQ(database.select(R"(SELECT * FROM "Pay_now"(:who))", values).field("paid"), Variant(employee));
    };
    const auto paidCount = [&] { return database.select("SELECT * FROM PAID_COUNT()").field("paid"); };

    Transaction transaction(database);
    database.execute("INSERT INTO paid (employee) VALUES (1)");
    payNow(2);
    EXPECT_THROW(database.select("SELECT 1 / 0"), DatabaseError);
    EXPECT_EQ(paidCount(), Variant(2));
    database.readAhead("SELECT * FROM PAID_COUNT()", {});
    payNow(3);
    EXPECT_EQ(paidCount(), Variant(3));
    EXPECT_THROW(database.select("SELECT 1 / 0"), DatabaseError);
    transaction.commit();
    EXPECT_EQ(stored(), (Values{1, 2, 3}));
}

TEST_F(PostgresqlPipeline, ARowLockedByASelectStaysLockedAfterAFailedRead) {
    database.execute("INSERT INTO paid (employee) VALUES (1)");
    Transaction transaction(database);
    EXPECT_EQ(valuesOf(database.select("SELECT employee FROM paid WHERE employee = 1 FOR UPDATE")), Values{1});
    EXPECT_THROW(database.select("SELECT 1 / 0"), DatabaseError);
    EXPECT_THROW(connectTo(testDatabase.name())->select("SELECT employee FROM paid FOR UPDATE NOWAIT"), DatabaseError);
}

// A read that the engine expects soon travels with the next statement that waits, and serves only until a write.
TEST_F(PostgresqlPipeline, AReadSentAheadAnswersItsRunUntilSomethingIsWritten) {
    PostgresqlConnection connection(testDatabase.name());
    Query writing = insert();
    Query counting = countAll();
    Query finding{.sql = "SELECT COUNT(*) FROM paid WHERE employee = $1::int8", .isRead = true};
    const std::array<const char*, 1> one{"1"}, two{"2"};
    const auto firstOf = [&](Query& query, std::span<const char* const> values) {
        return firstValue(connection.run(query, values));
    };

    connection.begin();
    connection.queue(writing, one, "el pago");
    EXPECT_EQ(firstOf(counting, {}), "1");
    EXPECT_EQ(firstOf(finding, one), "1");
    const auto start = connection.roundTrips();
    connection.readAhead(finding, one);
    connection.readAhead(finding, two);
    EXPECT_EQ(connection.roundTrips(), start);
    EXPECT_EQ(firstOf(counting, {}), "1");
    EXPECT_EQ(connection.roundTrips(), start + 1);
    EXPECT_EQ(firstOf(finding, two), "0");
    EXPECT_EQ(firstOf(finding, one), "1");
    EXPECT_EQ(connection.roundTrips(), start + 1);
    // Taken once: asked again, the read goes to the server.
    EXPECT_EQ(firstOf(finding, one), "1");
    EXPECT_EQ(connection.roundTrips(), start + 2);

    // A write in between: the answer read ahead no longer holds.
    connection.readAhead(finding, two);
    EXPECT_EQ(firstOf(counting, {}), "1");
    connection.queue(writing, two, "el pago");
    EXPECT_EQ(firstOf(finding, two), "1");
    EXPECT_EQ(connection.roundTrips(), start + 4);
    // One still waiting goes after the write, and sees it.
    const std::array<const char*, 1> three{"3"};
    connection.readAhead(finding, three);
    connection.queue(writing, three, "el pago");
    EXPECT_EQ(firstOf(counting, {}), "3");
    EXPECT_EQ(firstOf(finding, three), "1");
    EXPECT_EQ(connection.roundTrips(), start + 5);
    // Nor does one read ahead of another transaction.
    connection.readAhead(finding, two);
    EXPECT_EQ(firstOf(counting, {}), "3");
    connection.rollback();
    connection.begin();
    EXPECT_EQ(firstOf(finding, two), "0");
    connection.commit();
    EXPECT_EQ(stored(), Values{});
}

// A base's shares are stored between its paid-value sums: a read that names its tables keeps its answer across writes
// to others, and only across writes whose table the text tells for sure.
TEST_F(PostgresqlPipeline, AnAnswerSentAheadSurvivesOnlyWritesToTablesThatItDoesNotRead) {
    database.executeScript(R"(
        CREATE TABLE shares (employee BIGINT);
        CREATE FUNCTION pay_now(who BIGINT) RETURNS BIGINT LANGUAGE sql AS $$
            INSERT INTO paid (employee) VALUES (who) RETURNING employee $$)");
    PostgresqlConnection connection(testDatabase.name());
    Query counting = countAll();
    Query finding{.sql = "SELECT COUNT(*) FROM paid WHERE employee = $1::int8", .isRead = true};
    const std::array<const char*, 1> seven{"7"};
    constexpr std::array<std::string_view, 1> paidTable{"paid"};
    const ReadTables anyTable;
    Query schemaOfTest{"SELECT current_schema()"};
    const std::string qualified =
        fmt::format("INSERT INTO {}.shares VALUES (7)", firstValue(connection.run(schemaOfTest, {})));
    struct Case {
        std::string_view write;
        ReadTables tables;
        bool keepsAnswer;
        std::string_view found;
    };
    for (const auto& [write, tables, keepsAnswer, found] : {
             Case{"INSERT INTO shares (employee) VALUES (7)", paidTable, true, "0"},
             Case{"UPDATE shares SET employee = 8", paidTable, true, "0"},
             Case{"\n  DELETE FROM shares WHERE employee = 7", paidTable, true, "0"},
             Case{"INSERT INTO shares (employee) VALUES (7)", anyTable, false, "0"},
             Case{"INSERT INTO paid (employee) VALUES (7)", paidTable, false, "1"},
             Case{"insert into Paid(employee) values (7)", paidTable, false, "1"},
             // Names that may not be the table's own, and statements that write elsewhere than their text says.
             Case{qualified, paidTable, false, "0"},
             Case{R"(INSERT INTO "shares" VALUES (7))", paidTable, false, "0"},
             Case{"UPDATE ONLY shares SET employee = 8", paidTable, false, "0"},
             Case{"WITH paying AS (INSERT INTO paid (employee) VALUES (7) RETURNING employee) "
                  "INSERT INTO shares SELECT employee FROM paying",
                  paidTable, false, "1"},
             Case{"SELECT pay_now(7)", paidTable, false, "1"},
         }) {
        SCOPED_TRACE(write);
        connection.begin();
        EXPECT_EQ(firstValue(connection.run(finding, seven)), "0");
        connection.readAhead(finding, seven, tables);
        EXPECT_EQ(firstValue(connection.run(counting, {})), "0");
        Query writing{std::string(write)};
        connection.run(writing, {});
        const auto start = connection.roundTrips();
        EXPECT_EQ(firstValue(connection.run(finding, seven)), found);
        EXPECT_EQ(connection.roundTrips(), start + (keepsAnswer ? 0 : 1));
        connection.rollback();
    }

    // A share queued to go with the next statement leaves the answer to be taken while it waits.
    Query sharing{"INSERT INTO shares (employee) VALUES ($1::int8)"};
    connection.begin();
    connection.queue(sharing, seven, "la base");
    connection.readAhead(finding, seven, paidTable);
    EXPECT_EQ(firstValue(connection.run(counting, {})), "0");
    const auto start = connection.roundTrips();
    connection.queue(sharing, seven, "la base");
    EXPECT_EQ(firstValue(connection.run(finding, seven)), "0");
    EXPECT_EQ(connection.roundTrips(), start);
    connection.commit();
    EXPECT_EQ(valuesOf(connectTo(testDatabase.name())->select("SELECT employee FROM shares")), (Values{7, 7}));
}

TEST_F(PostgresqlPipeline, AReadSentAheadThatFailsSpoilsNeitherItsCarrierNorTheTransaction) {
    PostgresqlConnection connection(testDatabase.name());
    Query writing = insert();
    Query counting = countAll();
    Query dividing{.sql = "SELECT 10 / $1::int4", .isRead = true};
    const std::array<const char*, 1> one{"1"}, zero{"0"};
    database.execute("INSERT INTO paid (employee) VALUES (9)");

    connection.begin();
    EXPECT_EQ(firstValue(connection.run(dividing, one)), "10");
    connection.queue(writing, one, "el pago");
    connection.readAhead(dividing, zero);
    EXPECT_EQ(firstValue(connection.run(counting, {})), "2");
    EXPECT_EQ(firstValue(connection.run(dividing, one)), "10");
    // Asked for, it runs again and fails as itself.
    EXPECT_THROW(connection.run(dividing, zero), DatabaseError);

    // Behind a statement that locks a row, its failure does not undo the lock.
    Query locking{"SELECT employee FROM paid WHERE employee = 9 FOR UPDATE"};
    connection.readAhead(dividing, zero);
    EXPECT_EQ(firstValue(connection.run(locking, {})), "9");
    EXPECT_THROW(connectTo(testDatabase.name())->select("SELECT employee FROM paid FOR UPDATE NOWAIT"), DatabaseError);
    EXPECT_EQ(firstValue(connection.run(dividing, one)), "10");
    connection.commit();
    EXPECT_EQ(stored(), (Values{1, 9}));
}

// Statistics taken while a table was empty make the first plan scan it. That plan must not outlive the table's growth.
TEST_F(PostgresqlPipeline, APlanMadeOnAnEmptyTableIsMadeAgainOnceItHasGrown) {
    database.executeScript("ANALYZE paid");
    PostgresqlConnection connection(testDatabase.name());
    Query reading{"SELECT amount FROM paid WHERE employee = $1::int8"};
    const std::array<const char*, 1> employee{"7"};
    const auto readMany = [&](int times) {
        for (int time = 0; time < times; ++time)
            connection.run(reading, employee);
    };
    const auto plan = [&] {
        Query explaining{fmt::format("EXPLAIN EXECUTE {}(7)", reading.preparedName)};
        return firstValue(connection.run(explaining, {}));
    };
    readMany(10);
    EXPECT_THAT(plan(), testing::HasSubstr("Seq Scan"));
    database.executeScript("INSERT INTO paid SELECT n, n FROM generate_series(1, 20000) n");
    readMany(100);
    EXPECT_THAT(plan(), testing::HasSubstr("Index"));
}

// Reads sent ahead count as runs, and two of them in one pipeline must not step over the run due to make the plan.
TEST_F(PostgresqlPipeline, ReadsSentAheadLeaveThePlanDueAtItsDoubling) {
    database.executeScript("ANALYZE paid");
    PostgresqlConnection connection(testDatabase.name());
    Query reading{.sql = "SELECT amount FROM paid WHERE employee = $1::int8", .isRead = true};
    Query counting = countAll();
    const std::array<const char*, 1> seven{"7"}, eight{"8"}, nine{"9"};
    const auto plan = [&] {
        Query explaining{fmt::format("EXPLAIN EXECUTE {}(7)", reading.preparedName)};
        return firstValue(connection.run(explaining, {}));
    };
    connection.begin();
    for (int time = 0; time < 63; ++time)
        connection.run(reading, seven);
    EXPECT_THAT(plan(), testing::HasSubstr("Seq Scan"));
    connection.run(counting, {});
    connection.commit();
    database.executeScript("INSERT INTO paid SELECT n, n FROM generate_series(1, 20000) n");

    connection.begin();
    connection.readAhead(reading, eight);
    connection.readAhead(reading, nine);
    EXPECT_EQ(firstValue(connection.run(counting, {})), "20000");
    EXPECT_EQ(firstValue(connection.run(reading, eight)), "8");
    EXPECT_EQ(firstValue(connection.run(reading, nine)), "9");
    EXPECT_EQ(firstValue(connection.run(reading, seven)), "7");
    EXPECT_THAT(plan(), testing::HasSubstr("Index"));
    connection.commit();
}

} // namespace
} // namespace nomina
