#include "platform/data/client_dataset.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace nomina {
namespace {

template <class Handler, class... Arguments>
void fire(const Handler& handler, const Arguments&... arguments) {
    if (handler)
        handler(arguments...);
}

FieldType fieldTypeOf(ValueType type) {
    switch (type) {
    case ValueType::integer: return FieldType::integer;
    case ValueType::number: return FieldType::number;
    case ValueType::date: return FieldType::date;
    default: return FieldType::text;
    }
}

ValueType valueTypeOf(FieldType type) {
    switch (type) {
    case FieldType::smallInteger:
    case FieldType::integer: return ValueType::integer;
    case FieldType::number: return ValueType::number;
    case FieldType::text: return ValueType::text;
    default: return ValueType::date;
    }
}

std::vector<TField> fieldsOf(const Columns& columns) {
    std::vector<TField> fields;
    for (std::size_t i = 0; i < columns.size(); ++i)
        fields.push_back({.name = toUpper(columns[i].name), .type = fieldTypeOf(columns[i].type)});
    return fields;
}

Variant storedForm(const TField& field, const Variant& value) {
    if (value.type() != ValueType::text)
        return value;
    const std::string_view text = trim(value.textView());
    return field.parse(field.width == 0 ? text : leftmost(text, field.width));
}

} // namespace

SClientDataSet::SClientDataSet(Definition definition)
    : commandText(std::move(definition.commandText)), providerName_(std::move(definition.providerName)),
      fields_(std::move(definition.fields)), takesFieldsFromRows_(fields_.empty()) {
    describeColumns();
}

// Fields

std::size_t SClientDataSet::indexOf(std::string_view name) const {
    if (const auto index = layout_->find(name))
        return *index;
    throw MissingObjectError(fmt::format("No se encontró el campo {}.", name));
}

const TField& SClientDataSet::fieldByName(std::string_view name) const {
    return fields_[indexOf(name)];
}

TField& SClientDataSet::fieldByName(std::string_view name) {
    return fields_[indexOf(name)];
}

std::string SClientDataSet::displayText(std::string_view name) const {
    return fieldByName(name).displayText(field(name));
}

void SClientDataSet::describeColumns() {
    std::vector<Column> columns;
    for (const auto& each : fields_)
        columns.push_back({each.name, valueTypeOf(each.type)});
    columns_ = &layout_.emplace(std::move(columns));
}

// Opening

void SClientDataSet::open(std::vector<Variant> values, std::string_view condition) {
    finishEdit();
    const Dataset fetched = server().fetch({.providerName = providerName_,
                                            .databaseName = databaseName,
                                            .commandText = commandText + std::string(condition),
                                            .values = std::move(values)});
    try {
        load(fetched);
    } catch (...) {
        close();
        throw;
    }
    enter(DatasetState::browsing);
    fire(AfterOpen);
}

void SClientDataSet::load(const Dataset& fetched) {
    if (takesFieldsFromRows_) {
        fields_ = fieldsOf(fetched.columns());
        describeColumns();
    }
    rows_.clear();
    for (const Row& row : fetched) {
        Record record;
        for (const auto& each : fields_)
            record.push_back(each.calculated ? Variant() : row.field(each.name));
        position_ = rows_.size();
        rows_.push_back(std::move(record));
        calculate();
    }
    position_ = 0;
}

void SClientDataSet::close() {
    const bool wasOpen = isOpen();
    rows_.clear();
    position_ = 0;
    enter(DatasetState::closed);
    if (wasOpen)
        fire(AfterClose);
}

RemoteServer& SClientDataSet::server() const {
    if (!remoteServer)
        throw DatabaseError("No hay conexión con el servidor de aplicaciones.");
    return *remoteServer;
}

void SClientDataSet::requireOpen() const {
    if (!isOpen())
        throw Error("No se puede modificar un conjunto de datos cerrado.");
}

// Moving

Row SClientDataSet::rowAt(std::size_t row) const {
    if (isEditing() && row == position())
        return {columns_, pending_.data()};
    return {columns_, row < rows_.size() ? rows_[row].data() : nullptr};
}

void SClientDataSet::pointAtCurrentRow() {
    values_ = isEditing() || !isEmpty() ? currentRecord().data() : nullptr;
}

void SClientDataSet::moveTo(std::size_t row) {
    finishEdit();
    if (isEmpty())
        return;
    position_ = std::min(row, rows_.size() - 1);
    pointAtCurrentRow();
    announceData();
    fire(AfterScroll);
}

std::optional<std::size_t> SClientDataSet::find(std::string_view name, const Variant& value) const {
    const std::size_t index = indexOf(name);
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row][index] == value)
            return row;
    return std::nullopt;
}

