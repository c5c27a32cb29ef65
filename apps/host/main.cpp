#include "apps/host/host_window.hpp"
#include "db/schema.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/drivers/connect.hpp"
#include "platform/library/session.hpp"
#include "platform/ui/messages.hpp"
#include "screens/server/overtime_server.hpp"

#include <QApplication>
#include <QCommandLineParser>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <cstdlib>

namespace nomina {
namespace {

constexpr int longestUserCode = 8;

struct Options {
    std::string database;
    std::optional<std::int64_t> company;
    std::string user;
};

/// Reads the command line without needing a display. Help, or an unknown option, ends the program.
Options readOptions(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    useSpanish();
    QCommandLineParser parser;
    parser.setApplicationDescription("Muestra la pantalla de parámetros de horas extras.");
    parser.addPositionalArgument("BD", "Archivo de SQLite, postgresql://… u odbc:…");
    parser.addOptions({{"empresa", "Empresa con la que se empieza; si falta, la primera.", "N"},
                       {"usuario", "Usuario que firma los cambios; si falta, ADMIN.", "CODIGO", "ADMIN"},
                       {{"h", "help"}, "Muestra esta ayuda."}});
    parser.process(application);
    if (parser.isSet("help"))
        parser.showHelp();
    if (parser.positionalArguments().size() != 1)
        throw Error("Indique una base de datos: nomina-host BD [--empresa N] [--usuario CODIGO]");

    const QString user = parser.value("usuario").trimmed();
    if (user.isEmpty() || user.size() > longestUserCode)
        throw Error(fmt::format("El código del usuario debe tener entre 1 y {} caracteres.", longestUserCode));
    const auto company = parseInteger(parser.value("empresa").toStdString());
    if (parser.isSet("empresa") && !company)
        throw Error("El código de la empresa debe ser un número entero.");
    return {parser.positionalArguments().constFirst().toStdString(), company, user.toStdString()};
}

void signIn(SDatabase& database, const Options& options) {
    if (!hasSchema(database))
        throw Error("La base de datos no tiene las tablas de nómina: créelas con «nomina crear».");
    Dataset companies = database.select("SELECT COD_EMPR FROM GN_EMPRE ORDER BY COD_EMPR");
    if (companies.isEmpty())
        throw Error("La base de datos no tiene empresas.");
    if (options.company && !companies.locate("COD_EMPR", *options.company))
        throw Error(fmt::format("La empresa {} no existe.", *options.company));
    session().currentCompany = companies.integer("COD_EMPR");
    session().gStCodiEmpr = companies.text("COD_EMPR");
    session().gStCodiUsua = options.user;
}

constexpr std::array desktopVariables{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

void requireDisplay() {
    for (const char* variable : desktopVariables)
        if (!qEnvironmentVariableIsEmpty(variable))
            return;
    throw Error("No hay un escritorio gráfico en el que mostrar la pantalla.");
}

/// The desktop that the environment names, as "DISPLAY=:0".
std::string namedDesktop() {
    std::vector<std::string> settings;
    for (const char* variable : desktopVariables)
        if (!qEnvironmentVariableIsEmpty(variable))
            settings.push_back(fmt::format("{}={}", variable, qgetenv(variable).toStdString()));
    return fmt::format("{}", fmt::join(settings, ", "));
}

/// Qt ends the program when it reaches no desktop, in English words for whoever installed it, and its warnings on the
/// way say the same. The desktop is for the user to see to: the program says which one it could not reach, and fails
/// as it does for any other reason.
void refuseUnreachableDesktop(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg)
        return;
    fmt::print(stderr, "nomina-host: No se puede llegar al escritorio gráfico ({}) en el que mostrar la pantalla.\n",
               namedDesktop());
    // Qt is halfway through starting, and could not be taken down in order.
    std::_Exit(EXIT_FAILURE);
}

int run(int argc, char** argv) {
    const Options options = readOptions(argc, argv);
    const auto database = connectTo(options.database, {.lockWait = overtimeLockWait});
    signIn(*database, options);
    ApplicationServer server(*database, overtimeServer());

    requireDisplay();
    const QtMessageHandler usualHandler = qInstallMessageHandler(refuseUnreachableDesktop);
    const QApplication application(argc, argv);
    qInstallMessageHandler(usualHandler);
    useSpanish();
    HostWindow window(QApplication::applicationDirPath().toStdString() + "/../lib/CNmTovel.ovxl");
    window.show();
    return QApplication::exec();
}

} // namespace
} // namespace nomina

int main(int argc, char** argv) {
    try {
        return nomina::run(argc, argv);
    } catch (const std::exception& error) {
        fmt::print(stderr, "nomina-host: {}\n", nomina::onOneLine(error.what()));
        return EXIT_FAILURE;
    }
}
