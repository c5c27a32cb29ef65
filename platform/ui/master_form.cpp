/*
 * Builds the common frame around a screen's editor and keeps its dataset on one company. The
 * derived screen calls FormCreate to lay out the widgets; the first show loads the companies, and
 * cmbEmpresaChange then opens the rows of the selected one. That company lives in
 * session().currentCompany, which other code reads too. Changing company, querying, reporting and
 * closing all go through settlePendingEdits first, so none of them goes ahead over an edit that is
 * neither saved nor discarded.
 */
#include "platform/ui/master_form.hpp"

#include "platform/core/errors.hpp"
#include "platform/library/session.hpp"
#include "platform/ui/audit.hpp"
#include "platform/ui/file_lists.hpp"
#include "platform/ui/messages.hpp"
#include "platform/ui/navigator.hpp"
#include "platform/ui/qt_text.hpp"
#include "platform/ui/report_preview.hpp"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

constexpr auto companyField = "COD_EMPR";

std::string stateText(const SClientDataSet& rows, bool isNarrowed) {
    switch (rows.state()) {
    case DatasetState::closed: return "Sin datos";
    case DatasetState::editing: return "Modificando: guarde (Ctrl+S) o cancele los cambios";
    case DatasetState::inserting: return "Insertando: guarde (Ctrl+S) o cancele el registro nuevo";
    case DatasetState::browsing: break;
    }
    if (rows.isEmpty())
        return isNarrowed ? "Ningún registro cumple los criterios" : "La empresa no tiene registros: inserte uno con +";
    // Positions count from 0: position 0 of 12 rows reads "Registro 1 de 12".
    return fmt::format("Registro {} de {}{}", rows.position() + 1, rows.rowCount(),
                       isNarrowed ? " (con criterios)" : "");
}

void showCaption(QToolButton& button, const char* caption) {
    button.setText(caption);
    button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button.setFocusPolicy(Qt::TabFocus);
}

QScrollArea* scrolling(QWidget* content) {
    auto* area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

} // namespace

SClientDataSet::Definition companiesDefinition() {
    using enum FieldType;
    return {.providerName = companiesProvider,
            .fields = {{companyField, smallInteger},
                       {"INI_EMPR", text},
                       {"NOM_EMPR", text},
                       {"BMP_REPO", text},
                       {"NIT_EMPR", number},
                       {"PAI_EMPR", smallInteger}}};
}

// dtsFrm must stay declared before DBGFrm, which is built from it. The status line has its own
// source over the same dataset, so that its OnDataChange does not take the place of a handler set
// on dtsFrm.
TfrmFormaMaestro::TfrmFormaMaestro(SClientDataSet& dataset, std::vector<GridColumn> columns)
    : dtsFrm(dataset), DBGFrm(dtsFrm, TZentavDBgrid::Mode::readOnly, std::move(columns)), status_(dataset) {
    listFilesByNameOnly(*this);
    CdsGnEmpre.remoteServer = &DCOMCnction;
    NotasZentav.CdsGnNotas.remoteServer = &DCOMCnction;
    DBQbe1.SetDataset(dataset);
    // Without a scope no company has been opened yet, so the answer is false before anybody is
    // asked about pending edits.
    DBQbe1.OnBeforeQuery = [this] { return DBQbe1.scope && settlePendingEdits(); };
    DBQbe1.setObjectName("DBQbe1");
    DBGFrm.setObjectName("DBGFrm");
    cmbEmpresa_.setObjectName("cmbEmpresa");
    // activated comes only from the user's choice, not from setCurrentIndex, so loadCompanies has
    // to call cmbEmpresaChange itself.
    connect(&cmbEmpresa_, &QComboBox::activated, this, [this] { guarded(this, [this] { chooseCompany(); }); });
}

