/*
 * Runs a database function as a procedure by selecting from it. The caller's parameters are put in
 * the function's input order, the prepared selection runs, and the columns of its first row go
 * back to the output parameters by name. Matching names is done once and its result kept while the
 * parameter list and the result's layout stay the same. Outputs are taken after inputs, because a
 * new parameter list also discards the places found for the outputs.
 */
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

// Names are tried before numbers, so an input whose name is itself a number is found by name.
// Otherwise "2" gives position 1, and text that is no number counts as 0 and is refused with the
// numbers out of range.
std::size_t inputPosition(const FunctionSignature& function, std::string_view name) {
    for (std::size_t position = 0; position < function.inputs.size(); ++position)
        if (isSameParameter(function.inputs[position], name))
            return position;
    const std::int64_t number = parseInteger(name).value_or(0);
    if (number < 1 || number > std::ssize(function.inputs))
        throwUnknownParameter(function.name, name);
    return static_cast<std::size_t>(number - 1);
}

// Unlike an input, an output is found by name alone; a number is not taken as a position.
std::size_t outputColumn(const FunctionSignature& function, const Columns& columns, std::string_view name) {
    for (std::size_t position = 0; position < columns.size(); ++position)
        if (isSameParameter(columns[position].name, name))
            return position;
    throwUnknownParameter(function.name, name);
}

/// For each input of the function, the parameter that gives its value.
std::vector<std::size_t> inputSources(const FunctionSignature& function,
                                      std::span<const ProcedureParameter> parameters) {
    // No parameter can have this index, so it marks an input that nothing has named yet.
    constexpr std::size_t none = SIZE_MAX;
    std::vector<std::size_t> sources(function.inputs.size(), none);
    // When two parameters name the same input, the later one gives its value.
    for (std::size_t source = 0; source < parameters.size(); ++source)
        if (parameters[source].direction == ParameterDirection::input)
            sources[inputPosition(function, parameters[source].name)] = source;
    for (std::size_t position = 0; position < sources.size(); ++position)
        if (sources[position] == none)
            throw DatabaseError(
                fmt::format("Falta el parámetro {} del procedimiento {}.", function.inputs[position], function.name));
    return sources;
}

// Two inputs give the argument list (:p0, :p1), and none gives empty parentheses. The markers
// follow the order of the function's inputs, which is the order in which the values are later
// handed to run().
SqlText selectionOf(const FunctionSignature& function) {
    std::vector<std::string> arguments;
    for (std::size_t position = 0; position < function.inputs.size(); ++position)
        arguments.push_back(fmt::format(":p{}", position));
    return SqlText(
        tokenizeSql(fmt::format("SELECT * FROM {}({})", quotedIdentifier(function.name), fmt::join(arguments, ", "))));
}

class FunctionCall final : public Procedure {
public:
    FunctionCall(Driver& driver, FunctionSignature function, const StatementMaker& prepare)
        : function_(std::move(function)),
          statement_(prepare ? prepare(selectionOf(function_)) : driver.prepare(selectionOf(function_))),
          places_(function_) {}

    void execute(std::span<ProcedureParameter> parameters) override {
        places_.inputsInOrder(parameters, inputs_);
        requireInputCount(function_, inputs_.size());
        statement_->run(inputs_, answer_);
        places_.takeOutputs(answer_, parameters);
    }

    ResultSet open(std::span<const Variant> inputs) override {
        requireInputCount(function_, inputs.size());
        // These rows go to the caller, so they are not read into answer_, which the next execute()
        // uses again.
        ResultSet rows;
        statement_->run(inputs, rows);
        return rows;
    }

private:
    // Must stay declared before the two members below: the statement is prepared from it, and
    // places_ keeps a reference to it.
    FunctionSignature function_;
    std::unique_ptr<Statement> statement_;
    ParameterPlaces places_;
    // Kept from call to call for their storage.
    std::vector<Variant> inputs_;
    ResultSet answer_;
};

} // namespace

std::string functionPattern(std::string_view procedureName, std::string_view engineName) {
    // Without a point rfind gives npos, and npos + 1 is 0, so the whole name is kept.
    const std::string_view name = procedureName.substr(procedureName.rfind('.') + 1);
    std::string pattern;
    for (const char character : name) {
        // The escape itself is escaped too. "dbo.P_ALTA" becomes "P!_ALTA", in which the
        // underscore stands only for itself.
        if (character == '_' || character == '%' || character == '!')
            pattern += '!';
        pattern += character;
    }
    // The length is that of the bare name, since escapes would make the pattern longer than what
    // the server stores.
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
    std::vector<Variant> inputs;
    ParameterPlaces(function).inputsInOrder(parameters, inputs);
    return inputs;
}

void takeOutputs(const FunctionSignature& function, const ResultSet& rows, std::span<ProcedureParameter> parameters) {
    ParameterPlaces(function).takeOutputs(rows, parameters);
}

bool ParameterPlaces::isNamedAsBefore(std::span<const ProcedureParameter> parameters) const {
    // The lists must agree in length, order, direction and exact name. Names that differ only in
    // case or marks count as a new list, which costs another search but gives the same places.
    return names_ && std::ranges::equal(parameters, *names_, [](const ProcedureParameter& parameter, const auto& name) {
               return parameter.direction == name.second && parameter.name == name.first;
           });
}

void ParameterPlaces::inputsInOrder(std::span<const ProcedureParameter> parameters, std::vector<Variant>& inputs) {
    if (!isNamedAsBefore(parameters)) {
        // Forgotten before the search, which may throw: a failed list then leaves nothing that the
        // next call could take for its own places. The layout goes too, because the output columns
        // follow the order of the parameter list.
        names_.reset();
        layout_.reset();
        inputSources_ = inputSources(function_, parameters);
        names_.emplace();
        for (const ProcedureParameter& parameter : parameters)
            names_->emplace_back(parameter.name, parameter.direction);
    }
    inputs.resize(inputSources_.size());
    for (std::size_t input = 0; input < inputSources_.size(); ++input)
        inputs[input] = parameters[inputSources_[input]].value;
}

void ParameterPlaces::takeOutputs(const ResultSet& rows, std::span<ProcedureParameter> parameters) {
    // Compares the pointers, not the columns themselves, so a result that shares the same Columns
    // object skips the search.
    if (rows.columns != layout_) {
        layout_.reset();
        outputColumns_.clear();
        for (const ProcedureParameter& parameter : parameters)
            if (parameter.direction == ParameterDirection::output)
                outputColumns_.push_back(outputColumn(function_, *rows.columns, parameter.name));
        // Set last, so that an output without a column, which throws above, leaves the layout
        // unknown and the next call searches again.
        layout_ = rows.columns;
    }
    // Moves on by one for each output, in step with the order in which the columns were stored.
    // Without rows it is never read, and the outputs become null.
    auto column = outputColumns_.begin();
    for (ProcedureParameter& parameter : parameters)
        if (parameter.direction == ParameterDirection::output)
            parameter.value = rows.values.empty() ? Variant() : rows.values[*column++];
}

std::unique_ptr<Procedure> prepareFunctionCall(Driver& driver, FunctionSignature function,
                                               const StatementMaker& prepare) {
    return std::make_unique<FunctionCall>(driver, std::move(function), prepare);
}

} // namespace nomina
