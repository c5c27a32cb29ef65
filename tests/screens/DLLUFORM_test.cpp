/*
 * Drives the value list that a lookup button opens, as a user would with mouse and keyboard.
 * EjecutarLupa returns only when its dialog is closed, so what is to be done in the dialog is
 * handed to the simulated user beforehand and runs while the call waits. A choice goes from the
 * current row of the grid into the button's Valores and, while the target dataset is being edited,
 * into the fields named in Destino. Most checks therefore look at the button, the target and the
 * messages after the call.
 */
#include "overtime_screen.hpp"

#include <QTest>

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ValueList : public OvertimeScreen {
protected:
    // Without other instructions it accepts the row that is current on opening, concept 110.
    bool lookUp(std::function<void(QDialog&)> work = [](QDialog& dialog) { click(dialog, "Aceptar"); }) {
        user.inDialog(std::move(work));
        return EjecutarLupa(button);
    }

    // Captura is the open list, so this may be called only from work that runs inside the dialog.
    static QTableView& grid() { return child<QTableView>(*Captura); }
    static int currentRow() { return grid().currentIndex().row(); }

    static void doubleClickFirstRow() {
        // The point is counted from the corner of the viewport, below the headers, so it falls on
        // the first row; in an empty grid it hits none.
        const QPoint point(10, 10);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, point);
    }

    SClientDataSet& target = rules.QryNmTovel;
    // Lines of Variables and Destino belong together by position. The blanks and small letters are
    // deliberate input: the names must match COD_CONC and HEX_DOMI all the same. Valores starts
    // with a marker, so a test can tell whether it was replaced.
    TZPField button{"Lupa",
                    {.DataSet = &target,
                     .Query = {"SELECT COD_CONC, NOM_CONC FROM NM_CONCE", "where COD_EMPR = 1"},
                     .Variables = {" cod_conc "},
                     .Destino = {"hex_domi"},
                     .Valores = {"anterior"}}};
};

TEST_F(ValueList, WritesItsTargetOnlyDuringAnEditAndMarksTheFieldMeanwhile) {
    EXPECT_FALSE(lookUp([](QDialog& dialog) {
        EXPECT_EQ(child<QLabel>(dialog, "LblVersion").text(), "Versión 26.0 2026");
        click(dialog, "Cancelar");
    }));
    // Cancelling keeps the earlier values.
    EXPECT_THAT(button.Valores, ElementsAre("anterior"));

    EXPECT_TRUE(lookUp());
    EXPECT_THAT(button.Valores, ElementsAre("110"));
    // Accepted without an edit under way, the choice reaches the button but not the dataset.
    EXPECT_TRUE(target.isNull("HEX_DOMI"));

    int tagSeen = 0;
    // Validation runs while the value is being written, the one moment at which the mark of 1000
    // can be seen; a refused write, tested below, also leaves 0 behind.
    target.fieldByName("HEX_DOMI").OnValidate = [&](const TField& field) { tagSeen = field.Tag; };
    target.edit();
    button.LookUpField = " nom_conc";
    EXPECT_TRUE(lookUp([](QDialog&) { doubleClickFirstRow(); }));
    EXPECT_EQ(target.integer("HEX_DOMI"), 110);
    EXPECT_EQ(button.LookUpValue, "Extra diurna");
    EXPECT_EQ(tagSeen, 1000);
}

TEST_F(ValueList, ARefusedChoiceIsShownAndTakesNothing) {
    // Without the filter by company the list also holds concept 310 of another company, as its
    // last row, and the rules of the dataset refuse it for company 1.
    button.Query = {"SELECT COD_CONC FROM NM_CONCE"};
    target.edit();
    EXPECT_FALSE(lookUp([](QDialog& dialog) {
        click(dialog, "last");
        click(dialog, "Aceptar");
        // The refusal leaves the list open for another choice.
        EXPECT_TRUE(dialog.isVisible());
    }));
    EXPECT_THAT(user.messages(), ElementsAre("El Concepto Dominical [310] no existe."));
    EXPECT_EQ(target.fieldByName("HEX_DOMI").Tag, 0);
    // The button keeps its old values too: they change only if the dataset takes the choice.
    EXPECT_THAT(button.Valores, ElementsAre("anterior"));
}

