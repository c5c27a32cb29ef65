#pragma once

#include "platform/data/row.hpp"

#include <string>

namespace nomina {

/// Who stored a row last and when, as its columns ACT_USUA, ACT_HORA and ACT_ESTA say: "Creado por …" or
/// "Modificado por …". Empty for a row that has never been stored.
std::string auditText(const Row& row);

} // namespace nomina
