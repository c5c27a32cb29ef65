/*
 * Runs the host from outside, both as a window that loads the built module and as a program
 * started from a shell. The window tests drive the real controls and then look at the database and
 * at the loader; the command line tests compare the printed text and the exit status. All of them
 * start from the company that the fixture sets up.
 */
#include "apps/host/host_window.hpp"
#include "tests/screens/fixture/overtime_company.hpp"
#include "tests/screens/fixture/user.hpp"

#include <QTemporaryDir>
#include <dlfcn.h>
#include <fmt/format.h>

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

class Host : public OvertimeCompany {
protected:
    User user;
};

// The second round shows that unloading leaves nothing behind that would hinder another load. Each
// round stores a different number of hours, so the 20 of the first cannot pass for the 30 of the
// second.
TEST_F(Host, LoadsUsesResizesAndUnloadsTheModuleTwice) {
    for (const int hours : {20, 30}) {
        {
            HostWindow window(MODULE_PATH);
            showAndActivate(window);
            EXPECT_EQ(window.windowTitle(), "GESTION ADMON. DE REC. HUMANOS - Nómina - Parámetros Horas Extras");
            window.resize(1000, 500 + hours);
            // Lets the resize reach the child before its geometry is compared.
            QApplication::processEvents();
            EXPECT_EQ(child(window).geometry(), QRect(0, 0, 1000, 500 + hours));

            for (const char* button : {"ZPFldCOD_RANG", "ZsHora1", "ZsFecha1", "DBQbe1", "spbReporte"}) {
                // Set up before the click, because the click opens the dialog.
                user.inDialog([](QDialog&) {});
                click(window, button);
            }
            typeInto(window, "MAX_HOEX", QString::number(hours));
            // The typed hours are not saved yet, so closing asks first. Cancelling keeps the
            // window open; accepting stores the hours and closes it.
            user.answers("Cancelar");
            EXPECT_FALSE(window.close());
            user.answers("Sí");
            EXPECT_TRUE(window.close());
        }
        EXPECT_EQ(user.messages().size(), 2);
        // RTLD_NOLOAD loads nothing and gives a handle only if the library is still resident, so
        // null means it was unloaded. The inner block has destroyed the window by this point.
        EXPECT_EQ(dlopen(MODULE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library is still in memory";
        EXPECT_THAT(stored("SELECT max_hoex FROM nm_tovel"), ElementsAre(hours));
    }
}

TEST_F(Host, AMissingModuleIsAnError) {
    EXPECT_THAT([] { HostWindow("/nowhere.ovxl"); }, failsNaming<Error>("No se pudo cargar el módulo"));
}

TEST_F(Host, TheProgramRefusesABadCommandLineInSpanish) {
    // A database without tables, for the case that has to tell it apart from one that was set up.
    const TestDatabase empty(Backend::sqlite);
    for (const auto& [arguments, complaint] : std::vector<std::pair<std::string, const char*>>{
             {"", "Indique una base de datos"},
             {empty.name(), "no tiene las tablas"},
             {empty.name() + ".nada/nomina.db", "la carpeta del archivo no existe"},
             // As the terminal would not act upon it.
             {empty.name() + ".nada\x1b[2J/nomina.db", ".nada\\x1B[2J/nomina.db"},
             {database.name() + " --empresa 2", "La empresa 2 no existe."},
             {database.name() + " --empresa uno", "número entero"},
             {database.name() + " --usuario DEMASIADO", "entre 1 y 8 caracteres"},
             {database.name() + " --clave x", "Opción desconocida"},
             {database.name() + " --empresa 12", "No hay un escritorio gráfico"},
         }) {
        // env -i clears the environment, so no desktop is known: the last case has valid arguments
        // and fails just for that. The echo adds the exit status to the text that is compared.
        const std::string output = outputOf("env -i " HOST_PATH " " + arguments + "; echo status $?");
        EXPECT_THAT(output, HasSubstr(complaint));
        EXPECT_THAT(output, HasSubstr("status 1"));
    }
}

TEST_F(Host, ADesktopThatCannotBeReachedIsRefusedInSpanish) {
    // An empty runtime directory, so that the sockets of a desktop in use on this machine are not
    // found.
    const QTemporaryDir runtime;
    for (const std::string desktop : {"DISPLAY=:999", "WAYLAND_DISPLAY=wayland-999"}) {
        const std::string output =
            outputOf(fmt::format("env -i XDG_RUNTIME_DIR={} {} {} {}; echo status $?", runtime.path().toStdString(),
                                 desktop, HOST_PATH, database.name()));
        EXPECT_THAT(output, StartsWith("nomina-host: No se puede llegar al escritorio gráfico"));
        EXPECT_THAT(output, HasSubstr(desktop));
        EXPECT_THAT(output, EndsWith("status 1\n"));
    }
}

} // namespace
} // namespace nomina
