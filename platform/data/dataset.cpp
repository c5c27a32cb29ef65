/*
 * Keeps a table of rows in memory as one flat run of values and lays a cursor, a filter,
 * calculated fields and the editing of a single row over it. Loading ends in openRows(), which
 * widens the rows by the calculated fields, finds those the filter accepts and stands on the
 * first. An edit works on a row of its own; post() describes it as a RowChange, hands that to
 * store() and only then alters the rows through changeRows(), which remove() and undo() also use.
 * Rows shared with other holders are copied before the first write. Moving the cursor or changing
 * the filter is refused while a row is being edited.
 */
#include "platform/data/dataset.hpp"

#include "platform/core/errors.hpp"
#include "platform/data/filter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <utility>

namespace nomina {
namespace {

using Kind = RowChange::Kind;

// Values lie row after row, so 12 values under 4 columns are 3 rows. Without columns there are no
// rows, which also avoids dividing by zero.
std::size_t countRows(const ResultSet& rows) {
    const std::size_t width = rows.columns->size();
    return width == 0 ? 0 : rows.values.size() / width;
}

/// A filter and the columns that it was last bound to. Columns never change, and these are kept alive, so that other
/// columns cannot come to lie where they lay.
struct KeptFilter {
    Filter filter;
    std::shared_ptr<const Columns> boundTo;
};

/// Into the storage of `accepted`.
void findAccepted(KeptFilter& kept, const ResultSet& rows, std::vector<std::size_t>& accepted) {
    if (kept.boundTo != rows.columns) {
        // Dropped before binding, so that a bind that throws leaves the filter marked as unbound
        // and the next call binds it again.
        kept.boundTo.reset();
        kept.filter.bind(*rows.columns);
        kept.boundTo = rows.columns;
    }
    kept.filter.findAccepted(rows.values.data(), countRows(rows), rows.columns->size(), accepted);
}

/// Keeps the indexes of the visible rows in step with a change; gives the changed row's position among them.
std::size_t followChange(std::vector<std::size_t>& indexes, Kind kind, std::size_t index, bool visible) {
    // The indexes must be ascending. From {1, 3, 5}, removing row 3 gives position 1 and {1, 4};
    // inserting a visible row at 3 gives position 1 and {1, 3, 4, 6}.
    auto place = std::ranges::lower_bound(indexes, index);
    const auto position = static_cast<std::size_t>(place - indexes.begin());
    // On an insert, an equal index belongs to the row now being pushed up, so it stays and is
    // shifted below instead of being erased.
    if (kind != Kind::insert && place != indexes.end() && *place == index)
        place = indexes.erase(place);
    if (kind != Kind::update)
        std::for_each(place, indexes.end(), [kind](std::size_t& later) { kind == Kind::insert ? ++later : --later; });
    if (visible)
        indexes.insert(place, index);
    return position;
}

// The handler covers the whole body, so a failed conversion comes out with the column's name in
// front. Null is accepted by a column of any type.
Variant convertFor(const Column& column, Variant value) try {
    if (value.isNull() || value.type() == column.type)
        return value;
    switch (column.type) {
    case ValueType::integer: return value.asInt64();
    case ValueType::number: return value.asNumber();
    case ValueType::text: return value.asText();
    case ValueType::date: return value.asDate();
    case ValueType::null: break;
    }
    return value;
} catch (const ConversionError& error) {
    throw ConversionError(fmt::format("Campo {}: {}", column.name, error.what()));
}

struct CalculatedField {
    Column column;
    std::function<Variant(const Row&)> calculate;
};

/// Works out the fields, which are the last of the row, in order: each can read those before it.
void calculateRow(std::span<const CalculatedField> fields, const Columns& columns, Variant* row) {
    // With 5 columns and 2 fields this starts at the fourth value. The Row given to each
    // calculation looks at this same storage, which is how a field sees the results before it.
    Variant* value = row + columns.size() - fields.size();
    for (const CalculatedField& field : fields)
        *value++ = convertFor(field.column, field.calculate(Row(&columns, row)));
}

ResultSet withFields(const ResultSet& rows, std::span<const CalculatedField> fields) {
    std::vector<Column> columns(rows.columns->begin(), rows.columns->end());
    for (const CalculatedField& field : fields)
        columns.push_back(field.column);
    ResultSet wider{std::make_shared<const Columns>(std::move(columns)), {}};

    const std::size_t count = countRows(rows);
    const std::size_t width = rows.columns->size();
    // Sized in full beforehand, so pointers to its rows stay good throughout the loop, and a field
    // not yet worked out holds a default value.
    wider.values.resize(count * wider.columns->size());
    for (std::size_t index = 0; index < count; ++index) {
        Variant* row = &wider.values[index * wider.columns->size()];
        std::copy_n(&rows.values[index * width], width, row);
        calculateRow(fields, *wider.columns, row);
    }
    return wider;
}

} // namespace

// `visible_` in the dataset points at `visible` in here while the filter is on. This object lives
// on the heap, so the pointer still holds after the dataset is moved.
struct Dataset::Filtering {
    /// The filter and those set before it. A dataset mostly goes back and forth between a few texts, and one taken
    /// back from here need not be parsed and bound again.
    std::vector<KeptFilter> kept{1};
    std::size_t current = 0;          ///< The filter's place among those kept.
    std::size_t latest = 0;           ///< The place of the last one made, which the next one made follows.
    std::vector<std::size_t> visible; ///< While on, as `visible_` tells.
    std::vector<std::size_t> spare;   ///< The storage of those found for a filter before.

