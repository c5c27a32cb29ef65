#include "platform/core/text.hpp"
#include "platform/drivers/drivers.hpp"
#include "platform/drivers/field_text.hpp"
#include "platform/drivers/held_value.hpp"
#include "platform/drivers/postgresql_connection.hpp"
#include "platform/drivers/postgresql_server.hpp"
#include "platform/drivers/savepoints.hpp"

#include <fmt/compile.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace nomina {

namespace {

/// The server's fixed numbers for its built-in types.
enum TypeOid : Oid {
    booleanOid = 16,
    bigintOid = 20,
    smallintOid = 21,
    integerOid = 23,
    realOid = 700,
    doubleOid = 701,
    characterOid = 1042,
    dateOid = 1082,
    timestampOid = 1114,
    zonedTimestampOid = 1184,
    numericOid = 1700,
};

FieldType fieldTypeOf(Oid type) {
    switch (type) {
    case booleanOid:
    case smallintOid:
    case integerOid:
    case bigintOid: return {ValueType::integer};
    case realOid:
    case doubleOid:
    case numericOid: return {ValueType::number};
    case dateOid:
    case timestampOid:
    case zonedTimestampOid: return {ValueType::date};
    default: return {ValueType::text, type == characterOid};
    }
}

/// How a column's text is read, taken once from the result that first describes it.
struct FieldReading {
    FieldType type;
    bool isBoolean = false;
};

Variant readField(const PGresult* result, int row, int column, const FieldReading& reading, const Column& named) {
    if (PQgetisnull(result, row, column) != 0)
        return {};
    const std::string_view text(PQgetvalue(result, row, column), std::size_t(PQgetlength(result, row, column)));
    if (reading.isBoolean)
        return text == "t" ? 1 : 0;
    return fieldFromText(text, reading.type, named.name);
}

/// A SELECT that neither makes a table (INTO) nor locks rows (FOR UPDATE and the like). What it calls is taken not to
/// write, as the data layer takes it, but for the rows of a single function; a procedure's call is prepared apart, as a
/// write when its function is volatile.
bool isRead(const SqlText& sql) {
    return startsWith(sql.tokens, {"SELECT"}) &&
           std::ranges::none_of(sql.tokens, [](const SqlToken& token) { return token.is("INTO") || token.is("FOR"); });
}

/// The function of SELECT * FROM name(…), the form in which a client's function is called, in the server's spelling.
std::optional<std::string> selectedFunction(const SqlText& sql) {
    const SqlTokens& tokens = sql.tokens;
    if (tokens.size() < 6 || !startsWith(tokens, {"SELECT", "*", "FROM"}) || !tokens[4].is("("))
        return std::nullopt;
    const SqlToken& name = tokens[3];
    if (name.kind == SqlToken::Kind::quotedName)
        return std::string(name.name());
    if (name.kind != SqlToken::Kind::word)
        return std::nullopt;
    // An unquoted name stands for its small letters.
    std::string folded = name.text;
    for (char& character : folded)
        character = character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
    return folded;
}

/// Whether any function of that name may write, or none is known, so that its call fails as it runs.
constexpr std::string_view mayWriteSql = R"(
    SELECT COALESCE(bool_or(provolatile = 'v'), true)::int AS writes
      FROM pg_proc WHERE proname = :name AND pg_function_is_visible(oid))";

/// The statement with $1, $2… in place of its parameters.
std::string numberedSql(const SqlText& sql) {
    return renderSql(sql.tokens, [](const SqlToken& token) { return fmt::format("${}", token.parameter + 1); });
}

/// Writes over `text`, whose storage serves the parameter's value at every run.
void writeParameterText(const Variant& value, std::string& text) {
    // Room for a 64-bit integer and for the shortest text of any double, "-2.2250738585072014e-308".
    std::array<char, 32> figures{};
    switch (value.type()) {
    // The shortest text that gives back the same number.
    case ValueType::number:
        text.assign(figures.data(),
                    fmt::format_to(figures.data(), FMT_COMPILE("{}"), static_cast<double>(value.asNumber())));
        break;
    case ValueType::integer:
        text.assign(figures.data(),
                    std::to_chars(figures.data(), figures.data() + figures.size(), value.asInt64()).ptr);
        break;
    case ValueType::date: text.assign(value.asDate().isoText().view()); break;
    case ValueType::text: text.assign(value.textView()); break;
    case ValueType::null: text.clear(); break;
    }
}

class PostgresqlStatement final : public Statement {
public:
    PostgresqlStatement(PostgresqlConnection& connection, const SqlText& sql, bool isRead)
        : connection_(connection), query_{.sql = numberedSql(sql), .isRead = isRead}, held_(sql.parameterNames.size()),
          pointers_(held_.size()) {}
    ~PostgresqlStatement() override { connection_.retire(query_); }

    std::int64_t run(std::span<const Variant> values, ResultSet& rows) override {
        bind(values);
        const auto result = connection_.run(query_, pointers_);
        readRows(result.get(), rows);
        const bool onlyRead = std::string_view(PQcmdStatus(result.get())).starts_with("SELECT");
        return onlyRead ? 0 : parseInteger(PQcmdTuples(result.get())).value_or(0);
    }

