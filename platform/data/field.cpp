#include "platform/data/field.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/format_settings.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace nomina {
namespace {

std::optional<Variant> parseWhole(std::string_view text, FieldType type) {
    const auto number = parseInteger(text);
    if (!number || (type == FieldType::smallInteger && !std::in_range<std::int16_t>(*number)))
        return std::nullopt;
    return *number;
}

/// Either mark is taken for the decimal one: the keypad gives a comma on a Spanish keyboard.
std::optional<Variant> parseDecimal(std::string text) {
    std::ranges::replace(text, ',', '.');
    return parseNumber(text);
}

/// Day, month and year stand in the order that they have in the pattern, the year with its four figures.
std::optional<Variant> parseDate(std::string text, std::string_view pattern) {
    std::ranges::replace(text, '-', '/');
    std::ranges::replace(text, '.', '/');
    const auto pieces = split(text, '/');
    if (pieces.size() != 3)
        return std::nullopt;
    const std::string letters = toUpper(pattern);
    const auto piece = [&](char letter) {
        const auto isEarlier = [&](char other) { return letters.find(other) < letters.find(letter); };
        return pieces[std::ranges::count_if(std::string_view("DMY"), isEarlier)];
    };
    return Date::parseIso(fmt::format("{}-{:0>2}-{:0>2}", piece('Y'), piece('M'), piece('D')));
}

/// Hours, optionally followed by minutes and seconds.
std::optional<Variant> parseTime(std::string_view text) {
    auto pieces = split(text, ':');
    if (pieces.size() > 3)
        return std::nullopt;
    pieces.resize(3, "0");
    return Date::parseIso(fmt::format("{} {:0>2}", Date().iso(), fmt::join(pieces, ":")));
}

std::optional<Variant> parseAs(FieldType type, std::string_view text, std::string_view dateFormat) {
    switch (type) {
    case FieldType::smallInteger:
    case FieldType::integer: return parseWhole(text, type);
    case FieldType::number: return parseDecimal(std::string(text));
    case FieldType::date: return parseDate(std::string(text), dateFormat);
    case FieldType::time: return parseTime(text);
    case FieldType::text: break;
    }
    return text;
}

std::string expectation(FieldType type, std::string_view dateFormat) {
    switch (type) {
    case FieldType::smallInteger: return "un número entero entre -32768 y 32767";
    case FieldType::integer: return "un número entero";
    case FieldType::date: return "una fecha como " + formatDate(Date(2024, 12, 31), dateFormat);
    case FieldType::time: return "una hora como 18:30";
    default: return "un número";
    }
}

} // namespace

bool TField::isNumeric() const {
    return type == FieldType::smallInteger || type == FieldType::integer || type == FieldType::number;
}

std::string TField::displayText(const Variant& value) const {
    return OnGetText ? OnGetText(value) : value.asText();
}

Variant TField::parse(std::string_view text, std::string_view dateFormat) const {
    text = trim(text);
    if (text.empty())
        return {};
    if (auto value = parseAs(type, text, dateFormat))
        return *std::move(value);
    throw ConversionError(fmt::format("«{}» no es un valor válido para {}: se espera {}.", text, displayLabel(),
                                      expectation(type, dateFormat)));
}

Variant TField::parse(std::string_view text) const {
    return parse(text, formatSettings().shortDateFormat);
}

std::string timeText(Date moment) {
    const int second = moment.secondOfDay();
    return fmt::format("{:02}:{:02}:{:02}", second / 3600, second / 60 % 60, second % 60);
}

} // namespace nomina
