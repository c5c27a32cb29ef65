#include "platform/drivers/sqlite_statement.hpp"

#include "platform/core/guards.hpp"
#include "platform/core/text.hpp"
#include "platform/drivers/failure.hpp"
#include "platform/drivers/field_text.hpp"
#include "platform/drivers/held_value.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <utility>

namespace nomina {

namespace {

using Handle = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

/// Null when SQLite refuses the text.
Handle compile(sqlite3* connection, SqlSpan tokens) {
    const std::string sql =
        renderSql(tokens, [](const SqlToken& token) { return fmt::format("?{}", token.parameter + 1); });
    sqlite3_stmt* statement = nullptr;
    const char* rest = nullptr;
    sqlite3_prepare_v3(connection, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, &rest);
    Handle handle(statement, sqlite3_finalize);
    if (handle && *rest != '\0')
        throwServerError("el texto contiene más de una sentencia");
    return handle;
}

bool keepsTypeOfFirstArgument(const SqlToken& function) {
    constexpr std::array names{"MIN", "MAX", "SUM", "ABS", "COALESCE", "IFNULL", "NULLIF"};
    return std::ranges::any_of(names, [&function](const char* name) { return function.is(name); });
}

/// Turns MAX(x) into (x), and so on: the result is never run, but SQLite can tell the types of its columns.
SqlTokens withBareColumns(SqlSpan statement) {
    SqlTokens tokens(statement.begin(), statement.end());
    for (auto at = tokens.begin(); at != tokens.end(); ++at) {
        const SqlSpan rest(at + 1, tokens.end());
        if (!keepsTypeOfFirstArgument(*at) || !startsWith(rest, {"("}))
            continue;
        const SqlList arguments = readList(rest);
        if (!arguments.items.empty())
            tokens.erase(at + 2 + std::ssize(arguments.items.front()), at + std::ptrdiff_t(arguments.length));
        at->text.clear();
    }
    return tokens;
}

FieldType declaredType(const char* declaration) {
    const std::string name = toUpper(declaration ? declaration : "");
    const auto mentions = [&name](auto... pieces) { return (contains(name, pieces) || ...); };
    if (mentions("DATE", "TIMESTAMP"))
        return {ValueType::date};
    if (mentions("INT"))
        return {ValueType::integer};
    if (mentions("CHAR", "TEXT", "CLOB"))
        return {ValueType::text, mentions("CHAR") && !mentions("VAR")};
    if (mentions("REAL", "FLOAT", "DOUBLE", "NUMERIC", "DECIMAL"))
        return {ValueType::number};
    return {};
}

/// The type that a column's values share, whole numbers giving way to numbers and dates to text.
ValueType commonType(const ResultSet& rows, std::size_t column) {
    ValueType common = ValueType::null;
    for (std::size_t at = column; at < rows.values.size(); at += rows.columns->size()) {
        const ValueType type = rows.values[at].type();
        if (common == ValueType::null || type == ValueType::text ||
            (type == ValueType::number && common == ValueType::integer))
            common = type;
    }
    return common == ValueType::null ? (*rows.columns)[column].type : common;
}

void widen(Variant& value, ValueType type) {
    if (value.type() == ValueType::integer && type == ValueType::number)
        value = value.asNumber();
    else if (value.type() == ValueType::date && type == ValueType::text)
        value = value.asDate().iso();
}

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* connection, SqlTokens tokens, StatementRecorder* recorder)
        : connection_(connection), recorder_(recorder), tokens_(std::move(tokens)),
          handle_(compile(connection, tokens_)) {
        if (!handle_)
            throwLastError(connection_);
        // Both follow from the text, which a new compilation keeps.
        places_ = sqlite3_bind_parameter_count(handle_.get());
        isReadOnly_ = sqlite3_stmt_readonly(handle_.get()) != 0;
        held_.resize(static_cast<std::size_t>(places_));
    }

    /// Gives the places their values as it checks them: a value that a place holds was accepted before, and so is
    /// storable. A place that cannot be given its value is left to the run, which raises the failure.
    void accept(std::span<const Variant> values, std::span<const std::string> names) override {
        accepted_ = {};
        sqlite3_stmt* const statement = handle_.get();
        const std::size_t places = static_cast<std::size_t>(places_);
        HeldValue* const held = held_.data();
        std::size_t at = 0;
        // Too few values are refused by the run.
        bool bound = places <= values.size();
        for (; bound && at < places; ++at) {
            const Variant& value = values[at];
            if (held[at].holds(value))
                continue;
            requireStorable(value, names[at]);
            bound = give(statement, static_cast<int>(at), held[at], value, true) == SQLITE_OK;
        }
        // A procedure need not use every input, so there may be more values than places.
        for (; at < values.size(); ++at)
            requireStorable(values[at], names[at]);
        if (bound)
            accepted_ = values;
    }

