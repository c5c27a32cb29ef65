// The controls of TFrmNmTovel and their layout.

#include "platform/library/session.hpp"
#include "platform/ui/navigator.hpp"
#include "screens/DLLUFORM.hpp"
#include "screens/UFrmHora.hpp"
#include "screens/UNmTovel.hpp"
#include "screens/server/overtime_server.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>

namespace nomina {

/// What a lookup button lists, and which of the columns it takes.
struct TFrmNmTovel::ValueList {
    // Ends at its table, without a WHERE: lookupButton appends the filter by company when the
    // button is clicked.
    const char* select;
    const char* code;
    const char* title;
    // One heading for each column of the select, in the same order.
    TextLines titles;
};

/// A code with its label, its lookup button and its name.
struct TFrmNmTovel::CodeField {
    const char* caption;
    const char* code;
    // Bound to the same source as the code, so this too must be a field of the parameters, though
    // a calculated one.
    const char* name;
    // The object name of the button, by which it can be found from outside, as in "ZPFldCOD_RANG".
    QString button;
    ValueList list;
};

/// A page with a grid of rows by post level.
struct TFrmNmTovel::LevelPage {
    // The rows that the grid shows, the navigator moves through and the date buttons write to. The
    // check box for grades is not bound to it but to the parameters.
    const TDataSource& source;
    TZentavDBgrid* grid;
    const char* navigator;
    const char* byGrade; ///< The field of the parameters that says whether these rows go by grade.
    // Made by the caller, because its target is the dataset behind the source, which differs from
    // page to page. The grid becomes its parent in routeEllipses.
    TZPField* levelButton;
    std::vector<std::pair<const char*, const char*>> dateButtons; ///< Field and name of each.
};

namespace {

constexpr auto levelsSelect = "SELECT COD_NIVE, NOM_NIVE FROM AC_NIVEL";
// Widths of the edits, in digits. editWithButton picks the first for a numeric field and the
// second for any other.
constexpr int codeCharacters = 7;
constexpr int dateCharacters = 11;
constexpr int gap = 18;

// Measures the zero in the edit's own font, so the width follows the font. One more digit leaves
// room for the frame: 7 characters give an edit 8 zeros wide.
FieldEdit* sizedEdit(const TDataSource& source, const char* field, int characters) {
    auto* edit = new FieldEdit(source, field);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance('0') * (characters + 1));
    return edit;
}

// Returns the widget with its own type, so that it can be named in the middle of an expression.
template <class Widget>
Widget* named(const QString& name, Widget* widget) {
    widget->setObjectName(name);
    return widget;
}

// A column made here needs a button for its field in the map that routeEllipses gets, or the click
// finds none.
GridColumn ellipsis(const char* field) {
    return {.field = field, .hasEllipsis = true};
}

GridColumn yesOrNo(const char* field) {
    return {.field = field, .pickList = {"Si", "No"}};
}

// The fields with an ellipsis here are the level and the three dates, which match the buttons that
// editor() hands to levelPage for this grid. Add to both places or to neither.
TZentavDBgrid* levelNormsGrid(const TDataSource& source) {
    return named("DBGrdNivCarg", new TZentavDBgrid(source, TZentavDBgrid::Mode::editable,
                                                   {ellipsis("COD_NIVE"),
                                                    {"DtfNmbNivel"},
                                                    {"GRA_CARG"},
                                                    {"GRA_CARF"},
                                                    {"TOP_COMP"},
                                                    ellipsis("FNR_DESD"),
                                                    ellipsis("FNR_HAST"),
                                                    yesOrNo("CTL_RNOC"),
                                                    {"NUM_RESO"},
                                                    ellipsis("FEC_RESO"),
                                                    yesOrNo("LIQ_COMP")}));
}

// Has one more date than the other grid, FCT_SSDM, and so one more date button. Its grade columns
// also stand further right, after the hours.
TZentavDBgrid* workingDaysGrid(const TDataSource& source) {
    return named("DBGrdJrnda", new TZentavDBgrid(source, TZentavDBgrid::Mode::editable,
                                                 {ellipsis("COD_NIVE"),
                                                  {"DtfNmbNivel"},
                                                  {"JOR_NADA"},
                                                  {"TOP_MENS"},
                                                  {"GRA_CARG"},
                                                  {"GRA_CARF"},
                                                  ellipsis("FCT_SSDM"),
                                                  ellipsis("FNR_DESD"),
                                                  ellipsis("FNR_HAST"),
                                                  {"NUM_RESO"},
                                                  ellipsis("FEC_RESO")}));
}

// Looks the columns up by field, since they are the third and fourth of one grid but the fifth and
// sixth of the other. Both grids must therefore keep GRA_CARG and GRA_CARF.
void showGradeColumns(TZentavDBgrid& grid, bool areShown) {
    for (const char* grade : {"GRA_CARG", "GRA_CARF"})
        grid.setColumnHidden(NumeroColumna(grid, grade), !areShown);
}

/// Has each ellipsis of a grid click the hidden button of its column.
void routeEllipses(TZentavDBgrid& grid, std::map<std::string, ActionButton*> buttons) {
    for (const auto& [field, button] : buttons) {
        // The grid becomes the owner and deletes the buttons with itself; no layout holds them.
        button->setParent(&grid);
        // A child that is not hidden explicitly would appear along with its grid.
        button->hide();
    }
    // The map moves into the handler, so this has to come after the loop. The handler is held by
    // the grid it refers to, and at() throws for a field that has no button.
    grid.OnEditButtonClick = [&grid, buttons = std::move(buttons)] { buttons.at(grid.selectedField())->click(); };
}

} // namespace

