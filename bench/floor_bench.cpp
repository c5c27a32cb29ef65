// Times the engine against a bare replay of the very statements that it sends, on fresh copies of one demo database,
// pair by pair; on PostgreSQL also a database analysed while its pre-payroll was empty against a fresh one.
//
// usage: bench_floor DATABASE CONTRACTS [PAIRS]
// DATABASE is a file for SQLite, or postgresql:///NAME on a server where the user may create databases.

#include "demo_run.hpp"
#include "platform/core/errors.hpp"
#include "platform/drivers/connect.hpp"
#include "platform/drivers/postgresql_server.hpp"

#include <fmt/format.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <unordered_map>

namespace nomina {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Owns its text and values, because the recorder is handed only views and the replays run after
// the engine's connection has closed.
struct Sent {
    std::string sql;
    std::vector<Variant> values;
};

class Recording final : public StatementRecorder {
public:
    void sent(std::string_view sql, std::span<const Variant> values) override {
        statements.push_back({std::string(sql), {values.begin(), values.end()}});
    }
    std::vector<Sent> statements;
};

// Matches upper-case prefixes only. The replays run such statements directly instead of preparing
// them, provided that no values are bound.
bool isTransactionStatement(std::string_view sql) {
    return sql.starts_with("BEGIN") || sql.starts_with("COMMIT") || sql.starts_with("ROLLBACK") ||
           sql.starts_with("SAVEPOINT") || sql.starts_with("RELEASE");
}

/// The demo database, made once, and fresh copies of it.
class Place {
public:
    // name_ is declared before isServer_ and so is initialised first: the test reads the filled
    // member, not the parameter that was moved from. A database that already bears the name is
    // dropped and made anew.
    Place(std::string name, int contracts) : name_(std::move(name)), isServer_(name_.starts_with("postgresql:")) {
        // PostgreSQL neither drops a database nor takes it as a template while another session is
        // connected to it, so these statements go through a connection to the postgres database.
        if (isServer_)
            server_ = connectTo(withDatabase("postgres"));
        remove(name_);
        if (isServer_)
            server_->executeScript("CREATE DATABASE " + databaseOf(name_));
        createDemo(name_, contracts);
    }
    // The body runs before the members are destroyed, so server_ is still connected here.
    // Connections to the copies must be closed by then, or the server refuses to drop them.
    ~Place() {
        for (const std::string& copy : copies_)
            remove(copy);
        remove(name_);
    }
    bool isServer() const { return isServer_; }

    std::string copy() {
        // Numbered by the copies made so far: the first copy of bench is bench_1, the second
        // bench_2. No run therefore meets rows that another one wrote.
        std::string copy = fmt::format("{}_{}", name_, copies_.size() + 1);
        if (isServer_) {
            remove(copy);
            server_->executeScript(fmt::format("CREATE DATABASE {} TEMPLATE {}", databaseOf(copy), databaseOf(name_)));
        } else {
            // Only the main file is copied, so the demo must already be written back from its
            // write-ahead log, which SQLite does when the last connection closes.
            std::filesystem::copy_file(name_, copy, std::filesystem::copy_options::overwrite_existing);
        }
        copies_.push_back(copy);
        return copy;
    }

private:
    // Takes what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole name
    // is returned. PostgreSQL folds the unquoted name to lower case, so it has to be a plain
    // lower-case identifier.
    static std::string databaseOf(std::string_view name) { return std::string(name.substr(name.rfind('/') + 1)); }
    std::string withDatabase(std::string_view database) const {
        return name_.substr(0, name_.rfind('/') + 1) + std::string(database);
    }
    // A missing database or file is no error in either branch. SQLite's log and its index go with
    // the file, so that a leftover log never meets a new file of the same name.
    void remove(const std::string& name) {
        if (isServer_)
            server_->executeScript(fmt::format("DROP DATABASE IF EXISTS {}", databaseOf(name)));
        else
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(name + suffix);
    }

