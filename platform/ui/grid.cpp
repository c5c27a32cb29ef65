/*
 * Shows a dataset as a table and keeps the current cell and the dataset's position in step, in
 * both directions. A move by the user goes through currentChanged() to the dataset, and the
 * dataset's notifications come back through followDataset() and followState(). Text in a cell's
 * editor waits in typed_ until writeEditor() passes it to the dataset, either when the editor
 * commits or when the dataset asks for pending data. Closing an editor discards whatever is still
 * waiting, so a write has to come before the close.
 */
#include "platform/ui/grid.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/guards.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/field_controls.hpp"
#include "platform/ui/messages.hpp"
#include "platform/ui/navigator.hpp"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace nomina {
namespace {

// Painting, the click test, the width hints and the row header all use this width, so the drawn
// button and the area that answers a click stay the same.
constexpr int buttonWidth = 20;
constexpr int cellPadding = 14;
constexpr QRgb infoColour = 0xffffe8;

bool hasButton(const GridColumn& column) {
    return column.hasEllipsis || !column.pickList.isEmpty();
}

QRect buttonRect(QRect cell) {
    // QRect::right() is the last pixel inside, hence the 1. A cell 100 wide that starts at 0 ends
    // at 99, so the button starts at 80 and covers 80 to 99.
    cell.setLeft(cell.right() - buttonWidth + 1);
    return cell;
}

/// The width of a title broken at the blank that makes its two lines most alike.
int twoLineWidth(const QFontMetrics& metrics, const QString& title) {
    // Starts from the unbroken title and tries each blank, keeping the break whose longer half is
    // shortest. If every character were 1 wide, "Fecha de ingreso" would be 16 whole, 10 when
    // broken after "Fecha" and 8 when broken after "de", so the result is 8. A title without
    // blanks keeps its full width.
    int width = metrics.horizontalAdvance(title);
    for (auto blank = title.indexOf(' '); blank >= 0; blank = title.indexOf(' ', blank + 1)) {
        width = std::min(width, std::max(metrics.horizontalAdvance(title.left(blank)),
                                         metrics.horizontalAdvance(title.mid(blank + 1))));
    }
    return width;
}

/// Room for what a field usually holds, before any of it is known.
int usualWidth(const QFontMetrics& metrics, const TField& field) {
    if (field.type == FieldType::date)
        return metrics.horizontalAdvance("00/00/0000") + cellPadding + buttonWidth;
    // Long fields are capped so that one of them does not fill the grid: a width of 40 counts as
    // 13 characters, or 18 if calculated. A width of 0 gives 0, and fitColumns() then goes by the
    // title and the values.
    const int characters = std::min(static_cast<int>(field.width), field.calculated ? 18 : 13);
    return characters * metrics.horizontalAdvance('0');
}

} // namespace

/// Column titles on up to two lines, since most are far longer than their values.
class TZentavDBgrid::Titles : public QHeaderView {
public:
    Titles() : QHeaderView(Qt::Horizontal) {
        // Word wrap is a text flag and not an alignment, hence the cast; without it a title would
        // stay on one line.
        setDefaultAlignment(Qt::AlignCenter | static_cast<Qt::AlignmentFlag>(Qt::TextWordWrap));
    }

    // Public here, though protected in QHeaderView, because fitColumns() asks for the width of
    // each title.
    QSize sectionSizeFromContents(int section) const override {
        const int width = twoLineWidth(fontMetrics(), title(section));
        const int lines = title(section).contains(' ') ? 2 : 1;
        return {width + cellPadding, lines * fontMetrics().height() + cellPadding / 2};
    }

private:
    QString title(int section) const { return model()->headerData(section, orientation()).toString(); }
};

namespace {

/// The editor of a cell with a pick list. A letter chooses, F4 or Alt+Down drops the list down, and the arrows and the
/// page keys move to another row as from any other cell. The space bar does nothing, as on a cell whose editor is not
/// open yet.
class PickEditor : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        const bool movesRow =
            key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        if (key == Qt::Key_Space)
            return;
        if (movesRow && !event->modifiers().testFlag(Qt::AltModifier))
            event->ignore();
        else
            QComboBox::keyPressEvent(event);
    }
};

} // namespace

