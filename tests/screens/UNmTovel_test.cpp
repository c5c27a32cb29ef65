/*
 * Plays a user at the overtime screen with keys, clicks and scripted dialogs, then compares what
 * the screen shows, what the session holds and what SQL finds in the tables. Steps for a dialog
 * and answers to a question are queued on user before the action that opens them. Reading
 * user.messages() hands over those gathered since the last read, so a test can check them stage by
 * stage. Changing company with the arrow keys also reloads that company's rows, which some tests
 * use to pick up rows inserted behind the screen's back.
 */
#include "overtime_screen.hpp"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QTabWidget>

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

constexpr auto saveQuestion = "Hay cambios sin guardar. ¿Desea guardarlos?";
constexpr auto busyMessage =
    "Otro programa está usando la base de datos. Lo que escribió se conserva: espere unos momentos y guárdelo de nuevo.";

class Screen : public OvertimeScreen {
protected:
    // Brings the grid's tab page to the front first, because a grid on a hidden page cannot take
    // clicks or keys. The grid must be a direct child of its page, since setCurrentWidget takes
    // the page itself.
    QTableView& showGrid(const char* name) {
        auto& grid = child<QTableView>(form, name);
        child<QTabWidget>(form).setCurrentWidget(grid.parentWidget());
        return grid;
    }

    void clickOn(const char* navigator, const char* button) { click(child(form, navigator), button); }

    void willPick(QDate day) {
        user.inDialog([day](QDialog& dialog) {
            child<QCalendarWidget>(dialog).setSelectedDate(day);
            click(dialog, "Aceptar");
        });
    }

    // Clears the form before typing, so that each query carries one criterion and nothing left
    // from the query before it.
    void queryByExample(const char* field, const char* text) {
        user.inDialog([=](QDialog& dialog) {
            click(dialog, "Limpiar");
            typeInto(dialog, field, text);
            click(dialog, "Aceptar");
        });
        click(form, "DBQbe1");
    }

    QTableView& mainGrid = child<QTableView>(form, "DBGFrm");
};

TEST_F(Screen, OpensOnTheCompanysRowAndTheFirstPage) {
    EXPECT_EQ(session().gStNombProg, "ZNmTovel");
    EXPECT_EQ(session().gByParametro, 3);
    EXPECT_EQ(child<QTabWidget>(form).currentIndex(), 0);
    EXPECT_THAT(
        rowsOf(mainGrid),
        ElementsAre("1|Lunes a viernes|4|Topes|48|06:00:00||||||110|Extra diurna|||||||||111|Recargo del 35%||"));
}

TEST_F(Screen, TheKeyboardFillsInANewCompanyInReadingOrder) {
    stepCompany(Qt::Key_Down);
    EXPECT_THAT(rowsOf(mainGrid), IsEmpty());
    // Each tab moves one field on, so the runs of tabs fix the reading order: the five after 21:00
    // pass over four fields to reach the date. The comma in 12,5 is the decimal sign, a bare 6
    // becomes 06:00:00, and the single blank gives liq_maes its S.
    typeInto(form, "MAX_HOEX", "12,5\t6\t21:00\t\t\t\t\t31/03/2026\t \t\t36\t12\t3\t\t\t310");
    press(Qt::Key_S, Qt::ControlModifier);

    EXPECT_THAT(
        stored("SELECT max_hoex, diu_inic, diu_fina, fec_maxi, liq_maes, mes_pres, int_pres, tie_limi, hed_ordi "
               "FROM nm_tovel WHERE cod_empr = 12"),
        ElementsAre(12.5, on("1899-12-30 06:00:00"), on("1899-12-30 21:00:00"), on("2026-03-31"), "S", 36, 12, 3, 310));
    stepCompany(Qt::Key_Up);
    EXPECT_EQ(textOf(form, "MAX_HOEX"), "48");
    stepCompany(Qt::Key_Down);
    EXPECT_EQ(textOf(form, "DtfNmbHED_ORDI"), "Dominical");
}

