#pragma once

#include <functional>
#include <optional>
#include <string_view>

class QDialog;
class QDialogButtonBox;
class QWidget;

namespace nomina {

/// Makes Qt's own buttons, menus, calendars and dialogs read in Spanish. Needs the application object.
void useSpanish();

void showMessage(QWidget* parent, std::string_view text);
void showError(QWidget* parent, std::string_view text);
/// A question whose default answer is no.
bool confirm(QWidget* parent, std::string_view question);
/// Nothing when the user backs out. The default answer is yes.
std::optional<bool> askYesNoOrCancel(QWidget* parent, std::string_view question);

/// Runs what a user's action starts and shows its failure, which must not reach Qt's event loop. False on failure.
bool guarded(QWidget* parent, const std::function<void()>& action);
/// The same for a change of focus or of cell, which a dialog must not interrupt: the failure shows right after it.
bool guardedInPassing(QWidget* widget, const std::function<void()>& action);

/// "Aceptar" and "Cancelar" for a dialog, which stays open when `accept` fails.
QDialogButtonBox* acceptOrCancelButtons(QDialog* dialog, std::function<void()> accept = {});

} // namespace nomina