void TfrmFormaMaestro::FormCreate(QWidget* editor) {
    auto* frame = new QVBoxLayout(this);
    // The host decides the size; the editor scrolls when it is too small.
    frame->setSizeConstraint(QLayout::SetNoConstraint);
    frame->addLayout(toolbar());
    frame->addWidget(&DBGFrm);
    frame->addWidget(scrolling(editor), 1);
    frame->addLayout(statusLine());
    // Room for the header, a single row and the horizontal scroll bar, plus the frame: with
    // heights of 24, 30 and 14 and a frame width of 1, 24 + 30 + 14 + 4 = 72.
    DBGFrm.setFixedHeight(DBGFrm.horizontalHeader()->sizeHint().height() +
                          DBGFrm.verticalHeader()->defaultSectionSize() +
                          DBGFrm.horizontalScrollBar()->sizeHint().height() + 4 * DBGFrm.frameWidth());
    addCommands();
    resize(1200, 620);
}

QLayout* TfrmFormaMaestro::toolbar() {
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel("&Empresa");
    caption->setBuddy(&cmbEmpresa_);
    auto* navigator = new TZNavegador(dtsFrm);
    navigator->setObjectName("ZNavegador");
    showCaption(DBQbe1, "&Consultar");
    cmbEmpresa_.setMinimumWidth(160);
    row->addWidget(caption);
    row->addWidget(&cmbEmpresa_, 1);
    row->addSpacing(12);
    row->addWidget(navigator);
    row->addSpacing(12);
    row->addWidget(&DBQbe1);

    // Capturing by reference is fine here because the lambda is used only inside this method; the
    // click handler, which lives on, captures only `this`.
    const auto addReportButton = [&](const char* name, Glyph glyph, const char* text, const char* hint) {
        auto* button = new ActionButton(glyph, hint);
        button->setObjectName(name);
        button->OnClick = [this] { showReport(); };
        showCaption(*button, text);
        row->addWidget(button);
    };
    addReportButton("spbPreview", Glyph::page, "&Vista previa", "Ver el reporte");
    addReportButton("spbReporte", Glyph::print, "&Reporte", "Ver el reporte para imprimirlo o guardarlo (Ctrl+P)");

    row->addSpacing(12);
    auto* notes = new ActionButton(Glyph::notes, "Leer y escribir las notas de esta pantalla para la empresa");
    notes->setObjectName("spbNotas");
    notes->OnClick = [this] { NotasZentav.show(this, cmbEmpresa_.currentText().toStdString()); };
    showCaption(*notes, "&Notas");
    row->addWidget(notes);
    return row;
}

QLayout* TfrmFormaMaestro::statusLine() {
    auto* row = new QHBoxLayout;
    for (QLabel** label : {&state_, &audit_}) {
        *label = new QLabel;
        (*label)->setTextFormat(Qt::PlainText);
        (*label)->setForegroundRole(QPalette::PlaceholderText);
        row->addWidget(*label);
    }
    audit_->setAlignment(Qt::AlignRight);
    // Connected only once both labels exist, since showStatus writes to them without checking. The
    // call that follows fills them for the state the dataset already has.
    status_.OnDataChange = [this](std::string_view) { showStatus(); };
    showStatus();
    return row;
}

void TfrmFormaMaestro::showStatus() {
    const SClientDataSet& rows = dtsFrm.dataset();
    state_->setText(toQt(stateText(rows, DBQbe1.hasCriteria())));
    audit_->setText(rows.isEditing() ? "" : toQt(auditText(rows)));
}

void TfrmFormaMaestro::addCommands() {
    const auto add = [this](QWidget& owner, const char* name, const char* caption, std::function<void()> run) {
        QAction* action = owner.addAction(caption, this, [this, run = std::move(run)] { guarded(this, run); });
        action->setObjectName(name);
        owner.setContextMenuPolicy(Qt::ActionsContextMenu);
        return action;
    };
    add(*this, "Guardar", "&Guardar", [this] { dtsFrm.dataset().finishEdit(); })->setShortcut(Qt::CTRL | Qt::Key_S);
    add(*this, "Imprimir1", "&Imprimir", [this] { showReport(); })->setShortcut(Qt::CTRL | Qt::Key_P);
    // The grid has its own menu entry, without the shortcut: a second Ctrl+P in the same window
    // would be ambiguous and Qt would run neither action.
    add(DBGFrm, "Imprimir3", "&Imprimir", [this] { showReport(); });
}