TEST_F(Screen, ARefusedValueShowsItsMessageAndLeavesTheOldOne) {
    // Concept 310 belongs to company 12, so company 1 must refuse it although the code exists in
    // the table.
    typeInto(form, "HED_ORDI", "310\t");
    EXPECT_THAT(user.messages(), ElementsAre("El Concepto Extra Diurno Ordinario [310] no existe."));
    EXPECT_EQ(textOf(form, "HED_ORDI"), "110");

    typeInto(form, "MAX_HOEX", "mucho");
    // Text that is no number is refused when the record is posted. The field goes back to 48 but
    // the edit stays open, so the user can type again.
    clickOn("ZNavegador", "post");
    EXPECT_THAT(user.messages(), ElementsAre(HasSubstr("«mucho» no es un valor válido para Máximo Horas Extas")));
    EXPECT_EQ(textOf(form, "MAX_HOEX"), "48");
    EXPECT_TRUE(rules.QryNmTovel.isEditing());
}

TEST_F(Screen, AFailedPostSaysSoAndKeepsTheEdit) {
    clickOn("ZNavegador", "insert");
    typeInto(form, "MAX_HOEX", "20");
    // Company 1 already has its row, so this insert is refused as a duplicate. The second post
    // fails for another reason, the stopped server, and the typed 20 must outlive both.
    clickOn("ZNavegador", "post");
    server.reset();
    clickOn("ZNavegador", "post");
    EXPECT_THAT(user.messages(), ElementsAre(HasSubstr("ya existe un registro"), HasSubstr("no está disponible")));
    EXPECT_EQ(textOf(form, "MAX_HOEX"), "20");
    EXPECT_THAT(stored("SELECT max_hoex FROM nm_tovel"), ElementsAre(48));
}

TEST_F(Screen, ASaveWhileAnotherProgramWritesSaysSoWithinSecondsAndCanBeDoneAgain) {
    // Held in an optional so that the other program's write can be ended in the middle of the
    // test, by reset, rather than at its end.
    std::optional<AnotherProgramWriting> other(std::in_place, database);
    typeInto(form, "MAX_HOEX", "20");
    const auto start = std::chrono::steady_clock::now();
    press(Qt::Key_S, Qt::ControlModifier);
    // Twice the lock wait leaves room for the work around it, yet still fails if the save waits
    // for as long as the other program holds the database.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * overtimeLockWait);
    EXPECT_THAT(user.messages(), ElementsAre(busyMessage));
    EXPECT_EQ(textOf(form, "MAX_HOEX"), "20");

    other.reset();
    press(Qt::Key_S, Qt::ControlModifier);
    // The second save sends the 20 kept on the screen without its being typed again, and marks the
    // row M.
    EXPECT_THAT(stored("SELECT max_hoex, act_esta FROM nm_tovel"), ElementsAre(20, "M"));
}

TEST_F(Screen, ADeleteWhileAnotherProgramWritesSaysTheRowIsStillThere) {
    std::optional<AnotherProgramWriting> other(std::in_place, database);
    user.answers("Sí");
    clickOn("ZNavegador", "delete");
    EXPECT_THAT(user.messages(), ElementsAre("¿Desea eliminar el registro?",
                                             "Otro programa está usando la base de datos y el registro no se eliminó: "
                                             "espere unos momentos y vuelva a intentarlo."));
    EXPECT_EQ(textOf(form, "MAX_HOEX"), "48");

    other.reset();
    // The failed delete used up the first answer, and the new attempt asks again.
    user.answers("Sí");
    clickOn("ZNavegador", "delete");
    EXPECT_THAT(user.messages(), ElementsAre("¿Desea eliminar el registro?"));
    EXPECT_THAT(stored("SELECT COUNT(*) FROM nm_tovel"), ElementsAre(0));
}

TEST_F(Screen, ChangingCompanyAsksAboutAnEdit) {
    // Cancelar comes first because it changes nothing: the screen stays on company 1 with the edit
    // pending, and the next pass goes on from there. No then drops the edit and leaves 48 stored.
    // Sí comes last, since it stores 20 and would spoil the 48 expected by the others.
    for (const auto& [answer, company, hours] : {std::tuple{"Cancelar", 1, 48}, {"No", 12, 48}, {"Sí", 12, 20}}) {
        SCOPED_TRACE(answer);
        stepCompany(Qt::Key_Up);
        typeInto(form, "MAX_HOEX", "20");
        user.answers(answer);
        stepCompany(Qt::Key_Down);
        EXPECT_THAT(user.messages(), ElementsAre(saveQuestion));
        EXPECT_EQ(session().currentCompany, company);
        EXPECT_EQ(child<QComboBox>(form, "cmbEmpresa").currentData().toInt(), company);
        EXPECT_THAT(stored("SELECT max_hoex FROM nm_tovel"), ElementsAre(hours));
    }
}

