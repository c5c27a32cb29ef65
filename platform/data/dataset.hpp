#pragma once

#include "platform/data/row.hpp"

#include <functional>
#include <initializer_list>

namespace nomina {

struct FieldValue {
    std::string_view name;
    Variant value;
};

/// A snapshot of rows with a cursor. As a Row it is its current row.
///
/// Only the rows that pass the filter are counted, walked and located. A range-for walks them without moving the
/// cursor; first() and next() move it. A default-made dataset is closed, and reading a field of it is an error.
class Dataset : public Row {
public:
    Dataset();
    explicit Dataset(ResultSet rows);
    Dataset(Dataset&&) noexcept;
    Dataset& operator=(Dataset&&) noexcept;
    virtual ~Dataset();

    bool isOpen() const;
    void close();
    const Columns& columns() const;
    std::size_t rowCount() const;
    bool isEmpty() const { return rowCount() == 0; }

    void first();
    void last();
    /// Beyond the last row the cursor stays on it and eof() turns true; likewise prior() and bof().
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    std::size_t position() const;
    void moveTo(std::size_t position);

    /// Moves to the first row with these values, compared exactly. Without one it stays where it is and says so.
    bool locate(std::initializer_list<FieldValue> values);
    bool locate(std::string_view name, const Variant& value) { return locate({{name, value}}); }

    /// The text and the switch are separate and outlive a reopening. Setting either moves to the first row.
    void setFilter(std::string_view text);
    void setFiltered(bool on);
    /// Sets the text and switches it on.
    void filterBy(std::string_view text);
    void clearFilter();
    const std::string& filter() const;
    bool isFiltered() const;

    /// Adds a field worked out from the others of its row, in the rows held now and after every reopening.
    void addCalculatedField(Column column, std::function<Variant(const Row&)> calculate);

    /// append() or edit(), then set(), then post() or cancel(). A post that fails leaves the edit pending.
    void append();
    void edit();
    void set(std::string_view name, Variant value);
    void post();
    void cancel();
    void remove();

    class Iterator {
    public:
        Row operator*() const;
        Iterator& operator++();
        bool operator==(const Iterator&) const;
    };
    Iterator begin() const;
    Iterator end() const;
};

/// Rows that live only in memory.
class TClientDataSet : public Dataset {
public:
    explicit TClientDataSet(std::vector<Column> columns);
    /// Drops every row.
    void clear();
};

} // namespace nomina
