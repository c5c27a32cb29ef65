/*
 * Ties a line edit and a check box to a dataset field; the tool button and the combo box hold no
 * dataset. Input reaches the dataset through edit() and then set(), and the dataset's
 * notifications bring the stored value back through refresh(). The line edit keeps what is typed
 * in typed_ until write() hands it over, so its handlers decide when a refresh may replace that
 * text.
 */
#include "platform/ui/field_controls.hpp"

#include "platform/core/guards.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/messages.hpp"
#include "platform/ui/qt_text.hpp"

#include <QKeyEvent>

namespace nomina {

bool takesInput(const SClientDataSet& dataset) {
    return dataset.isOpen() && dataset.controlsEnabled();
}

ActionButton::ActionButton(Glyph glyph, const QString& hint) {
    setIcon(iconOf(glyph));
    setToolTip(hint);
    setAccessibleName(hint);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] { guarded(window(), OnClick); });
}

FieldEdit::FieldEdit(const TDataSource& source, std::string field)
    : source_(source.dataset()), field_(std::move(field)) {
    const TField& shown = source_.dataset().fieldByName(field_);
    setObjectName(toQt(field_));
    setAccessibleName(toQt(shown.displayLabel()));
    if (shown.isNumeric())
        setAlignment(Qt::AlignRight);
    if (shown.width > 0)
        setMaxLength(static_cast<int>(shown.width));
    // A calculated field takes neither text nor focus, so Tab passes it by.
    if (shown.calculated) {
        setReadOnly(true);
        setFocusPolicy(Qt::NoFocus);
        QPalette shaded = palette();
        shaded.setColor(QPalette::Base, shaded.color(QPalette::Window).darker(103));
        setPalette(shaded);
    }

    source_.OnStateChange = [this] { setEnabled(takesInput(source_.dataset())); };
    source_.OnDataChange = [this](std::string_view changed) {
        // An empty name does not count as another field. Typed text survives a change to another
        // field, and any change while beginTyping() starts the edit; otherwise the stored value
        // replaces it.
        const bool concernsOthers = !changed.empty() && !equalsIgnoringCase(changed, field_);
        if (!typed_ || !(isStartingEdit_ || concernsOthers))
            refresh();
    };
    source_.OnUpdateData = [this] { write(); };
    // textEdited comes from the user's typing and not from setText(), so refresh() never starts an
    // edit.
    connect(this, &QLineEdit::textEdited, this, [this] { beginTyping(); });
    source_.OnStateChange();
    refresh();
}

void FieldEdit::beginTyping() {
    // Starting the edit announces the row, which must not replace the first character typed.
    const Restore saved{isStartingEdit_};
    isStartingEdit_ = true;
    typed_ = text();
    if (!guardedInPassing(this, [this] { source_.dataset().edit(); }))
        refresh();
}

void FieldEdit::write() {
    if (!typed_)
        return;
    // Runs even when set() throws, so refused text gives way to the stored value.
    const OnExit showOutcome([this] { refresh(); });
    source_.dataset().set(field_, typed_->toStdString());
}

void FieldEdit::refresh() {
    typed_.reset();
    // setText() moves the cursor even when the text is the same, hence the comparison.
    if (const QString stored = toQt(source_.dataset().displayText(field_)); stored != text()) {
        setText(stored);
        setCursorPosition(0);
    }
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching windows or opening a popup is not leaving the field, so the text stays pending.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        guardedInPassing(this, [this] { write(); });
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_F4 && helper_) {
        helper_->click();
    } else if (key == Qt::Key_Escape && typed_) {
        refresh();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Focus moves on only if the write succeeded. The focus-out that follows finds typed_
        // empty and writes nothing.
        if (guardedInPassing(this, [this] { write(); }))
            focusNextChild();
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

FieldCheckBox::FieldCheckBox(const QString& caption, const TDataSource& source, std::string field)
    : QCheckBox(caption), source_(source.dataset()), field_(std::move(field)) {
    setObjectName(toQt(field_));
    source_.OnDataChange = [this](std::string_view) { refresh(); };
    source_.OnStateChange = [this] { refresh(); };
    // setChecked() does not emit clicked, so refresh() cannot cause a write. The refresh after the
    // guard puts the tick back when the write is refused.
    connect(this, &QCheckBox::clicked, this, [this](bool ticked) {
        guarded(this, [&] { write(ticked); });
        refresh();
    });
    refresh();
}

void FieldCheckBox::write(bool ticked) {
    source_.dataset().edit();
    source_.dataset().set(field_, ticked ? "S" : "N");
}

void FieldCheckBox::refresh() {
    setEnabled(takesInput(source_.dataset()));
    setChecked(source_.dataset().isYes(field_));
}

TZsCmbCodigo::TZsCmbCodigo() {
    setMaxVisibleItems(15);
    setSizeAdjustPolicy(AdjustToContents);
}

void TZsCmbCodigo::addEntry(std::string_view code, std::string_view title) {
    addItem(toQt(title), toQt(code));
}

std::string TZsCmbCodigo::code() const {
    return currentData().toString().toStdString();
}

void TZsCmbCodigo::selectCode(std::string_view code) {
    // An unknown code gives -1, which selects nothing, and code() then returns an empty string.
    setCurrentIndex(findData(toQt(code)));
}

} // namespace nomina
