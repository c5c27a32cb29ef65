/*
 * Saves and prints the overtime report through its preview and reads the resulting PDF back with
 * command line tools. A second group of tests puts the file dialogs in the folder of an open
 * SQLite database. POSIX locks belong to the process, and closing any descriptor of a file drops
 * all the locks the process has on it. A dialog that opened the database's files to tell their
 * type would therefore strip SQLite of its locks, so those tests look at the locks and then save
 * and read from another process.
 */
#include "overtime_screen.hpp"
#include "platform/core/guards.hpp"
#include "platform/ui/report_preview.hpp"

#include <QAbstractProxyModel>
#include <QBuffer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <fmt/format.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace nomina {
namespace {

using testing::HasSubstr;

constexpr auto refusal = "es un archivo de la base de datos abierta: elija otro nombre.";

class OvertimeReport : public OvertimeScreen {
protected:
    void savePdf() {
        rules.QryNmTovel.moveTo(0);
        // Steps are used in the order they are queued: the preview comes first, and its button
        // opens the file dialog that takes the second step.
        user.inDialog([](QDialog& preview) { click(preview, "Guardar PDF…"); });
        user.inDialog([&](QDialog& files) {
            child<QLineEdit>(files, "fileNameEdit").setText(QString::fromStdString(pdf));
            files.accept();
        });
        click(form, "spbPreview");
    }

    /// Line by line, with single blanks.
    std::string pdfText() const {
        // Page breaks are deleted, runs of blanks or line breaks shrink to one, and a blank at the
        // start of a line goes. Expected text can then span lines without depending on the spacing
        // of the layout.
        return outputOf("pdftotext -layout " + pdf + " - | tr -d '\\f' | tr -s ' \\n' | sed 's/^ //'");
    }

    QTemporaryDir folder;
    // Built from folder, so it has to be declared after it. The folder and the PDF are deleted
    // with the fixture.
    std::string pdf = folder.filePath("extras.pdf").toStdString();
};

/// Whether this process holds a POSIX lock on the file, as SQLite does on the files of a database that it has open.
bool holdsLocksOn(const std::string& path) {
    struct stat file {};
    // The file is identified by stat and never opened here, since opening and closing it would
    // itself drop the locks being looked for.
    if (stat(path.c_str(), &file) != 0)
        return false;
    // Builds the form used in /proc/locks, with the device numbers in hexadecimal and the inode in
    // decimal: device 8, 1 and inode 1234 give 08:01:1234.
    const std::string where = fmt::format("{:02x}:{:02x}:{}", major(file.st_dev), minor(file.st_dev), file.st_ino);
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, advice, mode, lockedWhere;
        pid_t holder = 0;
        // A line for a waiting process has an arrow as its second field, so it fails the test for
        // POSIX and only locks actually held are counted.
        if (fields >> number >> kind >> advice >> mode >> holder >> lockedWhere && kind == "POSIX" &&
            holder == getpid() && lockedWhere == where)
            return true;
    }
    return false;
}

/// Waits until the list has told the type of each file of the database, which is when it would have read them.
void waitUntilTyped(const QFileSystemModel& list, const std::string& database) {
    for (const std::string& file : {database, database + "-wal", database + "-shm"}) {
        // Asked again each time, since the file may not be listed yet.
        const auto typed = [&] { return !list.type(list.index(QString::fromStdString(file))).isEmpty(); };
        // Runs the event loop while it waits, which the list needs to fill itself. Without the
        // wait, the locks could be checked before the dialog had reached the files, and the test
        // would prove nothing.
        EXPECT_TRUE(QTest::qWaitFor(typed)) << file;
    }
}

/// A report beside an SQLite database that another program reads while the screen has it open.
class BesideTheDatabase : public OvertimeReport {
protected:
    void SetUp() override {
        if (engineBackend() != Backend::sqlite)
            GTEST_SKIP() << "only a database in a file can be listed";
        // The locks must be there to begin with, or the later checks could not tell a lost lock
        // from one never held.
        ASSERT_TRUE(holdsItsLocks());
    }

    // SQLite locks the database file and, with a write-ahead log, the shared memory file beside
    // it, so both are checked.
    bool holdsItsLocks() const { return holdsLocksOn(file) && holdsLocksOn(file + "-shm"); }

    /// Has the next file dialog show the folder of the database until it has listed its files.
    void willListTheDatabasesFolder() {
        user.inDialog([this](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).setDirectory(databaseFolder);
            waitUntilTyped(child<QFileSystemModel>(dialog), file);
        });
    }

    /// What another program reads of the database now.
    std::string readElsewhere(const std::string& sql) const { return outputOf("sqlite3 " + file + " '" + sql + "'"); }

    const std::string file = database.name();
    const QString databaseFolder = QFileInfo(QString::fromStdString(file)).absolutePath();
};