bool SClientDataSet::locate(std::string_view name, const Variant& value) {
    const auto row = find(name, value);
    if (row)
        moveTo(*row);
    return row.has_value();
}

// Editing

void SClientDataSet::append() {
    requireOpen();
    finishEdit();
    beginEdit(DatasetState::inserting, Record(fields_.size()), OnNewRecord);
    fire(AfterInsert);
}

void SClientDataSet::edit() {
    if (isEditing())
        return;
    if (isEmpty())
        return append();
    finishDetailEdits();
    beginEdit(DatasetState::editing, rows_[position_], AfterEdit);
}

void SClientDataSet::beginEdit(DatasetState state, Record record, const Handler& prepare) {
    pending_ = std::move(record);
    enter(state);
    fire(prepare);
    modified_ = false;
}

void SClientDataSet::set(std::string_view name, const Variant& value) {
    const TField& target = fieldByName(name);
    if (!isEditing() || target.calculated)
        throw Error(fmt::format("El campo {} no está en edición.", target.displayLabel()));
    const Record previous = pending_;
    try {
        pending_[indexOf(name)] = storedForm(target, value);
        fire(target.OnValidate, target);
        calculate();
    } catch (...) {
        std::ranges::copy(previous, pending_.begin());
        throw;
    }
    modified_ = true;
    announceData(target.name);
}

void SClientDataSet::setCalculated(std::string_view name, Variant value) {
    currentRecord()[indexOf(name)] = std::move(value);
}

void SClientDataSet::calculate() {
    pointAtCurrentRow();
    for (const auto& each : fields_)
        if (each.calculated)
            setCalculated(each.name, {});
    fire(OnCalcFields);
}

void SClientDataSet::post() {
    if (!isEditing())
        return;
    collectInput();
    finishDetailEdits();
    fire(BeforePost);
    checkRequiredFields();
    const bool isNew = state_ == DatasetState::inserting;
    send(isNew ? RowChange::Kind::insert : RowChange::Kind::update);
    position_ = position();
    (isNew ? rows_.emplace_back() : rows_[position_]) = std::move(pending_);
    enter(DatasetState::browsing);
    fire(AfterPost);
}

void SClientDataSet::cancel() {
    if (!isEditing())
        return;
    finishDetailEdits();
    enter(DatasetState::browsing);
    fire(AfterCancel);
}

void SClientDataSet::remove() {
    if (state_ == DatasetState::inserting)
        return cancel();
    if (isEmpty())
        throw Error("No hay un registro para eliminar.");
    finishDetailEdits();
    send(RowChange::Kind::remove);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position_));
    if (position_ > 0 && position_ == rows_.size())
        --position_;
    enter(DatasetState::browsing);
    fire(AfterDelete);
}

void SClientDataSet::finishEdit() {
    finishDetailEdits();
    if (!isEditing())
        return;
    collectInput();
    if (modified_)
        post();
    else
        cancel();
}

void SClientDataSet::finishDetailEdits() {
    for (SClientDataSet* detail : details)
        detail->finishEdit();
}

void SClientDataSet::checkRequiredFields() const {
    for (const auto& each : fields_)
        if (each.required && isNull(each.name))
            throw Error(fmt::format("El campo {} debe tener un valor.", each.displayLabel()));
}

void SClientDataSet::send(RowChange::Kind kind) const {
    RowChange change{.kind = kind, .index = position()};
    std::vector<Column> stored;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].calculated)
            continue;
        stored.push_back((*layout_)[i]);
        if (kind != RowChange::Kind::insert)
            change.before.push_back(rows_[position_][i]);
        if (kind != RowChange::Kind::remove)
            change.after.push_back(pending_[i]);
    }
    change.assigned.assign(change.after.size(), true);
    change.columns = std::make_shared<const Columns>(std::move(stored));
    server().apply(providerName_, change);
}

// Data sources

void SClientDataSet::setControlsEnabled(bool enabled) {
    if (std::exchange(controlsEnabled_, enabled) != enabled)
        announceState();
}

void SClientDataSet::enter(DatasetState state) {
    state_ = state;
    pointAtCurrentRow();
    announceState();
    announceData();
}

void SClientDataSet::collectInput() {
    for (const TDataSource* source : sources_)
        fire(source->OnUpdateData);
}

void SClientDataSet::announceState() {
    for (const TDataSource* source : sources_)
        fire(source->OnStateChange);
}

void SClientDataSet::announceData(std::string_view field) {
    for (const TDataSource* source : sources_)
        fire(source->OnDataChange, field);
}

TDataSource::TDataSource(SClientDataSet& dataset) : dataset_(dataset) {
    dataset_.sources_.push_back(this);
}

TDataSource::~TDataSource() {
    std::erase(dataset_.sources_, this);
}

} // namespace nomina
