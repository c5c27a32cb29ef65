#include "platform/drivers/function_call.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {

namespace {

constexpr std::size_t longestInformixName = 18;

std::string bareName(std::string_view name) {
    std::string bare = toUpper(name);
    std::erase_if(bare, [](char character) { return character == '@' || character == '_'; });
    return bare;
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
        : function_(std::move(function)), statement_(driver.prepare(selectionOf(function_))) {
        std::ranges::transform(function_.inputs, std::back_inserter(bareInputs_), bareName);
    }

    void execute(std::span<ProcedureParameter> parameters) override {
        const ResultSet rows = open(inputsInOrder(parameters));
        for (ProcedureParameter& parameter : parameters) {
            if (parameter.direction != ParameterDirection::output)
                continue;
            const std::size_t column = outputColumn(*rows.columns, parameter.name);
            parameter.value = rows.values.empty() ? Variant() : rows.values[column];
        }
    }

    ResultSet open(std::span<const Variant> inputs) override {
        requireInputCount(function_, inputs.size());
        ResultSet rows;
        statement_->run(inputs, rows);
        return rows;
    }

private:
    std::vector<Variant> inputsInOrder(std::span<const ProcedureParameter> parameters) const {
        std::vector<Variant> inputs(bareInputs_.size());
        std::vector<bool> given(inputs.size());
        for (const ProcedureParameter& parameter : parameters) {
            if (parameter.direction != ParameterDirection::input)
                continue;
            const std::size_t position = inputPosition(parameter.name);
            inputs[position] = parameter.value;
            given[position] = true;
        }
        for (std::size_t position = 0; position < given.size(); ++position)
            if (!given[position])
                throw DatabaseError(fmt::format("Falta el parámetro {} del procedimiento {}.",
                                                function_.inputs[position], function_.name));
        return inputs;
    }

    std::size_t inputPosition(std::string_view name) const {
        const auto number = parseInteger(name);
        const auto position = static_cast<std::size_t>(
            number ? *number - 1 : std::ranges::find(bareInputs_, bareName(name)) - bareInputs_.begin());
        if (position >= bareInputs_.size())
            throwUnknownParameter(name);
        return position;
    }

    std::size_t outputColumn(const Columns& columns, std::string_view name) const {
        const std::string wanted = bareName(name);
        for (std::size_t position = 0; position < columns.size(); ++position)
            if (bareName(columns[position].name) == wanted)
                return position;
        throwUnknownParameter(name);
    }

    [[noreturn]] void throwUnknownParameter(std::string_view name) const {
        throw DatabaseError(fmt::format("El procedimiento {} no tiene el parámetro {}.", function_.name, name));
    }

    FunctionSignature function_;
    std::vector<std::string> bareInputs_;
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

std::unique_ptr<Procedure> prepareFunctionCall(Driver& driver, FunctionSignature function) {
    return std::make_unique<FunctionCall>(driver, std::move(function));
}

} // namespace nomina
