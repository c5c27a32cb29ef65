#include "platform/data/row.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <bit>
#include <cstring>

namespace nomina {
namespace {

constexpr std::size_t prefixLength = sizeof(std::uint64_t);
constinit const Variant nullValue;

/// The first eight characters as one word, in lower case.
std::uint64_t prefixOf(std::string_view name) {
    std::uint64_t word = 0;
    if (name.size() >= prefixLength) {
        std::memcpy(&word, name.data(), prefixLength);
    } else {
        for (const char character : name)
            word = word << 8 | static_cast<unsigned char>(character);
    }
    // Each sum carries into a byte's top bit when the byte has reached the bound; capitals reach one but not both.
    constexpr std::uint64_t eachByte = 0x0101'0101'0101'0101;
    const std::uint64_t ascii = word & 0x7F * eachByte;
    const std::uint64_t fromA = ascii + (0x80 - 'A') * eachByte;
    const std::uint64_t beyondZ = ascii + (0x7F - 'Z') * eachByte;
    const std::uint64_t capitals = (fromA ^ beyondZ) & ~word & 0x80 * eachByte;
    return word | capitals >> 2;
}

std::size_t hashOf(std::uint64_t prefix) {
    constexpr std::uint64_t goldenRatio = 0x9E37'79B9'7F4A'7C15;
    return (prefix ^ prefix >> 32) * goldenRatio >> 32;
}

[[noreturn]] void failUnknown(std::string_view name) {
    throw MissingObjectError(fmt::format("No existe el campo {}", name));
}

[[noreturn]] void failClosed(std::string_view name) {
    throw Error(fmt::format("No se puede leer el campo {}: el conjunto de datos está cerrado", name));
}

template <auto reading>
auto read(const Row& row, std::string_view name) {
    try {
        return (row.field(name).*reading)();
    } catch (const ConversionError& error) {
        throw ConversionError(fmt::format("Campo {}: {}", name, error.what()));
    }
}

} // namespace

Columns::Columns(std::vector<Column> columns)
    : columns_(std::move(columns)), slots_(std::bit_ceil(2 * columns_.size() + 1)) {
    for (std::uint32_t position = 0; position < columns_.size(); ++position) {
        const std::string& name = columns_[position].name;
        if (Slot& slot = slots_[slotOf(name)]; slot.position == Slot::vacant)
            slot = {prefixOf(name), static_cast<std::uint32_t>(name.size()), position};
    }
}

inline std::size_t Columns::slotOf(std::string_view name) const {
    const std::uint64_t prefix = prefixOf(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t index = hashOf(prefix) & mask;; index = (index + 1) & mask) {
        const Slot& slot = slots_[index];
        if (slot.position == Slot::vacant)
            return index;
        if (slot.prefix == prefix && slot.length == name.size() &&
            (name.size() <= prefixLength || equalsIgnoringCase(columns_[slot.position].name, name)))
            return index;
    }
}

std::optional<std::size_t> Columns::find(std::string_view name) const {
    const std::uint32_t position = slots_[slotOf(name)].position;
    return position == Slot::vacant ? std::nullopt : std::optional<std::size_t>(position);
}

std::size_t Columns::positionOf(std::string_view name) const {
    const std::uint32_t position = slots_[slotOf(name)].position;
    if (position == Slot::vacant)
        failUnknown(name);
    return position;
}

const Variant& Row::field(std::string_view name) const {
    if (columns_ == nullptr)
        failClosed(name);
    const std::size_t position = columns_->positionOf(name);
    return values_ != nullptr ? values_[position] : nullValue;
}

const Variant& Row::fieldAt(std::size_t position) const {
    if (columns_ == nullptr)
        failClosed(std::to_string(position));
    if (position >= columns_->size())
        failUnknown(std::to_string(position));
    return values_ != nullptr ? values_[position] : nullValue;
}

bool Row::hasField(std::string_view name) const {
    return columns_ != nullptr && columns_->find(name).has_value();
}

int Row::integer(std::string_view name) const {
    return read<&Variant::asInteger>(*this, name);
}

std::int64_t Row::int64(std::string_view name) const {
    return read<&Variant::asInt64>(*this, name);
}

Extended Row::number(std::string_view name) const {
    return read<&Variant::asNumber>(*this, name);
}

std::string Row::text(std::string_view name) const {
    return field(name).asText();
}

char Row::letter(std::string_view name) const {
    return field(name).asLetter();
}

Date Row::date(std::string_view name) const {
    return read<&Variant::asDate>(*this, name);
}

std::optional<Date> Row::optionalDate(std::string_view name) const {
    return isNull(name) ? std::nullopt : std::optional(date(name));
}

bool Row::is(std::string_view name, std::string_view text) const {
    const Variant& value = field(name);
    return value.type() == ValueType::text ? value.textView() == text : value.asText() == text;
}

} // namespace nomina
