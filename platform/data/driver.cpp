#include "platform/data/driver.hpp"

#include "platform/core/errors.hpp"

#include <fmt/format.h>

namespace nomina {

void refuseUnstorable(const Variant& value, std::string_view parameterName) {
    if (value.type() == ValueType::number)
        throw DatabaseError(fmt::format("El valor del parámetro {} no es un número finito.", parameterName));
    throw DatabaseError(fmt::format("El texto del parámetro {} contiene un carácter nulo.", parameterName));
}

} // namespace nomina
