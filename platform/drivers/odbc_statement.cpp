/*
 * Runs prepared SQL through ODBC and turns its parameters and results into Variants and back. A
 * statement rewrites its named parameters as question marks, then on each run binds the values,
 * executes, and steps through the results until one has columns or none are left. One reader turns
 * such a result into rows, both for prepared statements and for callers that hold a bare handle.
 * Parameters own the memory that the driver reads or fills, so they must stay in place from
 * binding until the statement has run. The mapping from SQL types to field types decides how
 * columns and outputs are fetched.
 */
#include "platform/drivers/odbc_statement.hpp"

#include "platform/core/guards.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace nomina {

namespace {

constexpr SQLULEN longestOutput = 4'000;

/// A parameter as SQLBindParameter takes it.
struct Binding {
    SQLSMALLINT cType;
    SQLSMALLINT sqlType;
    SQLULEN size;
    SQLPOINTER data;
};

// Splits the seconds of the day: 45296 gives 12 hours, 34 minutes and 56 seconds. The fraction,
// left out, is zero.
SQL_TIMESTAMP_STRUCT timestampOf(Date date) {
    const int second = date.secondOfDay();
    return {.year = static_cast<SQLSMALLINT>(date.year()),
            .month = static_cast<SQLUSMALLINT>(date.month()),
            .day = static_cast<SQLUSMALLINT>(date.day()),
            .hour = static_cast<SQLUSMALLINT>(second / 3600),
            .minute = static_cast<SQLUSMALLINT>(second / 60 % 60),
            .second = static_cast<SQLUSMALLINT>(second % 60)};
}

Variant finiteNumber(double number, std::string_view name) {
    if (!std::isfinite(number))
        throwUnreadableField(name, std::to_string(number));
    return number;
}

Variant readField(const OdbcHandle& statement, SQLUSMALLINT place, FieldType field, std::string_view name) {
    SQLLEN length = 0;
    if (field.type == ValueType::number) {
        SQLDOUBLE number = 0;
        statement.check(SQLGetData(statement.get(), place, SQL_C_DOUBLE, &number, 0, &length));
        // The null must be seen in the length, since number would still hold 0.
        return length == SQL_NULL_DATA ? Variant() : finiteNumber(number, name);
    }
    // All but floating-point fields come as text, so an integer such as 9007199254740993 reaches
    // the parser with digits that a double would round.
    std::string text;
    std::array<char, 512> piece{};
    do {
        statement.check(SQLGetData(statement.get(), place, SQL_C_CHAR, piece.data(), piece.size(), &length));
        if (length == SQL_NULL_DATA)
            return {};
        // The length is what was left before this call, and each piece holds at most 511
        // characters and a null. A value of 1200 reports 1200, 689 and 178, and the last, under
        // 512, ends the loop.
        text += piece.data();
    } while (length == SQL_NO_TOTAL || length >= std::ssize(piece));
    return fieldFromText(text, field, name);
}

std::size_t columnCount(const OdbcHandle& statement) {
    SQLSMALLINT count = 0;
    statement.check(SQLNumResultCols(statement.get(), &count));
    return static_cast<std::size_t>(count);
}

class ResultReader {
public:
    void read(const OdbcHandle& statement, ResultSet& rows) {
        // The description is kept from one run to the next, and made again when the number of
        // columns differs.
        if (const std::size_t count = columnCount(statement); !columns_ || count != fields_.size())
            describe(statement, count);
        rows.columns = columns_;
        rows.values.clear();
        // Without columns there is no cursor to fetch from. Values are stored row by row: with 3
        // columns, row 2, column 1, both from 0, is at 7. Columns are read from left to right
        // because many drivers allow no other order.
        while (!fields_.empty() && statement.check(SQLFetch(statement.get())))
            for (std::size_t column = 0; column < fields_.size(); ++column)
                rows.values.push_back(
                    readField(statement, SQLUSMALLINT(column + 1), fields_[column], (*columns_)[column].name));
    }

private:
    void describe(const OdbcHandle& statement, std::size_t count) {
        std::vector<Column> columns;
        std::vector<FieldType> fields;
        for (std::size_t place = 1; place <= count; ++place) {
            std::string name(SQL_MAX_OPTION_STRING_LENGTH, '\0');
            SQLSMALLINT sqlType = 0;
            statement.check(SQLDescribeCol(statement.get(), SQLUSMALLINT(place), odbcText(name),
                                           static_cast<SQLSMALLINT>(name.size()), nullptr, &sqlType, nullptr, nullptr,
                                           nullptr));
            fields.push_back(odbcFieldType(sqlType));
            columns.push_back({writtenText(name), fields.back().type});
        }
        // Stored only once every column is described, so a failure on the way leaves the former
        // pair. The new Columns object leaves results already handed out with theirs.
        fields_ = std::move(fields);
        columns_ = std::make_shared<Columns>(std::move(columns));
    }

    std::vector<FieldType> fields_;
    std::shared_ptr<const Columns> columns_;
};

class OdbcStatement final : public Statement {
public:
    OdbcStatement(OdbcConnection& connection, const SqlText& sql)
        : connection_(connection), handle_(SQL_HANDLE_STMT, connection.get()) {
        // Rendering fills valueOfPlace_ as it meets the parameters, so the places can be counted
        // only afterwards. Parameters 0, 1 and 0 again give three question marks and three
        // bindings.
        std::string text = renderSql(sql.tokens, [this](const SqlToken& token) {
            valueOfPlace_.push_back(token.parameter);
            return "?";
        });
        parameters_.resize(valueOfPlace_.size());
        handle_.check(SQLPrepare(handle_.get(), odbcText(text), SQL_NTS));
    }

