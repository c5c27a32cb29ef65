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

/// Answers every engine's way of calling a procedure by selecting from the function.
std::unique_ptr<Procedure> prepareFunctionCall(Driver& driver, FunctionSignature function);

} // namespace nomina
