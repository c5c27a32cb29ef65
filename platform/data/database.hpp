#pragma once

#include "platform/data/dataset.hpp"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nomina {

class Driver;
class Procedure;
class Statement;
struct KeptStatement;
struct SqlText;

/// What a connection kept for a caller's text or name, as the caller holds it, so that the next run need not look the
/// text or name up again. It serves only while the connection keeps that very entry, so it is nothing on another
/// connection or after the connection let its entries go; the caller forgets it when its text or name changes.
template <class Entry>
class Held {
public:
    void forget() { entry_ = nullptr; }

private:
    friend class SDatabase;
    Entry* entry_ = nullptr;
    std::uint64_t generation_ = 0; ///< Of the connection's entries when this one was given.
};

using HeldStatement = Held<KeptStatement>;
using HeldProcedure = Held<Procedure>;

/// The tables that a read's answer depends on, in their names as the schema gives them. None named stands for every
/// table, which is always right.
using ReadTables = std::span<const std::string_view>;
inline constexpr ReadTables everyTable{};

/// The software that is really behind a connection, whatever family it goes by.
enum class Product { sqlite, postgresql, other };

/// A connection. It keeps its prepared statements by text, and a failed statement leaves an open transaction usable.
///
/// Statements name their parameters (":company"). Values go to the distinct names in order of first appearance, and
/// their number must match. Dialects are settled here: "{IF MSSQL}…{fi}", "exec name …", "COMMIT", table hints.
class SDatabase {
public:
    explicit SDatabase(std::unique_ptr<Driver> driver);
    ~SDatabase();

    /// "MSSQL", "SYBASE", "ORA", "INFORMIX" or "PG": the family whose dialect the connection speaks.
    const std::string& engineName() const;
    Product product() const;

    Dataset select(std::string_view sql, std::span<const Variant> values);
    Dataset select(std::string_view sql, std::initializer_list<Variant> values = {}) {
        return select(sql, std::span(values.begin(), values.size()));
    }
    /// The same for a caller that holds the statement for `sql`, or is given it to hold.
    Dataset select(std::string_view sql, std::span<const Variant> values, HeldStatement& held);
    /// Runs a query into `rows`, reusing their storage.
    void fetch(std::string_view sql, std::span<const Variant> values, ResultSet& rows);
    void fetch(std::string_view sql, std::span<const Variant> values, ResultSet& rows, HeldStatement& held);

    /// Returns the number of rows changed.
    std::int64_t execute(std::string_view sql, std::span<const Variant> values);
    std::int64_t execute(std::string_view sql, std::initializer_list<Variant> values = {}) {
        return execute(sql, std::span(values.begin(), values.size()));
    }
    std::int64_t execute(std::string_view sql, std::span<const Variant> values, HeldStatement& held);
    /// Runs a write whose count of changed rows is not wanted. The server may receive it with the next statement or the
    /// commit, and its failure then shows there as an EarlierWriteError, naming `subject` (what it writes) and the
    /// table, and carrying `owner`, the caller's number for it; a transaction with such a failure can only be rolled
    /// back.
    void executeUnanswered(std::string_view sql, std::span<const Variant> values, std::string_view subject,
                           int owner = 0);
    /// False when a write run unanswered always fails at once, without naming its subject.
    bool namesUnansweredWrites() const;
    /// Runs several statements without parameters, such as a schema.
    void executeScript(std::string_view script);
    /// Tells the connection that this read, which has run before, is expected soon with these values, so that a server
    /// may receive it with the next statement that waits for an answer instead of in a round trip of its own. Its
    /// answer serves only while nothing is written to `tables`; a read that cannot be sent ahead is simply run when
    /// asked. Naming a table that the answer depends on is the caller's promise: a write elsewhere keeps the answer.
    void readAhead(std::string_view sql, std::span<const Variant> values, ReadTables tables = {});
    void readAhead(std::string_view sql, std::span<const Variant> values, ReadTables tables, HeldStatement& held);
    /// False where a read sent ahead would gain nothing, so that it is not even asked for.
    bool readsAhead() const;

    /// The distinct parameter names of a statement, in order of first appearance.
    std::vector<std::string> parameterNames(std::string_view sql) const;
    /// Statements run since the connection was made.
    std::uint64_t statementCount() const;
    /// Grows with every statement that may change rows (all but SELECT), every rollback and every script, so that an
    /// answer read while it stood still cannot have changed. A procedure, or a SELECT of a function, counts as a read.
    /// No two connections of a process give the same count, so that an answer read on one is never taken for another's.
    std::uint64_t changeCount() const { return changeCount_; }

private:
    friend class Transaction;
    friend class TADStoredProc;
    struct Cache;

    std::int64_t run(std::string_view sql, std::span<const Variant> values, ResultSet& rows, HeldStatement* held);
    /// The statement ready to run, or null for one that was run here: a COMMIT or a change of schema. What `held`
    /// holds, when it still serves, stands for the text.
    Statement* statementFor(std::string_view sql, std::span<const Variant> values, ResultSet& rows,
                            HeldStatement* held);
    /// The statement kept for the text, if any.
    KeptStatement* keptFor(std::string_view sql, const HeldStatement* held) const;
    /// The text in the connection's dialect.
    SqlText translated(std::string_view sql) const;
    Procedure& procedure(const std::string& name, HeldProcedure& held);
    void startStatement();
    void requireTransactionIntact() const;
    void commitWorkSoFar();

    std::unique_ptr<Driver> driver_;
    std::unique_ptr<Cache> cache_;
    int openScopes_ = 0;
    std::uint64_t statementCount_ = 0;
    std::uint64_t changeCount_;
};

/// Rolls back, without throwing, unless it was committed. Inside another transaction it is a savepoint.
///
/// The statement "COMMIT" makes the work so far permanent, and every open scope goes on from there.
class Transaction {
public:
    explicit Transaction(SDatabase& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    SDatabase& database_;
    int level_;
    bool committed_ = false;
};

/// The owner of queries and procedures, which all use its connection.
class DataModule {
public:
    DataModule() = default;
    explicit DataModule(SDatabase& database) : database_(&database) {}
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    /// Gives every component its connection.
    void connect(SDatabase& database) { database_ = &database; }
    /// Throws DatabaseError before connect().
    SDatabase& database() const;

private:
    SDatabase* database_ = nullptr;
};

} // namespace nomina
