/*
 * Checks how a run behaves when it must not or cannot write: simulations, files that hold no
 * payroll, a full or read-only disk, missing file permissions, and server logins without the
 * rights. For files, a test takes the folder's contents before the run and compares them
 * afterwards, so a changed byte or a leftover journal counts as a failure. For a server, it reads
 * the payroll tables through the owner's connection and expects them empty. Refusals must come
 * with couldNotStart, nothing on standard output and a single line that gives the reason.
 */
#include "demo_fixture.hpp"
#include "platform/core/text.hpp"
#include "tests/support/accounts.hpp"
#include "tests/support/every_backend.hpp"

#include <fstream>
#include <functional>

namespace nomina {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are in the file when the function returns.
void write(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// A payroll database that `nomina crear` made, and that nothing holds open.
std::string createDemo(const Folder& folder, std::string_view journal = "") {
    const std::string path = folder.file("nomina.db");
    EXPECT_EQ(runNomina({"crear", path, "--demo"}).code, ExitCode::success);
    // With no journal given, the file keeps the mode that `crear` chose, a write-ahead log. The
    // mode is stored in the file only for WAL; a later connection finds it there.
    if (!journal.empty())
        connectTo(path)->executeScript(fmt::format("PRAGMA journal_mode = {}", journal));
    return path;
}

TEST(OpeningADatabase, ARunThatWritesNothingLeavesTheFileAsItWas) {
    // One way to run without writing: prepare puts a file in the folder and returns its path, and
    // printed is a part of what the run says on either stream.
    struct Case {
        std::string_view what;
        std::function<std::string(const Folder&)> prepare;
        Words options;
        std::string company;
        ExitCode code;
        std::string_view printed;
    };
    // A valid SQLite database that lacks the payroll tables, so it opens and is refused for what
    // it holds.
    const auto foreign = [](const Folder& folder) {
        const std::string path = folder.file("otra.db");
        connectTo(path, {.createIfMissing = true})
            ->executeScript("PRAGMA journal_mode = DELETE; CREATE TABLE otra (x)");
        return path;
    };
    // The inner lambda keeps a view, not a copy, of the bytes. That holds because the callers pass
    // string literals, which outlive the cases.
    const auto plainFile = [](std::string_view bytes) {
        return [bytes](const Folder& folder) {
            write(folder.file("vacio.db"), bytes);
            return folder.file("vacio.db");
        };
    };
    // SQLite takes an empty file for a database without tables, so that case fails on the missing
    // tables, while "hola" fails on the file format itself. The simulation runs under both journal
    // modes because each makes different files beside the database.
    const std::vector<Case> cases{
        {"a simulation, with a rollback journal",
         [](const Folder& f) { return createDemo(f, "DELETE"); },
         {"--simular"},
         "1",
         ExitCode::success,
         "Simulación: no se guardó nada."},
        {"a simulation, with a write-ahead log",
         [](const Folder& f) { return createDemo(f); },
         {"--simular"},
         "1",
         ExitCode::success,
         "Simulación: no se guardó nada."},
        {"an unknown company",
         [](const Folder& f) { return createDemo(f, "DELETE"); },
         {},
         "7",
         ExitCode::couldNotStart,
         "La empresa 7 no existe"},
        {"another program's database", foreign, {}, "1", ExitCode::couldNotStart, "no tiene las tablas de nómina"},
        {"an empty file", plainFile(""), {}, "1", ExitCode::couldNotStart, "no tiene las tablas de nómina"},
        {"a file that is no database",
         plainFile("hola\n"),
         {},
         "1",
         ExitCode::couldNotStart,
         "el archivo no es una base de datos. Detalle: file is not a database"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const Folder folder;
        const std::string path = each.prepare(folder);
        // Taken after prepare, so that only what the run does can make a difference.
        const auto before = folder.contents();
        const Printed printed = runNomina(liquidationOf(path, each.options, each.company));
        EXPECT_EQ(printed.code, each.code) << printed.err;
        EXPECT_THAT(printed.out + printed.err, HasSubstr(each.printed));
        // Compared inside EXPECT_TRUE, so a failure does not print whole database files.
        EXPECT_TRUE(folder.contents() == before);
    }
}

TEST(OpeningADatabase, ANewDatabaseKeepsAWriteAheadLog) {
    const Folder folder;
    const std::string path = createDemo(folder);
    // Twenty bytes reach just past the two version numbers, which are at offsets 18 and 19.
    const std::string header = folder.contents().at("nomina.db").substr(0, 20);
    // The file format's read and write versions: 2 for a write-ahead log, 1 for a rollback journal.
    EXPECT_EQ(header.substr(18, 2), std::string("\x02\x02"));
}

TEST(OpeningADatabase, OnAFullOrReadOnlyDiskSaysSoAndLeavesNothingBehind) {
    const Folder kept;
    const Folder small;
    const std::string database = createDemo(kept);
    // Results go to the first folder, because the mount over the second exists only inside the
    // child's namespace and vanishes with it. The marker is touched first, while the shell still
    // stops on errors, so it proves that the mount worked. After that `set +e` is needed: dd ends
    // in an error when the disk is full, and the runs are meant to fail. The closing `true` makes
    // the script return 0 all the same. The listing is taken before the remount, so it shows what
    // the run on the full disk left.
    const std::string script = fmt::format(R"(
        touch {0}/mounted
        cp {0}/nomina.db {1}/
        set +e
        dd if=/dev/zero of={1}/relleno bs=4096 2>/dev/null
        {2} liquidar {1}/nomina.db --empresa 1 --prototipo 1 --desde 2025-03-01 --hasta 2025-03-31 2>{0}/full
        ls -A {1} >{0}/left
        mount -o remount,ro {1}
        {2} liquidar {1}/nomina.db --empresa 1 --prototipo 1 --desde 2025-03-01 --hasta 2025-03-31 2>{0}/readonly
        {2} crear {1}/nueva.db 2>>{0}/readonly
        true)",
                                           kept.file(""), small.file(""), NOMINA_PATH);
    // Room for the copy of the database and 64 KiB more, which dd then fills with zeros until
    // nothing is free.
    const int exitCode = onSmallFilesystem(small.file(""), kept.contents().at("nomina.db").size() + 64 * 1024, script);
    const auto files = kept.contents();
    // Without the marker the mount itself was refused, which says nothing about the program, so
    // the test is skipped and does not fail.
    if (!files.contains("mounted"))
        GTEST_SKIP() << "No small filesystem can be mounted here: that needs root, or namespaces for every user.";
    ASSERT_EQ(exitCode, 0);
    // file("") ends in a slash, so the path has two in a row, both in the command and in the
    // message expected here.
    EXPECT_EQ(files.at("full"),
              fmt::format("nomina: No se pudo abrir \"{}/nomina.db\". Error de la base de datos: el disco "
                          "está lleno. Detalle: disk I/O error\n",
                          small.file("")));
    // Only the copied database and the filler: no journal or log stays behind.
    EXPECT_EQ(files.at("left"), "nomina.db\nrelleno\n");
    // MatchesRegex must match the whole text. The run on the existing database writes its line
    // first, and `crear` appends its own with `2>>`.
    EXPECT_THAT(files.at("readonly"),
                testing::MatchesRegex("nomina: No se pudo abrir .*nomina.db.*\\. La base de datos es "
                                      "de solo lectura: el disco en el que está se montó solo "
                                      "para lectura\\.\n"
                                      "nomina: No se pudo abrir .*nueva.db.*\\. Error de la base "
                                      "de datos: el disco está montado solo para lectura\\. "
                                      "Detalle: unable to open database file\n"));
}

/// Files and sessions that this user may read but not write.
class ReadOnly : public testing::Test {
protected:
    // The result leaves the lambda through the captured reference, since asNobody is given only
    // something to call.
    static Printed runAsReader(const Words& arguments) {
        Printed printed;
        asNobody([&] { printed = runNomina(arguments); });
        return printed;
    }

    /// A run and a simulation, each refused on one line, that leave the folder as it was.
    void expectRefusedToReader(const Folder& folder, const std::string& path, std::string_view reason) const {
        // Both snapshots are taken outside runAsReader, as the test's own user; only the run
        // itself is made as the reader.
        const auto before = folder.contents();
        // A simulation is refused like a real run, although it would save nothing.
        for (const Words& options : {Words{}, Words{"--simular"}}) {
            const Printed printed = runAsReader(liquidationOf(path, options));
            EXPECT_EQ(printed.code, ExitCode::couldNotStart);
            EXPECT_THAT(printed.err, HasSubstr(reason));
            EXPECT_EQ(std::ranges::count(printed.err, '\n'), 1);
            // Nothing on standard output shows that the refusal came before any contract was
            // reported.
            EXPECT_THAT(printed.out, IsEmpty());
        }
        EXPECT_TRUE(folder.contents() == before);
    }
};

TEST_F(ReadOnly, AFileThatCannotBeWrittenIsRefusedBeforeAnyContract) {
    for (const std::string_view journal : {"WAL", "DELETE"}) {
        SCOPED_TRACE(journal);
        const Folder folder;
        const std::string path = createDemo(folder, journal);
        // Done after createDemo, which has to write to the file. The folder stays open to all, so
        // the file alone stands in the way and the message must name it.
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        expectRefusedToReader(folder, path, "es de solo lectura: este usuario no puede escribir en el archivo");
    }
}

// SQLite writes through files that it makes beside the database: a journal, or a write-ahead log and its index.
TEST_F(ReadOnly, AFileInAFolderThatCannotBeWrittenIsRefusedBeforeAnyContract) {
    for (const std::string_view journal : {"WAL", "DELETE"}) {
        SCOPED_TRACE(journal);
        const Folder folder;
        const std::string path = createDemo(folder, journal);
        // The opposite of the test above: anyone may write to the file, but the folder takes no
        // new entries, so the message must name the folder.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
        const fs::path folderPath = fs::path(path).parent_path();
        fs::permissions(folderPath, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        expectRefusedToReader(folder, path, "es de solo lectura: este usuario no puede escribir en su carpeta");
        // Deleting a file needs write permission on its folder. Without this, remove_all in
        // Folder's destructor would fail for any user but root, and an exception that leaves a
        // destructor ends the program.
        fs::permissions(folderPath, fs::perms::all);
    }
}

/// A run and a simulation, each refused on one line that names the reason, and no password.
void expectRefused(const std::string& database, std::string_view reason) {
    // There is no folder to compare for a server, so the callers check afterwards that the tables
    // are still empty.
    for (const Words& options : {Words{}, Words{"--simular"}}) {
        SCOPED_TRACE(testing::PrintToString(options));
        const Printed printed = runNomina(liquidationOf(database, options));
        EXPECT_EQ(printed.code, ExitCode::couldNotStart);
        EXPECT_THAT(printed.err, HasSubstr(reason));
        EXPECT_EQ(std::ranges::count(printed.err, '\n'), 1) << printed.err;
        EXPECT_THAT(printed.err, Not(HasSubstr("secreto")));
        EXPECT_THAT(printed.out, IsEmpty());
    }
}

// The parameter is the way in which the refused run connects, directly or through ODBC; the
// company itself is made over PostgreSQL in both cases. Each test gets a new fixture and so a
// company of its own.
class ReadOnlyServer : public testing::TestWithParam<Backend> {
protected:
    const DemoCompany demo{Backend::postgresql};
};

TEST_P(ReadOnlyServer, AReadOnlySessionIsRefusedBeforeAnyContract) {
    // As a reporting role's would be, or a standby server's.
    const Login reader(*demo.operator->(), "lector", R"(
        GRANT {owner} TO {login};
        ALTER ROLE {login} SET default_transaction_read_only = on)");
    // Both logins get the owner's rights, so only the read-only setting can cause the refusal. The
    // first has it on its role, the second in the options of its connection.
    const Login writer(*demo.operator->(), "escritor", "GRANT {owner} TO {login}");
    for (const std::string& database :
         {reader.reach(GetParam()), writer.reach(GetParam(), "-cdefault_transaction_read_only=on")}) {
        SCOPED_TRACE(database);
        expectRefused(database, "es de solo lectura");
    }
    EXPECT_THAT(demo.written(), IsEmpty());
}

TEST_P(ReadOnlyServer, ALoginWithoutARightThatTheRunNeedsIsRefusedBeforeAnyContract) {
    constexpr std::string_view mayRead = R"(
        GRANT USAGE ON SCHEMA {schema} TO {login};
        GRANT SELECT ON ALL TABLES IN SCHEMA {schema} TO {login};)";
    // This and the text above end in a semicolon, so that further statements can be appended to
    // them. DELETE is left out here on purpose of the cases, which add it table by table.
    constexpr std::string_view mayWriteThePayroll = R"(
        GRANT INSERT ON nm_bases, nm_basld, nm_nosde, nm_noved, nm_preno, nm_tlesp TO {login};
        GRANT UPDATE ON nm_contr, nm_nosde, nm_preno TO {login};)";
    // Each case withholds something different: every right to write, then DELETE on one table,
    // then UPDATE on one table. In the last, REVOKE has to follow GRANT ALL to take effect. The
    // message changes from plural to singular when a single permission is missing.
    const struct {
        std::string_view suffix;
        std::string setUp;
        std::string_view missing;
    } cases[]{
        {"lector", std::string(mayRead),
         "le faltan los permisos INSERT en NM_BASES, NM_BASLD, NM_NOSDE, NM_NOVED, NM_PRENO, NM_TLESP; "
         "UPDATE en NM_CONTR, NM_NOSDE, NM_PRENO; DELETE en NM_BASES, NM_TLESP."},
        {"sin_borrar", std::string(mayRead) + std::string(mayWriteThePayroll) + "GRANT DELETE ON nm_bases TO {login}",
         "le falta el permiso DELETE en NM_TLESP."},
        {"sin_bloquear",
         std::string(mayRead) + "GRANT ALL ON ALL TABLES IN SCHEMA {schema} TO {login};" +
             "REVOKE UPDATE ON nm_contr FROM {login}",
         "le falta el permiso UPDATE en NM_CONTR."},
    };
    for (const auto& [suffix, setUp, missing] : cases) {
        SCOPED_TRACE(suffix);
        const Login login(*demo.operator->(), suffix, setUp);
        // The login's name is the suffix, an underscore and the current schema, so for a schema
        // "x" the first message speaks of "lector_x".
        expectRefused(login.reach(GetParam()),
                      fmt::format("El usuario {}_{} de la base de datos no puede guardar la nómina: {}", suffix,
                                  demo->select("SELECT current_schema() AS name").text("name"), missing));
    }
    // Must come before the successful run below, which fills these tables.
    EXPECT_THAT(demo.written(), IsEmpty());

    // Those rights are all that it needs.
    const Login payroll(*demo.operator->(), "nomina",
                        std::string(mayRead) + std::string(mayWriteThePayroll) +
                            "GRANT DELETE ON nm_bases, nm_tlesp TO {login}");
    // The same three groups of rights that the first case reported as missing, now granted
    // together, are enough for a full run.
    const Printed printed = runNomina(liquidationOf(payroll.reach(GetParam())));
    EXPECT_EQ(printed.code, ExitCode::success) << printed.err;
    // Twelve is the number of contracts that DemoCompany creates by default.
    EXPECT_THAT(printed.out, HasSubstr("Contratos liquidados: 12."));
}

// Runs each test of the fixture twice, once for each way to connect, with backendName supplying
// the name of the variant.
INSTANTIATE_TEST_SUITE_P(, ReadOnlyServer, testing::Values(Backend::postgresql, Backend::odbc), backendName);

} // namespace
} // namespace nomina