TEST_F(BesideTheDatabase, SavingAPdfThereLosesNoLaterSave) {
    user.inDialog([](QDialog& preview) { click(preview, "Guardar PDF…"); });
    willListTheDatabasesFolder();
    click(form, "spbPreview");
    EXPECT_TRUE(holdsItsLocks());

    // This read comes before the save on purpose. If the screen had lost its locks, the other
    // program would take itself for the last user of the database and delete the write-ahead log
    // on closing. The save that follows would then go to a deleted file, and the second read would
    // still give 48.
    EXPECT_EQ(readElsewhere("SELECT max_hoex FROM nm_tovel"), "48.0\n");
    typeInto(form, "MAX_HOEX", "20");
    click(child(form, "ZNavegador"), "post");
    EXPECT_EQ(readElsewhere("SELECT max_hoex, act_esta FROM nm_tovel"), "20.0|M\n");
}

TEST_F(BesideTheDatabase, ADialogThatOpensOnItsFolderKeepsTheDatabasesLocks) {
    // The next dialog opens where the last one was left, and lists that folder as it is made, before it shows.
    user.inDialog([](QDialog& preview) { click(preview, "Guardar PDF…"); });
    willListTheDatabasesFolder();
    click(form, "spbPreview");
    user.inDialog([](QDialog& preview) { click(preview, "Guardar PDF…"); });
    user.inDialog([this](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        // Shows that the dialog opened there by itself, since this test sets no folder the second
        // time.
        EXPECT_EQ(files.directory().absolutePath(), databaseFolder);
        files.setNameFilter("Todos los archivos (*)");
        waitUntilTyped(child<QFileSystemModel>(dialog), file);
    });
    click(form, "spbPreview");
    EXPECT_TRUE(holdsItsLocks());

    typeInto(form, "MAX_HOEX", "20");
    click(child(form, "ZNavegador"), "post");
    EXPECT_EQ(readElsewhere("SELECT max_hoex, act_esta FROM nm_tovel"), "20.0|M\n");
}

TEST_F(BesideTheDatabase, PrintingToAFileThereKeepsTheDatabasesLocks) {
    // The print dialog completes the name of its file from the home folder, and lists it as soon as it opens.
    const QByteArray home = qgetenv("HOME");
    // Set up before HOME is changed, so that the old value comes back however the test ends and
    // later tests are not affected.
    const OnExit restore([&] { qputenv("HOME", home); });
    qputenv("HOME", databaseFolder.toUtf8());
    // Three dialogs open one from another: the preview, the print dialog and the file dialog
    // behind its fileBrowser button.
    user.inDialog([](QDialog& preview) { click(preview, "Imprimir…"); });
    user.inDialog([this](QDialog& print) {
        waitUntilTyped(child<QFileSystemModel>(print), file);
        click(print, "fileBrowser");
    });
    willListTheDatabasesFolder();
    click(form, "spbPreview");
    EXPECT_TRUE(holdsItsLocks());
}

TEST_F(BesideTheDatabase, AReportIsNeverWrittenOverTheDatabasesFilesByAnyPath) {
    const std::string link = folder.filePath("enlace.db").toStdString();
    std::filesystem::create_symlink(file, link);
    // A link to the journal that SQLite has not made: writing through it would make the journal.
    const std::string pending = folder.filePath("pendiente.pdf").toStdString();
    std::filesystem::create_symlink(file + "-journal", pending);
    // Goes up from the folder and back into it, as in /tmp/x/../x/nomina.db-journal. Comparing the
    // paths as text would miss that this is the database's own journal, and the file does not
    // exist yet for it to be recognised by.
    const std::string roundabout = databaseFolder.toStdString() + "/../" +
                                   QFileInfo(databaseFolder).fileName().toStdString() + "/nomina.db-journal";
    // Sums the database and its log together, so a change in either shows. The reading is left to
    // another process, because doing it here would drop the locks.
    const auto bytes = [this] { return outputOf("cat " + file + " " + file + "-wal | md5sum"); };
    const std::string before = bytes();

    // The file dialog stays open for another name.
    user.inDialog([](QDialog& preview) { click(preview, "Guardar PDF…"); });
    user.inDialog([&](QDialog& files) {
        for (const std::string& target : {file, link, roundabout, pending, pdf}) {
            child<QLineEdit>(files, "fileNameEdit").setText(QString::fromStdString(target));
            files.accept();
            // The first four names are refused and leave the dialog open; the PDF's own name comes
            // last because it is accepted and closes it.
            EXPECT_EQ(files.isVisible(), target != pdf) << target;
        }
    });
    click(form, "spbPreview");
    EXPECT_THAT(user.messages(), testing::Each(testing::EndsWith(refusal)));
    EXPECT_TRUE(std::filesystem::exists(pdf));

    // Nor by any other way to a file, such as the print dialog's.
    ReportPreview preview(&form, rules.frxRptNmTovel.layout, rules.frxRptNmTovel.prepare());
    for (const std::string& target : {file, file + "-wal", file + "-shm"})
        EXPECT_THAT([&] { preview.exportPdf(QString::fromStdString(target)); }, failsNaming<Error>(refusal));
    EXPECT_EQ(bytes(), before);
    // Neither the roundabout path nor the dangling link may have created the journal.
    EXPECT_FALSE(std::filesystem::exists(file + "-journal"));

    typeInto(form, "MAX_HOEX", "20");
    click(child(form, "ZNavegador"), "post");
    EXPECT_EQ(readElsewhere("SELECT max_hoex, act_esta FROM nm_tovel"), "20.0|M\n");
}

