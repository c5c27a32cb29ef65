#include "platform/core/variant.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/format_settings.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <limits>
#include <utility>

namespace nomina {
namespace {

constexpr std::string_view wholeNumber = "un número entero válido";

[[noreturn]] void refuse(const Variant& value, std::string_view wanted) {
    throw ConversionError(fmt::format("El valor '{}' no es {}", value.asText(), wanted));
}

template <class Value>
Value orRefuse(const std::optional<Value>& reading, const Variant& value, std::string_view wanted) {
    if (!reading)
        refuse(value, wanted);
    return *reading;
}

std::optional<std::int64_t> nearestInteger(Extended number) {
    using Limits = std::numeric_limits<std::int64_t>;
    const Extended whole = roundHalfEven(number);
    if (whole >= Limits::min() && whole <= Limits::max())
        return static_cast<std::int64_t>(whole);
    return std::nullopt;
}

bool isNumeric(const Variant& value) {
    return value.type() == ValueType::integer || value.type() == ValueType::number;
}

} // namespace

std::int64_t Variant::int64OfOther() const {
    switch (type()) {
    case ValueType::integer: return std::get<std::int64_t>(value_);
    case ValueType::number: return orRefuse(nearestInteger(std::get<double>(value_)), *this, wholeNumber);
    case ValueType::text: return orRefuse(parseInteger(textView()), *this, wholeNumber);
    case ValueType::date: return std::get<Date>(value_) - Date();
    case ValueType::null: break;
    }
    return 0;
}

int Variant::integerOfOther() const {
    const std::int64_t whole = asInt64();
    if (!std::in_range<int>(whole))
        refuse(*this, wholeNumber);
    return static_cast<int>(whole);
}

Extended Variant::numberOfOther() const {
    switch (type()) {
    case ValueType::integer: return static_cast<Extended>(std::get<std::int64_t>(value_));
    case ValueType::number: return std::get<double>(value_);
    case ValueType::text: return orRefuse(parseNumber(textView()), *this, "un número válido");
    case ValueType::date: return std::get<Date>(value_).serial();
    case ValueType::null: break;
    }
    return 0;
}

std::string Variant::asText() const {
    switch (type()) {
    case ValueType::integer: return std::to_string(std::get<std::int64_t>(value_));
    // Adding zero takes the sign off −0.
    case ValueType::number: return fmt::format("{:.15g}", std::get<double>(value_) + 0.0);
    case ValueType::text: return std::get<std::string>(value_);
    case ValueType::date: return formatDate(std::get<Date>(value_));
    case ValueType::null: break;
    }
    return {};
}

char Variant::asLetter() const {
    // An empty string has its terminator at position 0.
    const auto* text = std::get_if<std::string>(&value_);
    return text != nullptr ? (*text)[0] : asText()[0];
}

Date Variant::dateOfOther() const {
    switch (type()) {
    case ValueType::integer:
    case ValueType::number: return Date::fromSerial(static_cast<double>(asNumber()));
    case ValueType::text: return orRefuse(Date::parseIso(trim(textView())), *this, "una fecha válida");
    case ValueType::date: return std::get<Date>(value_);
    case ValueType::null: break;
    }
    return {};
}

bool Variant::equalsOther(const Variant& left, const Variant& right) {
    if (isNumeric(left) && isNumeric(right))
        return left.asNumber() == right.asNumber();
    return left.value_ == right.value_;
}

} // namespace nomina
