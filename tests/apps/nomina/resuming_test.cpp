#include "demo_fixture.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <thread>

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// The real program, running beside the test.
class Process {
public:
    explicit Process(const Words& arguments) {
        Words words = Words{NOMINA_PATH} + arguments;
        std::vector<char*> pointers;
        for (std::string& word : words)
            pointers.push_back(word.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const int failure = posix_spawn(&id_, NOMINA_PATH, &quiet, nullptr, pointers.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (failure != 0)
            throw std::system_error(failure, std::generic_category(), NOMINA_PATH);
    }

    void send(int signal) const { kill(id_, signal); }

    /// As a shell gives it: 128 plus the signal, for a process that was killed.
    int exitCode() const {
        int status = 0;
        waitpid(id_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t id_ = 0;
};

void awaitRowsOf(const DemoCompany& demo, int employee) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (demo.paid(employee).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

/// Every SQLite database that this process opens while it lives can grow by only so many pages: it fills up as a full
/// disk does, with the same error.
class PageLimit {
public:
    explicit PageLimit(int pages) {
        pages_ = pages;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&limit));
    }
    ~PageLimit() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&limit)); }
    PageLimit(const PageLimit&) = delete;
    PageLimit& operator=(const PageLimit&) = delete;

private:
    static int limit(sqlite3* connection, const char**, const sqlite3_api_routines*) {
        const std::string pragma = "PRAGMA max_page_count = " + std::to_string(pages_);
        return sqlite3_exec(connection, pragma.c_str(), nullptr, nullptr, nullptr);
    }

    static inline int pages_ = 0;
};

/// March, on a database that fills up after a few contracts.
Printed liquidateMarchFillingUp(const DemoCompany& demo, const Words& options = {}) {
    const int pages = demo->select("PRAGMA page_count").integer("page_count");
    const PageLimit limit(pages + 4);
    return demo.liquidateMarch(options);
}

/// A run that stopped after paying some contracts, with one line on its standard error, and the same command then
/// pays the rest as an unbroken run would.
void expectStoppedAndResumed(const DemoCompany& demo, const Printed& stopped, int contracts) {
    EXPECT_EQ(stopped.code, ExitCode::incomplete);
    EXPECT_EQ(std::ranges::count(stopped.err, '\n'), 1) << stopped.err;
    const int paid = demo->select("SELECT COUNT(DISTINCT cod_empl) AS paid FROM nm_preno").integer("paid");
    EXPECT_GT(paid, 0);
    EXPECT_LT(paid, contracts);
    EXPECT_THAT(stopped.out, HasSubstr(fmt::format("Contratos liquidados: {}. Ya liquidados antes: 0. Con error: 0. "
                                                   "Pendientes: {}.\n",
                                                   paid, contracts - paid)));

    const Printed resumed = demo.liquidateMarch();
    EXPECT_EQ(resumed.code, ExitCode::success);
    EXPECT_THAT(resumed.out, HasSubstr(fmt::format("Ya liquidados antes: {}.", paid)));
    EXPECT_EQ(demo.written(), unbrokenMarch(contracts));
}

TEST(StoppingAtAFullDisk, KeepsWhatWasPaidAndTheSameCommandThenPaysTheRest) {
    constexpr int contracts = 60;
    const DemoCompany demo(Backend::sqlite, contracts);
    const Printed full = liquidateMarchFillingUp(demo);
    EXPECT_THAT(full.err, HasSubstr("el disco está lleno. Detalle: database or disk is full"));
    EXPECT_THAT(full.out, Not(HasSubstr("database or disk is full")));
    expectStoppedAndResumed(demo, full, contracts);
}

// Under "ORA" the engine commits as it writes, so the contract in hand may keep rows that the same command would then
// take for a payroll already paid.
TEST(StoppingAtAFullDisk, UnderOraNamesTheContractThatKeepsWhatWasWritten) {
    constexpr int contracts = 60;
    const DemoCompany demo(Backend::sqlite, contracts);
    const Printed full = liquidateMarchFillingUp(demo, {"--motor", "ORA"});
    EXPECT_EQ(full.code, ExitCode::incomplete);
    EXPECT_THAT(full.err, testing::MatchesRegex(".*database or disk is full\\. Con ORA queda guardado lo que ya se "
                                                "escribió del empleado 10[0-9][0-9], contrato 1: revíselo .*"));
    EXPECT_EQ(std::ranges::count(full.err, '\n'), 1) << full.err;
}

