/*
 * Presents a dataset to a table view without copying its values: data() reads them from the
 * dataset whenever the view asks. Only the column list and the row count are kept here, so
 * refresh() must run after the dataset changes to bring both up to date and tell the view.
 */
#include "platform/ui/grid_model.hpp"

#include "platform/ui/qt_text.hpp"

#include <algorithm>

namespace nomina {

// An empty column list means one column per dataset field. That is settled here, because columns_
// is filled later. The flag reads columns_ and not the moved-from parameter, so columns_ must be
// declared before it in the class.
GridModel::GridModel(const SClientDataSet& dataset, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset), columns_(std::move(columns)), showsEveryField_(columns_.empty()) {
}

const TField& GridModel::fieldAt(int column) const {
    return dataset_.fieldByName(columns_[column].field);
}

void GridModel::refresh() {
    if (showsEveryField_)
        takeColumnsFromDataset();
    // A row being inserted gets a line of its own: 5 rows make 6 lines meanwhile.
    resizeTo(static_cast<int>(dataset_.rowCount()) + (dataset_.state() == DatasetState::inserting ? 1 : 0));
    if (rows_ == 0 || columns_.empty())
        return;
    Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

void GridModel::takeColumnsFromDataset() {
    // Same names in the same order need no reset, which would close an open editor.
    if (std::ranges::equal(columns_, dataset_.fields(), {}, &GridColumn::field, &TField::name))
        return;
    beginResetModel();
    columns_.clear();
    for (const TField& field : dataset_.fields())
        columns_.push_back({field.name});
    endResetModel();
}

// Rows come and go at the end, because a reset would close the open editor and forget the current column.
void GridModel::resizeTo(int rows) {
    if (rows > rows_) {
        // Qt wants the first and last row affected, and the count changed between begin and end.
        // Going from 3 to 5 inserts rows 3 to 4; going back removes the same two.
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // Cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    // While a dataset reopens, a view may still ask for a column that it no longer has.
    if (!index.isValid() || !dataset_.hasField(columns_[index.column()].field))
        return {};
    const TField& field = fieldAt(index.column());
    if (role == Qt::DisplayRole)
        return toQt(field.displayText(dataset_.rowAt(index.row()).field(field.name)));
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignVCenter | (field.isNumeric() ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return dataset_.hasField(columns_[section].field) ? toQt(fieldAt(section).displayLabel()) : QString();
    // Only the dataset's current row has a mark, which changes while the row is being edited.
    if (static_cast<std::size_t>(section) != dataset_.position())
        return QString();
    return QString(dataset_.isEditing() ? "*" : "▸");
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    // Only the dataset's current row can be edited, since edit() and set() are given no row
    // number.
    const bool isEditable = index.isValid() && static_cast<std::size_t>(index.row()) == dataset_.position() &&
                            !fieldAt(index.column()).calculated;
    return isEditable ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::ItemFlags(Qt::ItemIsEnabled);
}

} // namespace nomina