TEST_F(OvertimeReport, TheFileDialogGivesSizesAndDatesAsTheScreenDoes) {
    QFile earlier(folder.filePath("marzo.pdf"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write(QByteArray(1536, 'x'));
    // Written out before the time is set, since a later write of buffered bytes would move the
    // modification time to now.
    earlier.flush();
    earlier.setFileTime({{2026, 3, 2}, {10, 30}}, QFileDevice::FileModificationTime);
    earlier.close();

    user.inDialog([](QDialog& preview) { click(preview, "Guardar PDF…"); });
    user.inDialog([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.setDirectory(folder.path());
        files.setViewMode(QFileDialog::Detail);
        const auto& list = child<QFileSystemModel>(dialog);
        const auto& view = child<QAbstractItemView>(dialog, "treeView");
        const auto shown = [&](int column) {
            const QModelIndex listed = list.index(earlier.fileName(), column);
            // The view may show the list through a proxy model, and then an index of the list has
            // to be mapped before the view's model can give its text.
            const auto* proxy = qobject_cast<const QAbstractProxyModel*>(view.model());
            return (proxy ? proxy->mapFromSource(listed) : listed).data().toString().toStdString();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(1).empty(); }));
        // 1536 bytes are 1.5 KiB, written with a decimal comma.
        EXPECT_EQ(shown(1), "1,50 KiB");
        EXPECT_THAT(shown(3), testing::StartsWith("2/03/26 10:30"));
    });
    click(form, "spbPreview");
}

TEST_F(OvertimeReport, ThePdfHoldsEveryBand) {
    savePdf();
    const std::string text = pdfText();
    // Pieces with line breaks in them also fix the order of the lines and which fields share one,
    // not just that the words occur.
    for (const char* piece :
         {"Industrias Andinas", "NIT: 8001234567", "Página: 1", "Fecha: 02/03/2026", "Hora: 10:30:00",
          "NOMINA - Parámetros Horas Extras", "Reporte de Parámetros Horas Extras",
          "Calendario: 1 Lunes a viernes\nRango: 4 Topes\nMax. Horas: 48\n",
          "Horario Diurno: Horario Nocturno: Horario Dominical:\nInicio: 06:00:00 Inicio: Inicio:\n",
          "Conceptos Horas Extras\nExtra Diurno Ordinario: 110 Extra diurna\n",
          "Recargo Nocturno: 111 Recargo del 35%\n", "Meses de Prescripción: 36 Registro Único Mes : Si",
          "Niveles de Cargos\n01 Asistencial\nNúmero de Registros de Detalle: 1\n", "ZentaV: ZNmTovel", "Usuario: ANA"})
        EXPECT_THAT(text, HasSubstr(piece));
    EXPECT_THAT(outputOf("pdfinfo " + pdf), HasSubstr("(letter)"));
}

TEST_F(OvertimeReport, ManyLevelsRunOnToAnotherPageUnderTheCompanysPicture) {
    QImage logo(30, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QBuffer file;
    logo.save(&file, "PNG");
    database->execute("UPDATE gn_empre SET bmp_repo = :picture", {file.data().toBase64().toStdString()});
    // Opened again after the update so that the report finds the new picture.
    form.CdsGnEmpre.open();
    // Adds the 40 levels 10 to 49, enough to fill more than one page.
    for (int level = 10; level < 50; ++level)
        database->execute("INSERT INTO nm_pheag (cod_empr, cod_nive, fnr_desd, fnr_hast) "
                          "VALUES (1, :level, '2026-01-01', '2026-01-01')",
                          {std::to_string(level)});
    savePdf();

    const std::string text = pdfText();
    // If there were no second page, find would give npos and substr would throw, which also fails
    // the test.
    EXPECT_THAT(text.substr(text.find("Página: 2")), HasSubstr("48\n49\nNúmero de Registros de Detalle: 1"));
    // The 30 by 20 picture is listed once for each of the two pages.
    EXPECT_EQ(outputOf("pdfimages -list " + pdf + " | grep -c 'image *30 *20'"), "2\n");
}

TEST_F(OvertimeReport, AFileThatCannotBeWrittenIsAnError) {
    ReportPreview preview(&form, rules.frxRptNmTovel.layout, rules.frxRptNmTovel.prepare());
    // The folder nowhere does not exist, so the file cannot be created, and the error has to name
    // it.
    EXPECT_THAT([&] { preview.exportPdf(folder.filePath("nowhere/extras.pdf")); }, failsNaming<Error>("extras.pdf"));
}

} // namespace
} // namespace nomina
