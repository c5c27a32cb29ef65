/*
 * Turns the words after the program's name into one of two commands, and how it went into an exit
 * code. runCommandLine has the words parsed into Words, still as text; create or liquidate then
 * converts and checks them before connecting to the database. Failures up to that point and while
 * connecting travel as exceptions to runCommandLine, which prints one line and returns
 * couldNotStart. Once liquidateAll has begun on the contracts, it catches standard exceptions
 * itself and answers success or incomplete.
 */
#include "apps/nomina/command_line.hpp"

#include "apps/nomina/payroll_report.hpp"
#include "apps/nomina/payroll_run.hpp"
#include "db/demo.hpp"
#include "db/schema.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/drivers/connect.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace nomina {
namespace {

// The defaults for dates and type are applied in requestOf, and the exit codes are those of
// ExitCode: a change there has to be made here too.
constexpr std::string_view usage = R"(Uso:
  nomina crear    BD [--demo] [--contratos N]
  nomina liquidar BD --empresa N --prototipo N --desde AAAA-MM-DD --hasta AAAA-MM-DD
                     [--liquidacion FECHA] [--pago FECHA] [--tipo LETRA] [--empleado N|N-M]
                     [--motor NOMBRE] [--entrada CAMPO=VALOR]... [--simular]

BD es un archivo de SQLite, postgresql://… u odbc:…

crear: crea las tablas y los procedimientos en una base de datos vacía.
  --demo           Añade la empresa 1, cuyo prototipo 1 liquida marzo de 2025.
  --contratos N    La crea con N contratos en lugar de doce.

liquidar: escribe la prenómina de un periodo. Omite los contratos que ya la tienen.
  --liquidacion    Fecha de liquidación; si falta, la de --hasta.
  --pago           Fecha de pago; si falta, la de --hasta.
  --tipo           Tipo de nómina; si falta, A. D es la liquidación definitiva.
  --empleado       Solo este empleado, o los de este rango de códigos.
  --motor          MSSQL, SYBASE, ORA, INFORMIX o PG; si falta, el de la base de datos.
  --entrada        Da valor a una entrada del motor: S o N, un número, una fecha o un texto.
  --simular        Calcula y muestra, sin guardar nada.

Termina con 0 si todo fue bien, con 2 si quedaron contratos sin liquidar y con 1 si no pudo empezar.
)";

constexpr int largestCode = std::numeric_limits<std::int16_t>::max();
constexpr int mostDemoContracts = 1'000'000;

/// The words of a command line as they were typed. Reading them here keeps every complaint in Spanish.
struct Words {
    std::string database;
    bool demo = false;
    bool simulate = false;
    // An option left out stays unset; required() then reports it, or its reader falls back on a
    // default.
    std::optional<std::string> contracts, company, prototype, from, to, liquidation, payment, type, employees, engine;
    std::vector<std::string> inputs;
};

void declareCommands(CLI::App& app, Words& words) {
    CLI::App* create = app.add_subcommand("crear");
    create->add_option("BD", words.database);
    create->add_flag("--demo", words.demo);
    create->add_option("--contratos", words.contracts);

    CLI::App* liquidate = app.add_subcommand("liquidar");
    liquidate->add_option("BD", words.database);
    liquidate->add_option("--empresa", words.company);
    liquidate->add_option("--prototipo", words.prototype);
    liquidate->add_option("--desde", words.from);
    liquidate->add_option("--hasta", words.to);
    liquidate->add_option("--liquidacion", words.liquidation);
    liquidate->add_option("--pago", words.payment);
    liquidate->add_option("--tipo", words.type);
    liquidate->add_option("--empleado", words.employees);
    liquidate->add_option("--motor", words.engine);
    // Each --entrada takes a single value and may be repeated; without the limit, a vector option
    // would also swallow a database name typed after it.
    liquidate->add_option("--entrada", words.inputs)->allow_extra_args(false);
    liquidate->add_flag("--simular", words.simulate);
}

