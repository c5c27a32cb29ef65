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

/// Answers every engine's way of calling the function. Names of inputs and outputs match without regard to case, '@'
/// and '_', so "@PSiCodEmpr" and "P_SICODEMPR" are one; an input named by a number goes to that position, from 1.
std::unique_ptr<Procedure> prepareFunctionCall(Driver& driver, FunctionSignature function);

} // namespace nomina
