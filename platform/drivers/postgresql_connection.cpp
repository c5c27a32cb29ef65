#include "platform/drivers/postgresql_connection.hpp"

#include "platform/drivers/failure.hpp"
#include "platform/drivers/postgresql_server.hpp"

#include <fmt/format.h>

#include <utility>

namespace nomina {

namespace {

bool succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY;
}

std::string fieldOf(const PGresult* result, int field) {
    const char* text = PQresultErrorField(result, field);
    return text ? text : "";
}

} // namespace

PostgresqlConnection::PostgresqlConnection(const std::string& uri) : handle_(PQconnectdb(uri.c_str()), PQfinish) {
    PGconn* const connection = handle_.get();
    if (PQstatus(connection) != CONNECTION_OK)
        fail(nullptr);
    // libpq would print the server's notices on the standard error of the host.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    execute(postgresqlSessionSettings);
    for (const char* sql : {setGuard, releaseGuard})
        if (const Result result(PQprepare(connection, sql, sql, 0, nullptr), PQclear); !succeeded(result.get()))
            fail(result.get());
}

PostgresqlConnection::Result PostgresqlConnection::run(Query& query, std::span<const char* const> values) {
    PGconn* const connection = handle_.get();
    const bool isGuarded = isInTransaction();
    const bool isNew = query.preparedName.empty();
    const std::string name = isNew ? fmt::format("s{}", ++preparedCount_) : query.preparedName;
    std::size_t sent = 0;
    const auto count = [&](int accepted) {
        if (accepted == 0)
            fail(nullptr);
        return sent++;
    };
    const auto send = [&](const char* prepared, std::span<const char* const> texts = {}) {
        return count(PQsendQueryPrepared(connection, prepared, int(texts.size()), texts.data(), nullptr, nullptr, 0));
    };

    PQenterPipelineMode(connection);
    if (isGuarded)
        send(setGuard);
    for (const std::string& retired : std::exchange(retiredNames_, {}))
        count(
            PQsendQueryParams(connection, ("DEALLOCATE " + retired).c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    const std::size_t preparation =
        isNew ? count(PQsendPrepare(connection, name.c_str(), query.sql.c_str(), 0, nullptr)) : 0;
    const std::size_t execution = send(name.c_str(), values);
    if (isGuarded)
        send(releaseGuard);

    std::vector<Result> results = collectResults(sent);
    if (isNew && succeeded(results[preparation].get()))
        query.preparedName = name;
    for (const Result& result : results)
        if (!succeeded(result.get()))
            fail(result.get());
    return std::move(results[execution]);
}

void PostgresqlConnection::retire(const Query& query) {
    if (!query.preparedName.empty())
        retiredNames_.push_back(query.preparedName);
}

void PostgresqlConnection::executeScript(const std::string& script) {
    const bool isGuarded = isInTransaction();
    if (isGuarded)
        execute(setGuard);
    execute(script);
    if (isGuarded)
        execute(releaseGuard);
}

void PostgresqlConnection::execute(const std::string& sql) {
    if (const Result result(PQexec(handle_.get(), sql.c_str()), PQclear); !succeeded(result.get()))
        fail(result.get());
}

bool PostgresqlConnection::isInTransaction() const {
    return PQtransactionStatus(handle_.get()) == PQTRANS_INTRANS;
}

/// Sends the pipeline. Gives a result for each of its commands, and one more when its end fails.
std::vector<PostgresqlConnection::Result> PostgresqlConnection::collectResults(std::size_t commands) {
    PGconn* const connection = handle_.get();
    if (PQpipelineSync(connection) == 0)
        fail(nullptr);
    std::vector<Result> results;
    results.reserve(commands);
    while (results.size() < commands) {
        results.emplace_back(PQgetResult(connection), PQclear);
        PQclear(PQgetResult(connection)); // A null ends each command's results.
    }
    // Outside a transaction the commit comes at the end, and may still fail.
    if (Result end(PQgetResult(connection), PQclear); PQresultStatus(end.get()) != PGRES_PIPELINE_SYNC) {
        results.push_back(std::move(end));
        PQclear(PQgetResult(connection));
        PQclear(PQgetResult(connection));
    }
    PQexitPipelineMode(connection);
    return results;
}

void PostgresqlConnection::fail(const PGresult* result) {
    PGconn* const connection = handle_.get();
    const std::string state = fieldOf(result, PG_DIAG_SQLSTATE);
    const std::string message = state.empty() ? PQerrorMessage(connection) : fieldOf(result, PG_DIAG_MESSAGE_PRIMARY);
    // A transaction that cannot be rescued is ended, so that no later COMMIT seems to succeed.
    for (const char* rescue : {returnToGuard, "ROLLBACK"})
        if (PQtransactionStatus(connection) == PQTRANS_INERROR)
            PQclear(PQexec(connection, rescue));
    throwServerState(state, message.empty() ? "se perdió la conexión con el servidor" : message);
}

} // namespace nomina