TEST_F(ValueList, ABadlySetUpButtonSaysWhatIsWrongAndKeepsTheValuesBeforeIt) {
    struct Case {
        TextLines variables;
        std::string lookUpField;
        std::string message;
        TextLines values;
    };
    // Destino is used only during an edit, and one of the cases needs its missing second line to
    // be noticed.
    target.edit();
    for (
        const Case& each : std::vector<Case>{
            {{"cod_conc", " "}, "", "[Error en VARIABLES][Linea (2) vacia ]", {"110"}},
            {{"cod_conc", " cod_x"}, "", "[Error en VARIABLES][no existe variable <COD_X> en Query ]", {"110"}},
            {{"cod_conc", "nom_conc"}, "", "[Error en DESTINO][Linea (2) vacia ]", {"110", "Extra diurna"}},
            {{"cod_conc"},
             "nada",
             " Error de parametrización de componente [Lupa] campo LookUpField [nada] no encontrado en query de consulta ",
             {"110"}},
        }) {
        button.Variables = each.variables;
        button.LookUpField = each.lookUpField;
        EXPECT_TRUE(lookUp());
        EXPECT_THAT(user.messages(), ElementsAre(each.message));
        // Lines before the faulty one keep their effect. In the third case the second value was
        // already read when its missing destination was noticed, so both values are there.
        EXPECT_EQ(button.Valores, each.values);
    }
}

TEST_F(ValueList, TooFewTitlesServeOnlyTheSearchColumns) {
    button.Titulos = {"Código"};
    lookUp([](QDialog& dialog) {
        // One title for two columns: the grid falls back on the column names for both, while the
        // search box uses the title it has and a column name for the rest.
        EXPECT_EQ(titlesOf(grid()), "COD_CONC|NOM_CONC");
        EXPECT_EQ(child<QComboBox>(dialog).itemText(0), "Código");
        EXPECT_EQ(child<QComboBox>(dialog).itemText(1), "NOM_CONC");
    });
    EXPECT_THAT(user.messages(), testing::Contains("[Error en TITULOS][Falta definicion de titulos]"));
}

TEST_F(ValueList, SearchesNumbersByValueAndTextsByTheirStart) {
    lookUp([](QDialog& dialog) {
        type("112x");
        // The column is numeric, so the letter is not taken, and the search has already moved to
        // 112 while typing.
        EXPECT_EQ(textOf(dialog, "edtBusqueda"), "112");
        EXPECT_EQ(currentRow(), 2);

        typeInto(dialog, "edtValor", "111");
        // This box searches only on the button or Enter; typing alone leaves the current row where
        // it was.
        EXPECT_EQ(currentRow(), 2);
        click(dialog, "SpeedButton1");
        EXPECT_EQ(currentRow(), 1);
        click(dialog, "last");
        EXPECT_EQ(currentRow(), 2);
        click(dialog, "SpeedButton1");
        // The match lies above the current row, so the search does not merely look downwards from
        // there.
        EXPECT_EQ(currentRow(), 1);

        child<QComboBox>(dialog).setCurrentIndex(1);
        // Changing the search column empties both boxes, since a number typed for one column means
        // nothing in the other.
        EXPECT_EQ(textOf(dialog, "edtBusqueda") + textOf(dialog, "edtValor"), "");
        typeInto(dialog, "edtBusqueda", "ñAPA D'");
        // Finds Ñapa d'oro: case is ignored for ñ too, and the apostrophe is plain text.
        EXPECT_EQ(currentRow(), 2);
        typeInto(dialog, "edtValor", "ex");
        press(Qt::Key_Return);
        EXPECT_EQ(currentRow(), 0);
        // Enter in this box searches and must not also press the accept button.
        EXPECT_TRUE(dialog.isVisible());
    });
}

TEST_F(ValueList, ATaggedButtonAsksForCriteriaFirstAndBindsThem) {
    button.Tag = 1;
    // The criterion is a value, not a pattern or a piece of SQL: % matches itself, _ alone finds
    // nothing although LIKE would take it for any character, and the quote in the last text ends
    // no string.
    for (const auto& [text, rows] : {std::pair<const char*, TextLines>{"Ñapa D'", {"112|Ñapa d'oro"}},
                                     {"recargo del 35%", {"111|Recargo del 35%"}},
                                     {"_", {}},
                                     {"x'; DELETE FROM nm_conce; --", {}}}) {
        // The criteria dialog comes before the list, so its actions are handed over first.
        user.inDialog([typed = text](QDialog& criteria) {
            typeInto(criteria, "NOM_CONC", typed);
            click(criteria, "Aceptar");
        });
        const bool isAccepted = lookUp([&expected = rows](QDialog&) {
            EXPECT_EQ(rowsOf(grid()), expected);
            doubleClickFirstRow();
        });
        // An empty list offers no row to double-click, so nothing can be accepted.
        EXPECT_EQ(isAccepted, !rows.empty()) << text;
    }
    EXPECT_THAT(stored("SELECT COUNT(*) FROM nm_conce"), ElementsAre(4));
}

TEST_F(ValueList, AFailedQueryReachesTheCaller) {
    button.Query = {"SELECT nada FROM NM_CONCE"};
    // The error comes before any dialog opens, which is why no user action is prepared here.
    EXPECT_THROW(EjecutarLupa(button), DatabaseError);
    EXPECT_THAT(user.messages(), IsEmpty());
}

} // namespace
} // namespace nomina
