#pragma once

#include "platform/server/connection.hpp"
#include "platform/ui/field_buttons.hpp"
#include "platform/ui/grid.hpp"
#include "platform/ui/navigator.hpp"
#include "platform/ui/query_by_example.hpp"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace nomina {

/// The list of values behind every lookup button: it runs the button's query, lets the user narrow and search it, and
/// copies the chosen row to the button and to its dataset.
class TCaptura : public QDialog {
public:
    TCaptura();

    /// True when a row was accepted. A button that is badly set up shows its error; a failed query throws.
    bool MostrarCaptura(TZPField& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* searchPanel();
    QLayout* bottomPanel();

    void prepareQuery();
    void FormShow();
    void CdsTmpAfterOpen();

    void BitBtnAceptarClick();
    bool takeVariable(std::size_t line);
    void takeLookUpValue();

    void CmbCamposClick();
    void edtBusquedaChange();
    void SpeedButton1Click();

    TZPField* button_ = nullptr; ///< Whose list is showing.
    TextLines FValores;          ///< The values taken from the chosen row.
    QString previousSearch_;

    SDCOMConnection connection_;
    SClientDataSet CdsTmp{{.providerName = scratchProvider}}; ///< The rows of the button's query.
    TDataSource Datos1{CdsTmp};

    // Controls on CdsTmp are members, so that they go before it does.
    TZsCmbCodigo CmbCampos; ///< The column to search.
    QLineEdit edtBusqueda;  ///< Searches as it is typed.
    QLineEdit edtValor;     ///< Searches when it is complete.
    TZSDBQbe ZSDBQbe1;
    TZentavDBgrid DBGrid1{Datos1, TZentavDBgrid::Mode::readOnly};
    TZNavegador ZNavegador1{Datos1, TZNavegador::Buttons::moves};
    QLabel LblVersion;
    QPushButton BitBtnAceptar{"Aceptar"};
};

/// The module's one list of values, while it is loaded.
extern std::unique_ptr<TCaptura> Captura;

/// Shows a button's list of values; true when a row was accepted.
inline bool EjecutarLupa(TZPField& button) {
    return Captura->MostrarCaptura(button);
}

} // namespace nomina
