#include "platform/data/driver.hpp"

#include "platform/core/errors.hpp"

#include <fmt/format.h>

#include <cmath>

namespace nomina {

void requireStorable(const Variant& value, std::string_view parameterName) {
    if (value.type() == ValueType::number && !std::isfinite(value.asNumber()))
        throw DatabaseError(fmt::format("El valor del parámetro {} no es un número finito.", parameterName));
    if (value.type() == ValueType::text && value.textView().find('\0') != std::string_view::npos)
        throw DatabaseError(fmt::format("El texto del parámetro {} contiene un carácter nulo.", parameterName));
}

} // namespace nomina