// Builds the tabs first and then the sheet that holds them below the three rows of fields. The
// widgets start without a parent and get one when a layout or the tab widget takes them.
QWidget* TFrmNmTovel::editor() {
    // Must be set before the second page is built, which takes the grid from this member. The grid
    // of the third page is kept in no member here.
    DBGrdNivCarg = levelNormsGrid(DtsDetalle);
    const ValueList normLevels{levelsSelect, "cod_nive", " Lista de Niveles de Cargo", {"Código", "Nombre"}};
    // The same statement as for the norms; just the titles and the case of the code's name differ.
    const ValueList dayLevels{levelsSelect, "COD_NIVE", " Lista de Valores", {"Nivel", "Nombre"}};

    auto* pages = named("PageControl1", new QTabWidget);
    pages->addTab(conceptsPage(), "Concepto Horas Extras");
    pages->addTab(
        levelPage(
            {.source = DtsDetalle,
             .grid = DBGrdNivCarg,
             .navigator = "ZNavegador1",
             .byGrade = "MAN_GRAD",
             .levelButton = lookupButton("ZPFldCOD_NIVE", normLevels, dataModule_.QryNmPheag, "COD_NIVE"),
             .dateButtons = {{"FNR_DESD", "ZsFnrDesd"}, {"FNR_HAST", "ZsFnrHast"}, {"FEC_RESO", "ZsFecResoPHEAG"}}}),
        "Niveles de Cargos");
    // Grades are switched here by JRD_MGRA and on the page before by MAN_GRAD, so each page can
    // show or hide its grade columns independently of the other.
    pages->addTab(levelPage({.source = dataModule_.DtsNmPhetp,
                             .grid = workingDaysGrid(dataModule_.DtsNmPhetp),
                             .navigator = "ZNavegador2",
                             .byGrade = "JRD_MGRA",
                             .levelButton = lookupButton("ZPField1", dayLevels, dataModule_.QryNmPhetp, "COD_NIVE"),
                             .dateButtons = {{"FCT_SSDM", "ZsFctSsdm"},
                                             {"FNR_DESD", "ZsFnrDesdPHETP"},
                                             {"FNR_HAST", "ZsFnrHastPHETP"},
                                             {"FEC_RESO", "ZsFecResoPHETP"}}}),
                  "Jornada");

    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(10);
    column->addLayout(codeFields());
    column->addLayout(windowFields());
    column->addLayout(limitFields());
    // The stretch gives the pages all the height that the fields above leave over.
    column->addWidget(pages, 1);
    return sheet;
}

// Above the pages

QLayout* TFrmNmTovel::codeFields() {
    const ValueList calendars{
        "SELECT COD_TIPC, NOM_TIPC FROM GN_TIPCA", "cod_tipc", " Lista de Calendarios", {"Código", "Nombre"}};
    const ValueList ranges{
        "SELECT COD_RANG, NOM_RANG FROM NM_RANGO", "cod_rang", " Lista de Rangos", {"Código", "Nombre"}};
    // A code field takes three columns, so the two fill 0 to 2 and 4 to 6, and the maximum of
    // hours takes 8 and 9. Columns 3 and 7 stay empty as gaps.
    auto* row = new QGridLayout;
    addCodeField(*row, 0, 0, {"Calendario", "COD_TIPC", "DtfNmbCodTipc", "ZPFldCOD_TIPC", calendars});
    addCodeField(*row, 0, 4, {"Rango", "COD_RANG", "DtfNmbRango", "ZPFldCOD_RANG", ranges});
    row->addWidget(new QLabel("Máximo Horas Extas"), 0, 8);
    row->addWidget(sizedEdit(dtsFrm, "MAX_HOEX", codeCharacters), 0, 9);
    row->setColumnMinimumWidth(3, gap);
    row->setColumnMinimumWidth(7, gap);
    return row;
}