TEST_F(Screen, ClosingAsksAboutAnEditInAGrid) {
    clickCell(showGrid("DBGrdJrnda"), 0, 2);
    type("6");
    user.answers("Cancelar");
    // A refused close must leave the edit alive, because the second close is the one that saves
    // the 6.
    EXPECT_FALSE(form.close());
    user.answers("Sí");
    EXPECT_TRUE(form.close());
    EXPECT_THAT(user.messages(), ElementsAre(saveQuestion, saveQuestion));
    EXPECT_THAT(stored("SELECT jor_nada FROM nm_phetp"), ElementsAre(6));
}

TEST_F(Screen, DeletingAsksFirst) {
    // No has to come before Sí, which removes the only row.
    for (const auto& [answer, left] : {std::pair{"No", 1}, {"Sí", 0}}) {
        user.answers(answer);
        clickOn("ZNavegador", "delete");
        EXPECT_THAT(user.messages(), ElementsAre("¿Desea eliminar el registro?"));
        EXPECT_THAT(stored("SELECT COUNT(*) FROM nm_tovel"), ElementsAre(left));
    }
}

TEST_F(Screen, QueryByExampleStaysInTheCompanyAndRunsNothingTyped) {
    // Gives company 12 a row that would match two of the criteria below, so that a query reaching
    // beyond company 1 would show itself in the count.
    database->execute("INSERT INTO nm_tovel (cod_empr, act_usua, max_hoex) VALUES (12, 'LUIS', 30)");
    // The text lu matches in lower case and in part, and finds one row although company 12 has
    // LUIS too. The 30 is stored for company 12 alone, so it finds none. The percent sign and the
    // quotes find none either: they are compared as characters, not run as a wildcard or as SQL.
    for (const auto& [field, text, found] : {std::tuple{"ACT_USUA", "lu", 1},
                                             {"MAX_HOEX", "30", 0},
                                             {"MAX_HOEX", "48", 1},
                                             {"ACT_USUA", "%", 0},
                                             {"ACT_USUA", "' OR ''='", 0}}) {
        queryByExample(field, text);
        EXPECT_EQ(rowsOf(mainGrid).size(), found) << text;
    }
    // A numeric field takes no text at all, so this criterion ends in a message instead of an
    // empty result.
    queryByExample("MAX_HOEX", "1 OR 1=1");
    EXPECT_THAT(user.messages(), ElementsAre(HasSubstr("no es un valor válido")));
}

TEST_F(Screen, TheButtonsFillTheirOwnFields) {
    clickOn("ZNavegador", "edit");
    for (const char* button : {"ZPFldCOD_TIPC", "ZPFldHEX_DOMI", "ZPField2"}) {
        user.inDialog([](QDialog&) {
            // The list opens on its first row, so one Down chooses the second: concept 111 after
            // 110, for instance.
            press(Qt::Key_Down);
            press(Qt::Key_Return);
        });
        click(form, button);
    }
    willPick({2026, 3, 25});
    click(form, "ZsFecha1");
    clickOn("ZNavegador", "post");
    EXPECT_THAT(stored("SELECT cod_tipc, hex_domi, com_dofe, fec_maxi FROM nm_tovel"),
                ElementsAre(2, 111, 111, on("2026-03-25")));
}

