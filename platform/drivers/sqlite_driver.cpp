#include "platform/drivers/drivers.hpp"
#include "platform/drivers/failure.hpp"
#include "platform/drivers/savepoints.hpp"
#include "platform/drivers/sqlite_procedures.hpp"
#include "platform/drivers/sqlite_statement.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace nomina {

namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

/// The one value of a statement that answers with one.
std::string answerOf(sqlite3* handle, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK)
        throwServerError(sqlite3_errmsg(handle));
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> finalized(statement, sqlite3_finalize);
    if (sqlite3_step(statement) != SQLITE_ROW)
        throwServerError(sqlite3_errmsg(handle));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    return text == nullptr ? "" : text;
}

/// SQLite writes through a journal, or a write-ahead log and its index, that it makes beside the database and removes
/// afterwards: without leave to do so in the folder, a file that may be written is no better than one that may not.
/// Only a log and an index that another connection has left there already are enough.
bool canMakeFilesBeside(const std::string& path) {
    // As the process's own identity, which SQLite's opening of the files goes by.
    const auto mayWrite = [](const char* name, int mode) { return faccessat(AT_FDCWD, name, mode, AT_EACCESS) == 0; };
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (path == ":memory:" || mayWrite(folder.empty() ? "." : folder.c_str(), W_OK | X_OK))
        return true;
    return mayWrite((path + "-wal").c_str(), W_OK) && mayWrite((path + "-shm").c_str(), W_OK);
}

/// SQLite counts the memory it takes under a lock of the whole process, and nothing here reads the count. Only before
/// the first connection can the count be stopped; afterwards this does nothing.
void stopMemoryStatistics() {
    [[maybe_unused]] static const int status = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

Connection openFile(const std::string& path, const ConnectOptions& options) {
    const bool createIfMissing = options.createIfMissing;
    if (path.empty())
        throwServerError("falta el nombre del archivo");
    stopMemoryStatistics();
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (createIfMissing ? SQLITE_OPEN_CREATE : 0);
    const int status = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    Connection connection(handle, sqlite3_close_v2);
    if (status != SQLITE_OK)
        throwServerError(sqlite3_errstr(status));
    // A file that this user may only read is taken as read-only. Every use of the database writes, and what was begun
    // would fail contract after contract.
    if (sqlite3_db_readonly(handle, "main") != 0)
        throw DatabaseError("La base de datos es de solo lectura: este usuario no puede escribir en el archivo.");
    if (!canMakeFilesBeside(path))
        throw DatabaseError("La base de datos es de solo lectura: este usuario no puede escribir en su carpeta, donde "
                            "SQLite crea los archivos con los que escribe en ella.");

    sqlite3_busy_timeout(handle, static_cast<int>(options.lockWait.count()));
    // Otherwise a quoted name that is no column would be taken for a text.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // Opening writes nothing to the file: reading its mode refuses a file that is no database, and only one that is
    // being made takes a write-ahead log, which it then keeps. With that log a commit need not wait for the disk. A
    // killed process loses nothing that it committed; a power cut may undo the last transactions, but only whole.
    std::string journal = answerOf(handle, "PRAGMA journal_mode");
    if (createIfMissing && answerOf(handle, "PRAGMA page_count") == "0")
        journal = answerOf(handle, "PRAGMA journal_mode = WAL");
    if (journal == "wal")
        executeSqlite(handle, "PRAGMA synchronous = NORMAL");
    executeSqlite(handle, "PRAGMA temp_store = MEMORY; PRAGMA cache_size = -65536");
    return connection;
}

class SqliteDriver final : public Driver {
public:
    SqliteDriver(const std::string& path, const ConnectOptions& options)
        : connection_(openFile(path, options)), engineName_(options.engineName.empty() ? "MSSQL" : options.engineName),
          procedures_(connection_.get(), engineName_), recorder_(options.recorder) {}

    Product product() const override { return Product::sqlite; }
    const std::string& engineName() const override { return engineName_; }

    std::unique_ptr<Statement> prepare(const SqlText& sql) override {
        return prepareSqliteStatement(connection_.get(), procedures_.withCallsExpanded(sql.tokens), recorder_);
    }

    // A read runs in the process, with no round trip to save.
    bool readsAhead() const override { return false; }
    // Nor a write, which fails at once.
    bool holdsWritesBack() const override { return false; }

    std::unique_ptr<Procedure> prepareProcedure(const std::string& name) override {
        const auto definition = procedures_.find(name);
        if (!definition)
            throwMissingProcedure(name);
        // The call selects from the function just found, by the name that it was found under.
        return prepareFunctionCall(*this, definition->signature, [&](const SqlText& sql) {
            return prepareSqliteStatement(connection_.get(), procedures_.withCallsExpanded(sql.tokens, &*definition),
                                          recorder_);
        });
    }

    void executeScript(std::string_view script) override {
        const SqlTokens tokens = tokenizeSql(script);
        auto start = tokens.begin();
        for (auto at = start; at != tokens.end(); ++at) {
            // The semicolons inside a trigger do not end it.
            if (at->is(";") && sqlite3_complete(renderSql({start, at + 1}).c_str())) {
                executeStatement({start, at});
                start = at + 1;
            }
        }
        executeStatement({start, tokens.end()});
    }

    // Taking the write lock at once makes a second writer wait here, before it has read what the first will change.
    void begin(int level) override { execute(level == 0 ? "BEGIN IMMEDIATE" : beginSql(level)); }
    void commit(int level) override { execute(commitSql(level)); }
    void rollback(int level) override { execute(rollbackSql(level)); }
    bool isInTransaction() const override { return sqlite3_get_autocommit(connection_.get()) == 0; }

private:
    void execute(const std::string& sql) {
        if (recorder_)
            recorder_->sent(sql, {});
        executeSqlite(connection_.get(), sql);
    }

    void executeStatement(SqlSpan statement) {
        if (startsWith(statement, {"CREATE", "PROCEDURE"}))
            procedures_.create(statement);
        else
            execute(renderSql(procedures_.withCallsExpanded(statement)));
    }

    Connection connection_;
    std::string engineName_;
    SqliteProcedures procedures_;
    StatementRecorder* recorder_;
};

} // namespace

std::unique_ptr<Driver> openSqlite(const std::string& path, const ConnectOptions& options) {
    return std::make_unique<SqliteDriver>(path, options);
}

} // namespace nomina