void TfrmFormaMaestro::VqAsignarRptPreview(std::initializer_list<Report*> reports) {
    // The handler keeps the report's pointer and reads its layout at each preview, so a report
    // must live as long as it can be previewed.
    for (Report* report : reports)
        report->preview = [this, report](const auto& pages) { ReportPreview(this, report->layout, pages).exec(); };
}

// A report shows what is stored, never an edit that may yet be cancelled.
void TfrmFormaMaestro::showReport() {
    if (settlePendingEdits())
        BitBtnReporte();
}

// Companies

void TfrmFormaMaestro::showEvent(QShowEvent*) {
    // A form can be shown many times, but the companies are loaded once. If opening them failed,
    // the next show tries again.
    if (!CdsGnEmpre.isOpen())
        guardedInPassing(this, [this] { loadCompanies(); });
}

void TfrmFormaMaestro::loadCompanies() {
    CdsGnEmpre.open();
    if (CdsGnEmpre.isEmpty())
        throw Error("La base de datos no tiene empresas.");
    // Entries are added in row order because the selector's index is used as a row number, here
    // with find and in cmbEmpresaChange with moveTo. If the session's company is in the third row,
    // find gives 2; if it is not there, the first company is taken.
    for (std::size_t row = 0; row < CdsGnEmpre.rowCount(); ++row) {
        const Row company = CdsGnEmpre.rowAt(row);
        cmbEmpresa_.addEntry(company.text(companyField), company.text(companyField) + " - " + company.text("NOM_EMPR"));
    }
    cmbEmpresa_.setCurrentIndex(static_cast<int>(CdsGnEmpre.find(companyField, session().currentCompany).value_or(0)));
    cmbEmpresaChange();
}

// currentCompany changes only in cmbEmpresaChange, so when the user backs out or the save fails it
// still names the old company, and the selector goes back to it.
void TfrmFormaMaestro::chooseCompany() {
    if (settlePendingEdits())
        cmbEmpresaChange();
    else
        cmbEmpresa_.selectCode(std::to_string(session().currentCompany));
}

void TfrmFormaMaestro::cmbEmpresaChange() {
    // Closed first: should the new company's rows fail to come, the old one's must not stay under its name.
    dtsFrm.dataset().close();
    CdsGnEmpre.moveTo(static_cast<std::size_t>(cmbEmpresa_.currentIndex()));
    // The scope must be set before run, which gets no criteria of its own: it is what limits the
    // rows to this company.
    session().currentCompany = CdsGnEmpre.integer(companyField);
    DBQbe1.scope = Criterion{.field = companyField, .text = cmbEmpresa_.code()};
    DBQbe1.run({});
    DBGFrm.fitColumns();
}

// Pending edits

void TfrmFormaMaestro::closeEvent(QCloseEvent* event) {
    // An event that is not accepted keeps the window open.
    event->setAccepted(settlePendingEdits());
}

// True when nothing is pending or when saving or discarding succeeded; callers go on only then.
// Answering no gives an optional that holds false, so the edits are discarded and the result is
// true. Cancelling gives an empty one, so nothing runs and the result is false, as it is after a
// failed save.
bool TfrmFormaMaestro::settlePendingEdits() {
    SClientDataSet& rows = dtsFrm.dataset();
    if (!rows.isEditing() && std::ranges::none_of(rows.details, &SClientDataSet::isEditing))
        return true;
    const auto shouldSave = askYesNoOrCancel(this, "Hay cambios sin guardar. ¿Desea guardarlos?");
    return shouldSave && guarded(this, [&] { *shouldSave ? rows.finishEdit() : discardPendingEdits(); });
}

void TfrmFormaMaestro::discardPendingEdits() {
    // Details go before the row they belong to. Each is cancelled whether or not it is being
    // edited, so cancel() must accept a dataset that is only browsing.
    for (SClientDataSet* detail : dtsFrm.dataset().details)
        detail->cancel();
    dtsFrm.dataset().cancel();
}

} // namespace nomina
