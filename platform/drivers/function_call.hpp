#pragma once

#include "platform/data/driver.hpp"

// On SQLite and PostgreSQL a procedure is a function that returns rows, and the columns of its first row are its
// outputs.
namespace nomina {

struct FunctionSignature {
    std::string name;
    std::vector<std::string> inputs;
};

/// A LIKE pattern, with '!' as its escape, for the functions that a procedure name may mean. The schema is ignored,
/// and under "INFORMIX" a name as long as that server allows may be the beginning of a longer one.
std::string functionPattern(std::string_view procedureName, std::string_view engineName);

/// Throws DatabaseError unless the function takes that many inputs.
void requireInputCount(const FunctionSignature& function, std::size_t count);

/// Without regard to case, '@' and '_', so that "@PSiCodEmpr" and "P_SICODEMPR" are one.
bool isSameParameter(std::string_view left, std::string_view right);

/// The values of the inputs in the function's order. An input named by a number goes to that position, from 1.
/// Throws DatabaseError for one that is unknown or missing.
std::vector<Variant> inputsInOrder(const FunctionSignature& function, std::span<const ProcedureParameter> parameters);

/// Gives each output the value of its column in the first row, or null when there is no row.
void takeOutputs(const FunctionSignature& function, const ResultSet& rows, std::span<ProcedureParameter> parameters);

/// inputsInOrder() and takeOutputs() for one function, called again and again: where each parameter goes is found by
/// name once for each list of parameter names, and once for each layout of the result.
class ParameterPlaces {
public:
    explicit ParameterPlaces(const FunctionSignature& function) : function_(function) {}

    /// Into the storage of `inputs`.
    void inputsInOrder(std::span<const ProcedureParameter> parameters, std::vector<Variant>& inputs);
    /// For the list last given to inputsInOrder(), or any list when used alone.
    void takeOutputs(const ResultSet& rows, std::span<ProcedureParameter> parameters);

private:
    bool isNamedAsBefore(std::span<const ProcedureParameter> parameters) const;

    const FunctionSignature& function_;
    /// The list that the inputs' places were found for; nothing before the first list that named every input.
    std::optional<std::vector<std::pair<std::string, ParameterDirection>>> names_;
    std::vector<std::size_t> inputSources_;  ///< For each input of the function, its parameter.
    std::shared_ptr<const Columns> layout_;  ///< Held, so that no other can take its address.
    std::vector<std::size_t> outputColumns_; ///< For each output, in the order of the list.
};

using StatementMaker = std::function<std::unique_ptr<Statement>(const SqlText&)>;

/// Answers every engine's way of calling a procedure by selecting from the function, a selection that `prepare`
/// makes when given and the driver otherwise.
std::unique_ptr<Procedure> prepareFunctionCall(Driver& driver, FunctionSignature function,
                                               const StatementMaker& prepare = {});

} // namespace nomina
