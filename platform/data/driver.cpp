#include "platform/data/driver.hpp"

#include "platform/core/errors.hpp"

#include <fmt/format.h>

#include <cmath>

namespace nomina {

bool isStorable(const Variant& value) {
    return !(value.type() == ValueType::number && !std::isfinite(value.asNumber())) &&
           !(value.type() == ValueType::text && value.textView().find('\0') != std::string_view::npos);
}

void requireStorable(const Variant& value, std::string_view parameterName) {
    if (isStorable(value))
        return;
    if (value.type() == ValueType::number)
        throw DatabaseError(fmt::format("El valor del parámetro {} no es un número finito.", parameterName));
    throw DatabaseError(fmt::format("El texto del parámetro {} contiene un carácter nulo.", parameterName));
}

} // namespace nomina
