/*
 * Runs a client dataset against an application server in the same process, on each database
 * backend. An edit travels from the dataset through the connection to a named provider, which
 * writes it to the table; refusals come back as exceptions and leave the edit pending. The fixture
 * signs a user in, starts the server, points the connection at it by GUID and name, and opens the
 * dataset last, since opening already needs all of these.
 */
#include "platform/data/client_dataset.hpp"
#include "platform/drivers/connect.hpp"
#include "platform/library/session.hpp"
#include "platform/server/application_server.hpp"
#include "platform/server/connection.hpp"
#include "tests/support/every_backend.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using namespace std::chrono_literals;

/// A client dataset on a table that a server in the session provides.
class Served : public OnEveryBackend {
protected:
    Served() {
        session() = {.gStCodiUsua = "ana", .gStPassUsua = "s3creto"};
        serveFrom(database);
        connection.ServerGUID = "{1}";
        connection.ServerName = "Pagos";
        rows.remoteServer = &connection;
        pay(2);
        pay(1);
        rows.open();
    }

    // Replaces the running server, if there is one, destroying it first. The GUID and name stay
    // the same, so the connection and the dataset go on with the new server.
    void serveFrom(SDatabase& served) {
        server.emplace(
            served, ServerDefinition{.guid = "{1}",
                                     .name = "Pagos",
                                     .databaseName = "Principal",
                                     .providers = {{"Paid", {"SELECT * FROM paid", "employee", "paid", {"employee"}}}},
                                     .programPaths = {{"ZUno", "Menú > Uno, dos"}}});
    }

    std::optional<ApplicationServer> server;
    SDCOMConnection connection;
    SClientDataSet rows{{.providerName = "Paid",
                         .fields = {{.name = "employee", .type = FieldType::integer, .required = true},
                                    {"note", FieldType::text, "Nota", 3}}}};
};

INSTANTIATE_TEST_SUITE_P(, Served, everyBackend, backendName);

TEST_P(Served, LeavingARowPostsItUnlessNothingChanged) {
    rows.edit();
    // The field holds 3 characters, so the text is cut to aña; counting bytes would split or lose
    // a letter, as ñ takes two in UTF-8.
    rows.set("note", "añadida");
    rows.moveTo(1);
    // This row is left untouched and is dropped on moving away. Posting it would fail, since
    // employee is required.
    rows.append();
    rows.moveTo(1);
    EXPECT_THAT(select("SELECT employee, note FROM paid ORDER BY 1"), ElementsAre(1, "aña", 2, Variant()));

    rows.remove();
    // With the row of employee 2 gone, the remaining row becomes the current one.
    EXPECT_EQ(rows.integer("employee"), 1);
    EXPECT_THAT(select("SELECT employee FROM paid"), ElementsAre(1));
}

TEST_P(Served, AFailedPostKeepsTheEdit) {
    const auto post = [&] { rows.post(); };
    rows.append();
    rows.set("note", "x");
    // Three refusals in turn for the same pending row: a required field is empty, the key already
    // exists, the server is gone.
    EXPECT_THAT(post, failsNaming<Error>("employee debe tener un valor"));
    rows.set("employee", 2);
    EXPECT_THAT(post, failsNaming("ya existe un registro"));
    rows.set("employee", 3);
    server.reset();
    EXPECT_THAT(post, failsNaming("Pagos no está disponible"));
    // Moving away posts first, so it fails as well and must not leave the row.
    EXPECT_THROW(rows.moveTo(0), DatabaseError);

    EXPECT_EQ(rows.state(), DatasetState::inserting);
    EXPECT_EQ(rows.text("note"), "x");
    // The pending row is not counted.
    EXPECT_EQ(rows.rowCount(), 2);
}

TEST_P(Served, ADatabaseThatAnotherProgramHoldsIsBusyInWordsThatSayWhatToDo) {
    const bool isFile = database.product() == Product::sqlite;
    // A lock of a database without a write-ahead log keeps readers out too, as does PostgreSQL's lock of a table.
    if (isFile)
        database.executeScript("PRAGMA journal_mode = DELETE");
    // The server gets a second connection, so that the fixture's own can hold the lock against it.
    // The short wait keeps each refused call brief.
    const auto person = connectTo(testDatabase.name(), {.lockWait = 100ms});
    serveFrom(*person);
    rows.edit();
    rows.set("note", "a");

    database.executeScript(isFile ? "BEGIN EXCLUSIVE" : "BEGIN; LOCK TABLE paid");
    // A refused write tells the user that the text is kept; the refused read below has nothing to
    // keep and says only to try again.
    EXPECT_THAT([&] { rows.post(); }, failsNaming<DatabaseBusyError>("Lo que escribió se conserva: espere unos "
                                                                     "momentos y guárdelo de nuevo."));
    EXPECT_THAT([&] { connection.fetch({"Paid"}); },
                failsNaming<DatabaseBusyError>("Otro programa está usando la base de datos: espere unos momentos y "
                                               "vuelva a intentarlo."));
    database.executeScript("ROLLBACK");
    // Once the lock is released the same edit goes through without being typed again.
    rows.post();
    EXPECT_THAT(select("SELECT note FROM paid ORDER BY employee"), ElementsAre("a", Variant()));
}

TEST_P(Served, OnlyKnownProvidersAndDatabasesAnswerAndOnlyThoseOfATableWrite) {
    EXPECT_THAT([&] { connection.fetch({"Other"}); }, failsNaming<Error>("proveedor Other"));
    EXPECT_THAT(([&] { connection.fetch({"Paid", "Otra"}); }), failsNaming<Error>("base de datos Otra"));

    // Here the dataset brings its own SELECT, and open fills :least with 1, which leaves employee
    // 2. No table belongs to such a query, so removing a row is refused.
    SClientDataSet scratch{{scratchProvider, "SELECT employee FROM paid WHERE employee > :least"}};
    scratch.remoteServer = &connection;
    scratch.open({1});
    EXPECT_EQ(scratch.integer("employee"), 2);
    EXPECT_THAT([&] { scratch.remove(); }, failsNaming<Error>("solo lectura"));
}

TEST_P(Served, ProgramPathsComeInOrderAndOnlyForTheRightCredential) {
    // The stored name differs in case from the one asked for, and on PostgreSQL CHAR(8) pads it
    // with blanks; the user must be found all the same.
    database.executeScript("CREATE TABLE gn_usuar (cod_usua CHAR(8), tip_usua CHAR(1));"
                           "INSERT INTO gn_usuar VALUES ('Ana', 'D');");
    std::string kind;
    std::string user = "ana";
    const auto ask = [&](const char* credential) {
        return connection.BuscarPathProgramaArreglo({R"("ZOtro","ZUno")"}, credential, kind, user);
    };
    // The wrong password is the right one with a letter added, so comparing only a beginning would
    // let it pass.
    EXPECT_THAT([&] { ask("ana s3cretos 1"); },
                testing::ThrowsMessage<Error>(testing::StrEq("El usuario o la contraseña no son válidos.")));
    // The answer follows the order asked, with an empty entry for the unknown ZOtro. Entries are
    // quoted because a path may itself contain a comma.
    EXPECT_THAT(ask("ana s3creto 1"), ElementsAre(R"("","Menú > Uno, dos")"));
    EXPECT_EQ(kind, "D");
}

} // namespace
} // namespace nomina