void parse(CLI::App& app, std::vector<std::string> arguments) {
    // CLI11 takes a vector of arguments from its back, so the first word has to be last.
    std::ranges::reverse(arguments);
    try {
        app.parse(arguments);
    } catch (const CLI::ParseError&) {
        throw Error("Una opción está repetida o le falta su valor. Vea «nomina --help».");
    }
    // With true, this also collects what the subcommand left over, such as an unknown option typed
    // after «crear».
    const std::vector<std::string> extras = app.remaining(true);
    // Only an option is echoed: a stray word may be a database name with its password.
    if (!extras.empty() && extras.front().starts_with('-'))
        throw Error(fmt::format("La opción {} no existe. Vea «nomina --help».", split(extras.front(), '=').front()));
    // A second database name ends up here as well, since BD takes only one.
    if (!extras.empty() || app.get_subcommands().empty())
        throw Error("Indique «crear» o «liquidar», y una sola base de datos. Vea «nomina --help».");
}

const std::string& required(const std::optional<std::string>& word, std::string_view option) {
    if (!word)
        throw Error(fmt::format("Falta la opción {}.", option));
    return *word;
}

// The range is checked before the cast, so a number too large for an int is refused, not
// truncated. With 32767 as the most, «32767» passes, while «0» and «32768» do not.
int countOf(const std::string& word, std::string_view option, int most) {
    const auto number = parseInteger(word);
    if (!number || *number < 1 || *number > most)
        throw Error(fmt::format("{} debe ser un número entero entre 1 y {}, no «{}».", option, most, word));
    return static_cast<int>(*number);
}

Date dateOf(const std::string& word, std::string_view option) {
    const auto date = Date::parseIso(word);
    // The second check turns away a date that carries a time other than midnight.
    if (!date || date->secondOfDay() != 0)
        throw Error(fmt::format("{} debe ser una fecha AAAA-MM-DD, no «{}».", option, word));
    return *date;
}

// A lower-case letter is accepted, so «d» gives D; a letter such as «ñ» is refused, as it takes
// more than one byte in UTF-8.
PayrollType typeOf(const std::string& word) {
    const std::string letter = toUpper(word);
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z')
        throw Error(fmt::format("--tipo debe ser una letra, no «{}».", word));
    return PayrollType{letter[0]};
}

// Every hyphen separates: «5» has one end, which serves as both and gives 5 to 5, while «3-7»
// gives 3 to 7. «7-3» and «1-2-3» are refused.
EmployeeRange employeesOf(const std::string& word) {
    const std::vector<std::string_view> ends = split(word, '-');
    if (ends.size() == 1 || ends.size() == 2) {
        const auto first = parseInteger(ends.front());
        const auto last = parseInteger(ends.back());
        if (first && last && *first <= *last)
            return {*first, *last};
    }
    throw Error(fmt::format("--empleado debe ser un código o un rango N-M, no «{}».", word));
}

PayrollRequest requestOf(const Words& words) {
    // Members are initialised in the order written, so a missing --hasta has been reported before
    // *words.to is read for the two later dates.
    PayrollRequest request{
        .company = countOf(required(words.company, "--empresa"), "--empresa", largestCode),
        .prototype = countOf(required(words.prototype, "--prototipo"), "--prototipo", largestCode),
        .period = {dateOf(required(words.from, "--desde"), "--desde"),
                   dateOf(required(words.to, "--hasta"), "--hasta")},
        .liquidation = dateOf(words.liquidation.value_or(*words.to), "--liquidacion"),
        .payment = dateOf(words.payment.value_or(*words.to), "--pago"),
        .type = typeOf(words.type.value_or("A")),
        .employees = words.employees ? employeesOf(*words.employees) : EmployeeRange{},
        .simulate = words.simulate,
    };
    if (request.period.isReversed())
        throw Error("El periodo está al revés: --desde es posterior a --hasta.");
    for (const std::string& assignment : words.inputs)
        request.inputs.push_back(parseInputSetting(assignment));
    return request;
}

