/*
 * Calls a stored procedure in the way its server family needs and gives the outputs back as
 * numbers. call(), prepare() and readAhead() first go through describeFor(), which builds a
 * component with parameters or, for PostgreSQL, a query text, and keeps it until another family is
 * asked for. SQL Server and Oracle then execute the component and read its output parameters,
 * while Informix and PostgreSQL answer with a row. Inputs and outputs are matched by position, so
 * both must keep the description's order.
 */
#include "engine/foundation/server_procedure.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

namespace nomina {
namespace {

constexpr std::string_view oracleSchema = "ZENTAV";

std::string_view nameIn(const ServerProcedure::Description& description, ServerFamily family) {
    switch (family) {
    case ServerFamily::sqlServer: return description.sqlServer;
    case ServerFamily::oracle: return description.oracle;
    case ServerFamily::informix: return description.informix;
    default: return description.postgresql;
    }
}

// With fixedTextThenDeclared, text goes as fixedText on the first try and as text on the second.
// With declaredThenFixedTextAndFloats the first try changes nothing, and the second sends text as
// fixedText and smallInteger as number.
ParameterType typeOnOracle(ParameterType declared, ServerProcedure::OracleBinding binding, bool retrying) {
    using enum ServerProcedure::OracleBinding;
    const bool asFloats = binding == declaredThenFixedTextAndFloats && retrying;
    const bool asFixedText = asFloats || (binding == fixedTextThenDeclared && !retrying);
    if (declared == ParameterType::text && asFixedText)
        return ParameterType::fixedText;
    if (declared == ParameterType::smallInteger && asFloats)
        return ParameterType::number;
    return declared;
}

} // namespace

std::optional<ServerFamily> familyNamed(std::string_view name) {
    if (name == "MSSQL" || name == "SYBASE")
        return ServerFamily::sqlServer;
    if (name == "ORA")
        return ServerFamily::oracle;
    if (name == "INFORMIX")
        return ServerFamily::informix;
    if (equalsIgnoringCase(name, "PG"))
        return ServerFamily::postgresql;
    return std::nullopt;
}

void throwUnknownDriver() {
    throw Error("Driver de Base de Datos Desconocido.");
}

// Inputs are numbered from 1: columns "a, b", function "f" and two inputs give "SELECT a, b FROM
// f(:input1, :input2)".
std::string functionCall(std::string_view columns, std::string_view function, std::size_t inputCount) {
    std::vector<std::string> inputs;
    for (std::size_t position = 1; position <= inputCount; ++position)
        inputs.push_back(fmt::format(":input{}", position));
    return fmt::format("SELECT {} FROM {}({})", columns, function, fmt::join(inputs, ", "));
}

// Both arguments are kept by reference, so they must outlive this object.
ServerProcedure::ServerProcedure(const DataModule& owner, const Description& description)
    : owner_(owner), description_(description) {}

// PostgreSQL has no component, so there only the query text is made.
void ServerProcedure::prepare(ServerFamily family) {
    describeFor(family);
    if (component_)
        component_->prepare();
}

std::vector<Extended> ServerProcedure::call(ServerFamily family, std::span<const Variant> inputs) {
    describeFor(family);
    std::vector<Extended> outputs;
    if (family == ServerFamily::sqlServer || family == ServerFamily::oracle) {
        execute(inputs);
        // describeFor() creates the inputs before the outputs, so what follows the first
        // inputs.size() parameters is the outputs. Passing fewer inputs than described would shift
        // this.
        for (const ProcedureParameter& output : component_->parameters().subspan(inputs.size()))
            outputs.push_back(output.value.asNumber());
        return outputs;
    }

    // Informix binds here, outside execute(), and so has no second try.
    if (component_)
        bind(inputs, false);
    const Dataset rows =
        component_ ? component_->open() : owner_.database().select(functionCall_, inputs, functionCallStatement_);
    for (std::size_t position = 0; position < description_.outputs.size(); ++position)
        outputs.push_back(rows.fieldAt(position).asNumber());
    return outputs;
}

void ServerProcedure::readAhead(ServerFamily family, std::span<const Variant> inputs, ReadTables tables) {
    describeFor(family);
    if (!component_)
        owner_.database().readAhead(functionCall_, inputs, tables, functionCallStatement_);
}

void ServerProcedure::describeFor(ServerFamily family) {
    if (family_ == family)
        return;
    // The name is checked before anything is changed, so a family without the procedure leaves the
    // earlier set-up usable.
    const std::string_view procedure = nameIn(description_, family);
    if (procedure.empty())
        throwUnknownDriver();
    // Must be set before the parameters are created, because parameterName() reads it.
    family_ = family;

    if (family == ServerFamily::postgresql) {
        std::vector<std::string_view> columns;
        for (const Parameter& output : description_.outputs)
            columns.push_back(output.name);
        functionCall_ = functionCall(fmt::to_string(fmt::join(columns, ", ")), procedure, description_.inputs.size());
        // The query text has just changed, so the statement held for the earlier text must go.
        functionCallStatement_.forget();
        component_.reset();
        return;
    }

    component_.emplace(owner_, procedure, family == ServerFamily::oracle ? oracleSchema : "");
    const auto create = [this](const std::vector<Parameter>& parameters, ParameterDirection direction) {
        for (const auto& [name, type] : parameters)
            component_->createParameter(
                {parameterName(name, component_->parameters().size() + 1), type, direction, {}});
    };
    create(description_.inputs, ParameterDirection::input);
    // Informix answers with a row.
    if (family != ServerFamily::informix)
        create(description_.outputs, ParameterDirection::output);
}

std::string ServerProcedure::parameterName(std::string_view name, std::size_t position) const {
    if (family_ == ServerFamily::sqlServer)
        return fmt::format("@{}", name);
    if (family_ == ServerFamily::informix)
        return std::to_string(position);
    return description_.underscoredOnOracle ? "P_" + toUpper(name.substr(1)) : toUpper(name);
}

// Types are taken afresh from the description, not from the parameter, so what a second try
// changed does not linger into the next call.
void ServerProcedure::bind(std::span<const Variant> inputs, bool retrying) {
    const auto parameters = component_->parameters();
    for (std::size_t position = 0; position < inputs.size(); ++position) {
        parameters[position].value = inputs[position];
        if (family_ == ServerFamily::oracle) {
            parameters[position].type =
                typeOnOracle(description_.inputs[position].type, description_.oracleBinding, retrying);
        }
    }
}

void ServerProcedure::execute(std::span<const Variant> inputs) {
    try {
        bind(inputs, false);
        component_->execute();
    } catch (const Error&) {
        // Any Error on Oracle leads to the second try unless the binding is asDeclared; an Error
        // from that second try reaches the caller.
        if (family_ != ServerFamily::oracle || description_.oracleBinding == OracleBinding::asDeclared)
            throw;
        bind(inputs, true);
        component_->execute();
    }
}

} // namespace nomina
