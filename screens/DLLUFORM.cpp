/*
 * Shows the rows of a button's query in a dialog and hands the chosen one back. MostrarCaptura
 * stores the button, opens the query first without rows to learn its columns and then with all
 * rows or those the user asks for, and runs the dialog. Accepting copies the configured columns of
 * the current row into FValores and, when the button has a dataset that is being edited, into its
 * fields. The one dialog serves any number of buttons, so button_ is set only during a call, and
 * whatever opens CdsTmp relies on it.
 */
#include "screens/DLLUFORM.hpp"

#include "platform/core/clock.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/format_settings.hpp"
#include "platform/core/guards.hpp"
#include "platform/core/text.hpp"
#include "platform/library/session.hpp"
#include "platform/ui/messages.hpp"
#include "platform/ui/qt_text.hpp"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <fmt/format.h>

#include <algorithm>

namespace nomina {

std::unique_ptr<TCaptura> Captura;

namespace {

/// Added to a field's Tag while the list writes it, so that its handlers can tell a chosen value from a typed one.
constexpr int chosenFromList = 1000;

/// A line as the name of a column; one that is missing is empty.
std::string nameAt(const TextLines& lines, std::size_t line) {
    return line < lines.size() ? toUpper(trim(lines[line])) : "";
}

/// The first row whose text begins with `text`, in any case, or whose value it is. Throws ConversionError.
std::optional<std::size_t> firstMatch(const SClientDataSet& rows, const TField& field, const QString& text) {
    // Other types are compared as whole values: a typed 1 finds the row with 1, not the one with
    // 10.
    if (field.type != FieldType::text)
        return rows.find(field.name, field.parse(text.toStdString()));
    // The scan starts from the first row each time, wherever the current row is.
    for (std::size_t row = 0; row < rows.rowCount(); ++row)
        if (toQt(rows.rowAt(row).text(field.name)).startsWith(text, Qt::CaseInsensitive))
            return row;
    return std::nullopt;
}

} // namespace

// Layout

TCaptura::TCaptura() {
    // Gives a title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(721, 409);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchPanel());
    layout->addWidget(&DBGrid1);
    layout->addLayout(bottomPanel());

    connection_.ServerGUID = session().gStServerGUID;
    connection_.ServerName = session().gStServerName;
    CdsTmp.remoteServer = &connection_;
    CdsTmp.AfterOpen = [this] { CdsTmpAfterOpen(); };
    // Accepting needs a current row, so the button is off while the list is empty. A double click
    // goes through the same button and is then ignored too.
    Datos1.OnDataChange = [this](std::string_view) { BitBtnAceptar.setEnabled(!CdsTmp.isEmpty()); };

    connect(&DBGrid1, &QTableView::doubleClicked, &BitBtnAceptar, &QPushButton::click);
    // Clearing FValores after a failure keeps MostrarCaptura from handing over half a row if the
    // user cancels next.
    connect(&BitBtnAceptar, &QPushButton::clicked, this, [this] {
        // A value that the target refuses leaves the list open for another choice.
        if (guarded(this, [this] { BitBtnAceptarClick(); }))
            accept();
        else
            FValores.clear();
    });
}

QLayout* TCaptura::searchPanel() {
    auto* search = new ActionButton(Glyph::search, "Buscar el valor");
    search->setObjectName("SpeedButton1");
    search->OnClick = [this] { SpeedButton1Click(); };
    edtBusqueda.setObjectName("edtBusqueda");
    edtValor.setObjectName("edtValor");
    // Both boxes send their key presses through eventFilter, which moves the grid and remembers
    // the search text.
    edtBusqueda.installEventFilter(this);
    edtValor.installEventFilter(this);
    CmbCampos.setMinimumWidth(170);
    connect(&CmbCampos, &QComboBox::currentIndexChanged, this, [this] { CmbCamposClick(); });
    connect(&edtBusqueda, &QLineEdit::textChanged, this, [this] { guarded(this, [this] { edtBusquedaChange(); }); });

    auto* panel = new QGridLayout;
    int column = 0;
    for (const auto& [caption, control] : {std::pair<const char*, QWidget*>{"Campo", &CmbCampos},
                                           {"Busqueda Incremental", &edtBusqueda},
                                           {"Busqueda por Valor", &edtValor},
                                           {"", search},
                                           {"", &ZSDBQbe1}}) {
        panel->addWidget(new QLabel(caption), 0, column);
        panel->addWidget(control, 1, column++);
    }
    return panel;
}

QLayout* TCaptura::bottomPanel() {
    auto* credits = new QVBoxLayout;
    credits->setSpacing(0);
    for (QLabel* label : {new QLabel(productCredits[0]), new QLabel(productCredits[1]), &LblVersion}) {
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        label->setFont(small);
        label->setForegroundRole(QPalette::PlaceholderText);
        credits->addWidget(label);
    }
    LblVersion.setObjectName("LblVersion");
    BitBtnAceptar.setDefault(true);
    auto* cancel = new QPushButton("Cancelar");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* help = new QPushButton("Ayuda");
    help->setEnabled(false);

    auto* panel = new QHBoxLayout;
    panel->addWidget(productPicture());
    panel->addLayout(credits, 1);
    panel->addWidget(&ZNavegador1);
    panel->addSpacing(8);
    for (QPushButton* button : {&BitBtnAceptar, cancel, help})
        panel->addWidget(button);
    return panel;
}

// Showing a list

bool TCaptura::MostrarCaptura(TZPField& button) {
    button_ = &button;
    // Runs on every way out, exceptions included, so that neither the open query nor the button
    // outlasts the call.
    const OnExit finish([this] {
        CdsTmp.close();
        button_ = nullptr;
    });
    // Values of the previous button would otherwise be handed to this one.
    FValores.clear();
    setWindowTitle(toQt(button.Titulo));
    prepareQuery();
    FormShow();
    const bool isAccepted = exec() == Accepted;
    if (!FValores.empty())
        button.Valores = FValores;
    return isAccepted;
}

/// Leaves the query open without rows, which tells its columns.
void TCaptura::prepareQuery() {
    CdsTmp.databaseName = button_->DataBaseName;
    // Conditions are appended to this text, so the query must end where one may follow: "SELECT *
    // FROM T" opens here as "SELECT * FROM T WHERE 1=0".
    CdsTmp.commandText = fmt::to_string(fmt::join(button_->Query, "\n"));
    const bool hasWhere = contains(toUpper(CdsTmp.commandText), "WHERE");
    // A reference to the settings of the process: a blank format is filled in there, not only for
    // this dialog.
    std::string& dateFormat = formatSettings().shortDateFormat;
    if (trim(dateFormat).empty())
        dateFormat = "dd/MM/yyyy";

    ZSDBQbe1.SetDataset(CdsTmp);
    ZSDBQbe1.Tag = hasWhere ? 1 : 0;
    ZSDBQbe1.dateFormat = dateFormat;
    ZSDBQbe1.upperCase = true;
    // Drops the criteria typed for another button, whose fields may differ.
    ZSDBQbe1.Inicializar(false);
    // Must precede FormShow, because the criteria dialog builds its lines from the fields of the
    // open dataset.
    ZSDBQbe1.Zquery(hasWhere ? " AND 1=0" : " WHERE 1=0");
}

void TCaptura::FormShow() {
    const int year = now().year();
    LblVersion.setText(toQt(fmt::format("Versión {:02}.0 {}", year % 100, year)));
    // With Tag 0 all rows are loaded. Otherwise the user is asked for criteria first, and the list
    // stays empty if they give none by cancelling.
    if (button_->Tag == 0)
        ZSDBQbe1.Zquery("");
    else
        ZSDBQbe1.click();

    CmbCampos.clear();
    const TextLines& titles = button_->Titulos;
    for (std::size_t column = 0; column < CdsTmp.fields().size(); ++column) {
        const std::string& name = CdsTmp.fields()[column].name;
        // Columns beyond the last title go by their own names: with three columns and two titles,
        // the third shows its name.
        CmbCampos.addEntry(name, column < titles.size() ? titles[column] : name);
    }
    CmbCamposClick();
    edtBusqueda.setFocus();
}

// Runs at each opening of CdsTmp, so the labels are set again after every query. They are set only
// when there is exactly one title per column; having no titles at all is accepted silently.
void TCaptura::CdsTmpAfterOpen() {
    const TextLines& titles = button_->Titulos;
    if (titles.size() == CdsTmp.fields().size()) {
        for (std::size_t column = 0; column < titles.size(); ++column)
            CdsTmp.fieldByName(CdsTmp.fields()[column].name).label = titles[column];
    } else if (!titles.empty()) {
        showMessage(this, "[Error en TITULOS][Falta definicion de titulos]");
    }
    DBGrid1.fitColumns();
}

// Accepting a row

void TCaptura::BitBtnAceptarClick() {
    // Stops at the first badly set up line; what earlier lines have written stays.
    for (std::size_t line = 0; line < button_->Variables.size(); ++line)
        if (!takeVariable(line))
            break;
}

/// False, after saying why, when the line is badly set up.
bool TCaptura::takeVariable(std::size_t line) {
    const auto complain = [this](const std::string& message) {
        showMessage(this, message);
        return false;
    };
    SClientDataSet* target = button_->DataSet;
    const std::string variable = nameAt(button_->Variables, line);
    if (variable.empty())
        return complain(fmt::format("[Error en VARIABLES][Linea ({}) vacia ]", line + 1));
    if (target && !CdsTmp.hasField(variable))
        return complain(fmt::format("[Error en VARIABLES][no existe variable <{}> en Query ]", variable));
    // Without a target the values are only collected, for the button's Valores.
    FValores.push_back(CdsTmp.text(variable));
    if (!target)
        return true;

    const std::string destination = nameAt(button_->Destino, line);
    if (destination.empty())
        return complain(fmt::format("[Error en DESTINO][Linea ({}) vacia ]", line + 1));
    // A target that is not being edited is left as it is, though the value has been collected.
    if (target->isEditing()) {
        // Done before the field is written, so that a handler set off by the writing finds
        // LookUpValue up to date.
        takeLookUpValue();
        int& tag = target->fieldByName(destination).Tag;
        // Must be made before the tag changes. It puts the tag back even if set throws: 3 becomes
        // 1003 and then 3 again.
        const Restore saved{tag};
        tag += chosenFromList;
        target->set(destination, FValores.back());
    }
    return true;
}

// A field that the query lacks is reported, but the values are still copied and LookUpValue keeps
// what it had.
void TCaptura::takeLookUpValue() {
    const std::string& field = button_->LookUpField;
    if (field.empty()) {
        button_->LookUpValue.clear();
    } else if (CdsTmp.hasField(trim(field))) {
        button_->LookUpValue = CdsTmp.text(trim(field));
    } else {
        showError(
            this,
            fmt::format(
                " Error de parametrización de componente [{}] campo LookUpField [{}] no encontrado en query de consulta ",
                button_->objectName().toStdString(), field));
    }
}

// Searching

void TCaptura::CmbCamposClick() {
    edtBusqueda.clear();
    edtValor.clear();
    previousSearch_.clear();
}

bool TCaptura::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // These keys go to the grid, so that the user can move through the rows without leaving the
    // box.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        return QCoreApplication::sendEvent(&DBGrid1, event);
    if (watched == &edtBusqueda) {
        // The filter sees the key before the box does, so this is the text without it. In a
        // numeric column, typing x after 12 saves "12", and edtBusquedaChange can put that back.
        previousSearch_ = edtBusqueda.text();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Here Enter means "search": accepting would take whichever row happened to be current.
        SpeedButton1Click();
        edtBusqueda.setFocus();
        return true;
    }
    // Any other key goes on to its box.
    return false;
}

void TCaptura::edtBusquedaChange() {
    // An empty text begins every text, so searching for it would jump to the first row whenever
    // the box is cleared.
    if (edtBusqueda.text().isEmpty())
        return;
    try {
        // Without a match the current row stays.
        if (const auto row = firstMatch(CdsTmp, CdsTmp.fieldByName(CmbCampos.code()), edtBusqueda.text()))
            CdsTmp.moveTo(*row);
    } catch (const ConversionError&) {
        edtBusqueda.setText(previousSearch_);
        // The refused text may have come from this box through SpeedButton1Click.
        edtValor.clear();
    }
}

void TCaptura::SpeedButton1Click() {
    previousSearch_ = edtBusqueda.text();
    // Emptied first, or the same value could not be sought again after moving away from its row.
    edtBusqueda.clear();
    // Setting the text is what searches, through textChanged and edtBusquedaChange. With an empty
    // value nothing moves.
    edtBusqueda.setText(edtValor.text());
}

} // namespace nomina
