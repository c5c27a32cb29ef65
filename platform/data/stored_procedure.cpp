#include "platform/data/stored_procedure.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/data/driver.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {

namespace {

std::string_view plainIdentifier(std::string_view name) {
    const SqlTokens tokens = tokenizeSql(name);
    if (tokens.empty() || tokens.front().kind != SqlToken::Kind::word || tokens.front().text != name)
        throw DatabaseError(fmt::format("\"{}\" no es un nombre de procedimiento válido.", name));
    return name;
}

std::string qualifiedName(std::string_view schema, std::string_view name) {
    // SQL Server numbers the procedures of one name, and a name alone means the first.
    if (name.ends_with(";1"))
        name.remove_suffix(2);
    if (schema.empty())
        return std::string(plainIdentifier(name));
    return fmt::format("{}.{}", plainIdentifier(schema), plainIdentifier(name));
}

Variant asDeclared(const ProcedureParameter& parameter) {
    const Variant& value = parameter.value;
    requireStorable(value, parameter.name);
    if (value.isNull())
        return {};
    switch (parameter.type) {
    case ParameterType::smallInteger:
    case ParameterType::integer: return value.asInt64();
    case ParameterType::number: return value.asNumber();
    case ParameterType::date: return value.asDate();
    default: return value.asText();
    }
}

} // namespace

TADStoredProc::TADStoredProc(const DataModule& owner, std::string_view name, std::string_view schema)
    : owner_(owner), name_(name), schema_(schema) {}

const std::string& TADStoredProc::procedureName() const {
    return name_;
}

void TADStoredProc::setProcedureName(std::string_view name) {
    if (name == name_)
        return;
    name_ = name;
    preparedName_.clear();
}

void TADStoredProc::clearParameters() {
    parameters_.clear();
    preparedName_.clear();
}

void TADStoredProc::createParameter(ProcedureParameter parameter) {
    parameters_.push_back(std::move(parameter));
    preparedName_.clear();
}

ProcedureParameter& TADStoredProc::parameter(std::string_view name) {
    const auto found = std::ranges::find_if(
        parameters_, [name](const ProcedureParameter& each) { return equalsIgnoringCase(each.name, name); });
    if (found == parameters_.end())
        throw DatabaseError(fmt::format("El procedimiento {} no tiene el parámetro {}.", name_, name));
    return *found;
}

std::span<ProcedureParameter> TADStoredProc::parameters() {
    return parameters_;
}

void TADStoredProc::prepare() {
    preparedName_.clear();
    std::string name = qualifiedName(schema_, name_);
    procedure_.forget();
    owner_.database().procedure(name, procedure_);
    preparedName_ = std::move(name);
}

bool TADStoredProc::isPrepared() const {
    return !preparedName_.empty();
}

void TADStoredProc::execute() {
    startCall().execute(parameters_);
    for (ProcedureParameter& each : parameters_)
        if (each.direction == ParameterDirection::output)
            each.value = asDeclared(each);
}

Dataset TADStoredProc::open() {
    Procedure& procedure = startCall();
    std::vector<Variant> inputs;
    for (const ProcedureParameter& each : parameters_)
        if (each.direction == ParameterDirection::input)
            inputs.push_back(each.value);
    return Dataset(procedure.open(inputs));
}

// The outputs are cleared first, so that a failed call cannot show the results of the one before.
Procedure& TADStoredProc::startCall() {
    for (ProcedureParameter& each : parameters_)
        if (each.direction == ParameterDirection::output)
            each.value = {};
    for (ProcedureParameter& each : parameters_)
        each.value = asDeclared(each);
    if (!isPrepared())
        prepare();
    SDatabase& database = owner_.database();
    database.startStatement();
    return database.procedure(preparedName_, procedure_);
}

std::string quotedIdentifier(std::string_view name) {
    return fmt::format("\"{}\"", fmt::join(split(name, '"'), "\"\""));
}

} // namespace nomina
