/*
 * Calls stored procedures through ODBC's call syntax. The catalogue is asked first which schema
 * has the procedure and then what parameters it declares. Each call binds one buffer to each
 * declared parameter, runs, and goes through all the results before reading the outputs, which
 * come back as a single row. Values given by name are placed, and outputs handed back, by the same
 * helpers that serve function calls.
 */
#include "platform/drivers/odbc_procedure.hpp"

#include "platform/core/text.hpp"
#include "platform/drivers/failure.hpp"
#include "platform/drivers/function_call.hpp"
#include "platform/drivers/odbc_statement.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace nomina {

namespace {

/// Positions in the results of SQLProcedures, the first two, and of SQLProcedureColumns.
enum CatalogueField : std::size_t { schemaField = 1, procedureField, parameterField, roleField, typeField };

struct CatalogueName {
    std::string schema; ///< Empty for any.
    std::string procedure;
};

struct DeclaredParameter {
    std::string name;
    SQLSMALLINT sqlType;
    // Also true of a parameter listed as both input and output, which therefore takes no value
    // from the caller.
    bool isOutput;
};

/// A name is only found in the case in which the server keeps it.
CatalogueName catalogueNameOf(const OdbcConnection& connection, std::string name) {
    // Kept if the question fails, and then the name is left as it was written.
    SQLUSMALLINT storedCase = SQL_IC_MIXED;
    SQLGetInfo(connection.get(), SQL_IDENTIFIER_CASE, &storedCase, sizeof storedCase, nullptr);
    if (storedCase == SQL_IC_UPPER)
        name = toUpper(name);
    // The letter is taken as unsigned because std::tolower is undefined for negative values, which
    // a plain char may hold.
    if (storedCase == SQL_IC_LOWER)
        std::ranges::transform(name, name.begin(), [](unsigned char letter) { return std::tolower(letter); });
    // "dbo.P_ALTA" gives the schema "dbo" and the procedure "P_ALTA". Without a point, npos + 1 is
    // 0 and the whole name is the procedure.
    const std::size_t point = name.find('.');
    return {point == std::string::npos ? "" : name.substr(0, point), name.substr(point + 1)};
}

/// The catalogue takes '_' for any character, and SQL Server appends a number as in "name;1".
bool isAbout(const Row& entry, const CatalogueName& name) {
    const std::string_view procedure = entry.fieldAt(procedureField).textView();
    return equalsIgnoringCase(procedure.substr(0, procedure.find(';')), name.procedure);
}

/// The schema that has the procedure; nothing when none has.
std::optional<std::string> schemaOf(const OdbcConnection& connection, CatalogueName name) {
    const OdbcHandle statement(SQL_HANDLE_STMT, connection.get());
    // A null schema leaves the search open to all of them, whereas an empty text would ask for
    // procedures that have none. The name is a copy because ODBC takes pointers to text that is
    // not const.
    statement.check(SQLProcedures(statement.get(), nullptr, 0, name.schema.empty() ? nullptr : odbcText(name.schema),
                                  SQL_NTS, odbcText(name.procedure), SQL_NTS));
    // The first entry that fits decides, so a name without a schema gets whichever the catalogue
    // lists first.
    for (const Dataset entries(readOdbcRows(statement)); const Row entry : entries)
        if (isAbout(entry, name))
            return entry.fieldAt(schemaField).asText();
    return std::nullopt;
}

std::vector<DeclaredParameter> parametersOf(const OdbcConnection& connection, CatalogueName name) {
    const OdbcHandle statement(SQL_HANDLE_STMT, connection.get());
    statement.check(SQLProcedureColumns(statement.get(), nullptr, 0, odbcText(name.schema), SQL_NTS,
                                        odbcText(name.procedure), SQL_NTS, nullptr, 0));
    std::vector<DeclaredParameter> parameters;
    for (const Dataset entries(readOdbcRows(statement)); const Row entry : entries) {
        // SQL Server lists its outputs as both input and output.
        const int role = entry.fieldAt(roleField).asInteger();
        const bool isOutput = role == SQL_PARAM_OUTPUT || role == SQL_PARAM_INPUT_OUTPUT;
        // Other roles, such as a return value or a column of a result, get no place in the call.
        if (isAbout(entry, name) && (isOutput || role == SQL_PARAM_INPUT))
            parameters.push_back({entry.fieldAt(parameterField).asText(),
                                  static_cast<SQLSMALLINT>(entry.fieldAt(typeField).asInteger()), isOutput});
    }
    return parameters;
}

class OdbcProcedure final : public Procedure {
public:
    // Three declared parameters give "{call P_ALTA(?, ?, ?)}". The initializers read declared_,
    // since the argument has already been moved from.
    OdbcProcedure(OdbcConnection& connection, const std::string& name, std::vector<DeclaredParameter> declared)
        : connection_(connection), signature_{name}, declared_(std::move(declared)), buffers_(declared_.size()),
          sql_(fmt::format("{{call {}({})}}", name, fmt::join(std::string(declared_.size(), '?'), ", "))) {
        std::vector<Column> outputs;
        for (const DeclaredParameter& parameter : declared_) {
            if (parameter.isOutput)
                outputs.push_back({parameter.name, odbcFieldType(parameter.sqlType).type});
            else
                signature_.inputs.push_back(parameter.name);
        }
        // Made once and shared by the output rows of all calls.
        outputs_ = std::make_shared<Columns>(std::move(outputs));
    }

