/*
 * Reads and writes the notes that a screen keeps for each company. TZNotas::show opens the dataset
 * for the current company and the screen's `form`, runs a NotesDialog over it and closes it again.
 * The dialog compares the trimmed text with stored_ to know whether there is anything to save. The
 * handlers set in the TZNotas constructor fill in the key fields and the audit stamp, so the
 * dialog itself sets only the text.
 */
#include "platform/ui/notes.hpp"

#include "platform/core/clock.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/library/session.hpp"
#include "platform/server/connection.hpp"
#include "platform/ui/audit.hpp"
#include "platform/ui/messages.hpp"
#include "platform/ui/qt_text.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <fmt/format.h>

namespace nomina {
namespace {

constexpr auto textField = "TEX_NOTA";
constexpr auto noNotesTable = "Esta base de datos no guarda notas: le falta la tabla GN_NOTAS o una de sus columnas.";

SClientDataSet::Definition notesDefinition() {
    using enum FieldType;
    return {.providerName = notesProvider,
            .fields = {{"ACT_USUA", text, "Usuario", 8},
                       {"ACT_HORA", date, "Fecha"},
                       {"ACT_ESTA", text, "Operación", 1},
                       {.name = "COD_EMPR", .type = smallInteger, .label = "Empresa", .required = true},
                       {.name = "COD_FORM", .type = text, .label = "Forma", .width = 30, .required = true},
                       {textField, text, "Notas"}}};
}

// Records who wrote the row, when and how: 'A' for a new record, 'M' for an edited one.
void stamp(SClientDataSet& rows, char operation) {
    rows.set("ACT_USUA", session().gStCodiUsua);
    rows.set("ACT_HORA", now());
    rows.set("ACT_ESTA", operation);
}

/// The notes as they stand in the database, and the text being written over them.
class NotesDialog : public QDialog {
public:
    NotesDialog(QWidget* parent, TZNotas& notes, const std::string& company);

    /// Closing with a change asks whether to keep it.
    void reject() override;

private:
    // Trimmed, so blank space added at the end is no change: "abc  " against a stored "abc"
    // compares equal.
    std::string written() const { return std::string(trim(text_->toPlainText().toStdString())); }
    bool isChanged() const { return written() != stored_; }
    bool save();
    void showAudit();

    // Must stay declared before stored_, which is initialised from it.
    SClientDataSet& rows_;
    std::string stored_; ///< As the database holds it, whatever a failed save left in the dataset.
    QPlainTextEdit* text_ = new QPlainTextEdit;
    QLabel* audit_ = new QLabel;
};

NotesDialog::NotesDialog(QWidget* parent, TZNotas& notes, const std::string& company)
    : QDialog(parent), rows_(notes.CdsGnNotas), stored_(rows_.text(textField)) {
    setWindowTitle(toQt(notes.title));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(toQt("Notas de la empresa " + company));
    caption->setTextFormat(Qt::PlainText);
    layout->addWidget(caption);

    text_->setObjectName(textField);
    text_->setAccessibleName("Notas");
    text_->setTabChangesFocus(true);
    text_->setPlaceholderText("Escriba aquí lo que quien use esta pantalla en la empresa debe saber.");
    text_->setPlainText(toQt(stored_));
    layout->addWidget(text_, 1);

    audit_->setTextFormat(Qt::PlainText);
    audit_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(audit_);
    showAudit();

    auto* buttons = new QDialogButtonBox;
    QPushButton* saveButton = buttons->addButton("&Guardar", QDialogButtonBox::AcceptRole);
    saveButton->setToolTip("Guardar las notas y cerrar (Ctrl+S)");
    buttons->addButton("&Cerrar", QDialogButtonBox::RejectRole)->setToolTip("Cerrar; si hay cambios, pregunta antes");
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &NotesDialog::reject);
    // Goes through the button's click, so the shortcut saves and closes by the same path as the
    // button.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, saveButton, &QPushButton::click);
    layout->addWidget(buttons);

    text_->setFocus();
    text_->moveCursor(QTextCursor::End);
    resize(560, 340);
}

// The close button, Escape and the window's own close control all end here. Backing out of the
// question, or choosing to save when the save fails, leaves the dialog open; answering no closes
// it and drops the text.
void NotesDialog::reject() {
    if (isChanged()) {
        const auto shouldSave = askYesNoOrCancel(this, "Las notas tienen cambios sin guardar. ¿Desea guardarlos?");
        if (!shouldSave || (*shouldSave && !save()))
            return;
    }
    QDialog::reject();
}

/// A failed save leaves the dialog open on what was written, so that it can be saved again or copied elsewhere.
bool NotesDialog::save() {
    // Unchanged text counts as saved without touching the dataset; an edit would stamp a new user
    // and time on notes nobody changed.
    if (!isChanged())
        return true;
    return guarded(this, [this] {
        try {
            rows_.edit();
            // Clearing the text stores an empty note; the record is not removed.
            rows_.set(textField, written());
            rows_.post();
        } catch (const std::exception& failure) {
            // Thrown again with a heading so that guarded shows the user what failed as well as
            // why.
            throw Error(fmt::format("No se guardaron las notas: {}", failure.what()));
        }
        // Reached only after post succeeds. Until then isChanged stays true, so a retry writes
        // again and closing still asks.
        stored_ = written();
    });
}

void NotesDialog::showAudit() {
    const std::string audit = auditText(rows_);
    // auditText is empty when there is nothing to tell, which is shown as no saved notes.
    audit_->setText(toQt(audit.empty() ? "Sin notas guardadas" : audit));
}

} // namespace

// Both handlers capture `this`, so the object must stay at the address where it was built.
TZNotas::TZNotas() : CdsGnNotas(notesDefinition()) {
    CdsGnNotas.OnNewRecord = [this] {
        stamp(CdsGnNotas, 'A');
        CdsGnNotas.set("COD_EMPR", session().currentCompany);
        CdsGnNotas.set("COD_FORM", form);
    };
    CdsGnNotas.AfterEdit = [this] { stamp(CdsGnNotas, 'M'); };
}

void TZNotas::show(QWidget* parent, const std::string& company) {
    // Read at each opening: another user may have written them since.
    try {
        // `form` must already hold the screen's code: it selects the notes here and goes into
        // COD_FORM of a new record. Only a missing table or column gets the explanation below;
        // other errors reach the caller as they are.
        CdsGnNotas.open({session().currentCompany, form});
    } catch (const MissingObjectError& failure) {
        // A database made before screens kept notes.
        throw Error(fmt::format("{} {}", noNotesTable, failure.what()));
    }
    // The dialog is a temporary that is gone when exec returns and the statement ends, so its
    // reference to the dataset is no longer in use when that is closed.
    NotesDialog(parent, *this, company).exec();
    CdsGnNotas.close();
}

} // namespace nomina