TEST_F(Screen, ALookupWritesIntoARecordOnlyWhileItIsBeingEdited) {
    user.inDialog([](QDialog&) {
        press(Qt::Key_Down);
        press(Qt::Key_Return);
    });
    click(form, "ZPFldHEX_DOMI");
    EXPECT_FALSE(rules.QryNmTovel.isEditing());
    EXPECT_EQ(textOf(form, "HEX_DOMI"), "");
    // The button keeps the chosen code in Valores even though the record, which is not being
    // edited, does not take it.
    EXPECT_THAT(dynamic_cast<TZPField&>(child<QToolButton>(form, "ZPFldHEX_DOMI")).Valores, ElementsAre("111"));

    QTableView& norms = showGrid("DBGrdNivCarg");
    user.inDialog([](QDialog& dialog) {
        type("02");
        click(dialog, "Aceptar");
    });
    clickCellButton(norms, 0, 0);
    EXPECT_FALSE(rules.QryNmPheag.isEditing());
    EXPECT_THAT(rowsOf(norms).at(0), StartsWith("01|Asistencial|"));
    // Both tables hold one row here, so the join without a condition gives a single row, and one
    // query checks that neither record was touched.
    EXPECT_THAT(stored("SELECT n.cod_nive, n.act_esta, t.hex_domi FROM nm_pheag n, nm_tovel t"),
                ElementsAre("01", Variant(), Variant()));

    // The same choice on the row once it is being edited.
    clickOn("ZNavegador1", "edit");
    user.inDialog([](QDialog& dialog) {
        type("02");
        click(dialog, "Aceptar");
    });
    clickCellButton(norms, 0, 0);
    clickOn("ZNavegador1", "post");
    EXPECT_THAT(stored("SELECT cod_nive, act_esta FROM nm_pheag"), ElementsAre("02", "M"));
}

TEST_F(Screen, ACancelledLookupListsTheCompanysCodesAndStartsNoEdit) {
    stepCompany(Qt::Key_Down);
    user.inDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), " Lista de Conceptos");
        EXPECT_EQ(titlesOf(child<QTableView>(dialog)), "Código|Nombre|Tipo");
        // Only 310 may be listed: 110 and 111 belong to company 1, and the list has to follow the
        // change of company.
        EXPECT_THAT(rowsOf(child<QTableView>(dialog)), ElementsAre("310|Dominical|I"));
    });
    child(form, "HEN_FEST").setFocus();
    press(Qt::Key_F4);
    EXPECT_FALSE(rules.QryNmTovel.isEditing());
}

TEST_F(Screen, ANormIsEnteredWithEllipsesPickListsAndKeys) {
    QTableView& grid = showGrid("DBGrdNivCarg");
    clickOn("ZNavegador1", "insert");
    user.inDialog([](QDialog& dialog) {
        type("02");
        click(dialog, "Aceptar");
    });
    clickCellButton(grid, 1, 0);
    clickCell(grid, 1, 2);
    // The 3 is refused because it is below the starting grade 5. The cell keeps the focus, so the
    // 9 typed next lands in the same column and not in the one after it.
    type("5\t3\t");
    EXPECT_THAT(user.messages(), ElementsAre("El Grado de Cargo Inicial no puede ser mayor que el Final."));
    // Dates are read day first: 1/2/2026 is the first of February, shown as 01/02/2026.
    type("9\t2,5\t1/2/2026\t");
    willPick({2026, 6, 30});
    clickCellButton(grid, 1, 6);
    clickCellButton(grid, 1, 7);
    type("S");
    press(Qt::Key_Return);
    clickCell(grid, 1, 8);
    type("R-77");
    clickOn("ZNavegador1", "post");

    EXPECT_EQ(rowsOf(grid).at(1), "02|Técnico|5|9|2.5|01/02/2026|30/06/2026|S|R-77|");
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_THAT(stored("SELECT ctl_rnoc, num_reso FROM nm_pheag WHERE cod_nive = '02'"), ElementsAre("S", "R-77"));
}