    std::int64_t run(std::span<const Variant> values, ResultSet& rows) override {
        std::int64_t changed = 0;
        connection_.runGuarded([&] { changed = execute(values, rows); });
        return changed;
    }

private:
    std::int64_t execute(std::span<const Variant> values, ResultSet& rows) {
        // Closes the cursor and drops unread results on every way out, so that the statement can
        // run again; its preparation and bindings remain.
        const OnExit close([this] { SQLFreeStmt(handle_.get(), SQL_CLOSE); });
        for (std::size_t at = 0; at < parameters_.size(); ++at)
            parameters_[at].bindInput(connection_, handle_, at + 1, values[valueOfPlace_[at]]);
        connection_.checkRun(handle_, SQLExecute(handle_.get()));

        // A procedure may report the rows that it changed before it returns its own.
        SQLLEN changed = 0;
        // An update of 3 rows followed by a query passes here once, then the query's rows are read
        // and 0 is returned. If no result has columns, the last count is returned.
        while (columnCount(handle_) == 0) {
            handle_.check(SQLRowCount(handle_.get(), &changed));
            if (!connection_.checkRun(handle_, SQLMoreResults(handle_.get()))) {
                rows = {.columns = noColumns_};
                // Drivers report -1 when the count is not known.
                return std::max<SQLLEN>(changed, 0);
            }
        }
        reader_.read(handle_, rows);
        return 0;
    }

    OdbcConnection& connection_;
    OdbcHandle handle_;
    std::vector<std::size_t> valueOfPlace_; ///< A name that occurs twice has two places.
    std::vector<OdbcParameter> parameters_;
    ResultReader reader_;
    std::shared_ptr<const Columns> noColumns_ = std::make_shared<Columns>(std::vector<Column>{});
};

} // namespace

// The driver keeps the addresses of these members and reads them at execution, so the value is
// copied here first.
void OdbcParameter::bindInput(const OdbcConnection& connection, const OdbcHandle& statement, std::size_t place,
                              const Variant& value) {
    constexpr SQLULEN figures = 15;
    constexpr SQLULEN timestampLength = 19;
    text_ = value.textView();
    // For numbers and dates the driver looks at this only to tell a null.
    length_ = value.isNull() ? SQL_NULL_DATA : std::ssize(text_);
    // Some drivers refuse a size of zero, which an empty text would give.
    Binding binding{SQL_C_CHAR, SQL_VARCHAR, std::max<SQLULEN>(text_.size(), 1), text_.data()};
    if (value.type() == ValueType::integer) {
        integer_ = value.asInt64();
        binding = {SQL_C_SBIGINT, SQL_BIGINT, 0, &integer_};
    } else if (value.type() == ValueType::number) {
        number_ = static_cast<double>(value.asNumber());
        binding = {SQL_C_DOUBLE, SQL_DOUBLE, figures, &number_};
    } else if (value.type() == ValueType::date) {
        date_ = timestampOf(value.asDate());
        binding = {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, timestampLength, &date_};
    }
    // For PostgreSQL the casts in the statement give the types, and text is what its driver leaves untyped.
    if (connection.isPostgresql())
        binding.sqlType = SQL_VARCHAR;
    // Only the SQL type may have been replaced: the C type must still describe the memory behind
    // data.
    statement.check(SQLBindParameter(statement.get(), static_cast<SQLUSMALLINT>(place), SQL_PARAM_INPUT, binding.cType,
                                     binding.sqlType, binding.size, 0, binding.data, std::ssize(text_), &length_));
}

void OdbcParameter::bindOutput(const OdbcHandle& statement, std::size_t place, SQLSMALLINT sqlType) {
    text_.assign(longestOutput, '\0');
    // Stays null unless the driver writes a value.
    length_ = SQL_NULL_DATA;
    const Binding binding = odbcFieldType(sqlType).type == ValueType::number
                                ? Binding{SQL_C_DOUBLE, SQL_DOUBLE, 0, &number_}
                                : Binding{SQL_C_CHAR, sqlType, longestOutput, text_.data()};
    statement.check(SQLBindParameter(statement.get(), static_cast<SQLUSMALLINT>(place), SQL_PARAM_OUTPUT, binding.cType,
                                     binding.sqlType, binding.size, 0, binding.data, std::ssize(text_), &length_));
}

// Needs the SQL type given to bindOutput, which chose whether number_ or text_ was filled.
Variant OdbcParameter::output(SQLSMALLINT sqlType, std::string_view name) const {
    if (length_ == SQL_NULL_DATA)
        return {};
    const FieldType field = odbcFieldType(sqlType);
    return field.type == ValueType::number ? finiteNumber(number_, name)
                                           : fieldFromText(writtenText(text_), field, name);
}

FieldType odbcFieldType(SQLSMALLINT sqlType) {
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return {ValueType::integer};
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: return {ValueType::number};
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP: return {ValueType::date};
    // The flag marks the fixed-length character types.
    default: return {ValueType::text, sqlType == SQL_CHAR || sqlType == SQL_WCHAR};
    }
}

ResultSet readOdbcRows(const OdbcHandle& statement) {
    ResultSet rows;
    ResultReader().read(statement, rows);
    return rows;
}

std::unique_ptr<Statement> prepareOdbcStatement(OdbcConnection& connection, const SqlText& sql) {
    return std::make_unique<OdbcStatement>(connection, sql);
}

} // namespace nomina