QLayout* TFrmNmTovel::windowFields() {
    auto* row = new QHBoxLayout;
    // Counts across the boxes, not within each: the daytime bounds get ZsHora1 and ZsHora2, the
    // night ones 3 and 4, the Sunday ones 5 and 6. A change in the order of timeWindows would
    // rename the buttons.
    int buttons = 0;
    for (const auto& [start, end, caption] : timeWindows) {
        auto* box = new QGroupBox(QString("  Horario %1  ").arg(caption));
        auto* bounds = new QHBoxLayout(box);
        for (const auto& [bound, field] : {std::pair{"Inicio", start}, {"Final", end}}) {
            auto* button = named(QString("ZsHora%1").arg(++buttons), new TZsHora(dtsFrm, field));
            // The pointer is captured by value, since the local variable is gone by the time of
            // the click. The button holds its own handler, so the pointer is valid whenever the
            // handler runs.
            button->OnClick = [button] { AbrirHorario(*button); };
            bounds->addWidget(new QLabel(bound));
            bounds->addLayout(editWithButton(field, button));
            bounds->addStretch();
        }
        row->addWidget(box);
    }
    return row;
}

QLayout* TFrmNmTovel::limitFields() {
    const ValueList prototypes{
        "SELECT COD_PROT, NOM_PROT FROM NM_TPROT", "COD_PROT", " Lista de Valores", {"Prototipo", "Nombre Prototipo"}};
    // A grid of its own, with empty columns 2 and 4 as gaps and the prototype in 5 to 7. The
    // limits below go in a separate row, so that their widths do not pull these columns apart.
    auto* liquidation = new QGridLayout;
    liquidation->addWidget(new QLabel("Fecha Maxima de Ingreso de Novedades"), 0, 0);
    liquidation->addLayout(editWithButton("FEC_MAXI", named("ZsFecha1", new TZsFecha(dtsFrm, "FEC_MAXI"))), 0, 1);
    liquidation->addWidget(new FieldCheckBox("Habilita Liquidacion", dtsFrm, "LIQ_MAES"), 0, 3);
    addCodeField(*liquidation, 0, 5, {"Prototipo", "COD_PROT", "DtfNomProt", "ZPField3", prototypes});
    liquidation->setColumnMinimumWidth(2, gap);
    liquidation->setColumnMinimumWidth(4, gap);

    auto* limits = new QHBoxLayout;
    for (const auto& [caption, field] : {std::pair{"Meses de Prescripción", "MES_PRES"},
                                         {"Meses de Interrupción de\nPrescripción", "INT_PRES"},
                                         {"Tiempo Límite de Disfrute\nde Compensatorio", "TIE_LIMI"}}) {
        limits->addWidget(new QLabel(caption));
        limits->addWidget(sizedEdit(dtsFrm, field, codeCharacters));
        limits->addSpacing(gap);
    }
    limits->addWidget(new FieldCheckBox("Registro Único Mes", dtsFrm, "REG_UNME"));
    limits->addStretch();

    auto* rows = new QVBoxLayout;
    rows->addLayout(liquidation);
    rows->addLayout(limits);
    return rows;
}

// The pages

QWidget* TFrmNmTovel::conceptsPage() {
    const ValueList concepts{"SELECT COD_CONC, NOM_CONC, TIP_CONC FROM NM_CONCE",
                             "cod_conc",
                             " Lista de Conceptos",
                             {"Código", "Nombre", "Tipo"}};
    auto* page = new QWidget;
    auto* table = new QGridLayout(page);
    table->setVerticalSpacing(5);
    int row = 0;
    // The order of conceptColumns is the order of the rows, so a new concept needs no change here
    // unless its button is to be named differently.
    for (const auto& [code, name, caption] : conceptColumns) {
        // Compared before row++ below: rows 0 to 6 pay hours and get names such as
        // "ZPFldHED_ORDI", while row 7, COM_DOFE, gets "ZPField2".
        const bool paysHours = row < std::ssize(hourConceptColumns);
        addCodeField(*table, row++, 0,
                     {caption, code, name, paysHours ? QString("ZPFld") + code : "ZPField2", concepts});
    }
    // By now row is 8, one past the last concept. This empty row takes the spare height and keeps
    // the fields together at the top.
    table->setRowStretch(row, 1);
    return page;
}

