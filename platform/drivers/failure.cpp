#include "platform/drivers/failure.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

namespace nomina {

void throwServerError(std::string_view message, bool isMissingObject) {
    const std::string text = fmt::format("Error de la base de datos: {}", trim(message));
    if (isMissingObject)
        throw MissingObjectError(text);
    throw DatabaseError(text);
}

void throwMissingProcedure(std::string_view name) {
    throw DatabaseError(fmt::format("El procedimiento {} no existe en la base de datos.", name));
}

} // namespace nomina
