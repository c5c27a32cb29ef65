#pragma once

#include "platform/data/client_dataset.hpp"

#include <QAbstractTableModel>

namespace nomina {

struct GridColumn {
    std::string field;
    bool hasEllipsis = false; ///< Its cells carry a button.
    QStringList pickList;     ///< When not empty, the only texts that can be chosen for it.
};

/// The rows of a client dataset, the one being inserted included, as a table of texts.
class GridModel : public QAbstractTableModel {
public:
    /// Without columns it shows every field that the dataset has at the time.
    GridModel(const SClientDataSet& dataset, std::vector<GridColumn> columns, QObject* parent);

    const std::vector<GridColumn>& columns() const { return columns_; }
    const TField& fieldAt(int column) const;
    /// Tells the views how the dataset stands now.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void takeColumnsFromDataset();
    void resizeTo(int rows);

    const SClientDataSet& dataset_;
    std::vector<GridColumn> columns_;
    bool showsEveryField_;
    int rows_ = 0;
};

} // namespace nomina
