#include "platform/core/errors.hpp"
#include "platform/data/query.hpp"
#include "platform/drivers/connect.hpp"
#include "tests/support/test_database.hpp"
#include "tests/support/values.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// A table without a key, whose first two rows are alike.
class Query : public testing::TestWithParam<Backend> {
protected:
    Query() {
        database->executeScript(R"(
            CREATE TABLE novelty (cod_conc SMALLINT, nro_cont CHAR(12), fec_pago TIMESTAMP,
                                  val_cuot DOUBLE PRECISION CHECK (val_cuot >= 0), est_nove CHAR(1) DEFAULT 'A');
            INSERT INTO novelty VALUES (1, 'A-1', '2024-01-31', 10, NULL), (1, 'A-1', '2024-01-31', 10, NULL),
                                       (2, 'B''2  ', '2024-02-29 23:59:59', 20, 'P');)");
    }

    static std::vector<int> amountsOf(const Dataset& rows) {
        std::vector<int> amounts;
        for (const Row row : rows)
            amounts.push_back(row.integer("val_cuot"));
        return amounts;
    }

    std::vector<int> stored() const {
        return amountsOf(database->select("select val_cuot from novelty order by val_cuot"));
    }

    void postAmount(const Variant& amount) {
        query.set("val_cuot", amount);
        query.post();
    }

    void editAmount(const Variant& amount) {
        query.edit();
        postAmount(amount);
    }

    void appendAmount(int amount) {
        query.append();
        postAmount(amount);
    }

    TestDatabase database{GetParam()};
    SQuery query{*database, "select * from novelty {IF MSSQL}WITH (NOLOCK){fi} order by cod_conc, val_cuot"};
};

TEST_P(Query, ParametersGoByNameOrByOrderAndOutliveAReopening) {
    const std::string sql = "select * from novelty where cod_conc>=:Low and val_cuot<=:top and cod_conc=:LOW";
    query.setSql(sql);
    query.open({2, 20});
    EXPECT_THAT(amountsOf(query), ElementsAre(20));

    query.setSql(sql);
    query.setParameter("low", 1);
    query.open();
    EXPECT_THAT(amountsOf(query), ElementsAre(10, 10));

    EXPECT_THAT([&] { query.setParameter("high", 1); }, ThrowsMessage<Error>(HasSubstr("high")));
    EXPECT_THROW(query.open({1}), Error);
    EXPECT_FALSE(query.isOpen());

    query.setSql("delete from novelty where val_cuot < :top");
    EXPECT_TRUE(query.parameter("top").isNull());
    query.setParameter("top", 15);
    EXPECT_EQ(query.execute(), 2);
}

TEST_P(Query, KeptAnswersServeTheSameValuesAndTextOnly) {
    query.setSql("select * from novelty where cod_conc = :code");
    query.keepAnswers();
    query.open({1});
    database->execute("update novelty set val_cuot = val_cuot + 1");

    query.open({2});
    EXPECT_THAT(amountsOf(query), ElementsAre(21));
    query.open({1});
    EXPECT_THAT(amountsOf(query), ElementsAre(10, 10));

    query.setSql("select * from novelty where cod_conc > :code");
    query.open({1});
    EXPECT_THAT(amountsOf(query), ElementsAre(21));
}

TEST_P(Query, AnEditOfAKeptAnswerReachesTheTableAndTheRowsShownButNotTheAnswer) {
    query.setSql("select * from novelty where cod_conc = :code order by val_cuot");
    query.keepAnswers();
    query.filterBy("val_cuot < 50");
    query.open({1});
    query.open({2});
    query.open({1});
    editAmount(5);
    EXPECT_THAT(amountsOf(query), ElementsAre(5, 10));
    EXPECT_THAT(stored(), ElementsAre(5, 10, 20));

    query.open({1});
    EXPECT_THAT(amountsOf(query), ElementsAre(10, 10));
}

TEST_P(Query, AModulesQueryIsMadeBeforeItsConnection) {
    DataModule owner;
    SQuery owned(owner, "select * from novelty where cod_conc = :code");
    EXPECT_THROW(owned.open({2}), DatabaseError);
    owner.connect(*database);
    owned.open({2});
    EXPECT_EQ(owned.text("nro_cont"), "B'2");
}

