#pragma once

#include "platform/data/row.hpp"

#include <functional>
#include <initializer_list>

namespace nomina {

struct FieldValue {
    std::string_view name;
    Variant value;
};

/// The insertion, update or removal of one row. Calculated fields are no part of it.
struct RowChange {
    enum class Kind { insert, update, remove };

    Kind kind = Kind::insert;
    std::shared_ptr<const Columns> columns;
    std::size_t index = 0;       ///< The row's place in its dataset, counting the rows that the filter hides.
    std::vector<Variant> before; ///< Empty for an insertion.
    std::vector<Variant> after;  ///< Empty for a removal.
    std::vector<bool> assigned;  ///< Which of `after` were given by set(), be it to null.
};

enum class EditState { browse, edit, insert };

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

    bool isOpen() const { return columns_ != nullptr; }
    /// Drops the rows and any pending edit.
    void close();
    const Columns& columns() const;
    std::size_t rowCount() const { return cursor_.count; }
    bool isEmpty() const { return rowCount() == 0; }
    /// The row at a position as last posted, without moving the cursor. Beyond the last it reads as nulls.
    Row rowAt(std::size_t position) const { return {columns_, valuesAt(position)}; }

    void first();
    void last();
    /// Beyond the last row the cursor stays on it and eof() turns true; likewise prior() and bof().
    void next();
    void prior();
    bool eof() const { return cursor_.eof; }
    bool bof() const { return cursor_.bof; }
    std::size_t position() const { return cursor_.position; }
    /// A position beyond the last row is the last row.
    void moveTo(std::size_t position);

    /// Moves to the first row with these values, compared exactly. Without one it stays where it is and says so.
    bool locate(std::initializer_list<FieldValue> values);
    bool locate(std::string_view name, const Variant& value) { return locate({{name, value}}); }

    /// The text and the switch are separate and outlive a reopening. Setting either moves to the first row.
    /// See Filter for the language. A filter in error changes nothing.
    void setFilter(std::string_view text);
    void setFiltered(bool on);
    /// Sets the text and switches it on.
    void filterBy(std::string_view text);
    void clearFilter();
    const std::string& filter() const;
    bool isFiltered() const { return visible_ != nullptr; }

    /// Adds a field worked out from the others of its row, in the rows held now and after every reopening.
    void addCalculatedField(Column column, std::function<Variant(const Row&)> calculate);

    /// append() or edit(), then set(), then post() or cancel(). A post that fails leaves the edit pending.
    ///
    /// Meanwhile the fields read as edited, and it is an error to move, filter or append. A value takes the type of
    /// its column. A posted row becomes the current one, unless the filter hides it.
    void append();
    void edit();
    void set(std::string_view name, Variant value);
    void post();
    void cancel();
    void remove();
    EditState editState() const;
    bool isEditing() const { return editing_ != nullptr; }
    /// Whether the pending edit has set a field.
    bool isModified() const;
    /// The current row without the pending edit; nulls for a row being appended.
    Row beforeEdit() const;

    class Iterator {
    public:
        Iterator(const Dataset& dataset, std::size_t position) : dataset_(&dataset), position_(position) {}

        Row operator*() const { return dataset_->rowAt(position_); }
        Iterator& operator++() {
            ++position_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const Dataset* dataset_;
        std::size_t position_;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, rowCount()}; }

protected:
    /// Opens on the rows that `fetch(ResultSet&)` leaves in the dataset's own storage. A failure leaves it closed.
    template <class Fetch>
    void load(Fetch fetch) {
        close();
        fetch(rows_);
        openRows();
    }
    /// Opens on rows that others hold too. They are copied only should this dataset come to change them.
    void loadShared(std::shared_ptr<const ResultSet> rows);

    /// Called by post() and remove() before the rows change: throwing refuses the change. It must not move or reopen
    /// this dataset.
    virtual void store(const RowChange& /*change*/) {}
    /// Called when the rows are dropped, by close() or a reopening.
    virtual void afterClose() {}
    /// Takes back the latest change in the rows held, without calling store().
    void undo(const RowChange& change);
    /// The columns without the calculated ones.
    const std::shared_ptr<const Columns>& storedColumns() const;

private:
    struct Cursor {
        std::size_t count = 0;
        std::size_t position = 0;
        bool bof = true;
        bool eof = true;
    };
    struct Filtering;
    struct Calculation;
    struct Editing;

    void openRows();
    /// The rows held, shared or the dataset's own.
    const ResultSet& heldRows() const { return sharedRows_ ? *sharedRows_ : rows_; }
    /// The dataset's own rows, copied first from those shared.
    ResultSet& ownRows();
    void requireOpen() const;
    void requireBrowsing() const;
    void requireEditing() const;
    void requireCurrentRow() const;
    // A position counts the visible rows; an index counts all that are held.
    void recount();
    std::size_t indexAt(std::size_t position) const { return visible_ != nullptr ? (*visible_)[position] : position; }
    const Variant* valuesAt(std::size_t position) const {
        return position < rowCount() ? &heldRows().values[indexAt(position) * columns_->size()] : nullptr;
    }
    void changeFilter(std::string_view text, bool on);
    bool passesFilter(const std::vector<Variant>& row) const;
    /// The row at its full width, with the calculated fields worked out.
    std::vector<Variant> completed(std::vector<Variant> row) const;
    std::vector<Variant> storedPart(const Variant* row) const;
    void startEditing(RowChange::Kind kind, std::vector<Variant> row);
    void changeRows(RowChange::Kind kind, std::size_t index, std::vector<Variant> row, bool visible);

    ResultSet rows_;
    std::shared_ptr<const ResultSet> sharedRows_; ///< Set, these are the rows held and `rows_` is empty.
    Cursor cursor_;
    // Most datasets are read once and dropped, so these three exist only from their first use.
    std::unique_ptr<Filtering> filtering_;
    /// While the filter is on: the indexes of the rows that pass, ascending, kept by `filtering_`.
    std::vector<std::size_t>* visible_ = nullptr;
    std::unique_ptr<Calculation> calculation_;
    std::unique_ptr<Editing> editing_;
};

/// Rows that live only in memory.
class TClientDataSet : public Dataset {
public:
    explicit TClientDataSet(std::vector<Column> columns);
    /// Drops every row.
    void clear();
};

} // namespace nomina
