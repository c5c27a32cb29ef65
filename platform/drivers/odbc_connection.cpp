#include "platform/drivers/odbc_connection.hpp"

#include "platform/core/guards.hpp"
#include "platform/drivers/failure.hpp"
#include "platform/drivers/postgresql_server.hpp"

namespace nomina {

namespace {

/// Whatever the data source says: the driver rolls nothing back, truth is 1 or 0, and line ends are left alone.
constexpr std::string_view postgresqlDriverSettings = ";Protocol=7.4-0;BoolsAsChar=0;LFConversion=0";

/// More than a storm of cancels would refuse in a row.
constexpr int maxRollbackAttempts = 10;

/// ODBC passes a numeric attribute in place of a pointer.
SQLPOINTER attribute(SQLULEN value) {
    return reinterpret_cast<SQLPOINTER>(value); // NOLINT(performance-no-int-to-ptr)
}

std::string diagnostic(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT field) {
    std::string text(2 * SQL_MAX_MESSAGE_LENGTH, '\0');
    SQLGetDiagField(type, handle, 1, field, text.data(), static_cast<SQLSMALLINT>(text.size()), nullptr);
    return writtenText(text);
}

SQLHANDLE speakingVersion3(const OdbcHandle& environment) {
    environment.check(SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION, attribute(SQL_OV_ODBC3), 0));
    return environment.get();
}

} // namespace

OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle_)))
        throwServerError("la conexión ODBC no está disponible");
}

OdbcHandle::~OdbcHandle() {
    SQLFreeHandle(type_, handle_);
}

bool OdbcHandle::check(SQLRETURN status) const {
    if (!SQL_SUCCEEDED(status) && status != SQL_NO_DATA)
        throwServerState(state(), diagnostic(type_, handle_, SQL_DIAG_MESSAGE_TEXT));
    return status != SQL_NO_DATA;
}

std::string OdbcHandle::state() const {
    return diagnostic(type_, handle_, SQL_DIAG_SQLSTATE);
}

OdbcConnection::OdbcConnection(const std::string& connectionString)
    : environment_(SQL_HANDLE_ENV, SQL_NULL_HANDLE), connection_(SQL_HANDLE_DBC, speakingVersion3(environment_)) {
    connect(connectionString);
    if (!isPostgresql())
        return;
    // Only now is it known which driver will read the settings.
    SQLDisconnect(get());
    connect(connectionString + std::string(postgresqlDriverSettings));
    execute(postgresqlSessionSettings);
}

OdbcConnection::~OdbcConnection() {
    SQLDisconnect(get());
}

void OdbcConnection::connect(std::string connectionString) {
    connection_.check(SQLDriverConnect(get(), nullptr, odbcText(connectionString), SQL_NTS, nullptr, 0, nullptr,
                                       SQL_DRIVER_NOPROMPT));
    std::string name(SQL_MAX_OPTION_STRING_LENGTH, '\0');
    connection_.check(SQLGetInfo(get(), SQL_DBMS_NAME, name.data(), static_cast<SQLSMALLINT>(name.size()), nullptr));
    serverName_ = writtenText(name);
}

void OdbcConnection::execute(std::string sql) {
    const OdbcHandle statement(SQL_HANDLE_STMT, get());
    checkRun(statement, SQLExecDirect(statement.get(), odbcText(sql), SQL_NTS));
    while (checkRun(statement, SQLMoreResults(statement.get()))) {
    }
}

bool OdbcConnection::checkRun(const OdbcHandle& statement, SQLRETURN status) {
    // Class 40 says that the server has rolled back, as the loser of a deadlock. PostgreSQL goes back to a savepoint.
    if (status == SQL_ERROR && isInTransaction_ && !isPostgresql() && statement.state().starts_with("40"))
        end(SQL_ROLLBACK);
    return statement.check(status);
}

// The driver can set such savepoints itself, but loses track of its own when ours are released around them.
void OdbcConnection::runGuarded(const std::function<void()>& run) {
    if (!isInTransaction_ || !isPostgresql())
        return run();
    const auto executeOrGiveUp = [this](const char* sql) {
        try {
            execute(sql);
        } catch (const DatabaseError&) {
            end(SQL_ROLLBACK);
            throw;
        }
    };
    executeOrGiveUp(setGuard);
    try {
        run();
    } catch (const Error&) {
        executeOrGiveUp(returnToGuard);
        throw;
    }
    executeOrGiveUp(releaseGuard);
}

bool OdbcConnection::isConnected() const {
    SQLUINTEGER dead = SQL_CD_FALSE;
    return !SQL_SUCCEEDED(SQLGetConnectAttr(get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) || dead != SQL_CD_TRUE;
}

void OdbcConnection::begin() {
    if (!isConnected())
        throwConnectionLost("");
    // A transaction that an end which failed, as under a cancel, may have left aborted would fail this one for
    // nothing. The driver may take it for ended already and send no rollback of its own, so the statement is one that
    // it does not tell apart; only a cancel or a lost connection makes it fail.
    for (int attempt = 0; isRollbackDue_ && isPostgresql() && attempt < maxRollbackAttempts; ++attempt) {
        try {
            execute("ABORT");
            isRollbackDue_ = false;
        } catch (const DatabaseError&) {
            // Cancelled: once more.
        }
    }
    // The driver commits what it takes for an open transaction when the mode changes.
    const SQLRETURN manual = SQLSetConnectAttr(get(), SQL_ATTR_AUTOCOMMIT, attribute(SQL_AUTOCOMMIT_OFF), 0);
    isRollbackDue_ = isRollbackDue_ || !SQL_SUCCEEDED(manual);
    connection_.check(manual);
    isInTransaction_ = true;
}

void OdbcConnection::end(SQLSMALLINT completion) {
    bool ended = false;
    const OnExit leave([this, &ended] {
        // Going back to automatic commits would store what a failed commit left pending.
        const bool rolledBack = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, get(), SQL_ROLLBACK));
        SQLSetConnectAttr(get(), SQL_ATTR_AUTOCOMMIT, attribute(SQL_AUTOCOMMIT_ON), 0);
        isInTransaction_ = false;
        isRollbackDue_ = !ended || !rolledBack;
    });
    connection_.check(SQLEndTran(SQL_HANDLE_DBC, get(), completion));
    ended = true;
}

} // namespace nomina