    static constexpr std::size_t mostKept = 8;
    KeptFilter& shown() { return kept[current]; }
};

// The calculated fields always follow the stored ones, so a position at or past the size of
// `storedColumns` means a calculated field.
struct Dataset::Calculation {
    std::vector<CalculatedField> fields;
    std::shared_ptr<const Columns> storedColumns;
};

// `row` has the full width, calculated fields included, while `assigned` has one flag for each
// stored column only.
struct Dataset::Editing {
    Kind kind;
    std::vector<Variant> row;
    std::vector<bool> assigned;
};

// Opening and closing

Dataset::Dataset() = default;
Dataset::~Dataset() {
    giveBackValueRoom(rows_.values);
}

Dataset::Dataset(ResultSet rows) : rows_(std::move(rows)) {
    openRows();
}

Dataset::Dataset(Dataset&& other) noexcept : Dataset() {
    *this = std::move(other);
}

Dataset& Dataset::operator=(Dataset&& other) noexcept {
    if (this == &other)
        return *this;
    // These raw pointers lead into storage whose ownership moves over below, so they stay good
    // here and must be cleared in the other dataset.
    columns_ = std::exchange(other.columns_, nullptr);
    values_ = std::exchange(other.values_, nullptr);
    cursor_ = std::exchange(other.cursor_, {});
    giveBackValueRoom(rows_.values);
    rows_ = std::move(other.rows_);
    sharedRows_ = std::move(other.sharedRows_);
    filtering_ = std::move(other.filtering_);
    visible_ = std::exchange(other.visible_, nullptr);
    calculation_ = std::move(other.calculation_);
    editing_ = std::move(other.editing_);
    return *this;
}

void Dataset::loadShared(std::shared_ptr<const ResultSet> rows) {
    close();
    sharedRows_ = std::move(rows);
    openRows();
}

void Dataset::openRows() {
    // Everything below reads through the columns, so a result that came without them gets an empty
    // list.
    if (!heldRows().columns)
        ownRows().columns = std::make_shared<const Columns>(std::vector<Column>{});
    if (calculation_) {
        // Noted before the rows are widened, since afterwards the held columns include the
        // calculated ones. This comes before filtering, so that a filter can test calculated
        // fields too.
        calculation_->storedColumns = heldRows().columns;
        rows_ = withFields(heldRows(), calculation_->fields);
        sharedRows_.reset();
    }
    // Closing leaves the filter set, so it is applied afresh to whatever rows are opened next.
    if (isFiltered())
        findAccepted(filtering_->shown(), heldRows(), filtering_->visible);
    columns_ = heldRows().columns.get();
    recount();
    first();
}

void Dataset::close() {
    // Asked before the members are cleared, so that afterClose() is called only when something was
    // open, and then on a dataset already emptied.
    const bool wasOpen = isOpen();
    columns_ = nullptr;
    values_ = nullptr;
    cursor_ = {};
    editing_.reset();
    rows_.values.clear();
    sharedRows_.reset();
    if (wasOpen)
        afterClose();
}

void Dataset::requireOpen() const {
    if (!isOpen())
        throw Error("El conjunto de datos está cerrado");
}

const Columns& Dataset::columns() const {
    requireOpen();
    return *columns_;
}

const std::shared_ptr<const Columns>& Dataset::storedColumns() const {
    return calculation_ ? calculation_->storedColumns : heldRows().columns;
}

ResultSet& Dataset::ownRows() {
    // The copy is made once, at the first write, and other holders keep their rows unchanged.
    // Pointers into the shared rows, such as `values_`, must be set again afterwards.
    if (sharedRows_) {
        rows_ = *sharedRows_;
        sharedRows_.reset();
    }
    return rows_;
}

// The cursor

void Dataset::recount() {
    // Only the count changes here; callers must then move the cursor, as its position may lie past
    // the new end.
    cursor_.count = isFiltered() ? visible_->size() : countRows(heldRows());
}

void Dataset::moveTo(std::size_t position) {
    requireBrowsing();
    // A position past the end lands on the last row: with 3 rows, moveTo(3) gives 2. The emptiness
    // test comes first because the count is unsigned and 0 - 1 would wrap.
    cursor_.position = isEmpty() ? 0 : std::min(position, rowCount() - 1);
    cursor_.bof = cursor_.eof = isEmpty();
    values_ = valuesAt(cursor_.position);
}

void Dataset::first() {
    // The flag is raised after the move, because moveTo() clears both flags whenever there are
    // rows.
    moveTo(0);
    cursor_.bof = true;
}

void Dataset::last() {
    moveTo(rowCount());
    cursor_.eof = true;
}

void Dataset::next() {
    // On the last row the cursor stays there and only `eof` is raised, so a loop that runs until
    // `eof` sees that row once.
    if (position() + 1 < rowCount())
        moveTo(position() + 1);
    else
        last();
}

void Dataset::prior() {
    if (position() > 0)
        moveTo(position() - 1);
    else
        first();
}

bool Dataset::locate(std::initializer_list<FieldValue> values) {
    // Only rows that pass the filter are searched, and the cursor stays put when none matches. An
    // empty list of values matches the first row, if there is one.
    const Columns& known = columns();
    // The first field turns down nearly every row, so only its position is worth keeping.
    std::size_t leading = 0;
    for (const FieldValue& wanted : values) {
        const std::size_t position = known.positionOf(wanted.name);
        if (&wanted == values.begin())
            leading = position;
    }
    for (std::size_t position = 0; position < rowCount(); ++position) {
        const Variant* row = valuesAt(position);
        const auto matches = [&](const FieldValue& wanted) {
            // The address tells whether this is the leading field, whose position is already
            // known; the others are looked up only for rows where it matched.
            return row[&wanted == values.begin() ? leading : known.positionOf(wanted.name)] == wanted.value;
        };
        if (std::ranges::all_of(values, matches)) {
            moveTo(position);
            return true;
        }
    }
    return false;
}

// The filter

const std::string& Dataset::filter() const {
    static const std::string none;
    return filtering_ ? filtering_->shown().filter.text() : none;
}

void Dataset::setFilter(std::string_view text) {
    changeFilter(text, isFiltered());
}

void Dataset::setFiltered(bool on) {
    // Once a filter was set, this is a view of a kept filter's own text. changeFilter() finds it
    // among those kept, so the entry is not overwritten while its text is in use.
    changeFilter(filter(), on);
}

void Dataset::filterBy(std::string_view text) {
    changeFilter(text, true);
}

void Dataset::clearFilter() {
    changeFilter({}, false);
}

void Dataset::changeFilter(std::string_view text, bool on) {
    requireBrowsing();
    // Setting what is already set skips the search but still returns to the first row.
    if (text != filter() || on != isFiltered()) {
        if (!filtering_)
            filtering_ = std::make_unique<Filtering>();
        std::vector<KeptFilter>& kept = filtering_->kept;
        // Made aside, so that a filter in error changes nothing; the rows found go where those found before were.
        const auto found =
            std::ranges::find_if(kept, [text](const KeptFilter& filter) { return filter.filter.text() == text; });
        KeptFilter made;
        if (found == kept.end())
            made = {Filter(text), nullptr};
        std::vector<std::size_t>& accepted = filtering_->spare;
        // With the filter off or the dataset closed nothing is searched, and the indexes swapped
        // in below are out of date. They are found anew by openRows() or when the filter is turned
        // on.
        if (on && isOpen())
            findAccepted(found == kept.end() ? made : *found, heldRows(), accepted);
        if (found != kept.end()) {
            filtering_->current = static_cast<std::size_t>(found - kept.begin());
        } else {
            // The oldest made gives way.
            filtering_->current = filtering_->latest = (filtering_->latest + 1) % Filtering::mostKept;
            // The list grows to 8 entries, after which places are reused in turn: after place 7
            // comes (7 + 1) % 8 = 0.
            if (filtering_->current == kept.size())
                kept.push_back(std::move(made));
            else
                kept[filtering_->current] = std::move(made);
        }
        // The former indexes become the spare, so their storage serves the next change of filter.
        std::swap(filtering_->visible, accepted);
        visible_ = on ? &filtering_->visible : nullptr;
        if (isOpen())
            recount();
    }
    first();
}

bool Dataset::passesFilter(const std::vector<Variant>& row) const {
    // The filter is not bound here: it relies on the binding made when the visible rows were
    // found.
    return !isFiltered() || filtering_->shown().filter.accepts(row.data());
}

// Calculated fields

void Dataset::addCalculatedField(Column column, std::function<Variant(const Row&)> calculate) {
    requireBrowsing();
    if (!calculation_)
        calculation_ = std::make_unique<Calculation>(Calculation{{}, heldRows().columns});
    CalculatedField added{std::move(column), std::move(calculate)};
    if (isOpen()) {
        // Only the new field is worked out, as the rows already hold the earlier ones. It goes
        // last, so existing positions, the filter's binding and its visible rows all still hold.
        rows_ = withFields(heldRows(), {&added, 1});
        sharedRows_.reset();
        columns_ = rows_.columns.get();
        values_ = valuesAt(position());
    }
    // Added last, so that a calculation that throws above leaves the list of fields as it was.
    calculation_->fields.push_back(std::move(added));
}

std::vector<Variant> Dataset::completed(std::vector<Variant> row) const {
    // Takes a row of any width up to the full one: empty for append(), stored fields only for
    // undo().
    row.resize(columns().size());
    if (calculation_)
        calculateRow(calculation_->fields, *columns_, row.data());
    return row;
}

std::vector<Variant> Dataset::storedPart(const Variant* row) const {
    return std::vector(row, row + storedColumns()->size());
}

// Editing

void Dataset::requireBrowsing() const {
    if (isEditing())
        throw Error("Hay un registro en edición: debe guardarse o cancelarse");
}

void Dataset::requireEditing() const {
    if (!isEditing())
        throw Error("El conjunto de datos no está en edición");
}

void Dataset::requireCurrentRow() const {
    requireOpen();
    if (isEmpty())
        throw Error("El conjunto de datos no tiene registros");
}

EditState Dataset::editState() const {
    if (!isEditing())
        return EditState::browse;
    return editing_->kind == Kind::insert ? EditState::insert : EditState::edit;
}

bool Dataset::isModified() const {
    // Counts fields that were set, even when set to the value they already had.
    return isEditing() && std::ranges::count(editing_->assigned, true) > 0;
}

Row Dataset::beforeEdit() const {
    return rowAt(editState() == EditState::insert ? rowCount() : position());
}

void Dataset::startEditing(Kind kind, std::vector<Variant> row) {
    editing_ = std::make_unique<Editing>(Editing{kind, std::move(row), std::vector<bool>(storedColumns()->size())});
    // From here on the current row reads from the edit, while the row under the cursor stays
    // unchanged until post().
    values_ = editing_->row.data();
}

void Dataset::append() {
    requireBrowsing();
    startEditing(Kind::insert, completed({}));
}

void Dataset::edit() {
    // A second call keeps the edit under way, and a row being appended stays an insert.
    if (isEditing())
        return;
    requireCurrentRow();
    startEditing(Kind::update, std::vector(values_, values_ + columns_->size()));
}

void Dataset::set(std::string_view name, Variant value) {
    requireEditing();
    const std::size_t position = columns_->positionOf(name);
    // With 3 stored columns and 1 calculated, position 3 is refused.
    if (position >= storedColumns()->size())
        throw Error(fmt::format("El campo {} es calculado y no puede modificarse", name));
    value = convertFor((*columns_)[position], std::move(value));
    if (calculation_) {
        // On a copy, so that a failing calculation leaves the edit as it was.
        std::vector<Variant> row = editing_->row;
        row[position] = std::move(value);
        // Moved value by value into the existing row instead of replacing it, because `values_`
        // points at that storage.
        std::ranges::move(completed(std::move(row)), editing_->row.begin());
    } else {
        editing_->row[position] = std::move(value);
    }
    editing_->assigned[position] = true;
}

void Dataset::post() {
    requireEditing();
    const bool inserting = editing_->kind == Kind::insert;
    const bool visible = passesFilter(editing_->row);
    // A new row always goes after all rows, hidden ones included, while an update turns its
    // visible position into an index among all rows. The state before is read from the rows, since
    // `values_` now leads to the edit.
    const RowChange change{.kind = editing_->kind,
                           .columns = storedColumns(),
                           .index = inserting ? countRows(heldRows()) : indexAt(position()),
                           .before = inserting ? std::vector<Variant>{} : storedPart(valuesAt(position())),
                           .after = storedPart(values_),
                           .assigned = editing_->assigned};
    // If this throws, neither the rows nor the edit have been touched, so the user's entries are
    // still there to correct or cancel.
    store(change);
    changeRows(change.kind, change.index, std::move(editing_->row), visible);
}

void Dataset::cancel() {
    editing_.reset();
    // The cursor did not move during the edit, so even after an append it is back on the row where
    // it stood.
    values_ = valuesAt(position());
}

void Dataset::remove() {
    // A row still being appended was never stored, so it is dropped without a call to store().
    if (editState() == EditState::insert) {
        cancel();
        return;
    }
    requireCurrentRow();
    const RowChange change{.kind = Kind::remove,
                           .columns = storedColumns(),
                           .index = indexAt(position()),
                           .before = storedPart(valuesAt(position())),
                           .after = {},
                           .assigned = {}};
    store(change);
    changeRows(Kind::remove, change.index, {}, false);
}

// Changes the rows without calling store(). The index counts rows as they stood at the change, so
// several changes must be undone latest first: after removing rows 1 and then 0, row 0 has to
// return before row 1.
void Dataset::undo(const RowChange& change) {
    if (change.kind == Kind::insert) {
        changeRows(Kind::remove, change.index, {}, false);
        return;
    }
    // A change carries stored fields only, so the calculated ones are worked out again.
    std::vector<Variant> row = completed(change.before);
    const bool visible = passesFilter(row);
    changeRows(change.kind == Kind::remove ? Kind::insert : Kind::update, change.index, std::move(row), visible);
}

/// Ends any edit and stands on the changed row or, when that is gone or hidden, on the one that follows.
void Dataset::changeRows(Kind kind, std::size_t index, std::vector<Variant> row, bool visible) {
    const auto width = static_cast<std::ptrdiff_t>(columns_->size());
    // Fetched before any iterator is taken, because this call may replace shared rows with a copy.
    std::vector<Variant>& values = ownRows().values;
    const auto place = values.begin() + static_cast<std::ptrdiff_t>(index) * width;
    if (kind == Kind::insert)
        values.insert(place, std::make_move_iterator(row.begin()), std::make_move_iterator(row.end()));
    else if (kind == Kind::update)
        std::ranges::move(row, place);
    else
        values.erase(place, place + width);

    const std::size_t position = isFiltered() ? followChange(*visible_, kind, index, visible) : index;
    // The order matters: moveTo() refuses to run during an edit and limits the position by the new
    // count. Removing the last of 3 rows asks for position 2 and lands on 1. It also renews
    // `values_`, which the change may have left dangling.
    editing_.reset();
    recount();
    moveTo(position);
}

TClientDataSet::TClientDataSet(std::vector<Column> columns)
    : Dataset(ResultSet{std::make_shared<const Columns>(std::move(columns)), {}}) {}

void TClientDataSet::clear() {
    // Passes on the stored columns only, since openRows() adds the calculated fields to them.
    load([this](ResultSet& rows) { rows.columns = storedColumns(); });
}

} // namespace nomina
