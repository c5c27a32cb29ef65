// What the platform adds to a bare prepared statement: a one-row query is reopened inside a transaction and two of its
// fields are read by name. The PostgreSQL server is the one that PGHOST and its kin name.

#include "platform/data/query.hpp"
#include "platform/drivers/connect.hpp"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <array>
#include <cstdlib>

namespace nomina {
namespace {

// Must match the codes 0 to 999 that the script inserts, so that each lookup finds exactly one
// row.
constexpr int employees = 1'000;
constexpr int company = 1;
// An in-memory database belongs to its connection, so each benchmark has to fill its own.
constexpr const char* fileName = ":memory:";
constexpr const char* serverName = "postgresql://";

// The table is temporary: it disappears with the connection and leaves nothing on the server.
// Employee 7, for instance, has contract C7 and wage 1300007.5.
constexpr const char* setUpSql = R"(
    CREATE TEMPORARY TABLE wages (
        cod_empr INTEGER, cod_empl BIGINT, nro_cont VARCHAR(12), sue_basi DOUBLE PRECISION,
        PRIMARY KEY (cod_empr, cod_empl));
    WITH RECURSIVE codes(code) AS (SELECT 0 UNION ALL SELECT code + 1 FROM codes WHERE code < 999)
    INSERT INTO wages SELECT 1, code, 'C' || code, 1300000.5 + code FROM codes;
    ANALYZE wages)";
constexpr const char* namedSql =
    "SELECT nro_cont, sue_basi FROM wages WHERE cod_empr = :company AND cod_empl = :employee";
// SQLite treats $1 and $2 as parameter names and numbers them in order of appearance, so binding
// by position works on both products.
constexpr const char* bareSql = "SELECT nro_cont, sue_basi FROM wages WHERE cod_empr = $1 AND cod_empl = $2";

template <class Reopen>
void measure(benchmark::State& state, Reopen reopen) {
    int employee = 0;
    // Each iteration asks for another employee, from 1 up to 999 and then 0 again.
    for ([[maybe_unused]] const auto iteration : state)
        reopen(employee = (employee + 1) % employees);
}

// Taking the contract as a std::string makes the bare variants pay for building one too.
// DoNotOptimize keeps the unused values from being optimised away.
void keep(std::string contract, Extended wage) {
    benchmark::DoNotOptimize(contract);
    benchmark::DoNotOptimize(wage);
}

void bareSqlite(benchmark::State& state) {
    sqlite3* connection = nullptr;
    sqlite3_stmt* statement = nullptr;
    sqlite3_open_v2(fileName, &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(connection, setUpSql, nullptr, nullptr, nullptr);
    // One transaction around the loop spares each lookup a transaction of its own, as in the
    // variants that go through the platform.
    sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(connection, bareSql, -1, &statement, nullptr);
    measure(state, [statement](int employee) {
        sqlite3_bind_int(statement, 1, company);
        sqlite3_bind_int(statement, 2, employee);
        while (sqlite3_step(statement) == SQLITE_ROW)
            keep(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), sqlite3_column_double(statement, 1));
        // The column text is valid only until the statement is stepped or reset; keep has copied
        // it by now.
        sqlite3_reset(statement);
    });
    // sqlite3_close refuses to close a connection that still has unfinalised statements.
    sqlite3_finalize(statement);
    sqlite3_close(connection);
}

void barePostgresql(benchmark::State& state) {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(serverName), PQfinish);
    // Without a server only this benchmark is skipped, and the others still run.
    if (PQstatus(connection.get()) != CONNECTION_OK)
        return state.SkipWithError(PQerrorMessage(connection.get()));
    PQclear(PQexec(connection.get(), setUpSql));
    PQclear(PQexec(connection.get(), "BEGIN"));
    PQclear(PQprepare(connection.get(), "wage", bareSql, 0, nullptr));
    measure(state, [&connection](int employee) {
        // The strings need a name of their own, because the array below only points into them.
        const std::array texts{std::to_string(company), std::to_string(employee)};
        const std::array values{texts[0].c_str(), texts[1].c_str()};
        PGresult* result = PQexecPrepared(connection.get(), "wage", 2, values.data(), nullptr, nullptr, 0);
        keep(PQgetvalue(result, 0, 0), std::strtod(PQgetvalue(result, 0, 1), nullptr));
        PQclear(result);
    });
}

std::unique_ptr<SDatabase> withWages(const char* name) {
    auto database = connectTo(name);
    database->executeScript(setUpSql);
    return database;
}

void reopenedQuery(benchmark::State& state, const char* name) {
    const auto database = withWages(name);
    const Transaction transaction(*database);
    // Built once and reopened in each iteration, whereas localDataset passes the SQL text to
    // select every time.
    SQuery query(*database, namedSql);
    measure(state, [&query](int employee) {
        query.open({company, employee});
        keep(query.text("NRO_CONT"), query.number("SUE_BASI"));
    });
}

void localDataset(benchmark::State& state, const char* name) {
    const auto database = withWages(name);
    const Transaction transaction(*database);
    measure(state, [&database](int employee) {
        const Dataset wage = database->select(namedSql, {company, employee});
        keep(wage.text("NRO_CONT"), wage.number("SUE_BASI"));
    });
}

BENCHMARK(bareSqlite);
BENCHMARK_CAPTURE(reopenedQuery, sqlite, fileName);
BENCHMARK_CAPTURE(localDataset, sqlite, fileName);
// Waiting for the server takes no processor time here, so the PostgreSQL runs are measured by the
// wall clock.
BENCHMARK(barePostgresql)->UseRealTime();
BENCHMARK_CAPTURE(reopenedQuery, postgresql, serverName)->UseRealTime();
BENCHMARK_CAPTURE(localDataset, postgresql, serverName)->UseRealTime();

} // namespace
} // namespace nomina