/// Draws the cells with their buttons, and makes their editors.
class TZentavDBgrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TZentavDBgrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        const QModelIndex current = grid_.currentIndex();
        // A read-only grid marks the whole current row, an editable one just the current cell. A
        // lone row is marked only while the grid has the focus.
        const bool isCurrent = grid_.mode_ == Mode::readOnly ? index.row() == current.row() : index == current;
        cell.state.setFlag(QStyle::State_Selected, isCurrent && (grid_.hasFocus() || grid_.model_.rowCount() > 1));
        // The text gets the cell without its button, so a long value is cut off before the button
        // and not drawn under it.
        cell.rect = textRect(option.rect, index);
        QStyledItemDelegate::paint(painter, cell, index);
        if (!hasButton(columnOf(index)))
            return;
        const QRect button = buttonRect(option.rect);
        painter->fillRect(button, option.palette.button());
        painter->setPen(option.palette.color(QPalette::ButtonText));
        painter->drawText(button, Qt::AlignCenter, columnOf(index).hasEllipsis ? "…" : "▾");
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) +
               QSize(cellPadding / 2 + (hasButton(columnOf(index)) ? buttonWidth : 0), 0);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const QStringList& choices = columnOf(index).pickList;
        // Remembered so that dropEditor() can close it and workCellButton() can open its list.
        // editor_ is a QPointer and turns null if Qt deletes the widget first.
        grid_.editor_ = choices.isEmpty() ? textEditor(parent, index) : pickEditor(parent, index, choices);
        return grid_.editor_;
    }

    // An editor takes its text once, when it is made, and keeps what is typed however the row changes meanwhile.
    void setEditorData(QWidget*, const QModelIndex&) const override {}

    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {
        // The value goes to the dataset and not through the model. A refusal is noted for
        // closeEditor(), which runs next and then keeps the cursor on this cell.
        grid_.wasRefused_ = !guardedInPassing(&grid_, [this] { grid_.writeEditor(); });
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        // The ellipsis button stays uncovered and can be clicked during an edit, while a pick
        // list's combo box takes the whole cell.
        editor->setGeometry(columnOf(index).hasEllipsis ? textRect(option.rect, index) : option.rect);
    }

private:
    const GridColumn& columnOf(const QModelIndex& index) const { return grid_.columns()[index.column()]; }

    QRect textRect(const QRect& cell, const QModelIndex& index) const {
        return cell.adjusted(0, 0, hasButton(columnOf(index)) ? -buttonWidth : 0, 0);
    }

    void noteTyped(const QString& text) const {
        // The dataset must accept the edit before the text counts as pending. The field is stored
        // with the text, so a later write does not depend on where the cursor is by then.
        if (guardedInPassing(&grid_, [this] { grid_.source_.dataset().edit(); }))
            grid_.typed_ = {grid_.selectedField(), text.toStdString()};
    }

    QWidget* textEditor(QWidget* parent, const QModelIndex& index) const {
        auto* editor = new QLineEdit(index.data().toString(), parent);
        editor->setFrame(false);
        // A width of 0 means no limit here; passed on, it would allow no characters at all.
        if (const std::size_t width = grid_.model_.fieldAt(index.column()).width; width > 0)
            editor->setMaxLength(static_cast<int>(width));
        connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) { noteTyped(text); });
        return editor;
    }

    QWidget* pickEditor(QWidget* parent, const QModelIndex& index, const QStringList& choices) const {
        auto* editor = new PickEditor(parent);
        editor->addItems(choices);
        // A stored letter stands for the choice that begins with it. Anything else, nothing included, shows as it is
        // stored and chooses nothing, since what the cell shows is what the row holds.
        const QString stored = index.data().toString();
        editor->setPlaceholderText(stored);
        // Every choice begins with an empty string, so searching for one would select the first
        // choice; hence the explicit -1.
        editor->setCurrentIndex(stored.isEmpty() ? -1 : editor->findText(stored, Qt::MatchStartsWith));
        // textActivated is emitted for a choice by the user, not for setCurrentIndex() above. The
        // choice is written at once, and the editor closes whether or not the write is accepted.
        connect(editor, &QComboBox::textActivated, this, [this](const QString& text) {
            noteTyped(text);
            guardedInPassing(&grid_, [this] { grid_.writeEditor(); });
            grid_.dropEditor();
        });
        return editor;
    }

    TZentavDBgrid& grid_;
};

