#pragma once

#include "platform/data/sql_text.hpp"
#include "platform/data/stored_procedure.hpp"

#include <cmath>

// What SDatabase needs of a database product. Every failure is a DatabaseError and leaves an open transaction usable.
namespace nomina {

/// False for a value that no database may be given: an infinity, a NaN or a text with a null character.
inline bool isStorable(const Variant& value) {
    return value.type() == ValueType::number ? std::isfinite(value.asNumber())
                                             : value.textView().find('\0') == std::string_view::npos;
}

[[noreturn]] void refuseUnstorable(const Variant& value, std::string_view parameterName);

/// Throws DatabaseError for a value that is not storable.
inline void requireStorable(const Variant& value, std::string_view parameterName) {
    if (!isStorable(value)) [[unlikely]]
        refuseUnstorable(value, parameterName);
}

class Statement {
public:
    virtual ~Statement() = default;

    /// Takes one value for each distinct parameter, replaces `rows` with what the statement returns, and gives the
    /// number of rows changed.
    virtual std::int64_t run(std::span<const Variant> values, ResultSet& rows) = 0;

    /// Refuses, before the statement starts, a value that no database may be given, naming its parameter: `names`
    /// holds one for each value. A driver may also give the values to the places here, for a run with these very
    /// values that follows.
    virtual void accept(std::span<const Variant> values, std::span<const std::string> names) {
        for (std::size_t at = 0; at < values.size(); ++at)
            requireStorable(values[at], names[at]);
    }

    /// Runs a write whose answer is not wanted. Inside a transaction a driver may hold it back, to send it with the
    /// next statement or the commit; should it fail there, the failure is an EarlierWriteError that names `subject`
    /// and the statement's table and carries `owner`, and the transaction can no longer be committed.
    virtual void runUnanswered(std::span<const Variant> values, std::string_view subject, int owner) {
        static_cast<void>(subject);
        static_cast<void>(owner);
        ResultSet ignored;
        run(values, ignored);
    }

    /// Hears that a read of these values is expected soon. A driver may send it with the next statement that waits
    /// for its answer, and answer that read from it when nothing has been written in between to `tables`.
    virtual void readAhead(std::span<const Variant> values, ReadTables tables) {
        static_cast<void>(values);
        static_cast<void>(tables);
    }
};

class Procedure {
public:
    virtual ~Procedure() = default;

    /// Passes the inputs by name and fills the outputs.
    virtual void execute(std::span<ProcedureParameter> parameters) = 0;
    /// Passes the inputs by position.
    virtual ResultSet open(std::span<const Variant> inputs) = 0;
};

/// An open connection. It outlives the statements and procedures that it prepares.
class Driver {
public:
    virtual ~Driver() = default;

    virtual Product product() const = 0;
    virtual const std::string& engineName() const = 0;

    virtual std::unique_ptr<Statement> prepare(const SqlText& sql) = 0;
    /// False when no statement of the driver does anything with a read announced ahead.
    virtual bool readsAhead() const { return true; }
    /// False when no statement of the driver holds back a write whose answer is not wanted, which then never names
    /// its subject.
    virtual bool holdsWritesBack() const { return true; }
    /// `name` is a plain identifier, or two joined by a point. Fails when the server lacks the procedure.
    virtual std::unique_ptr<Procedure> prepareProcedure(const std::string& name) = 0;
    virtual void executeScript(std::string_view script) = 0;

    /// Level 0 is the transaction, and each higher level a savepoint inside the one before.
    virtual void begin(int level) = 0;
    virtual void commit(int level) = 0;
    virtual void rollback(int level) = 0;
    virtual bool isInTransaction() const = 0;
    /// False once the connection is known to be lost, with whatever its transaction held.
    virtual bool isConnected() const { return true; }
};

} // namespace nomina