    void execute(std::span<ProcedureParameter> parameters) override {
        takeOutputs(signature_, open(inputsInOrder(signature_, parameters)), parameters);
    }

    /// The output parameters as one row or, when there are none, the first rows that the procedure returns.
    ResultSet open(std::span<const Variant> inputs) override {
        // Checked before binding, which steps through the inputs without looking for their end.
        requireInputCount(signature_, inputs.size());
        const OdbcHandle statement(SQL_HANDLE_STMT, connection_.get());
        bind(statement, inputs);
        connection_.checkRun(statement, SQLExecDirect(statement.get(), odbcText(sql_), SQL_NTS));
        // The outputs arrive after the last result.
        ResultSet rows = readOdbcRows(statement);
        // Goes on to the last result even when rows have been found, or the outputs would not have
        // arrived. A result without columns, such as that of an update, gives way to the next one.
        while (connection_.checkRun(statement, SQLMoreResults(statement.get())))
            if (rows.columns->size() == 0)
                rows = readOdbcRows(statement);
        return outputs_->size() == 0 ? rows : outputRow();
    }

private:
    void bind(const OdbcHandle& statement, std::span<const Variant> inputs) {
        auto input = inputs.begin();
        // ODBC counts parameters from 1, and only inputs use up a value: with input, output, input
        // declared, the two values go to places 1 and 3.
        for (std::size_t at = 0; at < declared_.size(); ++at) {
            if (declared_[at].isOutput)
                buffers_[at].bindOutput(statement, at + 1, declared_[at].sqlType);
            else
                buffers_[at].bindInput(connection_, statement, at + 1, *input++);
        }
    }

    ResultSet outputRow() const {
        ResultSet row{.columns = outputs_};
        // The same order in which the constructor listed the output columns, so each value falls
        // under its own column.
        for (std::size_t at = 0; at < declared_.size(); ++at)
            if (declared_[at].isOutput)
                row.values.push_back(buffers_[at].output(declared_[at].sqlType, declared_[at].name));
        return row;
    }

    OdbcConnection& connection_;
    FunctionSignature signature_;
    // Must stay declared before buffers_ and sql_, which take their size from it.
    std::vector<DeclaredParameter> declared_;
    std::vector<OdbcParameter> buffers_;
    std::string sql_;
    std::shared_ptr<const Columns> outputs_;
};

} // namespace

std::unique_ptr<Procedure> prepareOdbcProcedure(OdbcConnection& connection, const std::string& name) {
    const CatalogueName stored = catalogueNameOf(connection, name);
    const auto schema = schemaOf(connection, stored);
    if (!schema)
        throwMissingProcedure(name);
    // The schema found is passed on even when the caller gave none, to keep out the parameters of
    // a namesake elsewhere. The call itself uses the name as the caller wrote it.
    return std::make_unique<OdbcProcedure>(connection, name, parametersOf(connection, {*schema, stored.procedure}));
}

} // namespace nomina