TZentavDBgrid::TZentavDBgrid(const TDataSource& source, Mode mode, std::vector<GridColumn> columns)
    : source_(source.dataset()), mode_(mode), model_(*new GridModel(source.dataset(), std::move(columns), this)) {
    // fitColumns() casts the horizontal header to Titles without a check, so no other kind of
    // header may be put here.
    setHorizontalHeader(new Titles);
    setModel(&model_);
    setItemDelegate(new Delegate(*this));
    // Qt's own selection is off because the delegate decides in paint() which cells look selected.
    setSelectionMode(NoSelection);
    setEditTriggers(mode == Mode::editable ? DoubleClicked | EditKeyPressed | AnyKeyPressed : NoEditTriggers);
    setTabKeyNavigation(mode == Mode::editable);
    setHorizontalScrollMode(ScrollPerPixel);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    QPalette colours = palette();
    colours.setColor(QPalette::AlternateBase, QColor(infoColour));
    setPalette(colours);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + cellPadding / 2 + 2);
    verticalHeader()->setFixedWidth(buttonWidth);

    source_.OnUpdateData = [this] {
        // Declared before the write so that the editor closes even if writeEditor() throws; the
        // exception still reaches the dataset that asked for the data.
        const OnExit close([this] { dropEditor(); });
        writeEditor();
    };
    source_.OnDataChange = [this](std::string_view) { followDataset(); };
    source_.OnStateChange = [this] { followState(); };
    // Done by hand once, since the dataset may have been open before the callbacks were set. The
    // columns must exist before fitColumns() measures them.
    followDataset();
    fitColumns();
}

// An editor that lost the focus while the view is being taken apart would try to write to it.
TZentavDBgrid::~TZentavDBgrid() {
    dropEditor();
}

std::string TZentavDBgrid::selectedField() const {
    return currentIndex().isValid() ? columns()[currentIndex().column()].field : "";
}

void TZentavDBgrid::fitColumns() {
    horizontalHeader()->headerDataChanged(Qt::Horizontal, 0, model_.columnCount() - 1);
    // Emptied first, so that a width from an earlier call does not take part in the search for the
    // widest text column.
    elastic_ = {};
    for (int column = 0; column < model_.columnCount(); ++column) {
        const TField& field = model_.fieldAt(column);
        const int title = static_cast<Titles*>(horizontalHeader())->sectionSizeFromContents(column).width();
        const int width = std::max({usualWidth(fontMetrics(), field), title, sizeHintForColumn(column)});
        setColumnWidth(column, width);
        // On a tie the first column wins: text columns of 90, 140 and 140 make the second one
        // elastic.
        if (field.type == FieldType::text && (!elastic_ || width > elastic_->leastWidth))
            elastic_ = {column, width};
    }
    updateGeometries();
}

void TZentavDBgrid::updateGeometries() {
    if (elastic_) {
        // spare is negative when the columns are wider than the view, so the elastic column also
        // shrinks, but not below leastWidth. With a least width of 90 and a current 100, columns
        // totalling 420 in a view of 500 stretch it to 180. If the view then narrows to 400, 180 -
        // 100 gives 80, and 90 is used.
        const int spare = viewport()->width() - horizontalHeader()->length();
        setColumnWidth(elastic_->column, std::max(elastic_->leastWidth, columnWidth(elastic_->column) + spare));
    }
    QTableView::updateGeometries();
}

// Tab walks along the row and then leaves the grid, so that it neither posts the row nor traps the keyboard.
QModelIndex TZentavDBgrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // MoveNext would go on from the last column to the first cell of the next row, and changing
    // rows moves the dataset.
    if (action == MoveNext || action == MovePrevious)
        action = action == MoveNext ? MoveRight : MoveLeft;
    return QTableView::moveCursor(action, modifiers);
}

void TZentavDBgrid::followState() {
    const SClientDataSet& rows = source_.dataset();
    // Once the row is posted or cancelled, text left in an editor belongs to no edit, so it is
    // dropped.
    if (!rows.isEditing())
        dropEditor();
    setEnabled(rows.controlsEnabled());
    if (mode_ == Mode::editable && rows.state() == DatasetState::inserting) {
        // The model must gain the line of the new row before the cursor can go to its first
        // column.
        followDataset();
        setCurrentIndex(currentIndex().siblingAtColumn(0));
        setFocus();
    }
}

void TZentavDBgrid::followDataset() {
    const Restore saved{isFollowing_};
    // Tells currentChanged() that the cursor is following the dataset, so that it does not move
    // the dataset in turn. Restore puts the former value back on leaving, which keeps nested calls
    // correct.
    isFollowing_ = true;
    // Without a current cell the column is -1, and the first column is taken.
    const int column = std::max(currentIndex().column(), 0);
    // Has to come before index(), which gives an invalid index for a row that the model does not
    // have yet.
    model_.refresh();
    const QModelIndex cell = model_.index(static_cast<int>(source_.dataset().position()), column);
    if (cell != currentIndex())
        setCurrentIndex(cell);
    viewport()->update();
}

void TZentavDBgrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (isFollowing_ || !current.isValid())
        return;
    const auto row = static_cast<std::size_t>(current.row());
    // Moving along the same row leaves the dataset alone.
    if (row != source_.dataset().position())
        guardedInPassing(this, [&] { source_.dataset().moveTo(row); });
    // Runs after a failed move too. If the user goes from row 4 to row 7 and the dataset stays at
    // 4, this brings the cursor back to 4.
    followDataset();
}

void TZentavDBgrid::writeEditor() {
    // typed_ is emptied before set() runs, so notifications sent during the write find nothing to
    // write again, and refused text is not tried twice. An exception passes to the caller.
    if (const auto typed = std::exchange(typed_, std::nullopt))
        source_.dataset().set(typed->field, typed->text);
}

// However an editor closes, Escape included, what was not written by then is given up.
void TZentavDBgrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    typed_.reset();
    // Cleared before the base class closes the widget, so that a dropEditor() call made meanwhile
    // finds no editor and does not close it again.
    editor_ = nullptr;
    // The hint may ask for the next cell, as after Tab. When the write was refused it is replaced
    // by NoHint, and the flag is reset so that it affects one closing only.
    QTableView::closeEditor(editor, std::exchange(wasRefused_, false) ? QAbstractItemDelegate::NoHint : hint);
}

void TZentavDBgrid::dropEditor() {
    if (editor_)
        closeEditor(editor_, QAbstractItemDelegate::NoHint);
}

void TZentavDBgrid::workCellButton() {
    if (!currentIndex().isValid())
        return;
    const GridColumn& column = columns()[currentIndex().column()];
    if (column.hasEllipsis) {
        // Unwritten text is given up before the handler runs, so the handler finds no editor open.
        // OnEditButtonClick must be set if a column has an ellipsis, because calling an empty
        // std::function throws.
        dropEditor();
        OnEditButtonClick();
    } else if (!column.pickList.isEmpty()) {
        edit(currentIndex());
        // The cast gives null when no editor was opened, as on a cell that the model does not let
        // the user edit.
        if (auto* pickList = qobject_cast<QComboBox*>(editor_.data()))
            pickList->showPopup();
    }
}

// Returns true if the key is used up, even when it did nothing, and false to leave it to
// QTableView. Ctrl+Delete on an empty dataset and Escape outside an edit are left to QTableView.
bool TZentavDBgrid::runRowCommand(const QKeyEvent& key) {
    SClientDataSet& rows = source_.dataset();
    const bool isPickList = currentIndex().isValid() && !columns()[currentIndex().column()].pickList.isEmpty();
    const bool isAltDown = key.key() == Qt::Key_Down && key.modifiers() == Qt::AltModifier;
    if (key.key() == Qt::Key_F4 || (isPickList && isAltDown)) {
        workCellButton();
    } else if (isPickList && key.key() == Qt::Key_Space) {
        // Qt would open the editor with the key, and the list would drop down.
    } else if (key.key() == Qt::Key_Insert) {
        rows.append();
    } else if (key.key() == Qt::Key_Delete && key.modifiers() == Qt::ControlModifier && !rows.isEmpty()) {
        removeAfterAsking(this, rows);
    } else if (key.key() == Qt::Key_Escape && rows.isEditing()) {
        rows.cancel();
    } else {
        return false;
    }
    return true;
}

void TZentavDBgrid::keyPressEvent(QKeyEvent* event) {
    bool isHandled = false;
    if (mode_ == Mode::editable && takesInput(source_.dataset()) &&
        !guarded(this, [&] { isHandled = runRowCommand(*event); }))
        return;
    if (!isHandled)
        QTableView::keyPressEvent(event);
}

void TZentavDBgrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    // Tests the button of the current cell, not of the clicked one: if the press could not move
    // the row, the cursor is back on the old cell and the click works no button. On a column
    // without a button, workCellButton() does nothing.
    if (event->button() == Qt::LeftButton && buttonRect(visualRect(currentIndex())).contains(event->pos()))
        guarded(this, [this] { workCellButton(); });
}

int NumeroColumna(const TZentavDBgrid& grid, std::string_view field) {
    // Compares names regardless of case and returns the first match. The result counts from 0.
    for (std::size_t column = 0; column < grid.columns().size(); ++column)
        if (equalsIgnoringCase(grid.columns()[column].field, field))
            return static_cast<int>(column);
    throw MissingObjectError("La grilla no tiene la columna " + std::string(field) + ".");
}

} // namespace nomina