TEST_F(Screen, APickListShowsWhatIsStoredAndIsGoneThroughLikeAnyCell) {
    QTableView& norms = showGrid("DBGrdNivCarg");
    // Finds the pick list's editor among the children of the viewport, where the view puts its
    // cell editors. Editors that are no longer shown may still be there, hence the test of
    // visibility. Returns null when no cell is being edited this way, so callers assert before
    // they use it.
    const auto pickList = [&norms]() -> QComboBox* {
        for (QComboBox* editor : norms.viewport()->findChildren<QComboBox*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    };
    clickOn("ZNavegador1", "insert");
    // Starts in column 0: five tabs lead to the first date in column 5, and the last tab stops on
    // the pick list in column 7.
    type("02\t\t\t\t\t1/2/2026\t30/6/2026\t");
    ASSERT_TRUE(pickList());
    // A null is shown as blank. Showing the first choice instead would suggest a value that nobody
    // chose, and the tab that follows must leave the null in place.
    EXPECT_EQ(pickList()->currentText().toStdString(), "");
    EXPECT_FALSE(pickList()->view()->isVisible());
    type("\tR-1");
    EXPECT_EQ(norms.currentIndex().column(), 8);
    clickOn("ZNavegador1", "post");
    EXPECT_EQ(rowsOf(norms).at(1), "02|Técnico||||01/02/2026|30/06/2026||R-1|");
    EXPECT_THAT(stored("SELECT ctl_rnoc, num_reso FROM nm_pheag WHERE cod_nive = '02'"), ElementsAre(Variant(), "R-1"));

    // A letter chooses, and no list dropped down holds up a click elsewhere or a move to another row.
    clickCell(norms, 1, 6);
    // The tab after the date enters the pick list, where the letter n alone chooses No, stored as
    // N.
    type("31/12/2026\tn");
    EXPECT_EQ(rowsOf(norms).at(1), "02|Técnico||||01/02/2026|31/12/2026|N|R-1|");
    clickCell(norms, 1, 6);
    type("30/12/2026\t");
    ASSERT_TRUE(pickList());
    EXPECT_EQ(pickList()->currentText().toStdString(), "No");
    clickCell(norms, 1, 4);
    EXPECT_EQ(norms.currentIndex().column(), 4);
    clickCell(norms, 1, 7);
    press(Qt::Key_F2);
    ASSERT_TRUE(pickList());
    // Up leaves the row instead of changing the choice. Leaving it posts the pending date, which
    // is why the query finds 2026-12-30 without a click on post.
    press(Qt::Key_Up);
    EXPECT_EQ(norms.currentIndex().row(), 0);
    EXPECT_THAT(stored("SELECT ctl_rnoc, fnr_hast FROM nm_pheag WHERE cod_nive = '02'"),
                ElementsAre("N", on("2026-12-30")));
}

TEST_F(Screen, OnlyF4AltDownAndTheButtonDropAPickListDown) {
    database->execute("INSERT INTO nm_pheag (cod_empr, cod_nive, fnr_desd, fnr_hast) "
                      "VALUES (1, '02', '2026-01-01', '2026-12-31')");
    // The row was inserted straight into the database, so the screen leaves the company and comes
    // back to read it. With two rows, an Alt+Down mistaken for a plain Down would show as a move
    // to row 1.
    stepCompany(Qt::Key_Down);
    stepCompany(Qt::Key_Up);
    QTableView& norms = showGrid("DBGrdNivCarg");
    const auto isDropped = [&norms] {
        return std::ranges::any_of(norms.viewport()->findChildren<QComboBox*>(),
                                   [](const QComboBox* editor) { return editor->view()->isVisible(); });
    };
    for (const auto& [key, modifiers, drops] : {std::tuple{Qt::Key_F4, Qt::NoModifier, true},
                                                {Qt::Key_Down, Qt::AltModifier, true},
                                                {Qt::Key_Space, Qt::NoModifier, false}}) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        clickCell(norms, 0, 7);
        press(key, modifiers);
        EXPECT_EQ(isDropped(), drops);
        EXPECT_EQ(norms.currentIndex().row(), 0);
        // Up the list, and out of the cell.
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
    }
    clickCell(norms, 0, 7);
    press(Qt::Key_F2);
    // Space in an open editor must neither drop the list nor choose from it: either would start an
    // edit of the record.
    press(Qt::Key_Space);
    EXPECT_FALSE(isDropped());
    EXPECT_FALSE(rules.QryNmPheag.isEditing());
    EXPECT_THAT(stored("SELECT ctl_rnoc FROM nm_pheag"), ElementsAre(Variant(), Variant()));
}

