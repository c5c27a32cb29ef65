#pragma once

#include "platform/core/variant.hpp"

#include <cstddef>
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
    std::optional<std::size_t> find(std::string_view name) const;

private:
    std::vector<Column> columns_;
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
