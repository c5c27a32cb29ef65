#include "platform/drivers/connect.hpp"
#include "platform/drivers/failure.hpp"
#include "tests/support/accounts.hpp"
#include "tests/support/every_backend.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

namespace nomina {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;

/// A failure made real, with the reason that the user reads and a piece of what the database itself said.
struct Case {
    std::string_view what;
    std::function<void()> fail;
    std::string reason;
    std::string own;
};

void expectReasons(const std::vector<Case>& cases) {
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_THAT(each.fail, testing::ThrowsMessage<std::runtime_error>(AllOf(
                                   HasSubstr(fmt::format("Error de la base de datos: {}. Detalle: ", each.reason)),
                                   HasSubstr(each.own))));
    }
}

class AFailedFile : public testing::Test {
protected:
    std::string file(std::string_view name, std::string_view bytes) const {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    TestDatabase database{Backend::sqlite};
    fs::path folder = fs::path(database.name()).parent_path();
};

TEST_F(AFailedFile, SaysWhyInSpanishAndKeepsWhatSQLiteSaid) {
    database->executeScript(R"(
        PRAGMA journal_mode = DELETE;
        CREATE TABLE paid (employee INTEGER PRIMARY KEY, note TEXT);
        INSERT INTO paid VALUES (1, 'x'))");
    const std::string unreadable = file("ilegible.db", "");
    fs::permissions(unreadable, fs::perms::none);
    const fs::path closed = folder / "cerrada";
    fs::create_directory(closed);
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Past the first page, which says what the file is and holds the schema.
    std::string damaged(fs::file_size(database.name()), '\0');
    std::ifstream(database.name(), std::ios::binary).read(damaged.data(), std::streamsize(damaged.size()));
    std::fill(damaged.begin() + 4096, damaged.end(), 'x');
    const std::string damagedPath = file("dañada.db", damaged);
    const auto lockedNow = [&] {
        // Until the holder's connection closes.
        const auto holder = connectTo(database.name());
        holder->executeScript("BEGIN EXCLUSIVE");
        connectTo(database.name(), {.lockWait = std::chrono::milliseconds(0)})->select("SELECT * FROM paid");
    };
    expectReasons({
        {"a file that does not exist", [&] { connectTo((folder / "nada.db").string()); }, "el archivo no existe",
         "unable to open database file"},
        {"a folder that does not exist", [&] { connectTo((folder / "nada" / "nada.db").string()); },
         "la carpeta del archivo no existe", "unable to open database file"},
        {"a file that this user may not read", [&] { asNobody([&] { connectTo(unreadable); }); },
         "el usuario no tiene permiso", "unable to open database file"},
        {"a folder where this user may not make a file",
         [&] { asNobody([&] { connectTo((closed / "nuevo.db").string(), {.createIfMissing = true}); }); },
         "el usuario no tiene permiso", "unable to open database file"},
        {"a text file", [&] { connectTo(file("texto.db", "hola\n")); }, "el archivo no es una base de datos",
         "file is not a database"},
        {"a damaged file", [&] { connectTo(damagedPath)->select("SELECT * FROM paid"); },
         "la base de datos está dañada", "database disk image is malformed"},
        {"a file that another connection holds", lockedNow, "otra conexión tiene bloqueados los datos",
         "database is locked"},
        {"a key already taken", [&] { database->execute("INSERT INTO paid VALUES (1, 'y')"); },
         "ya hay una fila con la misma clave", "UNIQUE constraint failed: paid.employee"},
        {"a missing table", [&] { database->select("SELECT * FROM unpaid"); }, "falta una tabla o una columna",
         "no such table: unpaid"},
    });
    EXPECT_FALSE(fs::exists(closed / "nuevo.db"));
    fs::permissions(closed, fs::perms::all);
}

TEST_F(AFailedFile, AnOpeningThatFailsLeavesTheLogThatAnotherConnectionHasBegunMeanwhile) {
    database->executeScript("PRAGMA journal_mode = DELETE; CREATE TABLE paid (employee INTEGER)");
    const std::string path = database.name();
    // Another program that keeps the database to itself, and so keeps the log's index in its own memory.
    const auto other = connectTo(path);
    other->executeScript("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
    auto opening = std::async(std::launch::async, [&] { connectTo(path, {.lockWait = std::chrono::seconds(1)}); });
    // While the opening waits for the lock, the other program takes up a log, still empty, and then writes to it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other->executeScript("PRAGMA journal_mode = WAL; SELECT * FROM paid");
    EXPECT_THAT([&] { opening.get(); }, failsNaming("otra conexión tiene bloqueados los datos"));
    other->execute("INSERT INTO paid VALUES (1)");

    // What a power cut would leave of the other program's work.
    for (const std::string suffix : {"", "-wal"})
        if (fs::exists(path + suffix))
            fs::copy_file(path + suffix, (folder / "tras_un_corte.db").string() + suffix);
    EXPECT_TRUE(fs::exists(path + "-wal"));
    EXPECT_THAT(valuesOf(connectTo((folder / "tras_un_corte.db").string())->select("SELECT employee FROM paid")),
                testing::ElementsAre(1));
}

class AFailedServer : public OnEveryBackend {
protected:
    /// PostgreSQL's own name, or ODBC's, for a database that the settings of the test's server lead to.
    std::string named(std::string_view uri, std::string_view odbc) const {
        return GetParam() == Backend::postgresql ? fmt::format("postgresql://{}", uri)
                                                 : fmt::format("odbc:Driver=PostgreSQL Unicode;{}", odbc);
    }
};

TEST_P(AFailedServer, SaysWhyInSpanishAndKeepsWhatTheServerSaid) {
    const Login reader(database, "sin_permiso", "GRANT USAGE ON SCHEMA {schema} TO {login}");
    const std::string asReader = reader.reach(GetParam());
    const auto other = connectTo(testDatabase.name());
    const auto terminated = [&] {
        const auto session = connectTo(testDatabase.name());
        const int backend = session->select("SELECT pg_backend_pid() AS id").integer("id");
        other->select("SELECT pg_terminate_backend(:id, 5000) AS done", {backend});
        session->select("SELECT 1");
    };
    const auto lockTimedOut = [&] {
        const Transaction holding(*other);
        other->executeScript("LOCK TABLE paid");
        database.executeScript("SET lock_timeout = '20ms'");
        select("SELECT * FROM paid");
    };
    const auto readOnly = [&] {
        const auto session = connectTo(testDatabase.name());
        session->executeScript("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
        session->execute("INSERT INTO paid (employee) VALUES (1)");
        session->select("SELECT 1");
    };
    const bool isOdbc = GetParam() == Backend::odbc;
    // The ODBC driver gives every refusal of a connection the same state, and so the same reason.
    const std::string refused = "no se pudo conectar con el servidor";
    pay(7);
    expectReasons({
        {"a refused password", [&] { connectTo(named("nadie:mal@", "UID=nadie;PWD=mal")); },
         isOdbc ? refused : "el servidor rechazó el usuario o la contraseña", "password authentication failed"},
        {"a server that is not running", [&] { connectTo(named("127.0.0.1:1", "Server=127.0.0.1;Port=1")); }, refused,
         "Connection refused"},
        {"a database that the server does not hold",
         [&] { connectTo(named("/nada_de_nomina", "Database=nada_de_nomina")); },
         isOdbc ? refused : "la base de datos no existe en el servidor", "\"nada_de_nomina\" does not exist"},
        {"a table that the role may not read", [&] { connectTo(asReader)->select("SELECT * FROM paid"); },
         "el usuario no tiene permiso", "permission denied for table paid"},
        {"a lock held too long", lockTimedOut, "otra conexión tiene bloqueados los datos", "lock timeout"},
        {"a key already taken",
         [&] {
             pay(7);
             select("SELECT 1");
         },
         "ya hay una fila con la misma clave", "duplicate key value"},
        {"a missing table", [&] { select("SELECT * FROM unpaid"); }, "falta una tabla o una columna",
         "\"unpaid\" does not exist"},
        // A session that is read-only from its start is refused as it opens; this one became so afterwards.
        {"a read-only session", readOnly, "la base de datos es de solo lectura", "read-only transaction"},
    });
    // The ODBC driver says only that the statement failed: the connection must be asked whether it is gone.
    if (!isOdbc)
        expectReasons({{"a session that the server ended", terminated, "se perdió la conexión con el servidor",
                        "terminating connection due to administrator command"}});
}

INSTANTIATE_TEST_SUITE_P(, AFailedServer, testing::Values(Backend::postgresql, Backend::odbc),
                         [](const testing::TestParamInfo<Backend>& backend) {
                             return backend.param == Backend::postgresql ? "postgresql" : "odbc";
                         });

// The client libraries word a lost server over several indented lines, ending each sentence with a full stop. The user
// reads them on the one line that stops the run, after which more words follow.
TEST(ALostServer, IsToldOnOneLineAmongTheOtherWords) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases{
        {"server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n\tbefore "
         "or while processing the request.\n",
         "server closed the connection unexpectedly This probably means the server terminated abnormally before or "
         "while processing the request"},
        {"FATAL:  terminating connection due to administrator command\nserver closed the connection unexpectedly\n;\n"
         "The connection has been lost",
         "FATAL:  terminating connection due to administrator command server closed the connection unexpectedly ; The "
         "connection has been lost"},
        {"no connection to the server\n", "no connection to the server"},
    };
    for (const auto& [told, read] : cases) {
        SCOPED_TRACE(told);
        EXPECT_THAT([&] { throwConnectionLost(told); },
                    testing::ThrowsMessage<ConnectionLostError>(testing::StrEq(fmt::format(
                        "Error de la base de datos: se perdió la conexión con el servidor. Detalle: {}", read))));
    }
}

} // namespace
} // namespace nomina
