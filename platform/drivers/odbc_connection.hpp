#pragma once

#include <sql.h>
#include <sqlext.h>

#include <functional>
#include <string>

namespace nomina {

/// An environment, a connection or a statement of the ODBC driver manager.
class OdbcHandle {
public:
    OdbcHandle(SQLSMALLINT type, SQLHANDLE parent);
    ~OdbcHandle();
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    SQLHANDLE get() const { return handle_; }
    /// Throws the handle's diagnostics for a failed call. Otherwise tells whether the call had data to give.
    bool check(SQLRETURN status) const;
    /// The SQLSTATE of the last call; empty when it had nothing to report.
    std::string state() const;

private:
    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

class OdbcConnection {
public:
    explicit OdbcConnection(const std::string& connectionString);
    ~OdbcConnection();

    SQLHANDLE get() const { return connection_.get(); }
    /// What the server calls itself.
    const std::string& serverName() const { return serverName_; }
    bool isPostgresql() const { return serverName_ == "PostgreSQL"; }

    void execute(std::string sql);
    /// As OdbcHandle::check, for a call that ran a statement and so may have cost the transaction.
    bool checkRun(const OdbcHandle& statement, SQLRETURN status);

    /// Runs statements so that their failure undoes only them, which PostgreSQL alone does not do by itself.
    void runGuarded(const std::function<void()>& run);

    void begin();
    /// With SQL_COMMIT or SQL_ROLLBACK.
    void end(SQLSMALLINT completion);
    bool isInTransaction() const { return isInTransaction_; }
    /// As far as the driver knows without asking the server.
    bool isConnected() const;

private:
    void connect(std::string connectionString);

    OdbcHandle environment_;
    OdbcHandle connection_;
    std::string serverName_;
    bool isInTransaction_ = false;
    bool isRollbackDue_ = false; ///< The server's transaction may outlive an end that failed.
};

/// ODBC takes text through pointers that are neither const nor signed.
inline SQLCHAR* odbcText(std::string& text) {
    return reinterpret_cast<SQLCHAR*>(text.data());
}

/// The text that ODBC left in a buffer, up to its null character.
inline std::string writtenText(const std::string& buffer) {
    return buffer.substr(0, buffer.find('\0'));
}

} // namespace nomina
