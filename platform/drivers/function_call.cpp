#include "platform/drivers/function_call.hpp"

#include "platform/core/text.hpp"
#include "platform/drivers/failure.hpp"

#include <fmt/format.h>

namespace nomina {

namespace {

constexpr std::size_t longestInformixName = 18;

std::string withoutMarks(std::string_view name) {
    std::string bare(name);
    std::erase_if(bare, [](char character) { return character == '@' || character == '_'; });
    return bare;
}

std::size_t inputPosition(const FunctionSignature& function, std::string_view name) {
    for (std::size_t position = 0; position < function.inputs.size(); ++position)
        if (isSameParameter(function.inputs[position], name))
            return position;
    const std::int64_t number = parseInteger(name).value_or(0);
    if (number < 1 || number > std::ssize(function.inputs))
        throwUnknownParameter(function.name, name);
    return static_cast<std::size_t>(number - 1);
}

std::size_t outputColumn(const FunctionSignature& function, const Columns& columns, std::string_view name) {
    for (std::size_t position = 0; position < columns.size(); ++position)
        if (isSameParameter(columns[position].name, name))
            return position;
    throwUnknownParameter(function.name, name);
}

SqlText selectionOf(const FunctionSignature& function) {
    std::vector<std::string> arguments;
    for (std::size_t position = 0; position < function.inputs.size(); ++position)
        arguments.push_back(fmt::format(":p{}", position));
    return SqlText(
        tokenizeSql(fmt::format("SELECT * FROM {}({})", quotedIdentifier(function.name), fmt::join(arguments, ", "))));
}

class FunctionCall final : public Procedure {
public:
    FunctionCall(Driver& driver, FunctionSignature function)
        : function_(std::move(function)), statement_(driver.prepare(selectionOf(function_))) {}

    void execute(std::span<ProcedureParameter> parameters) override {
        takeOutputs(function_, open(inputsInOrder(function_, parameters)), parameters);
    }

    ResultSet open(std::span<const Variant> inputs) override {
        requireInputCount(function_, inputs.size());
        ResultSet rows;
        statement_->run(inputs, rows);
        return rows;
    }

private:
    FunctionSignature function_;
    std::unique_ptr<Statement> statement_;
};

} // namespace

std::string functionPattern(std::string_view procedureName, std::string_view engineName) {
    const std::string_view name = procedureName.substr(procedureName.rfind('.') + 1);
    std::string pattern;
    for (const char character : name) {
        if (character == '_' || character == '%' || character == '!')
            pattern += '!';
        pattern += character;
    }
    return engineName == "INFORMIX" && name.size() == longestInformixName ? pattern + '%' : pattern;
}

void requireInputCount(const FunctionSignature& function, std::size_t count) {
    if (count != function.inputs.size())
        throw DatabaseError(fmt::format("El procedimiento {} tiene {} parámetros de entrada y recibió {}.",
                                        function.name, function.inputs.size(), count));
}

bool isSameParameter(std::string_view left, std::string_view right) {
    return equalsIgnoringCase(withoutMarks(left), withoutMarks(right));
}

std::vector<Variant> inputsInOrder(const FunctionSignature& function, std::span<const ProcedureParameter> parameters) {
    std::vector<Variant> inputs(function.inputs.size());
    std::vector<bool> given(inputs.size());
    for (const ProcedureParameter& parameter : parameters) {
        if (parameter.direction != ParameterDirection::input)
            continue;
        const std::size_t position = inputPosition(function, parameter.name);
        inputs[position] = parameter.value;
        given[position] = true;
    }
    for (std::size_t position = 0; position < given.size(); ++position)
        if (!given[position])
            throw DatabaseError(
                fmt::format("Falta el parámetro {} del procedimiento {}.", function.inputs[position], function.name));
    return inputs;
}

void takeOutputs(const FunctionSignature& function, const ResultSet& rows, std::span<ProcedureParameter> parameters) {
    for (ProcedureParameter& parameter : parameters) {
        if (parameter.direction != ParameterDirection::output)
            continue;
        const std::size_t column = outputColumn(function, *rows.columns, parameter.name);
        parameter.value = rows.values.empty() ? Variant() : rows.values[column];
    }
}

std::unique_ptr<Procedure> prepareFunctionCall(Driver& driver, FunctionSignature function) {
    return std::make_unique<FunctionCall>(driver, std::move(function));
}

} // namespace nomina
