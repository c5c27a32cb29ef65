/*
 * Opens a data source through ODBC and fits one driver to several families of servers. The name
 * that the server reports, or failing that the engine name in the options, picks the family, whose
 * savepoint statements serve the nested levels of a transaction. Level 0 is the connection's own
 * transaction. PostgreSQL has its own ways of preparing statements and procedures.
 */
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/drivers/drivers.hpp"
#include "platform/drivers/odbc_procedure.hpp"
#include "platform/drivers/odbc_statement.hpp"
#include "platform/drivers/postgresql_server.hpp"

#include <fmt/format.h>

#include <array>

namespace nomina {

namespace {

/// A family's statements for savepoints, as formats of the level. Some have no way of releasing one.
struct Savepoints {
    std::string_view set;
    // Empty where the family has none, and then nothing is sent.
    std::string_view release;
    std::string_view returnTo;
};

constexpr Savepoints standard{"SAVEPOINT level_{}", "RELEASE SAVEPOINT level_{}", "ROLLBACK TO SAVEPOINT level_{}"};
constexpr Savepoints oracle{standard.set, "", standard.returnTo};
// The server starts its transaction with the first statement that touches a table, and refuses a savepoint before.
constexpr Savepoints transactSql{
    "IF @@TRANCOUNT = 0 BEGIN BEGIN TRAN IF @@TRANCOUNT = 2 COMMIT TRAN END SAVE TRAN level_{}", "",
    "ROLLBACK TRAN level_{}"};

struct Family {
    std::string_view serverName; ///< How the server's own name begins.
    std::string_view engineName;
    Savepoints savepoints;
};

// Server names are compared by their beginning, so "Microsoft SQL Server" does not fall under "SQL
// Server". Two entries share the engine name SYBASE; a search by engine stops at the first, and
// both have the same savepoints.
constexpr std::array families{
    Family{"PostgreSQL", "PG", standard},
    Family{"Microsoft SQL Server", "MSSQL", transactSql},
    Family{"Adaptive Server", "SYBASE", transactSql},
    Family{"SQL Server", "SYBASE", transactSql},
    Family{"Oracle", "ORA", oracle},
    Family{"Informix", "INFORMIX", standard},
};

// The engine name counts only when the server's is not recognized. An empty one matches no family
// and ends in the error.
const Family& familyOf(std::string_view serverName, std::string_view engineName) {
    for (const Family& family : families)
        if (serverName.starts_with(family.serverName))
            return family;
    for (const Family& family : families)
        if (engineName == family.engineName)
            return family;
    throw DatabaseError(fmt::format("No se reconoce el servidor \"{}\": indique el nombre de su motor.", serverName));
}

class OdbcDriver final : public Driver {
public:
    OdbcDriver(const std::string& source, const ConnectOptions& options)
        : connection_(contains(source, "=") ? source : "DSN=" + source),
          family_(familyOf(connection_.serverName(), options.engineName)),
          engineName_(options.engineName.empty() ? family_.engineName : options.engineName) {
        if (const std::string setting = lockWaitSetting(options); !setting.empty() && connection_.isPostgresql())
            connection_.execute(setting);
    }

    Product product() const override { return connection_.isPostgresql() ? Product::postgresql : Product::other; }
    const std::string& engineName() const override { return engineName_; }

    std::unique_ptr<Statement> prepare(const SqlText& sql) override {
        const auto make = [this](const SqlText& text) { return prepareOdbcStatement(connection_, text); };
        // For PostgreSQL the way of making a statement is passed on, not a finished statement.
        return connection_.isPostgresql() ? typedByItsValues(sql, make) : make(sql);
    }

    std::unique_ptr<Procedure> prepareProcedure(const std::string& name) override {
        return connection_.isPostgresql() ? preparePostgresqlFunction(*this, name)
                                          : prepareOdbcProcedure(connection_, name);
    }

    void executeScript(std::string_view script) override {
        // On PostgreSQL, inside a transaction, a failing script undoes only its own work.
        connection_.runGuarded([&] { connection_.execute(std::string(script)); });
    }

    void begin(int level) override { level == 0 ? connection_.begin() : execute(family_.savepoints.set, level); }

    void commit(int level) override {
        // Where a family cannot release a savepoint, committing an inner level sends nothing, and
        // its work simply stays in the outer transaction.
        level == 0 ? connection_.end(SQL_COMMIT) : execute(family_.savepoints.release, level);
    }

    void rollback(int level) override {
        if (level == 0)
            return connection_.end(SQL_ROLLBACK);
        execute(family_.savepoints.returnTo, level);
        // Returning to a savepoint undoes what followed it but leaves it set, so it is then
        // released where that is possible.
        execute(family_.savepoints.release, level);
    }

    bool isInTransaction() const override { return connection_.isInTransaction(); }
    bool isConnected() const override { return connection_.isConnected(); }

private:
    void execute(std::string_view savepointFormat, int level) {
        // The format is chosen at run time, hence fmt::runtime; level 2 gives, for instance,
        // "SAVEPOINT level_2".
        if (!savepointFormat.empty())
            connection_.execute(fmt::format(fmt::runtime(savepointFormat), level));
    }

    // The order of these members matters: the family is found from the open connection's server
    // name, and the engine name may come from the family.
    OdbcConnection connection_;
    const Family& family_;
    std::string engineName_;
};

} // namespace

std::unique_ptr<Driver> openOdbc(const std::string& source, const ConnectOptions& options) {
    return std::make_unique<OdbcDriver>(source, options);
}

} // namespace nomina
