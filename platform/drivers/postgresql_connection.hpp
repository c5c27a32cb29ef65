#pragma once

#include "platform/drivers/statement_recorder.hpp"

#include <libpq-fe.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nomina {

/// A libpq connection on which a failed statement leaves the open transaction usable, and that saves round trips.
///
/// Inside a transaction one savepoint, the guard, marks the state after the last write that succeeded: a failure goes
/// back to it, which undoes the failed statement and nothing before it. A read changes nothing, so it runs without a
/// savepoint of its own; after a write the guard is set again, in the pipeline of the next statement or the COMMIT.
/// It is first set after the transaction's first statement, since a failure before it leaves nothing to keep: the
/// transaction is rolled back, and begins again with the next statement.
/// Writes whose answer is not needed wait in the pipeline for the next statement or the COMMIT, and BEGIN waits for
/// the first statement, so that they all cost one round trip. A write that fails undoes the writes that waited with
/// it, and spoils the transaction anyway. Only a failure costs another, to go back to the guard. A read that the caller
/// expects soon goes after the next statement that waits for its answer, behind the guard, and answers its own run
/// while nothing has been written since to the tables that it names (any table, when it names none); should it fail,
/// the guard undoes it and it is run again when asked. A write changes the table that its text names after INSERT INTO,
/// UPDATE or DELETE FROM; any other, a call of a function that writes among them, may change every table. A kept plan
/// is made again each time its statement's runs double, so that it follows tables that grow during a run whatever their
/// statistics said when it was first made.
class PostgresqlConnection {
public:
    using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

    struct Query {
        std::string sql;
        std::string preparedName; ///< Empty until the server has it.
        std::uint64_t runs = 0;
        bool isRead = false; ///< Changes no row and takes no lock, so that its failure needs only itself undone.
        /// For a write, the table that it changes, read from its text when it first runs; empty for every table.
        std::optional<std::string> changedTable;
    };

    explicit PostgresqlConnection(const std::string& uri, StatementRecorder* recorder = nullptr);

    /// Prepares the query when it is new or its plan is due to be made again. A null pointer is a null value.
    Result run(Query& query, std::span<const char* const> values);
    /// Like run(), but inside a transaction the query waits to go with the next statement or the COMMIT. Should it
    /// fail there, it is an EarlierWriteError that names `subject` and the query's table and carries `owner`, and the
    /// transaction can only be rolled back.
    void queue(Query& query, std::span<const char* const> values, std::string_view subject, int owner = 0);
    /// Inside a transaction, sends a read of a prepared query after the next statement that is run, so that a run of
    /// it with the same values before any later write to `tables` takes that answer without a round trip of its own.
    /// None named stands for every table.
    void readAhead(Query& query, std::span<const char* const> values, std::span<const std::string_view> tables = {});
    /// Has the server forget the query, along with the next one that is run. Due before the query goes, since the
    /// connection refers to it until then.
    void retire(const Query& query);

    void begin();
    void commit();
    void rollback();
    void executeScript(const std::string& script);
    enum class SavepointChange { set, released, undone };
    /// Runs a statement that sets, releases or goes back to a savepoint of the caller's own, and keeps the guard after
    /// it. Going back undoes the writes queued since the savepoint whatever became of them, and forgets their failure.
    /// A failure ends the transaction.
    void executeSavepoint(const std::string& sql, SavepointChange change);
    /// Also while the server's transaction is aborted: only a rollback ends it.
    bool isInTransaction() const;
    bool isConnected() const { return PQstatus(handle_.get()) == CONNECTION_OK; }
    /// Since the connection was made.
    std::uint64_t roundTrips() const { return roundTrips_; }

private:
    /// Where the connection's transaction and its guard stand.
    enum class Stage {
        none,          ///< No transaction is open.
        beginDue,      ///< BEGIN waits to go with the first statement.
        unguarded,     ///< BEGIN is sent and nothing since: a failure ends the transaction, and loses nothing.
        firstGuardDue, ///< The transaction's first statement is sent, and the guard due after it.
        guarded,       ///< The guard stands after everything sent that may have written.
        guardBehind,   ///< The guard is set, and writes have been sent since.
    };
    /// What moves the stage on.
    enum class Event {
        begin,            ///< A transaction is asked for, or begins again after its first statement failed.
        beginSent,        ///< BEGIN goes into the pipeline.
        sent,             ///< A write, or the transaction's first statement: the guard is due after it.
        guardSet,         ///< The guard is set again, or for the first time.
        failed,           ///< What was sent after the guard failed or was not run.
        firstGuardNotSet, ///< A failure came before the command that was to set the first guard.
        ended,            ///< Committed, rolled back, or gone with the connection.
    };