    std::string name_;
    bool isServer_;
    // Null for SQLite; each use is behind isServer_.
    std::unique_ptr<SDatabase> server_;
    std::vector<std::string> copies_;
};

struct Replay {
    // Counted by the PostgreSQL replay only; it stays 0 for SQLite.
    std::uint64_t roundTrips = 0;
    std::uint64_t failures = 0;
};

// For the steps that the replay cannot do without, such as opening and preparing: these throw,
// whereas a replayed statement that fails is only counted.
void requireSqlite(sqlite3* connection, int status) {
    if (status != SQLITE_OK && status != SQLITE_DONE && status != SQLITE_ROW)
        throw Error(fmt::format("sqlite3: {}", sqlite3_errmsg(connection)));
}

/// One prepared statement a text, its values bound with their types, every field of every row read.
Replay replaySqlite(const std::string& file, const std::vector<Sent>& statements) {
    sqlite3* connection = nullptr;
    // Without the CREATE flag a missing copy is an error, not a new empty database.
    requireSqlite(connection,
                  sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr));
    // Declared before the prepared statements and so destroyed after them: the statements are
    // finalised first, then the connection is closed.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> closing(connection, sqlite3_close_v2);
    // The driver's own settings.
    requireSqlite(connection, sqlite3_exec(connection,
                                           "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                                           "PRAGMA temp_store = MEMORY; PRAGMA cache_size = -65536",
                                           nullptr, nullptr, nullptr));
    std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>> prepared;
    Replay replay;
    // Volatile keeps the compiler from dropping the field reads, whose sum is used nowhere else.
    volatile std::size_t read = 0;
    for (const Sent& sent : statements) {
        if (sent.values.empty() && isTransactionStatement(sent.sql)) {
            if (sqlite3_exec(connection, sent.sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                ++replay.failures;
            continue;
        }
        auto kept = prepared.find(sent.sql);
        if (kept == prepared.end()) {
            sqlite3_stmt* statement = nullptr;
            requireSqlite(connection, sqlite3_prepare_v3(connection, sent.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                                                         &statement, nullptr));
            kept = prepared
                       .emplace(sent.sql,
                                std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>(statement, sqlite3_finalize))
                       .first;
        }
        sqlite3_stmt* const statement = kept->second.get();
        // SQLite counts parameters from 1. A reset keeps the old bindings, so nulls are bound
        // explicitly too.
        for (int place = 1; const Variant& value : sent.values) {
            switch (value.type()) {
            case ValueType::null: sqlite3_bind_null(statement, place); break;
            case ValueType::integer: sqlite3_bind_int64(statement, place, value.asInt64()); break;
            case ValueType::number: sqlite3_bind_double(statement, place, double(value.asNumber())); break;
            case ValueType::date: {
                const std::string text = value.asDate().iso();
                // The text dies at the end of this case, before the statement is stepped, so
                // SQLite has to take its own copy.
                sqlite3_bind_text64(statement, place, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            default:
                // No copy is needed here: the text belongs to the recorded statements, which
                // outlive the prepared ones.
                sqlite3_bind_text64(statement, place, value.textView().data(), value.textView().size(), SQLITE_STATIC,
                                    SQLITE_UTF8);
            }
            ++place;
        }
        // Steps until something other than a row comes back. SQLITE_DONE is then success, and any
        // other status counts as one failure without stopping the replay.
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(statement)) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                read = read + static_cast<std::size_t>(sqlite3_column_type(statement, column) == SQLITE_TEXT
                                                           ? sqlite3_column_bytes(statement, column)
                                                           : sqlite3_column_int64(statement, column));
        replay.failures += status == SQLITE_DONE ? 0 : 1;
        // Without the reset, binding the next values to this statement would be refused.
        sqlite3_reset(statement);
    }
    return replay;
}

/// One round trip a statement: BEGIN, each statement prepared once and then executed, COMMIT. Guarded, each statement
/// travels between a savepoint and its release in one pipeline, as the engine sends it.
Replay replayPostgresql(const std::string& uri, const std::vector<Sent>& statements, bool isGuarded = false) {
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(uri.c_str()), PQfinish);
    PGconn* const bare = connection.get();
    if (PQstatus(bare) != CONNECTION_OK)
        throw Error(fmt::format("libpq: {}", PQerrorMessage(bare)));
    Replay replay{.roundTrips = 2};
    // Counts a failure and takes ownership of the result, so a caller that ignores the return
    // value frees it at once. A null result has the status of a fatal error and is counted as
    // well.
    const auto check = [&](PGresult* result) {
        const ExecStatusType status = PQresultStatus(result);
        replay.failures += status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK ? 0 : 1;
        return std::unique_ptr<PGresult, decltype(&PQclear)>(result, PQclear);
    };
    check(PQexec(bare, postgresqlSessionSettings));
    std::unordered_map<std::string, std::string> names;
    std::vector<const char*> texts;
    volatile std::size_t read = 0;
    for (const Sent& sent : statements) {
        // One trip for each statement and one more to prepare a new text: the same text sent three
        // times adds 3 + 1 = 4.
        ++replay.roundTrips;
        if (sent.values.empty() && isTransactionStatement(sent.sql)) {
            check(PQexec(bare, sent.sql.c_str()));
            continue;
        }
        std::string& name = names[sent.sql];
        if (name.empty()) {
            // The lookup above has already inserted the new text, so the size includes it: the
            // first name is r1, the second r2.
            name = fmt::format("r{}", names.size());
            ++replay.roundTrips;
            // No parameter types are given, so the server infers them from the statement; the
            // values travel as text.
            check(PQprepare(bare, name.c_str(), sent.sql.c_str(), 0, nullptr));
        }
        texts.clear();
        // A null pointer stands for SQL NULL. The lengths are not passed, so libpq reads each text
        // up to its zero byte. The pointers lead into the recorded values, which outlive the call.
        for (const Variant& value : sent.values)
            texts.push_back(value.isNull() ? nullptr : value.textView().data());
        if (isGuarded) {
            // PQexec is not allowed in pipeline mode, so even the savepoint and its release, which
            // have no parameters, go through a PQsend function. The sync ends the batch.
            PQenterPipelineMode(bare);
            PQsendQueryParams(bare, "SAVEPOINT guard", 0, nullptr, nullptr, nullptr, nullptr, 0);
            PQsendQueryPrepared(bare, name.c_str(), int(texts.size()), texts.data(), nullptr, nullptr, 0);
            PQsendQueryParams(bare, "RELEASE guard", 0, nullptr, nullptr, nullptr, nullptr, 0);
            PQpipelineSync(bare);
            // Each of the three commands yields its result and then a null that closes it; both
            // must be fetched before the next command's result can be reached.
            for (int command = 0; command < 3; ++command) {
                check(PQgetResult(bare));
                PQclear(PQgetResult(bare));
            }
            // This is the result of the sync itself. While it is pending, the connection cannot
            // leave pipeline mode.
            PQclear(PQgetResult(bare));
            PQexitPipelineMode(bare);
            continue;
        }
        const auto result =
            check(PQexecPrepared(bare, name.c_str(), int(texts.size()), texts.data(), nullptr, nullptr, 0));
        for (int row = 0; row < PQntuples(result.get()); ++row)
            for (int column = 0; column < PQnfields(result.get()); ++column)
                read = read + static_cast<std::size_t>(PQgetlength(result.get(), row, column));
    }
    return replay;
}

template <class Work>
Seconds timed(Work work) {
    const auto start = Clock::now();
    work();
    return Clock::now() - start;
}

// User plus system time of this process over all its threads. Work done by a PostgreSQL server is
// not in it, so the gap to the elapsed time includes the waiting.
Seconds processorTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval time) { return Seconds(double(time.tv_sec) + double(time.tv_usec) * 1e-6); };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// The processor time of the engine's last run, its own process's.
Seconds engineProcessor{};

Seconds liquidate(const std::string& name, StatementRecorder* recorder = nullptr) {
    const Seconds before = processorTime();
    // The connection is a temporary that lives until the end of the full expression, so opening
    // and closing it are both within the time, as they are in the replays.
    const Seconds elapsed = timed([&] { liquidateMarch(*connectTo(name, {.recorder = recorder})); });
    engineProcessor = processorTime() - before;
    return elapsed;
}

// Takes a copy, so the caller's order survives the sort. The list must not be empty. Three values
// give the middle one; four give index 2, the upper of the two in the middle.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// The median ratio of `measured` to `reference`, timed pair by pair, each pair in the other order from the last.
double ratio(int pairs, const std::function<Seconds()>& measured, const std::function<Seconds()>& reference,
             Seconds& bestMeasured, Seconds& bestReference) {
    std::vector<double> ratios;
    // Starting at the maximum lets the first run win. Wrapped runs compare themselves with these
    // same variables, so they must be set before the first call.
    bestMeasured = bestReference = Seconds::max();
    for (int pair = 0; pair < pairs; ++pair) {
        Seconds first{};
        Seconds second{};
        // Alternating the order keeps a steady drift, such as a warming machine, from favouring
        // one side.
        if (pair % 2 == 0) {
            first = measured();
            second = reference();
        } else {
            second = reference();
            first = measured();
        }
        bestMeasured = std::min(bestMeasured, first);
        bestReference = std::min(bestReference, second);
        // Above 1 means that the measured side was slower in this pair.
        ratios.push_back(first / second);
    }
    return median(ratios);
}

// For example, 1000 contracts in 2 s are 500 contracts/s and 2000 µs each.
std::string rate(int contracts, Seconds elapsed) {
    return fmt::format("{:.0f} contracts/s, {:.0f} µs each", contracts / elapsed.count(),
                       elapsed.count() * 1e6 / contracts);
}

void measure(const std::string& name, int contracts, int pairs) {
    Place place(name, contracts);
    const char* const product = place.isServer() ? "PostgreSQL" : "SQLite";
    const char* const bare = place.isServer() ? "bare libpq, one round trip a statement" : "bare sqlite3";

    Recording recording;
    const std::string recorded = place.copy();
    // This run only collects the statements, and its time is discarded. Its copy is kept to count
    // the rows that the engine wrote.
    liquidate(recorded, &recording);
    fmt::print("{}, {} contracts, {:.1f} statements each{}\n", product, contracts,
               double(recording.statements.size()) / contracts, place.isServer() ? ", never analysed" : "");

    Replay replay;
    std::string replayed;
    Seconds replayProcessor{};
    // The copy is made before liquidate starts its clock, so copying does not count as engine
    // time.
    const auto engine = [&] { return liquidate(place.copy()); };
    // Each call overwrites replay, replayed and replayProcessor, so the failures, round trips and
    // rows printed below are those of the last replay.
    const auto replaying = [&] {
        replayed = place.copy();
        const Seconds before = processorTime();
        const Seconds elapsed = timed([&] {
            replay = place.isServer() ? replayPostgresql(replayed, recording.statements)
                                      : replaySqlite(replayed, recording.statements);
        });
        replayProcessor = processorTime() - before;
        return elapsed;
    };
    // The processor time printed is that of the fastest run, whose time is printed.
    Seconds engineTime = Seconds::max();
    Seconds replayTime = Seconds::max();
    Seconds engineFastestProcessor{};
    Seconds replayFastestProcessor{};
    // Wraps a run so that its processor time is kept when it beats the fastest so far. The
    // processor time is held by reference because the run itself sets it. With 3.0, 2.5 and 2.8 s,
    // the value kept is that of the second run.
    const auto keepingFastest = [](const auto& run, Seconds& fastest, const Seconds& processor, Seconds& kept) {
        return [&run, &fastest, &processor, &kept] {
            const Seconds elapsed = run();
            if (elapsed < fastest)
                kept = processor;
            return elapsed;
        };
    };
    const double engineToReplay =
        ratio(pairs, keepingFastest(engine, engineTime, engineProcessor, engineFastestProcessor),
              keepingFastest(replaying, replayTime, replayProcessor, replayFastestProcessor), engineTime, replayTime);
    fmt::print("  engine:          {}, {:.0f} µs of them in its own process\n  {}: {}, {:.0f} µs in its own process{}\n"
               "  engine / replay: {:.2f}, median of {} pairs\n",
               rate(contracts, engineTime), engineFastestProcessor.count() * 1e6 / contracts, bare,
               rate(contracts, replayTime), replayFastestProcessor.count() * 1e6 / contracts,
               place.isServer() ? fmt::format(", {:.1f} round trips each", double(replay.roundTrips) / contracts) : "",
               engineToReplay, pairs);
    if (replay.failures > 0)
        fmt::print("  the replay saw {} statements fail\n", replay.failures);
    fmt::print("  written by the engine: {}\n  written by the replay: {}\n", writtenRows(*connectTo(recorded)),
               writtenRows(*connectTo(replayed)));

    if (!place.isServer())
        return;
    Seconds guardedTime{};
    // ratio resets replayTime and fills it again, so the figures of the first comparison must be
    // printed before this call.
    const double guardedToPlain = ratio(
        pairs, [&] { return timed([&] { replayPostgresql(place.copy(), recording.statements, true); }); },
        [&] { return timed([&] { replayPostgresql(place.copy(), recording.statements); }); }, guardedTime, replayTime);
    fmt::print(
        "  the same replay, each statement behind a savepoint: {}\n  guarded / plain: {:.2f}, median of {} pairs\n",
        rate(contracts, guardedTime), guardedToPlain, pairs);

    std::string analysed;
    const auto onAnalysed = [&] {
        // Copying and analysing happen outside the time returned, which is that of liquidate
        // alone. The last copy's name stays in analysed for the row count at the end.
        analysed = place.copy();
        // As at the start of a period: the pre-payroll and the bases are empty, and the statistics say so.
        connectTo(analysed)->executeScript("ANALYZE");
        return liquidate(analysed);
    };
    Seconds analysedTime{};
    Seconds freshTime{};
    const double analysedToFresh = ratio(pairs, onAnalysed, engine, analysedTime, freshTime);
    fmt::print("  analysed while its pre-payroll was empty: {}\n  never analysed:  {}\n"
               "  analysed / fresh: {:.2f}, median of {} pairs\n  written on the analysed database: {}\n",
               rate(contracts, analysedTime), rate(contracts, freshTime), analysedToFresh, pairs,
               writtenRows(*connectTo(analysed)));
}

} // namespace
} // namespace nomina

// The try block spans the whole of main, so arguments that std::stoi rejects are reported like any
// other error. By then unwinding has destroyed the Place and removed its databases.
int main(int argc, char** argv) try {
    if (argc < 3 || argc > 4)
        throw nomina::Error("usage: bench_floor DATABASE CONTRACTS [PAIRS]");
    nomina::measure(argv[1], std::stoi(argv[2]), argc == 4 ? std::stoi(argv[3]) : 3);
} catch (const std::exception& failure) {
    fmt::print(stderr, "{}\n", failure.what());
    return EXIT_FAILURE;
}
