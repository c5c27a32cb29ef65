/*
 * Shows the suite's message boxes and turns exceptions from user actions into them. The four
 * question and message functions differ only in what they pass to showBox. guarded and
 * guardedInPassing both run an action through failureOf and return whether it succeeded; they
 * differ in when the error box opens, at once or when control is back in the event loop.
 */
#include "platform/ui/messages.hpp"

#include "platform/ui/qt_text.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

namespace nomina {
namespace {

void removeStockIcons(const QList<QAbstractButton*>& buttons) {
    for (QAbstractButton* button : buttons)
        button->setIcon({});
}

int showBox(QWidget* parent, QMessageBox::Icon icon, const char* title, std::string_view text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton usual = QMessageBox::Ok) {
    QMessageBox box(icon, title, toQt(text), buttons, parent);
    // Messages quote what people typed, which must not be taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(usual);
    removeStockIcons(box.buttons());
    return box.exec();
}

// Gives the message of what the action threw, or nothing if it ended well. An empty message still
// counts as a failure, because the optional then holds a value. Only std::exception and its
// descendants are caught; anything else passes through.
std::optional<std::string> failureOf(const std::function<void()>& action) {
    try {
        action();
        return std::nullopt;
    } catch (const std::exception& error) {
        return error.what();
    }
}

} // namespace

void useSpanish() {
    const QLocale spanish(QLocale::Spanish, QLocale::Colombia);
    QLocale::setDefault(spanish);
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Looks for the Colombian translation before the general Spanish one. If neither file is
    // found, Qt's texts stay untranslated, while the default locale set above still applies to
    // dates and numbers.
    if (translator->load(spanish, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

void showMessage(QWidget* parent, std::string_view text) {
    showBox(parent, QMessageBox::Information, "Información", text);
}

void showError(QWidget* parent, std::string_view text) {
    showBox(parent, QMessageBox::Critical, "Error", text);
}

// Any answer but yes counts as no, closing the box with Escape included.
bool confirm(QWidget* parent, std::string_view question) {
    return showBox(parent, QMessageBox::Question, "Confirmar", question, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

// Test the optional before its value: yes holds true, no holds false and cancel holds nothing, so
// a plain `if (answer)` is also taken for no.
std::optional<bool> askYesNoOrCancel(QWidget* parent, std::string_view question) {
    const int answer = showBox(parent, QMessageBox::Question, "Confirmar", question,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    return answer == QMessageBox::Cancel ? std::nullopt : std::optional(answer == QMessageBox::Yes);
}

bool guarded(QWidget* parent, const std::function<void()>& action) {
    const auto failure = failureOf(action);
    if (failure)
        showError(parent, *failure);
    return !failure;
}

bool guardedInPassing(QWidget* widget, const std::function<void()>& action) {
    const auto failure = failureOf(action);
    if (failure) {
        // The text is copied because this function returns before the box opens. With the widget
        // as context, the call is dropped if the widget is destroyed first.
        QTimer::singleShot(0, widget, [widget, text = *failure] {
            widget->setFocus();
            showError(widget, text);
        });
    }
    return !failure;
}

QDialogButtonBox* acceptOrCancelButtons(QDialog* dialog, std::function<void()> accept) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    removeStockIcons(buttons->buttons());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, accept = std::move(accept)] {
        // With no `accept` given, the dialog closes at once; otherwise only if the action did not
        // throw.
        if (!accept || guarded(dialog, accept))
            dialog->accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace nomina