    std::int64_t run(std::span<const Variant> values, ResultSet& rows) override {
        sqlite3_stmt* const statement = handle_.get();
        const OnExit reset([statement] { sqlite3_reset(statement); });
        const int places = places_;
        // The very values that were accepted are in their places.
        const std::span<const Variant> accepted = std::exchange(accepted_, {});
        if (accepted.data() != values.data() || accepted.size() != values.size() || values.empty()) {
            // A procedure need not use every input, so there may be more values than places.
            if (places > std::ssize(values))
                throwServerError("los parámetros de una sentencia se escriben :nombre");
            // The places never move while the statement lives.
            HeldValue* const held = held_.data();
            for (int place = 0; place < places; ++place) {
                const Variant& value = values[static_cast<std::size_t>(place)];
                if (!held[place].holds(value) && give(statement, place, held[place], value, false) != SQLITE_OK)
                    throwLastError(connection_);
            }
        }
        if (recorder_)
            recorder_->sent(sqlite3_sql(statement), values.first(static_cast<std::size_t>(places)));
        readRows(rows);
        return isReadOnly_ ? 0 : sqlite3_changes64(connection_);
    }

private:
    /// Binds the place at `index`, from 0, which `held` describes and which does not hold `value`. A text, or a
    /// date's, lies in what the place holds, so that SQLite need not copy it. The place is taken to hold only a value
    /// known to be storable, which `checked` says that it is.
    int give(sqlite3_stmt* statement, int index, HeldValue& held, const Variant& value, bool checked) {
        held.type = HeldValue::nothing;
        const int place = index + 1;
        const auto bindHeldText = [&] {
            return sqlite3_bind_text64(statement, place, held.text.data(), held.text.size(), SQLITE_STATIC,
                                       SQLITE_UTF8);
        };
        int status = SQLITE_OK;
        switch (value.type()) {
        case ValueType::null: status = sqlite3_bind_null(statement, place); break;
        case ValueType::integer: status = sqlite3_bind_int64(statement, place, value.asInt64()); break;
        case ValueType::number: status = sqlite3_bind_double(statement, place, double(value.asNumber())); break;
        case ValueType::text:
            held.text = value.textView();
            status = bindHeldText();
            break;
        case ValueType::date:
            held.text = value.asDate().isoText().view();
            status = bindHeldText();
            break;
        }
        if (status == SQLITE_OK && (checked || isStorable(value)))
            held.take(value);
        return status;
    }

    bool step() {
        const int status = sqlite3_step(handle_.get());
        if (status != SQLITE_ROW && status != SQLITE_DONE)
            throwLastError(connection_);
        return status == SQLITE_ROW;
    }

    void readRows(ResultSet& rows) {
        bool hasRow = step();
        // The first step compiles the statement again when its tables have changed.
        if (const int version = sqlite3_stmt_status(handle_.get(), SQLITE_STMTSTATUS_REPREPARE, 0);
            version != version_) {
            describe();
            version_ = version;
        }
        rows.columns = columns_;
        rows.values.clear();
        if (hasRow) {
            // Most results are new, and take the room that rows done with gave back; a statement mostly finds as many
            // rows as it found the time before.
            if (rows.values.capacity() == 0)
                rows.values = spareValueRoom();
            rows.values.reserve(declared_.size() * std::max<std::size_t>(rowsLastFound_, 1));
        }
        bool typesHold = true;
        // Neither changes while the rows are read.
        const std::size_t columnCount = declared_.size();
        const Columns& columns = *columns_;
        for (; hasRow; hasRow = step()) {
            for (std::size_t column = 0; column < columnCount; ++column) {
                const Variant& value = readInto(rows.values, column);
                typesHold = typesHold && (value.isNull() || value.type() == columns[column].type);
            }
        }
        rowsLastFound_ = declared_.empty() ? 0 : rows.values.size() / declared_.size();
        if (!typesHold)
            takeTypesFrom(rows);
    }