TEST(StoppingAtAFullDisk, OnARealFilesystemThatFillsUp) {
    constexpr int contracts = 60;
    const Folder kept;
    const Folder small;
    const std::string database = kept.file("nomina.db");
    ASSERT_EQ(runNomina({"crear", database, "--demo", "--contratos", std::to_string(contracts)}).code,
              ExitCode::success);
    const std::size_t size = kept.contents().at("nomina.db").size();
    // Room for the shared-memory index and a few contracts in the log, the database being copied in first.
    const std::string script = fmt::format(R"(
        touch {0}/mounted
        cp {0}/nomina.db {1}/
        set +e
        {2} liquidar {1}/nomina.db --empresa 1 --prototipo 1 --desde 2025-03-01 --hasta 2025-03-31 >{0}/out 2>{0}/err
        echo $? >{0}/code
        cp {1}/nomina.db* {0}/)",
                                           kept.file(""), small.file(""), NOMINA_PATH);
    const int exitCode = onSmallFilesystem(small.file(""), size + 160 * 1024, script);
    const auto files = kept.contents();
    if (!files.contains("mounted"))
        GTEST_SKIP() << "No small filesystem can be mounted here: that needs root, or namespaces for every user.";
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(files.at("code"), "2\n");
    EXPECT_THAT(files.at("err"),
                HasSubstr("el disco está lleno. Detalle: database or disk is full. Se detuvo la nómina"));
    EXPECT_EQ(std::ranges::count(files.at("err"), '\n'), 1) << files.at("err");
    const auto stored = connectTo(database);
    const int paid = stored->select("SELECT COUNT(DISTINCT cod_empl) AS paid FROM nm_preno").integer("paid");
    EXPECT_GT(paid, 0);
    EXPECT_LT(paid, contracts);
    EXPECT_THAT(files.at("out"), HasSubstr(fmt::format("Con error: 0. Pendientes: {}.\n", contracts - paid)));

    EXPECT_EQ(runNomina(liquidationOf(database)).code, ExitCode::success);
    EXPECT_EQ(writtenIn(*stored), unbrokenMarch(contracts));
}

/// The same database, reached by a session that the server lists under this name.
std::string underApplicationName(const std::string& database, std::string_view application) {
    if (database.starts_with("odbc:"))
        return fmt::format("{} application_name={}}}", database.substr(0, database.size() - 1), application);
    return fmt::format("{}&application_name={}", database, application);
}

// The server ends the run's session, as it does when it stops. The run stops with one line, the contract in hand
// waits with the rest, and the same command then pays them.
TEST(StoppingAtALostServer, KeepsWhatWasPaidAndTheSameCommandThenPaysTheRest) {
    constexpr int contracts = 300;
    for (const Backend backend : {Backend::postgresql, Backend::odbc}) {
        SCOPED_TRACE(backend == Backend::odbc ? "odbc" : "postgresql");
        const DemoCompany demo(backend, contracts);
        const std::string application = fmt::format("nomina_lost_{}", getpid());
        Words command = demo.command();
        command[1] = underApplicationName(command[1], application);
        auto run = std::async(std::launch::async, [&] { return runNomina(command); });
        awaitRowsOf(demo, 1005);
        connectTo(demo.name())
            ->select("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = :name",
                     {application});
        const Printed lost = run.get();
        EXPECT_THAT(lost.err, HasSubstr("se perdió la conexión con el servidor"));
        EXPECT_THAT(lost.err, HasSubstr(". Se detuvo la nómina: cuando el servidor vuelva a responder, repita la misma "
                                        "orden para liquidar los contratos pendientes.\n"));
        // The client library's message reads as one sentence among the others.
        EXPECT_THAT(lost.err, Not(testing::AnyOf(HasSubstr("\\x"), HasSubstr(".."))));
        expectStoppedAndResumed(demo, lost, contracts);
    }
}

class Resuming : public testing::TestWithParam<Backend> {};

TEST_P(Resuming, AFailedContractIsUndoneAndPaidOnceItsFormulaIsMended) {
    const DemoCompany demo(GetParam());
    demo->execute("UPDATE nm_conce SET fli_nove = 'VAL_NOVE +' WHERE cod_conc = 62");
    const Printed broken = demo.liquidateMarch();
    EXPECT_EQ(broken.code, ExitCode::incomplete);
    EXPECT_THAT(broken.out, HasSubstr("Empleado 1011, contrato 1: Concepto(62) Hay error en la formula de liquidación "
                                      "de novedad\nEmpleado 1011, contrato 1: Concepto(62) Fórmula: Se esperaba un "
                                      "valor y se encontró el final en la posición 11\n"));
    EXPECT_THAT(broken.out, HasSubstr("liquidados: 10. Ya liquidados antes: 0. Con error: 2."));
    EXPECT_THAT(demo.paid(1011), IsEmpty());

    demo->execute("UPDATE nm_conce SET fli_nove = 'VAL_NOVE' WHERE cod_conc = 62");
    const Printed mended = demo.liquidateMarch();
    EXPECT_EQ(mended.code, ExitCode::success);
    EXPECT_THAT(mended.out, HasSubstr("liquidados: 2. Ya liquidados antes: 10. Con error: 0."));
    EXPECT_EQ(demo.written(), unbrokenMarch());
}

