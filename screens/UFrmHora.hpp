#pragma once

#include "platform/ui/field_buttons.hpp"

#include <QDialog>
#include <QLabel>
#include <QTimeEdit>
#include <QTimer>

#include <memory>

namespace nomina {

/// The dialog that asks for a time of day.
class TFrmHorario : public QDialog {
public:
    TFrmHorario();

    /// Shows the dialog on a time; nothing when it is cancelled.
    std::optional<QTime> ask(QTime start);

private:
    void Timer1Timer();

    QLabel LblFormato;         ///< The short time format.
    QLineEdit EdtHoraActual;   ///< The current time.
    QTimeEdit DateTimePicker1; ///< The time being edited.
    QTimer Timer1;
};

/// The module's one time dialog, while it is loaded.
extern std::unique_ptr<TFrmHorario> FrmHorario;

/// Asks for the time of a button's field.
void AbrirHorario(const TZsHora& button);
/// Asks for a time and writes it to a field, starting an edit if need be. Does nothing on a closed dataset.
void CapturarHora(const TDataSource& source, std::string_view field);

} // namespace nomina