    void describe() {
        Handle bare(nullptr, sqlite3_finalize);
        std::vector<Column> columns;
        declared_.clear();
        for (int column = 0; column < sqlite3_column_count(handle_.get()); ++column) {
            const char* declaration = sqlite3_column_decltype(handle_.get(), column);
            if (!declaration && !bare)
                bare = compile(connection_, withBareColumns(tokens_));
            if (!declaration && bare)
                declaration = sqlite3_column_decltype(bare.get(), column);
            declared_.push_back(declaredType(declaration));
            columns.push_back({sqlite3_column_name(handle_.get(), column), declared_.back().type});
        }
        columns_ = std::make_shared<Columns>(std::move(columns));
    }

    /// Made in its place among the values, rather than made aside and moved there.
    const Variant& readInto(std::vector<Variant>& values, std::size_t column) const {
        sqlite3_value* const value = sqlite3_column_value(handle_.get(), static_cast<int>(column));
        const FieldType declared = declared_[column];
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL: return values.emplace_back();
        case SQLITE_INTEGER:
            if (declared.type != ValueType::number)
                return values.emplace_back(sqlite3_value_int64(value));
            [[fallthrough]];
        case SQLITE_FLOAT:
            if (const double number = sqlite3_value_double(value); std::isfinite(number))
                return values.emplace_back(number);
            throwUnreadableField((*columns_)[column].name, "Inf");
        default: break;
        }
        const auto* characters = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const std::string_view text(characters, static_cast<std::size_t>(sqlite3_value_bytes(value)));
        if (declared.type != ValueType::text)
            if (const auto date = Date::parseIso(text))
                return values.emplace_back(*date);
        return values.emplace_back(declared.isPadded ? withoutPadding(text) : text);
    }

    void takeTypesFrom(ResultSet& rows) {
        std::vector<Column> columns;
        for (std::size_t column = 0; column < declared_.size(); ++column)
            columns.push_back({(*columns_)[column].name, commonType(rows, column)});
        for (std::size_t at = 0; at < rows.values.size(); ++at)
            widen(rows.values[at], columns[at % columns.size()].type);
        rows.columns = columns_ = std::make_shared<Columns>(std::move(columns));
    }

    sqlite3* connection_;
    StatementRecorder* recorder_;
    SqlTokens tokens_;
    Handle handle_;
    int places_ = 0;
    bool isReadOnly_ = false;
    int version_ = -1; ///< The compilation that the columns describe.
    std::size_t rowsLastFound_ = 0;
    std::vector<FieldType> declared_;
    std::shared_ptr<const Columns> columns_;
    /// One for each place, made with the statement: SQLite keeps pointers to the texts.
    std::vector<HeldValue> held_;
    /// The values that the places were given when they were accepted, until the run that takes them.
    std::span<const Variant> accepted_;
};

} // namespace

std::unique_ptr<Statement> prepareSqliteStatement(sqlite3* connection, SqlTokens tokens, StatementRecorder* recorder) {
    return std::make_unique<SqliteStatement>(connection, std::move(tokens), recorder);
}

Reason reasonOfSqlite(sqlite3* connection) {
    const int code = sqlite3_extended_errcode(connection);
    // What the system said counts only for a failure of the system's own.
    const int systemError = sqlite3_system_errno(connection);
    switch (code & 0xFF) {
    case SQLITE_CANTOPEN:
        switch (systemError) {
        case ENOENT: return Reason::missingFile;
        case EACCES:
        case EPERM: return Reason::noPermission;
        case EROFS: return Reason::readOnlyMount;
        default: return Reason::cannotOpenFile;
        }
    case SQLITE_IOERR: return systemError == ENOSPC || systemError == EDQUOT ? Reason::diskFull : Reason::diskError;
    case SQLITE_FULL: return Reason::diskFull;
    case SQLITE_NOTADB: return Reason::notADatabase;
    case SQLITE_CORRUPT: return Reason::damaged;
    case SQLITE_READONLY: return Reason::readOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Reason::busy;
    case SQLITE_PERM:
    case SQLITE_AUTH: return Reason::noPermission;
    case SQLITE_CONSTRAINT:
        return code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY ? Reason::uniqueKeyTaken
                                                                                        : Reason::unknown;
    default: break;
    }
    // SQLite has no code of its own for these, only its words.
    const std::string_view message = sqlite3_errmsg(connection);
    const bool isMissingObject = message.starts_with("no such table") || message.starts_with("no such column") ||
                                 contains(message, "has no column named");
    return isMissingObject ? Reason::missingObject : Reason::unknown;
}

void throwLastError(sqlite3* connection) {
    throwFailure(reasonOfSqlite(connection), sqlite3_errmsg(connection));
}

void executeSqlite(sqlite3* connection, const std::string& sql) {
    if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throwLastError(connection);
}

} // namespace nomina