// PostgreSQL receives a row with the statements that follow it, and so finds it refused later.
TEST_P(Resuming, AContractWhoseRowIsRefusedIsUndoneAndSaysWhichConceptAndStatement) {
    const DemoCompany demo(GetParam());
    demo->executeScript(GetParam() == Backend::sqlite
                            ? R"(CREATE TRIGGER refused BEFORE INSERT ON nm_preno
                                  WHEN NEW.cod_empl = 1011 AND NEW.cod_conc = 62
                                 BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END)"
                            : "ALTER TABLE nm_preno ADD CONSTRAINT refused CHECK (cod_empl <> 1011 OR cod_conc <> 62)");
    const Printed refused = demo.liquidateMarch();
    EXPECT_EQ(refused.code, ExitCode::incomplete);
    EXPECT_THAT(refused.out, HasSubstr("liquidados: 11. Ya liquidados antes: 0. Con error: 1."));
    EXPECT_THAT(refused.out, HasSubstr("Empleado 1011, contrato 1: "));
    // Sent with a later concept's statement, the row is still that concept's.
    if (GetParam() == Backend::postgresql) {
        EXPECT_THAT(refused.out,
                    testing::MatchesRegex("(.|\n)*Empleado 1011, contrato 1: Concepto\\(62\\) [^\n]*"
                                          "\\. Al escribir la prenómina del concepto 62 en NM_PRENO\n(.|\n)*"));
    }
    EXPECT_THAT(demo.paid(1011), IsEmpty());

    demo->executeScript(GetParam() == Backend::sqlite ? "DROP TRIGGER refused"
                                                      : "ALTER TABLE nm_preno DROP CONSTRAINT refused");
    EXPECT_EQ(demo.liquidateMarch().code, ExitCode::success);
    EXPECT_EQ(demo.written(), unbrokenMarch());
}

TEST_P(Resuming, ARunThatIsInterruptedAndThenKilledEndsLikeAnUnbrokenOne) {
    constexpr int contracts = 600;
    const DemoCompany demo(GetParam(), contracts);
    const Process interrupted(demo.command());
    awaitRowsOf(demo, 1005);
    interrupted.send(SIGINT);
    EXPECT_EQ(interrupted.exitCode(), static_cast<int>(ExitCode::incomplete));

    const int next = demo->select("SELECT MAX(cod_empl) + 5 AS next FROM nm_preno").integer("next");
    const Process killed(demo.command());
    awaitRowsOf(demo, next);
    killed.send(SIGKILL);
    EXPECT_EQ(killed.exitCode(), 128 + SIGKILL);

    EXPECT_EQ(demo.liquidateMarch().code, ExitCode::success);
    EXPECT_EQ(demo.written(), unbrokenMarch(contracts));
}

TEST_P(Resuming, ProcessesThatRaceForTheSameContractsPayEachOnce) {
    constexpr int contracts = 120;
    const DemoCompany demo(GetParam(), contracts);
    for (const Process& racer : {Process(demo.command()), Process(demo.command()), Process(demo.command())})
        EXPECT_EQ(racer.exitCode(), 0);
    EXPECT_EQ(demo.written(), unbrokenMarch(contracts));
}

// Under "ORA" the engine commits the refused amount as it writes it, so the second run must not get that far.
TEST_P(Resuming, AContractThatEarnedNothingIsNotRefusedItsLoanTwice) {
    for (const Words& engine : {Words{}, Words{"--motor", "ORA"}}) {
        SCOPED_TRACE(testing::PrintToString(engine));
        const DemoCompany demo(GetParam());
        demo->execute(R"(INSERT INTO nm_diasn (cod_empr, cod_empl, nro_cont, cod_conc, fec_desd, fec_hast, num_dias)
                         VALUES (1, 1007, '1', 41, '2025-03-01', '2025-03-31', 30))");
        EXPECT_EQ(demo.liquidateMarch(Words{"--empleado", "1007"} + engine).code, ExitCode::success);
        EXPECT_THAT(demo.liquidateMarch(Words{"--empleado", "1007"} + engine).out,
                    HasSubstr("liquidados: 0. Ya liquidados antes: 1."));
        EXPECT_THAT(demo.rows("SELECT val_nove, nov_gene FROM nm_nosde"), ElementsAre("1100000 N"));
    }
}

// Employee 1007 is refused part of a deduction in March's payroll A: a payroll of another type paid that day is no
// re-run of it, and pays him.
TEST_P(Resuming, ADeductionRefusedInOnePayrollSkipsNoOtherPaidThatDay) {
    for (const Words& engine : {Words{}, Words{"--motor", "ORA"}}) {
        SCOPED_TRACE(testing::PrintToString(engine));
        const DemoCompany demo(GetParam());
        EXPECT_EQ(demo.liquidateMarch(Words{"--empleado", "1007"} + engine).code, ExitCode::success);
        ASSERT_THAT(demo.rows("SELECT fec_pago, nov_gene FROM nm_nosde"), ElementsAre("31/03/2025 N"));
        EXPECT_THAT(demo.liquidateMarch(Words{"--empleado", "1007", "--tipo", "B"} + engine).out,
                    HasSubstr("liquidados: 1. Ya liquidados antes: 0."));
        EXPECT_THAT(demo.rows("SELECT DISTINCT tip_nomi FROM nm_preno ORDER BY 1"), ElementsAre("A", "B"));
    }
}

INSTANTIATE_TEST_SUITE_P(On, Resuming, testing::Values(Backend::sqlite, Backend::postgresql),
                         [](const auto& run) { return run.param == Backend::sqlite ? "SQLite" : "PostgreSQL"; });

} // namespace
} // namespace nomina