    void on(Event event);
    bool hasGuard() const { return stage_ == Stage::guarded || stage_ == Stage::guardBehind; }
    bool isGuardDue() const { return stage_ == Stage::firstGuardDue || stage_ == Stage::guardBehind; }

    /// A command in the open pipeline, and the queued write that it belongs to, if any.
    struct Sent {
        std::size_t write;
    };
    /// A queued write, for its failure to name.
    struct Write {
        std::size_t subjectStart; ///< Of its subject, among those of the pipeline's writes.
        std::size_t subjectSize;
        const Query* query; ///< Null once retired, when its text is kept here.
        std::string retiredSql;
        int owner;
    };
    struct Failure {
        std::string state;
        std::string message;
        std::optional<int> earlierWrite; ///< The owner of the queued write that failed, if it was one.
    };
    struct Answers {
        std::vector<Result> results;
        std::vector<Sent> sent;
        std::vector<Write> writes;
        std::string subjects; ///< Of the writes, one after another.
        /// The command that set the transaction's first guard, if the pipeline has it.
        std::size_t firstGuard = std::numeric_limits<std::size_t>::max();
    };
    /// A read sent ahead, before and after its answer comes.
    struct ReadAhead {
        Query* query;
        std::vector<std::optional<std::string>> values;
        std::vector<std::string> tables; ///< That its answer depends on; none for every table.
        std::size_t command;             ///< Its place in the pipeline that carries it.
        Result answer{nullptr, PQclear};
    };

    void openPipeline();
    std::size_t send(int accepted, std::size_t write);
    std::size_t sendPrepared(const char* name, std::span<const char* const> values, std::size_t write);
    Answers collect();
    /// Keeps the room of answers that have been read, for the next pipeline's.
    void recycle(Answers& answers);
    void requireSuccess(const Answers& answers);
    /// Sends what waits in the pipeline, BEGIN included, and throws the first failure in it.
    void flush();
    /// Sets the guard again after the writes sent since it was set.
    void moveGuard();
    void executeNow(const char* sql);
    /// Goes back to a savepoint of the caller's, and never only to the guard, which may stand after the writes to
    /// undo. A failure ends the transaction.
    void goBack(const std::string& sql);
    bool isDueForPlan(const Query& query) const;
    static bool isReadOf(const ReadAhead& ahead, const Query& query, std::span<const char* const> values);
    /// Drops the answers that the write makes stale.
    void dropAnswersAhead(Query& write);
    /// The answer of the same read sent ahead, or null.
    Result takeReadAhead(const Query& query, std::span<const char* const> values);
    /// Sends the reads waiting to go ahead, but one that is `ran`'s own.
    void sendReadsAhead(const Query& ran, std::span<const char* const> values);
    /// Takes the answers of the reads sent ahead out of `answers`; true when one of them failed.
    bool keepReadsAhead(Answers& answers);
    void record(std::string_view sql, std::span<const char* const> values = {});
    /// Names the queued write that failed, if it was one.
    [[noreturn]] void fail(const PGresult* result, const Write* write = nullptr, std::string_view subject = {});
    [[noreturn]] void throwFailure(const Failure& failure);

    std::unique_ptr<PGconn, decltype(&PQfinish)> handle_;
    StatementRecorder* recorder_;
    std::uint64_t preparedCount_ = 0;
    std::uint64_t roundTrips_ = 0;
    std::vector<std::string> retiredNames_;
    Stage stage_ = Stage::none;
    /// The command of the open pipeline that sets the transaction's first guard; past the end when it has none.
    std::size_t firstGuard_ = std::numeric_limits<std::size_t>::max();
    std::vector<Sent> sent_;
    std::vector<Write> queuedWrites_;
    std::string queuedSubjects_;
    std::optional<Failure> failedWrite_; ///< Spoils the transaction for COMMIT.
    /// For each savepoint of the caller's that is set, what spoiled the transaction before it.
    std::vector<std::optional<Failure>> failedBeforeSavepoint_;
    std::vector<ReadAhead> readsAhead_;
    Answers spare_;                       ///< The room of the answers last read, for the next pipeline's.
    std::vector<const char*> aheadTexts_; ///< Room for the values of a read sent ahead.
};

} // namespace nomina