QWidget* TFrmNmTovel::levelPage(const LevelPage& page) {
    TZentavDBgrid* grid = page.grid;
    // Starts with the level and gains one entry for each date, so that the map covers the grid's
    // ellipsis columns.
    std::map<std::string, ActionButton*> buttons{{"COD_NIVE", page.levelButton}};
    for (const auto& [field, name] : page.dateButtons)
        buttons[field] = named(name, new TZsFecha(page.source, field));
    routeEllipses(*grid, std::move(buttons));

    auto* byGrade = new FieldCheckBox("Maneja Grado de Cargo", dtsFrm, page.byGrade);
    // The grid is passed as the context, so Qt drops the connection when the grid is destroyed and
    // the lambda cannot run on a deleted one.
    connect(byGrade, &QCheckBox::toggled, grid, [grid](bool ticked) { showGradeColumns(*grid, ticked); });
    // The signal comes only when the tick changes, so the columns have to be set once for the
    // state the box starts with.
    showGradeColumns(*grid, byGrade->isChecked());

    auto* sheet = new QWidget;
    auto* layout = new QGridLayout(sheet);
    layout->addWidget(named(page.navigator, new TZNavegador(page.source)), 0, 0);
    layout->addWidget(byGrade, 0, 1, Qt::AlignRight);
    layout->addWidget(grid, 1, 0, 1, 2);
    return sheet;
}

// Pieces

/// Takes three columns of the layout: label, code with its button, and name.
void TFrmNmTovel::addCodeField(QGridLayout& layout, int row, int column, const CodeField& field) {
    // Named after the field, as in "LblCOD_RANG", and kept by the same code so that the label of a
    // field can be found later.
    auto* label = named(QString("Lbl") + field.code, new QLabel(field.caption));
    codeLabels_[field.code] = label;
    // The chosen code goes into the parameters themselves, unlike the level buttons, whose targets
    // are the datasets of the pages.
    TZPField* button = lookupButton(field.button, field.list, dataModule_.QryNmTovel, field.code);
    layout.addWidget(label, row, column);
    layout.addLayout(editWithButton(field.code, button), row, column + 1);
    layout.addWidget(new FieldEdit(dtsFrm, field.name), row, column + 2);
    // The name takes the spare width, while the code keeps the fixed width from sizedEdit.
    layout.setColumnStretch(column + 2, 1);
}

QLayout* TFrmNmTovel::editWithButton(const char* field, ActionButton* button) {
    // The field is looked up in the parameters, so this works just for fields of QryNmTovel. A
    // numeric one gets 7 characters; a date or another kind gets 11.
    const bool isCode = dataModule_.QryNmTovel.fieldByName(field).isNumeric();
    FieldEdit* edit = sizedEdit(dtsFrm, field, isCode ? codeCharacters : dateCharacters);
    edit->setHelper(button);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(edit);
    pair->addWidget(button);
    return pair;
}

// The button has no parent yet: the caller puts it in a layout, or routeEllipses gives it to a
// grid.
TZPField* TFrmNmTovel::lookupButton(const QString& name, const ValueList& list, SClientDataSet& target,
                                    const char* field) {
    auto* button = new TZPField(name, {.DataBaseName = suiteDatabaseName,
                                       .DataSet = &target,
                                       .Variables = {list.code},
                                       .Destino = {field},
                                       .Titulo = list.title,
                                       .Titulos = list.titles});
    // Copies the pointer to the statement and not the list, which is a local of the calling method
    // and gone by the time of the click. The statement itself is a literal and outlives the
    // button.
    button->OnLookup = [select = list.select](TZPField& clicked) {
        // Put together at each click, so it follows the company of the session at that moment;
        // company 1 gives "WHERE COD_EMPR = 1". It must be set before EjecutarLupa runs the
        // lookup.
        clicked.Query = {select, "WHERE COD_EMPR = " + std::to_string(session().currentCompany)};
        EjecutarLupa(clicked);
    };
    return button;
}

} // namespace nomina
