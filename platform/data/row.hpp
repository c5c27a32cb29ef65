#pragma once

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/core/variant.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomina {

struct Column {
    std::string name;
    ValueType type = ValueType::null; ///< Null when nothing tells: an expression that only gave nulls.
};

/// The columns of a result, found by name without regard to case. Of two with one name the first is found.
class Columns {
public:
    explicit Columns(std::vector<Column> columns);

    std::size_t size() const { return columns_.size(); }
    const Column& operator[](std::size_t position) const { return columns_[position]; }
    auto begin() const { return columns_.begin(); }
    auto end() const { return columns_.end(); }
    std::optional<std::size_t> find(std::string_view name) const;
    /// Throws MissingObjectError for an unknown name.
    std::size_t positionOf(std::string_view name) const {
        const std::uint32_t position = positionOrAbsent(name);
        if (position == absent) [[unlikely]]
            failUnknown(name);
        return position;
    }

    static constexpr std::uint32_t absent = UINT32_MAX;
    /// The position, or `absent`. Inline, so that a name written in the code is hashed as it is compiled.
    std::uint32_t positionOrAbsent(std::string_view name) const { return slots_[slotOf(name)].position; }

private:
    static constexpr std::size_t prefixLength = sizeof(std::uint64_t);

    [[noreturn]] static void failUnknown(std::string_view name);

    /// An entry of the hash table. Most names have at most eight characters, and so compare as one word.
    struct Slot {
        std::uint64_t prefix = 0;
        std::uint32_t length = 0;
        std::uint32_t position = absent;
    };

    /// The first eight characters as one word, in lower case.
    static std::uint64_t prefixOf(std::string_view name) {
        const std::uint64_t word = firstEightAsWord(name);
        // Each sum carries into a byte's top bit when the byte has reached the bound; capitals reach one but not both.
        constexpr std::uint64_t eachByte = 0x0101'0101'0101'0101;
        const std::uint64_t ascii = word & 0x7F * eachByte;
        const std::uint64_t fromA = ascii + (0x80 - 'A') * eachByte;
        const std::uint64_t beyondZ = ascii + (0x7F - 'Z') * eachByte;
        const std::uint64_t capitals = (fromA ^ beyondZ) & ~word & 0x80 * eachByte;
        return word | capitals >> 2;
    }

    static std::size_t hashOf(std::uint64_t prefix) {
        constexpr std::uint64_t goldenRatio = 0x9E37'79B9'7F4A'7C15;
        return (prefix ^ prefix >> 32) * goldenRatio >> 32;
    }

    /// The slot that holds the name, or the vacant one where it would go. A vacant slot holds no name and an empty
    /// prefix, so an empty name is found there too, without reading a column.
    std::size_t slotOf(std::string_view name) const {
        const std::uint64_t prefix = prefixOf(name);
        for (std::size_t index = hashOf(prefix) & mask_;; index = (index + 1) & mask_) {
            const Slot& slot = slots_[index];
            // The name is compared first: nearly every name looked for is there.
            if (slot.prefix == prefix && slot.length == name.size() &&
                (name.size() <= prefixLength || equalsIgnoringCase(columns_[slot.position].name, name)))
                return index;
            if (slot.position == absent)
                return index;
        }
    }

    std::vector<Column> columns_;
    std::vector<Slot> slots_;
    std::size_t mask_; ///< The size of `slots_`, a power of two, less one.
};

/// What a statement returns: its values row after row.
struct ResultSet {
    std::shared_ptr<const Columns> columns;
    std::vector<Variant> values;
};

/// Room for values, given back by rows that are done with so that the next rows read need not ask for it anew: nearly
/// every statement reads rows into a result of its own. A few of modest size are kept; they hold no value.
std::vector<Variant> spareValueRoom();
void giveBackValueRoom(std::vector<Variant>& values);

/// A view of one row, good while its dataset keeps its rows. Where there is no row every field reads as null.
///
/// An unknown name throws MissingObjectError and a failed reading ConversionError; both name the field.
class Row {
public:
    Row() = default;
    Row(const Columns* columns, const Variant* values) : columns_(columns), values_(values) {}

    const Variant& field(std::string_view name) const {
        if (columns_ == nullptr) [[unlikely]]
            failClosed(name);
        const std::uint32_t position = columns_->positionOrAbsent(name);
        if (position == Columns::absent) [[unlikely]]
            failUnknown(name);
        return values_ != nullptr ? values_[position] : nullValue;
    }
    /// By position, from 0.
    const Variant& fieldAt(std::size_t position) const {
        if (columns_ == nullptr || position >= columns_->size()) [[unlikely]]
            failPosition(position);
        return values_ != nullptr ? values_[position] : nullValue;
    }
    bool hasField(std::string_view name) const;
    bool isNull(std::string_view name) const { return field(name).isNull(); }

    int integer(std::string_view name) const { return read<int, &Variant::asInteger>(name); }
    std::int64_t int64(std::string_view name) const { return read<std::int64_t, &Variant::asInt64>(name); }
    Extended number(std::string_view name) const { return read<Extended, &Variant::asNumber>(name); }
    std::string text(std::string_view name) const { return field(name).asText(); }
    char letter(std::string_view name) const { return field(name).asLetter(); }
    Date date(std::string_view name) const;
    /// The date, or nothing when the field is null.
    std::optional<Date> optionalDate(std::string_view name) const;
    DateRange range(std::string_view from, std::string_view to) const { return {date(from), date(to)}; }
    /// Whether the field holds exactly this text.
    bool is(std::string_view name, std::string_view text) const {
        const Variant& value = field(name);
        return value.type() == ValueType::text ? value.textView() == text : value.asText() == text;
    }
    bool isYes(std::string_view name) const { return is(name, "S"); }

protected:
    const Columns* columns_ = nullptr;
    const Variant* values_ = nullptr;

private:
    static const Variant nullValue;

    [[noreturn]] static void failClosed(std::string_view name);
    [[noreturn]] static void failUnknown(std::string_view name);
    [[noreturn]] void failPosition(std::size_t position) const;
    /// Gives the field's name to a failed reading.
    [[noreturn]] static void failReading(std::string_view name, const ConversionError& error);

    template <class Value, Value (Variant::*reading)() const>
    Value read(std::string_view name) const {
        const Variant& value = field(name);
        try {
            return (value.*reading)();
        } catch (const ConversionError& error) {
            failReading(name, error);
        }
    }
};

} // namespace nomina
