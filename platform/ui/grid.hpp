#pragma once

#include "platform/ui/grid_model.hpp"

#include <QPointer>
#include <QTableView>

namespace nomina {

/// A client dataset as a table whose current row is the dataset's.
///
/// In one that can be edited, typing or F2 edits a cell, F4 works its button (Alt+Down too, on a pick list), Insert
/// appends a row, Ctrl+Delete deletes one and Escape cancels the row's edit. A failure shows and leaves the grid on its
/// row.
class TZentavDBgrid : public QTableView {
public:
    enum class Mode { readOnly, editable };

    TZentavDBgrid(const TDataSource& source, Mode mode, std::vector<GridColumn> columns = {});
    ~TZentavDBgrid() override;

    std::function<void()> OnEditButtonClick;

    const std::vector<GridColumn>& columns() const { return model_.columns(); }
    /// The field of the current column; empty when there is none.
    std::string selectedField() const;
    /// Makes every column wide enough for its title and its values. The widest text takes any room left over.
    void fitColumns();

protected:
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Delegate;
    class Titles;
    /// What is in the editor and not yet written to its field.
    struct Typed {
        std::string field;
        std::string text;
    };
    struct ElasticColumn {
        int column;
        int leastWidth;
    };

    void followState();
    void followDataset();
    void writeEditor();
    void dropEditor();
    void workCellButton();
    bool runRowCommand(const QKeyEvent& key);

    TDataSource source_;
    Mode mode_;
    GridModel& model_; ///< A child, so that it lasts as long as the view.
    QPointer<QWidget> editor_;
    std::optional<Typed> typed_;
    std::optional<ElasticColumn> elastic_;
    bool wasRefused_ = false; ///< Keeps the cursor on the cell whose editor is closing.
    bool isFollowing_ = false;
};

/// The index of the grid's column for a field. Throws MissingObjectError.
int NumeroColumna(const TZentavDBgrid& grid, std::string_view field);

} // namespace nomina