TEST_F(Screen, AGridStaysOnARowThatCannotBePosted) {
    QTableView& grid = showGrid("DBGrdNivCarg");
    clickCell(grid, 0, 0);
    press(Qt::Key_Insert);
    // Repeats the code 01 of row 0, so the click on that row, which has to post this one first,
    // fails and the current row goes back to 1.
    type("01\t\t\t\t\t1/1/2026\t31/12/2026\t");
    clickCell(grid, 0, 0);
    EXPECT_THAT(user.messages(), ElementsAre(HasSubstr("ya existe un registro")));
    EXPECT_EQ(grid.currentIndex().row(), 1);
    press(Qt::Key_Escape);
    EXPECT_EQ(rowsOf(grid).size(), 1);
}

TEST_F(Screen, TheWorkingDaysEllipsesWriteTheWorkingDay) {
    QTableView& grid = showGrid("DBGrdJrnda");
    willPick({2026, 6, 30});
    clickCellButton(grid, 0, 8);
    clickOn("ZNavegador2", "post");
    EXPECT_THAT(stored("SELECT fnr_hast FROM nm_phetp"), ElementsAre(on("2026-06-30")));
    // Both tables have a column fnr_hast, so this shows that the date went to the working day and
    // not to the norm.
    EXPECT_THAT(stored("SELECT fnr_hast FROM nm_pheag"), ElementsAre(on("2026-12-31")));
}

TEST_F(Screen, UntickingGradesHidesThemInOneGridAndFreezesTheNormsUntilPosted) {
    QTableView& norms = showGrid("DBGrdNivCarg");
    click(form, "MAN_GRAD");
    EXPECT_THAT(titlesOf(norms), Not(HasSubstr("Grado")));
    EXPECT_THAT(titlesOf(child<QTableView>(form, "DBGrdJrnda")), HasSubstr("Grado Cargo Inicial|Grado Cargo Final"));
    // The condition is false only if the grid and its insert button are both disabled.
    EXPECT_FALSE(norms.isEnabled() || child(child(form, "ZNavegador1"), "insert").isEnabled());

    clickOn("ZNavegador", "cancel");
    EXPECT_THAT(titlesOf(norms), HasSubstr("Grado"));
    EXPECT_TRUE(norms.isEnabled());
}

TEST_F(Screen, AFlagOfTheCompanyShowsThePaymentOfRest) {
    const QTableView& norms = showGrid("DBGrdNivCarg");
    EXPECT_EQ(rules.gVaLumif97, "0");
    EXPECT_TRUE(norms.isColumnHidden(10));

    // The row with 0 in both keys is the general value, and the one for company 12 goes before it.
    // Its value ' s ' counts as yes in spite of the blanks and the lower case. Company 1 falls
    // back on the general N, so column 10 is hidden again there.
    database->execute("INSERT INTO gn_lumif (cod_vari, val_vari, pai_vari, emp_vari) "
                      "VALUES ('Z0000097', 'N', 0, 0), ('Z0000097', ' s ', 2, 12)");
    stepCompany(Qt::Key_Down);
    EXPECT_FALSE(norms.isColumnHidden(10));
    stepCompany(Qt::Key_Up);
    EXPECT_TRUE(norms.isColumnHidden(10));
}

TEST_F(Screen, LabelsLinkToTheProgramsOfTheirCodes) {
    for (const char* label : {"LblCOD_PROT", "LblHEX_RENO", "LblCOM_DOFE"})
        Q_EMIT child<QLabel>(form, label).linkActivated("#");
    EXPECT_THAT(
        user.messages(),
        ElementsAre("Prototipo se administra en:\nNómina > Prototipos (ZNmTprot)\n\nRegistro: COD_PROT = 10",
                    "Recargo Nocturno se administra en:\nNómina > Conceptos (ZNmConce)\n\nRegistro: COD_CONC = 111",
                    testing::EndsWith("(ZNmConce)")));
}

TEST_F(Screen, AWrongPasswordFailsAfterTheCompanyHasChangedAndIsNotShown) {
    session().gStPassUsua = "equivocada";
    // The company changes before the server turns the password down, so the session stays on 12.
    // The message is compared whole, which also shows that it does not repeat the password.
    stepCompany(Qt::Key_Down);
    EXPECT_THAT(user.messages(), ElementsAre("El usuario o la contraseña no son válidos."));
    EXPECT_EQ(session().currentCompany, 12);
    EXPECT_THAT(child<QLabel>(form, "LblCOD_RANG").text().toStdString(), StartsWith("<a "));
}

} // namespace
} // namespace nomina