    void runUnanswered(std::span<const Variant> values, std::string_view subject, int owner) override {
        bind(values);
        connection_.queue(query_, pointers_, subject, owner);
    }

    void readAhead(std::span<const Variant> values, ReadTables tables) override {
        bind(values);
        connection_.readAhead(query_, pointers_, tables);
    }

private:
    void bind(std::span<const Variant> values) {
        for (std::size_t position = 0; position < values.size(); ++position) {
            const Variant& value = values[position];
            HeldValue& held = held_[position];
            if (held.holds(value))
                continue;
            writeParameterText(value, held.text);
            held.take(value);
            pointers_[position] = value.isNull() ? nullptr : held.text.c_str();
        }
    }

    void readRows(const PGresult* result, ResultSet& rows) {
        const int width = PQnfields(result);
        if (!columns_ || !describes(result, width))
            describeColumns(result, width);
        rows.columns = columns_;
        rows.values.clear();
        const int height = PQntuples(result);
        rows.values.reserve(static_cast<std::size_t>(height) * readings_.size());
        const Columns& columns = *columns_;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const auto at = static_cast<std::size_t>(column);
                rows.values.push_back(readField(result, row, column, readings_[at], columns[at]));
            }
    }

    /// Whether the columns read before are this result's: a statement prepared again after its tables were altered
    /// may give others.
    bool describes(const PGresult* result, int width) const {
        if (types_.size() != static_cast<std::size_t>(width))
            return false;
        for (int column = 0; column < width; ++column)
            if (PQftype(result, column) != types_[static_cast<std::size_t>(column)])
                return false;
        return true;
    }

    void describeColumns(const PGresult* result, int width) {
        std::vector<Column> columns;
        columns.reserve(static_cast<std::size_t>(width));
        readings_.clear();
        types_.clear();
        for (int column = 0; column < width; ++column) {
            const Oid type = PQftype(result, column);
            types_.push_back(type);
            readings_.push_back({fieldTypeOf(type), type == booleanOid});
            columns.push_back({PQfname(result, column), readings_.back().type.type});
        }
        columns_ = std::make_shared<Columns>(std::move(columns));
    }

    PostgresqlConnection& connection_;
    PostgresqlConnection::Query query_;
    std::vector<HeldValue> held_; ///< Each parameter's value, with its text.
    std::vector<const char*> pointers_;
    std::shared_ptr<const Columns> columns_;
    std::vector<FieldReading> readings_; ///< Of each of the columns.
    std::vector<Oid> types_;             ///< The server's, of each of the columns.
};

class PostgresqlDriver final : public Driver {
    using Change = PostgresqlConnection::SavepointChange;

public:
    PostgresqlDriver(const std::string& uri, const ConnectOptions& options)
        : connection_(uri, options.recorder), engineName_(options.engineName.empty() ? "PG" : options.engineName) {
        if (const std::string setting = lockWaitSetting(options); !setting.empty())
            connection_.executeScript(setting);
    }

    Product product() const override { return Product::postgresql; }
    const std::string& engineName() const override { return engineName_; }

    std::unique_ptr<Statement> prepare(const SqlText& sql) override {
        return prepare(sql, isRead(sql) && !callsAFunctionThatMayWrite(sql));
    }
    std::unique_ptr<Procedure> prepareProcedure(const std::string& name) override {
        return preparePostgresqlFunction(*this, name, [this](const SqlText& call) { return prepare(call, false); });
    }
    void executeScript(std::string_view script) override { connection_.executeScript(std::string(script)); }

    void begin(int level) override {
        level == 0 ? connection_.begin() : connection_.executeSavepoint(beginSql(level), Change::set);
    }
    void commit(int level) override {
        level == 0 ? connection_.commit() : connection_.executeSavepoint(commitSql(level), Change::released);
    }
    void rollback(int level) override {
        level == 0 ? connection_.rollback() : connection_.executeSavepoint(rollbackSql(level), Change::undone);
    }
    bool isInTransaction() const override { return connection_.isInTransaction(); }
    bool isConnected() const override { return connection_.isConnected(); }

private:
    /// A client's function may write what it likes: its call must then move the savepoint and drop the reads sent
    /// ahead, as any write does, or a later failure would undo its rows.
    bool callsAFunctionThatMayWrite(const SqlText& sql) {
        const std::optional<std::string> function = selectedFunction(sql);
        if (!function)
            return false;
        const Variant name(*function);
        ResultSet answer;
        prepare(SqlText(tokenizeSql(mayWriteSql)), true)->run({&name, 1}, answer);
        return answer.values.front().asInteger() != 0;
    }

    std::unique_ptr<Statement> prepare(const SqlText& sql, bool isRead) {
        return typedByItsValues(sql, [this, isRead](const SqlText& typed) {
            return std::make_unique<PostgresqlStatement>(connection_, typed, isRead);
        });
    }

    PostgresqlConnection connection_;
    std::string engineName_;
};

} // namespace

std::unique_ptr<Driver> openPostgresql(const std::string& uri, const ConnectOptions& options) {
    return std::make_unique<PostgresqlDriver>(uri, options);
}

} // namespace nomina