// A query holds the statement that its connection keeps for its text, and must let it go whenever that may be another.
TEST_P(Query, AQueryRunsTheStatementOfItsTextWhateverTheConnectionLetGo) {
    const auto plus = [](int added) {
        return fmt::format("select val_cuot + {} as val_cuot from novelty where cod_conc = :code", added);
    };
    DataModule owner(*database);
    SQuery owned(owner, plus(0));
    owned.open({2});
    owned.setSql(plus(1));
    owned.open({2});
    EXPECT_THAT(amountsOf(owned), ElementsAre(21));

    // More texts than a connection keeps: it lets every statement go, and makes others where they lay.
    for (int added = 2; added < 2'100; ++added)
        ASSERT_THAT(amountsOf(database->select(plus(added), {2})), ElementsAre(20 + added)) << added;
    owned.open({2});
    EXPECT_THAT(amountsOf(owned), ElementsAre(21));

    database->executeScript("CREATE TABLE other (code INTEGER)");
    owned.open({2});
    EXPECT_THAT(amountsOf(owned), ElementsAre(21));

    // What only the other connection sees tells which one ran the statement.
    const auto other = connectTo(database.name());
    Transaction change(*other);
    other->execute("update novelty set val_cuot = 30 where cod_conc = 2");
    owner.connect(*other);
    owned.open({2});
    EXPECT_THAT(amountsOf(owned), ElementsAre(31));
}

TEST_P(Query, RowsAreASnapshotWhileFilterAndCalculatedFieldsOutliveIt) {
    query.addCalculatedField({"twice", ValueType::number}, [](const Row& row) { return 2 * row.number("val_cuot"); });
    query.filterBy("twice > 30");
    query.open();
    database->execute("update novelty set val_cuot = 16 where cod_conc = 1");
    EXPECT_THAT(amountsOf(query), ElementsAre(20));

    query.open();
    EXPECT_THAT(amountsOf(query), ElementsAre(16, 16, 20));
    editAmount(17);
    EXPECT_THAT(stored(), ElementsAre(16, 17, 20));

    query.setSql("select val_cuot from novelty");
    query.open();
    EXPECT_EQ(query.number("twice"), 2 * query.number("val_cuot"));
    query.setSql("select cod_conc from novelty");
    EXPECT_THROW(query.open(), MissingObjectError);
    EXPECT_FALSE(query.isOpen());
}

TEST_P(Query, AnEditChangesOnlyOneOfTwoRowsThatAreAlike) {
    query.open();
    editAmount(0.1 + 0.2);
    editAmount(11);
    EXPECT_THAT(stored(), ElementsAre(10, 11, 20));
}

TEST_P(Query, ARemovalTakesOnlyOneOfTwoRowsThatAreAlike) {
    query.open();
    query.remove();
    EXPECT_THAT(stored(), ElementsAre(10, 20));
}

TEST_P(Query, ARowIsFoundDespiteItsPaddingAndFractionOfASecond) {
    database->execute("update novelty set fec_pago = '2024-02-29 23:59:59.25' where cod_conc = 2");
    query.open();
    query.last();
    editAmount(21);
    EXPECT_THAT(stored(), ElementsAre(10, 10, 21));
}

TEST_P(Query, AnInsertionLeavesOnlyUnsetColumnsToTheirDefaults) {
    query.open();
    appendAmount(30);
    query.append();
    query.set("est_nove", Variant());
    postAmount(40);

    EXPECT_THAT(amountsOf(database->select("select * from novelty where est_nove = 'A'")), ElementsAre(30));
    EXPECT_THAT(stored(), ElementsAre(10, 10, 20, 30, 40));
}

TEST_P(Query, ARefusedPostLeavesTheEditPending) {
    query.open();
    EXPECT_THROW(editAmount(-1), DatabaseError);
    EXPECT_EQ(query.editState(), EditState::edit);
    EXPECT_THAT(amountsOf(query), ElementsAre(10, 10, 20));
    postAmount(5);
    EXPECT_THAT(stored(), ElementsAre(5, 10, 20));
}

TEST_P(Query, ARowThatSomeoneElseChangedIsNotOverwritten) {
    query.open();
    query.last();
    database->execute("update novelty set val_cuot = 25 where cod_conc = 2");

    EXPECT_THROW(query.remove(), DatabaseError);
    EXPECT_THROW(editAmount(30), DatabaseError);
    EXPECT_THAT(stored(), ElementsAre(10, 10, 25));
}

TEST_P(Query, TooFewColumnsToTellTwoRowsApartChangeNeither) {
    database->execute("update novelty set val_cuot = 10");
    query.setSql("select val_cuot from novelty where cod_conc = 2");
    query.open();

    EXPECT_THROW(editAmount(30), DatabaseError);
    EXPECT_THAT(stored(), ElementsAre(10, 10, 10));
}

TEST_P(Query, CachedUpdatesAreStoredTogetherOrNotAtAll) {
    query.setCachedUpdates(true);
    query.open();
    editAmount(11);
    query.append();
    query.set("est_nove", "A");
    postAmount(30);
    editAmount(31);
    EXPECT_THAT(stored(), ElementsAre(10, 10, 20));
    EXPECT_THROW(query.setCachedUpdates(false), Error);
    query.applyUpdates();
    EXPECT_THAT(stored(), ElementsAre(10, 11, 20, 31));

    appendAmount(40);
    appendAmount(-1);
    EXPECT_THROW(query.applyUpdates(), DatabaseError);
    EXPECT_THAT(stored(), ElementsAre(10, 11, 20, 31));
    EXPECT_TRUE(query.hasPendingUpdates());
    query.open();
    EXPECT_FALSE(query.hasPendingUpdates());
}

TEST_P(Query, CancelledUpdatesPutTheRowsBack) {
    query.setCachedUpdates(true);
    query.filterBy("val_cuot < 50");
    query.open();
    appendAmount(30);
    query.first();
    query.remove();
    editAmount(99);
    EXPECT_THAT(amountsOf(query), ElementsAre(20, 30));

    query.cancelUpdates();
    query.applyUpdates();
    EXPECT_THAT(amountsOf(query), ElementsAre(10, 10, 20));
    EXPECT_THAT(stored(), ElementsAre(10, 10, 20));
}

INSTANTIATE_TEST_SUITE_P(Backends, Query, testing::Values(Backend::sqlite, Backend::postgresql, Backend::odbc));

} // namespace
} // namespace nomina
