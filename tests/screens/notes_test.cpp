/*
 * Opens the notes dialog from the overtime screen and checks what it shows, what it asks on
 * closing and what it leaves in gn_notas. A test hands its work to inNotes, which runs it inside
 * the open dialog; the tables are mostly checked once the dialog is done with. Notes are kept by
 * company and form, with the user, the time and a mark that is A for a first save and M for a
 * later one.
 */
#include "overtime_screen.hpp"

#include <QLabel>
#include <QPlainTextEdit>

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr auto unsavedQuestion = "Las notas tienen cambios sin guardar. ¿Desea guardarlos?";

/// The overtime screen's notes, which the user opens with the button of the screen's frame.
class Notes : public OvertimeScreen {
protected:
    // The work has to be queued before the click, because the click is what opens the dialog the
    // work runs in.
    void inNotes(std::function<void(QDialog&)> work) {
        user.inDialog(std::move(work));
        click(form, "spbNotas");
    }

    static QPlainTextEdit& textOf(const QDialog& notes) { return child<QPlainTextEdit>(notes, "TEX_NOTA"); }
    static std::string shown(const QDialog& notes) { return textOf(notes).toPlainText().toStdString(); }

    /// Types over the notes, a line at a time.
    static void write(const QDialog& notes, std::initializer_list<QString> lines) {
        // Selecting everything makes the first key replace the old text. Return is pressed before
        // each line but the first, so two lines are stored with one line break between them and
        // none at the end.
        textOf(notes).setFocus();
        textOf(notes).selectAll();
        bool isFirst = true;
        for (const QString& line : lines) {
            if (!std::exchange(isFirst, false))
                press(Qt::Key_Return);
            type(line);
        }
    }

    static std::vector<std::string> labelsOf(const QDialog& notes) {
        std::vector<std::string> texts;
        for (const QLabel* label : notes.findChildren<QLabel*>())
            texts.push_back(label->text().toStdString());
        return texts;
    }

    // Gives the rows as one flat list, six values to a row, in order of company.
    Values notes() const {
        return stored("SELECT cod_empr, cod_form, tex_nota, act_usua, act_hora, act_esta FROM gn_notas ORDER BY 1");
    }
};

TEST_F(Notes, EachCompanyKeepsItsNotesWithWhoWroteThemAndSeesThemAgain) {
    inNotes([](QDialog& notes) {
        EXPECT_EQ(notes.windowTitle().toStdString(), "Parámetros Horas Extras Gobernación");
        EXPECT_THAT(labelsOf(notes), ElementsAre("Notas de la empresa 1 - Industrias Andinas", "Sin notas guardadas"));
        EXPECT_EQ(shown(notes), "");
        write(notes, {"Revisar la resolución 0077", "antes del cierre de marzo."});
        click(notes, "Guardar");
    });
    EXPECT_THAT(notes(), ElementsAre(1, "FrmNmTovel", "Revisar la resolución 0077\nantes del cierre de marzo.", "ANA",
                                     on("2026-03-02 10:30:00"), "A"));

    // The user is changed before the server is started again, so that the next save is made as
    // LUIS. The later clock gives that save a time of its own, which tells it from the first one.
    session().gStCodiUsua = "LUIS";
    startServer();
    const FixedClock later{on("2026-03-05 16:45:10")};
    inNotes([](QDialog& notes) {
        EXPECT_EQ(shown(notes), "Revisar la resolución 0077\nantes del cierre de marzo.");
        EXPECT_EQ(labelsOf(notes).at(1), "Creado por ANA el 02/03/2026 a las 10:30:00");
        write(notes, {"Resolución 0077 revisada."});
        press(Qt::Key_S, Qt::ControlModifier);
    });
    EXPECT_THAT(notes(),
                ElementsAre(1, "FrmNmTovel", "Resolución 0077 revisada.", "LUIS", on("2026-03-05 16:45:10"), "M"));

    // Company 12 starts with no text, and its save is marked A: the row of company 1 is neither
    // shown nor overwritten.
    stepCompany(Qt::Key_Down);
    inNotes([](QDialog& notes) {
        EXPECT_EQ(labelsOf(notes).at(0), "Notas de la empresa 12 - Gobernación");
        EXPECT_EQ(shown(notes), "");
        write(notes, {"Horas extras solo con resolución."});
        click(notes, "Guardar");
    });
    stepCompany(Qt::Key_Up);
    inNotes([](QDialog& notes) {
        EXPECT_EQ(shown(notes), "Resolución 0077 revisada.");
        EXPECT_EQ(labelsOf(notes).at(1), "Modificado por LUIS el 05/03/2026 a las 16:45:10");
    });
    // Two rows of three values: company 1 keeps its M and company 12 its A.
    EXPECT_THAT(stored("SELECT cod_empr, tex_nota, act_esta FROM gn_notas ORDER BY 1"),
                ElementsAre(1, "Resolución 0077 revisada.", "M", 12, "Horas extras solo con resolución.", "A"));
}