ExitCode create(const Words& words, const Console& console) {
    // Checked before connecting, so that a bad count leaves no new database behind.
    const int contracts = words.contracts ? countOf(*words.contracts, "--contratos", mostDemoContracts) : demoProfiles;
    // --contratos alone is enough to ask for the demo company.
    const bool demo = words.demo || words.contracts;
    const auto database = connectTo(words.database, {.createIfMissing = true});
    if (hasSchema(*database))
        throw Error("La base de datos ya tiene las tablas de nómina.");

    // One transaction covers the tables and the demo company, and is committed only when both are
    // done.
    Transaction transaction(*database);
    createSchema(*database);
    if (demo)
        createDemoCompany(*database, contracts);
    transaction.commit();
    console.out << (demo ? fmt::format("Base de datos creada, con la empresa 1 y {} contrato(s).\n", contracts)
                         : "Base de datos creada.\n");
    return ExitCode::success;
}

/// From the first contract on, rows may have been written: whatever goes wrong is no longer a failure to start.
ExitCode liquidateAll(PayrollRun& run, PayrollReport& report, const Console& console) {
    // In the nomina program this installs the Ctrl-C handler; until here an interrupt ends the
    // program at once.
    console.onRunStart();
    try {
        for (const Contract& contract : run.contracts()) {
            // A stop takes effect between contracts, never within one.
            if (console.stopRequested())
                break;
            report.add(run.liquidate(contract));
        }
    } catch (const StorageFullError& failure) {
        // The contract in hand was undone, and waits with the rest.
        console.err << "nomina: " << onOneLine(failure.what())
                    << ". Se detuvo la nómina: cuando haya espacio, repita la misma orden para liquidar los contratos "
                       "pendientes.\n";
    } catch (const ConnectionLostError& failure) {
        // The server dropped the contract in hand with the connection.
        console.err << "nomina: " << onOneLine(failure.what())
                    << ". Se detuvo la nómina: cuando el servidor vuelva a responder, repita la misma orden para "
                       "liquidar los contratos pendientes.\n";
    } catch (const std::exception& failure) {
        console.err << "nomina: " << failure.what() << '\n';
    }
    // Reached after a stop or a failure too, so the totals cover the contracts already added.
    report.finish();
    return report.isComplete() ? ExitCode::success : ExitCode::incomplete;
}

ExitCode liquidate(const Words& words, const Console& console) {
    // The request and the engine's name are checked before connecting, so a typing mistake is
    // reported without touching the database.
    const PayrollRequest request = requestOf(words);
    const std::string engineName = words.engine ? checkedEngineName(toUpper(*words.engine)) : "";
    const auto database = connectTo(words.database, {.engineName = engineName});
    if (!hasSchema(*database))
        throw Error("La base de datos no tiene las tablas de nómina: créelas con «nomina crear».");

    // An exception from either constructor passes to runCommandLine and ends with 1; from
    // liquidateAll on, trouble with a contract ends with 2.
    PayrollRun run(*database, request);
    PayrollReport report(console, request, run);
    return liquidateAll(run, report, console);
}

} // namespace

ExitCode runCommandLine(std::vector<std::string> arguments, const Console& console) {
    // Help wins wherever it stands, even as an option's value, and is answered before CLI11 could
    // print its own in English.
    if (std::ranges::any_of(arguments, [](const std::string& word) { return word == "--help" || word == "-h"; })) {
        console.out << usage;
        return ExitCode::success;
    }
    try {
        Words words;
        CLI::App app;
        // Subcommands inherit allow_extras when they are added, so it is set before
        // declareCommands. Unknown words and a missing subcommand are thereby left for parse to
        // report.
        app.allow_extras()->require_subcommand(0, 1);
        declareCommands(app, words);
        parse(app, std::move(arguments));
        if (words.database.empty())
            throw Error("Falta la base de datos. Vea «nomina --help».");
        return app.got_subcommand("crear") ? create(words, console) : liquidate(words, console);
    } catch (const std::exception& failure) {
        console.err << "nomina: " << onOneLine(failure.what()) << '\n';
        return ExitCode::couldNotStart;
    }
}

} // namespace nomina
