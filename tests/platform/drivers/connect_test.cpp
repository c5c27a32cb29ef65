#include "platform/drivers/connect.hpp"
#include "tests/support/every_backend.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace nomina {
namespace {

class Connecting : public OnEveryBackend {};

TEST_P(Connecting, TheFamilyCanBeChosenButTheProductIsWhatItIs) {
    const bool isFile = GetParam() == Backend::sqlite;
    EXPECT_EQ(database.engineName(), isFile ? "MSSQL" : "PG");
    const auto oracle = connectTo(testDatabase.name(), {.engineName = "ORA"});
    EXPECT_EQ(oracle->engineName(), "ORA");
    EXPECT_EQ(oracle->product(), isFile ? Product::sqlite : Product::postgresql);
}

INSTANTIATE_TEST_SUITE_P(, Connecting, everyBackend, backendName);

// PostgreSQL's ODBC driver names its log after the program and the process, in /tmp, where nothing removes it. ctest
// gives the tests a driver set-up of their own, which logs nothing. A log of an earlier process may bear this one's
// number, so what counts is that connecting neither makes such a file nor adds to one.
TEST(ConnectingThroughOdbc, LeavesNoLogBehind) {
    if (std::getenv("ODBCSYSINI") == nullptr)
        GTEST_SKIP() << "Outside ctest the driver logs as the system's odbcinst.ini says.";
    const auto logsOfThisProcess = [suffix = fmt::format("{}.log", getpid())] {
        std::map<std::string, std::uintmax_t> sizes;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/tmp")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("psqlodbc_") && name.ends_with(suffix))
                sizes[name] = entry.file_size();
        }
        return sizes;
    };
    const auto before = logsOfThisProcess();
    const TestDatabase odbc(Backend::odbc);
    EXPECT_EQ(valuesOf(connectTo(odbc.name())->select("SELECT 1 AS one")), Values{1});
    EXPECT_EQ(logsOfThisProcess(), before);
}

TEST(ConnectingToAFile, NeitherMakesOneUnaskedNorTakesAnotherKind) {
    const TestDatabase neighbour(Backend::sqlite);
    const std::string path = neighbour.name() + ".other";
    EXPECT_THAT([&] { connectTo(path); }, failsNaming(path));
    EXPECT_FALSE(std::filesystem::exists(path));

    std::ofstream(path) << std::string(200, 'x');
    EXPECT_THAT([&] { connectTo(path, {.createIfMissing = true}); }, failsNaming(path));
    EXPECT_THROW(connectTo(""), DatabaseError);
    EXPECT_EQ(valuesOf(connectTo(":memory:")->select("SELECT 1")), Values{1});
}

TEST(AFailedConnection, NamesTheDatabaseButNotItsPassword) {
    for (const char* name : {
             "postgresql://ana:hush@127.0.0.1:1/nomina",
             "postgresql://ana:a1:hush/b2@127.0.0.1:1/nomina",
             "postgresql://ana:hush%zz@127.0.0.1:1/nomina",
             "postgresql://127.0.0.1:1/nomina?user=ana&password=hush&sslmode=disable",
             "postgresq://ana:hush@127.0.0.1/nomina",
             "odbc:DSN=nomina;UID=ana;Pwd=hush",
             "odbc:Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=1;Database=nomina;Password={a1;hush};UID=ana",
         }) {
        EXPECT_THAT([&] { connectTo(name); }, failsNaming("nomina")) << name;
        EXPECT_THAT([&] { connectTo(name); }, testing::Not(failsNaming("hush"))) << name;
    }
}

TEST(ADataModule, HasNoConnectionUntilGivenOne) {
    EXPECT_THAT([] { DataModule().database(); }, failsNaming("conexión"));
}

} // namespace
} // namespace nomina