TEST_F(Notes, AChangeIsSavedOrDroppedOnlyAsTheUserSays) {
    inNotes([this](QDialog& notes) {
        write(notes, {"Pendiente"});
        // Each way out is tried with another answer: Escape with Cancelar, which keeps the dialog
        // and its text, the Cerrar button with No, which drops the text, and closing the window
        // with Sí, which saves it.
        user.answers("Cancelar");
        press(Qt::Key_Escape);
        EXPECT_TRUE(notes.isVisible());
        EXPECT_EQ(shown(notes), "Pendiente");
        user.answers("No");
        click(notes, "Cerrar");
        EXPECT_FALSE(notes.isVisible());
    });
    EXPECT_THAT(user.messages(), ElementsAre(unsavedQuestion, unsavedQuestion));
    EXPECT_THAT(notes(), IsEmpty());

    inNotes([this](QDialog& notes) {
        // Opening empty shows that the dropped text was not kept in the dialog either.
        EXPECT_EQ(shown(notes), "");
        write(notes, {"Pendiente"});
        user.answers("Sí");
        notes.close();
    });
    EXPECT_THAT(user.messages(), ElementsAre(unsavedQuestion));
    EXPECT_THAT(stored("SELECT tex_nota FROM gn_notas"), ElementsAre("Pendiente"));

    // Only a change is asked about.
    inNotes([](QDialog& notes) { click(notes, "Cerrar"); });
}

TEST_F(Notes, AFailedSaveSaysWhyAndKeepsWhatWasWritten) {
    database->execute(
        "INSERT INTO gn_notas (cod_empr, cod_form, tex_nota, act_esta) VALUES (1, 'FrmNmTovel', 'Vieja', 'A')");
    inNotes([this](QDialog& notes) {
        // Runs after the dialog has read the row, so the text and mark it holds are out of date by
        // the time it saves. Done before the dialog opened, the change would simply be loaded and
        // there would be no conflict.
        database->execute("UPDATE gn_notas SET tex_nota = 'De otro usuario', act_esta = 'M'");
        write(notes, {"Mía"});
        click(notes, "Guardar");
        // Stopping the server makes the second attempt fail for a different reason, and the text
        // must stay through both.
        server.reset();
        click(notes, "Guardar");
        EXPECT_TRUE(notes.isVisible());
        EXPECT_EQ(shown(notes), "Mía");
        user.answers("No");
        click(notes, "Cerrar");
    });
    EXPECT_THAT(user.messages(),
                ElementsAre("No se guardaron las notas: El registro de GN_NOTAS fue modificado o eliminado por otro "
                            "usuario",
                            "No se guardaron las notas: El servidor de aplicaciones ZNmTovel.ZNmTovelDmr no está "
                            "disponible.",
                            unsavedQuestion));
    // The other user's text is still there, so neither failed save overwrote it.
    EXPECT_THAT(stored("SELECT tex_nota FROM gn_notas"), ElementsAre("De otro usuario"));
}

TEST_F(Notes, ASaveWhileAnotherProgramWritesSaysSoAndCanBeDoneAgain) {
    // Declared outside the dialog's work and filled inside it: the dialog reads the notes first,
    // and only the save meets the other program's write.
    std::optional<AnotherProgramWriting> other;
    inNotes([&](QDialog& notes) {
        other.emplace(database);
        write(notes, {"Cierre el 28."});
        click(notes, "Guardar");
        EXPECT_TRUE(notes.isVisible());
        EXPECT_EQ(shown(notes), "Cierre el 28.");
        other.reset();
        click(notes, "Guardar");
    });
    EXPECT_THAT(user.messages(), ElementsAre("No se guardaron las notas: Otro programa está usando la base de datos. "
                                             "Lo que escribió se conserva: espere unos momentos y guárdelo de nuevo."));
    EXPECT_THAT(stored("SELECT tex_nota FROM gn_notas"), ElementsAre("Cierre el 28."));
}

TEST_F(Notes, ADatabaseMadeBeforeNotesSaysSo) {
    database->execute("DROP TABLE gn_notas");
    // No dialog work is queued, since the button answers with a message in place of the dialog.
    click(form, "spbNotas");
    EXPECT_THAT(user.messages(),
                ElementsAre(HasSubstr("Esta base de datos no guarda notas: le falta la tabla GN_NOTAS")));
}

} // namespace
} // namespace nomina
