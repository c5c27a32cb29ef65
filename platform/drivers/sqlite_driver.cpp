#include "platform/drivers/drivers.hpp"
#include "platform/drivers/failure.hpp"
#include "platform/drivers/savepoints.hpp"
#include "platform/drivers/sqlite_procedures.hpp"
#include "platform/drivers/sqlite_statement.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace nomina {

namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

/// The one value of a statement that answers with one.
std::string answerOf(sqlite3* handle, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK)
        throwLastError(handle);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> finalized(statement, sqlite3_finalize);
    if (sqlite3_step(statement) != SQLITE_ROW)
        throwLastError(handle);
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

/// A file system mounted for reading only, which no user can write to, whatever the file's permissions.
bool isOnReadOnlyMount(const std::string& path) {
    struct statvfs mount {};
    return statvfs(path.c_str(), &mount) == 0 && (mount.f_flag & ST_RDONLY) != 0;
}

/// Why a file could not be opened. The system says only that something on the way is missing, also when a file that
/// was to be made could not be, after which SQLite looks for one that it could only read.
[[noreturn]] void throwCannotOpen(sqlite3* handle, const std::string& path, int status, bool createIfMissing) {
    if (handle == nullptr)
        throwFailure(Reason::unknown, sqlite3_errstr(status));
    Reason reason = reasonOfSqlite(handle);
    const std::filesystem::path given = std::filesystem::path(path).parent_path();
    const std::string folder = given.empty() ? "." : given.string();
    if (reason == Reason::missingFile && !std::filesystem::is_directory(folder))
        reason = Reason::missingFolder;
    else if (reason == Reason::missingFile && createIfMissing && isOnReadOnlyMount(folder))
        reason = Reason::readOnlyMount;
    else if (reason == Reason::missingFile && createIfMissing)
        reason = Reason::noPermission;
    throwFailure(reason, sqlite3_errmsg(handle));
}

/// The write-ahead log and its index that SQLite makes beside a database on opening it, as long as they may have to be
/// removed: on a full disk opening fails after it made them, and before they hold anything.
class FilesMadeBeside {
public:
    explicit FilesMadeBeside(const std::string& path) : path_(path) {
        for (const char* suffix : {"-wal", "-shm"})
            if (std::string file = path + suffix; path != ":memory:" && !std::filesystem::exists(file))
                files_.push_back(std::move(file));
    }
    /// Removes them unless another connection has since begun to use them: its log's index has taken a whole region,
    /// or it holds the database, as every connection that uses the log does while it is open.
    ~FilesMadeBeside() {
        constexpr std::uintmax_t indexRegion = 32768;
        std::error_code ignored;
        const auto isUnused = [&](const std::string& file) {
            // A file that is not there, as when the database keeps a rollback journal, is as good as unused.
            const std::uintmax_t size = std::filesystem::file_size(file, ignored);
            return size == static_cast<std::uintmax_t>(-1) || size < (file.ends_with("-wal") ? 1 : indexRegion);
        };
        const auto isThere = [&](const std::string& file) { return std::filesystem::exists(file, ignored); };
        if (!std::ranges::any_of(files_, isThere) || !std::ranges::all_of(files_, isUnused))
            return;
        withDatabaseToItself([&] {
            for (const std::string& file : files_)
                std::filesystem::remove(file, ignored);
        });
    }
    FilesMadeBeside(const FilesMadeBeside&) = delete;
    FilesMadeBeside& operator=(const FilesMadeBeside&) = delete;

    void keep() { files_.clear(); }

private:
    /// Runs `action` under the database's exclusive lock, as SQLite removes the log when its last connection closes,
    /// and not at all when another connection holds the database. The lock is taken through SQLite's own file, which
    /// knows the locks of this process's other connections; a connection that reads nothing makes no file.
    template <class Action>
    void withDatabaseToItself(Action action) const {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(path_.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        const Connection connection(handle, sqlite3_close_v2);
        sqlite3_file* file = nullptr;
        if (handle == nullptr || sqlite3_db_readonly(handle, "main") != 0 ||
            sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
            file->pMethods == nullptr)
            return;
        if (file->pMethods->xLock(file, SQLITE_LOCK_SHARED) != SQLITE_OK)
            return;
        if (file->pMethods->xLock(file, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK)
            action();
        file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
    }

    std::string path_;
    std::vector<std::string> files_;
};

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
    FilesMadeBeside madeBeside(path);
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (createIfMissing ? SQLITE_OPEN_CREATE : 0);
    const int status = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    Connection connection(handle, sqlite3_close_v2);
    if (status != SQLITE_OK)
        throwCannotOpen(handle, path, status, createIfMissing);
    // A file that this user may only read is taken as read-only. Every use of the database writes, and what was begun
    // would fail contract after contract.
    if (sqlite3_db_readonly(handle, "main") != 0 && isOnReadOnlyMount(path))
        throw DatabaseError("La base de datos es de solo lectura: el disco en el que está se montó solo para lectura.");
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
    madeBeside.keep();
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
