#pragma once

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
    std::size_t positionOf(std::string_view name) const;

private:
    /// An entry of the hash table. Most names have at most eight characters, and so compare as one word.
    struct Slot {
        static constexpr std::uint32_t vacant = UINT32_MAX;
        std::uint64_t prefix = 0;
        std::uint32_t length = 0;
        std::uint32_t position = vacant;
    };

    /// The slot that holds the name, or the vacant one where it would go.
    std::size_t slotOf(std::string_view name) const;

    std::vector<Column> columns_;
    std::vector<Slot> slots_;
};

/// What a statement returns: its values row after row.
struct ResultSet {
    std::shared_ptr<const Columns> columns;
    std::vector<Variant> values;
};

/// A view of one row, good while its dataset keeps its rows. Where there is no row every field reads as null.
///
/// An unknown name throws MissingObjectError and a failed reading ConversionError; both name the field.
class Row {
public:
    Row() = default;
    Row(const Columns* columns, const Variant* values) : columns_(columns), values_(values) {}

    const Variant& field(std::string_view name) const;
    /// By position, from 0.
    const Variant& fieldAt(std::size_t position) const;
    bool hasField(std::string_view name) const;
    bool isNull(std::string_view name) const { return field(name).isNull(); }

    int integer(std::string_view name) const;
    std::int64_t int64(std::string_view name) const;
    Extended number(std::string_view name) const;
    std::string text(std::string_view name) const;
    char letter(std::string_view name) const;
    Date date(std::string_view name) const;
    /// The date, or nothing when the field is null.
    std::optional<Date> optionalDate(std::string_view name) const;
    DateRange range(std::string_view from, std::string_view to) const { return {date(from), date(to)}; }
    /// Whether the field holds exactly this text.
    bool is(std::string_view name, std::string_view text) const;
    bool isYes(std::string_view name) const { return is(name, "S"); }

protected:
    const Columns* columns_ = nullptr;
    const Variant* values_ = nullptr;
};

} // namespace nomina
