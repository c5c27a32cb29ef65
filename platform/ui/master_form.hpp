#pragma once

#include "platform/server/connection.hpp"
#include "platform/ui/grid.hpp"
#include "platform/ui/notes.hpp"
#include "platform/ui/query_by_example.hpp"

class QLabel;

namespace nomina {

struct Report;

/// The suite's companies, with their report pictures and countries.
SClientDataSet::Definition companiesDefinition();

/// The frame of every screen of the suite: company selector, navigator, query by example, report buttons, notes, main
/// grid and audit line, around the screen's own editor.
///
/// It shows only the current company's rows of its dataset, which must outlive it and have COD_EMPR and the audit
/// columns. The server is first asked when the form first shows.
class TfrmFormaMaestro : public QWidget {
public:
    SDCOMConnection DCOMCnction;
    SClientDataSet CdsGnEmpre{companiesDefinition()}; ///< Stands on the current company.

    void CambiarTamano(int width, int height) { resize(width, height); }
    void CambiarAltura(int height) { resize(width(), height); }

protected:
    TfrmFormaMaestro(SClientDataSet& dataset, std::vector<GridColumn> columns);

    /// Builds the frame around the screen's editor.
    void FormCreate(QWidget* editor);
    /// Makes the selector's company the current one and opens its rows.
    virtual void cmbEmpresaChange();
    /// What the report buttons and the two print items do.
    virtual void BitBtnReporte() = 0;
    /// Has these reports previewed over this form.
    void VqAsignarRptPreview(std::initializer_list<Report*> reports);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    TDataSource dtsFrm;   ///< The editor's.
    TZSDBQbe DBQbe1;      ///< Over the screen's dataset.
    TZentavDBgrid DBGFrm; ///< The main grid.
    TZNotas NotasZentav;  ///< The screen's notes, which the screen names.

private:
    QLayout* toolbar();
    QLayout* statusLine();
    void addCommands();
    void showReport();
    void loadCompanies();
    void chooseCompany();
    bool settlePendingEdits();
    void discardPendingEdits();
    void showStatus();

    TDataSource status_;
    TZsCmbCodigo cmbEmpresa_;
    QLabel* state_ = nullptr;
    QLabel* audit_ = nullptr;
};

} // namespace nomina
