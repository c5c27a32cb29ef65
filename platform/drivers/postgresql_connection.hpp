#pragma once

#include "platform/drivers/statement_recorder.hpp"

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nomina {

/// A libpq connection on which a failed statement leaves the open transaction usable, and that saves round trips.
///
/// Inside a transaction a statement travels between setting a savepoint and releasing it, the three in one pipeline.
/// Writes whose answer is not needed wait in the pipeline, behind one savepoint, for the next statement or the COMMIT,
/// and BEGIN waits for the first statement, so that they all cost one round trip. A write that fails undoes the writes
/// that waited with it, and spoils the transaction anyway. Only a failure costs another, to go back to the
/// savepoint. A kept plan is made again each time its statement's runs double, so that it follows tables that grow
/// during a run whatever their statistics said when it was first made.
class PostgresqlConnection {
public:
    using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

    struct Query {
        std::string sql;
        std::string preparedName; ///< Empty until the server has it.
        std::uint64_t runs = 0;
    };

    explicit PostgresqlConnection(const std::string& uri, StatementRecorder* recorder = nullptr);

    /// Prepares the query when it is new or its plan is due to be made again. A null pointer is a null value.
    Result run(Query& query, std::span<const char* const> values);
    /// Like run(), but inside a transaction the query waits to go with the next statement or the COMMIT. Should it
    /// fail there, the failure names `subject` and the query, and the transaction can only be rolled back.
    void queue(Query& query, std::span<const char* const> values, std::string_view subject);
    /// Has the server forget the query, along with the next one that is run.
    void retire(const Query& query);

    void begin();
    void commit();
    void rollback();
    void executeScript(const std::string& script);
    /// Without a savepoint: a failure ends the transaction.
    void execute(const std::string& sql);
    bool isInTransaction() const;
    /// Since the connection was made.
    std::uint64_t roundTrips() const { return roundTrips_; }

private:
    /// A command in the open pipeline, and the queued write that it belongs to, if any.
    struct Sent {
        std::size_t write;
    };
    struct Failure {
        std::string state;
        std::string message;
    };
    struct Answers {
        std::vector<Result> results;
        std::vector<Sent> sent;
        std::vector<std::string> writes;
    };

    void openPipeline();
    std::size_t send(int accepted, std::size_t write);
    std::size_t sendPrepared(const char* name, std::span<const char* const> values, std::size_t write);
    Answers collect();
    void requireSuccess(const Answers& answers);
    /// Sends what waits in the pipeline, BEGIN included, and throws the first failure in it.
    void flush();
    /// Releases the savepoint behind the queued writes.
    void closeWrites();
    void executeNow(const char* sql);
    bool isDueForPlan(const Query& query) const;
    void record(std::string_view sql, std::span<const char* const> values = {});
    /// Names the queued write that failed, if it was one.
    [[noreturn]] void fail(const PGresult* result, std::string_view write = {});
    [[noreturn]] void throwFailure(const Failure& failure);

    std::unique_ptr<PGconn, decltype(&PQfinish)> handle_;
    StatementRecorder* recorder_;
    std::uint64_t preparedCount_ = 0;
    std::uint64_t roundTrips_ = 0;
    std::vector<std::string> retiredNames_;
    bool isBeginWaiting_ = false;
    bool areWritesGuarded_ = false;
    std::vector<Sent> sent_;
    std::vector<std::string> queuedWrites_; ///< What each is, for its failure.
    std::optional<Failure> failedWrite_;    ///< Spoils the transaction for COMMIT.
};

} // namespace nomina
