#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace nomina {

/// A libpq connection on which a failed statement leaves the open transaction usable.
///
/// Inside a transaction a statement travels between setting a savepoint and releasing it, the three in one pipeline
/// and so in one round trip. Only a failure costs a second one, to go back to the savepoint.
class PostgresqlConnection {
public:
    using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

    struct Query {
        std::string sql;
        std::string preparedName; ///< Empty until the server has it.
    };

    explicit PostgresqlConnection(const std::string& uri);

    /// Prepares the query on its first run. A null pointer is a null value.
    Result run(Query& query, std::span<const char* const> values);
    /// Has the server forget the query, along with the next one that is run.
    void retire(const Query& query);

    void executeScript(const std::string& script);
    /// Without a savepoint: a failure ends the transaction.
    void execute(const std::string& sql);
    bool isInTransaction() const;

private:
    std::vector<Result> collectResults(std::size_t commands);
    [[noreturn]] void fail(const PGresult* result);

    std::unique_ptr<PGconn, decltype(&PQfinish)> handle_;
    std::uint64_t preparedCount_ = 0;
    std::vector<std::string> retiredNames_;
};

} // namespace nomina
