/*
 * Values a concept by a procedure or function on the database server instead of by a value
 * formula. PNmEvaluarProcedure checks the condition, ExecuteProcedure finds the registration and
 * has argumentsOf resolve its parameter names, and runFunction or runProcedure makes the call in
 * the form that the server family expects. CalcularProcedure surrounds the call itself and leaves
 * base and quantity in GExval_base and GExcan_nove, from where the quantity is read back into the
 * result. An Error thrown inside the call is logged and becomes a failed result, while one thrown
 * during the preparation of the parameters reaches the caller.
 */
#include "engine/foundation/formula_text.hpp"
#include "engine/foundation/server_procedure.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <utility>

namespace nomina {
namespace {

constexpr std::string_view registrations = R"(
    SELECT cod_conc, sec_eval, nom_proc, mot_proc, par_proc FROM nm_stpro WHERE cod_empr = :company)";

/// The one name of PAR_PROC that is no formula variable.
constexpr std::string_view userArgument = "COD_USUA";
/// Value, base and quantity.
constexpr std::array<std::string_view, 3> outputNames{"Val_Reto", "Bas_Reto", "Can_Reto"};
using Outputs = std::array<Extended, outputNames.size()>;

// TIP_DATO.
constexpr char dateData = 'D';
constexpr char numberData = 'N';
constexpr char textData = 'S';

/// A name of PAR_PROC with its value and its type letters; '\0' for no subtype.
struct Argument {
    std::string_view name;
    Variant value;
    char dataType = textData;
    char subtype = '\0';
};
using Arguments = std::vector<Argument>;

/// The family that MOT_PROC names. A procedure of any other engine is still called.
std::optional<ServerFamily> registeredFamily(std::string_view MOT_PROC) {
    return trim(MOT_PROC) == "ORACLE" ? ServerFamily::oracle : familyNamed(MOT_PROC);
}

// Text variables are asked for directly, since the math parser yields only numbers. Other types
// are parsed as an expression made of the name alone, which comes back to PNmAsignarVariables
// through OnGetVar.
std::optional<Variant> valueOf(Foundation& engine, const TVariable& variable) {
    if (variable.TIP_DATO == "S")
        return engine.PNmAsignarVariables(variable.COD_VARI);
    const auto parsed = engine.MpsEvaluador.Parse(variable.COD_VARI);
    return parsed.failed ? std::nullopt : std::optional<Variant>(parsed.value);
}

/// Nothing when a name is not catalogued or has no answer.
std::optional<Arguments> argumentsOf(Foundation& engine, std::string_view PAR_PROC) {
    Arguments arguments;
    for (const std::string_view name : split(PAR_PROC, ',')) {
        if (name == userArgument) {
            // The type letters keep their defaults, so the user code is passed as text.
            arguments.push_back({name, engine.GStCodiUsua});
            continue;
        }
        const TVariable* const entry = engine.gDcVariables.find(name);
        const auto value = entry == nullptr ? std::nullopt : valueOf(engine, *entry);
        if (!value)
            return std::nullopt;
        // The type letters are members of the engine and not of the catalogue entry, so they are
        // taken together with the value, before the next name is resolved.
        arguments.push_back({name, *value, engine.gStTipoDato[0], engine.gStTipDnum[0]});
    }
    return arguments;
}

/// Nothing for letters that name no type: such a variable is left out of the call.
std::optional<ParameterType> typeOf(const Argument& argument, bool onSqlServer) {
    const auto is = [&](char dataType, char subtype) {
        return argument.dataType == dataType && argument.subtype == subtype;
    };
    if (argument.dataType == dateData)
        return ParameterType::date;
    if (is(numberData, 'F') || is(numberData, '\0'))
        return ParameterType::number;
    if (is(numberData, 'I'))
        return ParameterType::integer;
    if (is(numberData, 'S'))
        return ParameterType::smallInteger;
    // Away from SQL Server every text subtype ends here, so 'C' becomes fixed text on SQL Server
    // only.
    if (is(textData, 'V') || is(textData, '\0') || (argument.dataType == textData && !onSqlServer))
        return ParameterType::text;
    if (is(textData, 'C'))
        return ParameterType::fixedText;
    return std::nullopt;
}

/// Numbers go through their text, so that a fraction is refused as a whole number instead of being rounded.
Variant converted(const Variant& value, ParameterType type) {
    switch (type) {
    // A date comes as a serial day number, because the evaluator has handed it over as a number.
    case ParameterType::date: return Date::fromSerial(static_cast<double>(value.asNumber()));
    case ParameterType::number: return Variant(value.asText()).asNumber();
    case ParameterType::integer:
    case ParameterType::smallInteger: {
        const int whole = Variant(value.asText()).asInteger();
        // 40000 is a valid int but lies above 32767, so it is refused here instead of being cut to
        // 16 bits.
        if (type == ParameterType::smallInteger && !std::in_range<std::int16_t>(whole))
            throw ConversionError(fmt::format("{} no cabe en un entero corto", whole));
        return whole;
    }
    default: return value.asText();
    }
}

// The second argument, named X, is called "@X" on SQL Server and "X" on Oracle. On the other
// engines it stays "X" if it is a number, and is called "2" if it is a text or a date.
std::string inputName(std::optional<ServerFamily> family, const Argument& argument, std::size_t position) {
    if (family == ServerFamily::sqlServer)
        return fmt::format("@{}", argument.name);
    if (family == ServerFamily::oracle || argument.dataType == numberData)
        return std::string(argument.name);
    return std::to_string(position);
}

void SetupParameters(TADStoredProc& procedure, std::optional<ServerFamily> family, const Arguments& arguments) {
    std::size_t position = 0;
    for (const Argument& argument : arguments) {
        // Counted before the type is known, so an argument that is left out still uses up its
        // position: without the second, the third is still number 3.
        ++position;
        if (const auto type = typeOf(argument, family == ServerFamily::sqlServer)) {
            procedure.createParameter({inputName(family, argument, position), *type, ParameterDirection::input,
                                       converted(argument.value, *type)});
        }
    }
    // Informix returns its outputs as a row, which runProcedure reads by column, so it gets no
    // output parameters.
    if (family == ServerFamily::informix)
        return;
    // The outputs must be created after all inputs and in this order, because runProcedure takes
    // the last three parameters as value, base and quantity.
    for (const std::string_view name : outputNames) {
        procedure.createParameter({fmt::format("{}{}", family == ServerFamily::oracle ? "" : "@", name),
                                   ParameterType::number,
                                   ParameterDirection::output,
                                   {}});
    }
}

// Gives one value for each argument and leaves none out, because the function call is built from
// their count. Numbers pass unchanged, whatever their subtype.
std::vector<Variant> SetupParametersPgsql(const Arguments& arguments) {
    std::vector<Variant> values;
    for (const auto& [name, value, dataType, subtype] : arguments) {
        values.push_back(dataType == dateData   ? converted(value, ParameterType::date)
                         : dataType == textData ? converted(value, ParameterType::text)
                                                : value);
    }
    return values;
}

/// The three outputs, each read by its position.
template <class Read>
Outputs outputsBy(Read read) {
    return {read(0).asNumber(), read(1).asNumber(), read(2).asNumber()};
}

/// Runs a call and publishes its base and quantity. A failure is logged, and gives nothing.
template <class Call>
std::optional<Extended> CalcularProcedure(Foundation& engine, Call call) {
    // The client's procedure may write what it likes, paid rows too.
    engine.paidSums = {};
    // The sums are dropped ahead of the attempt, since a call that fails may already have written
    // rows.
    try {
        // All three outputs are read before either member is assigned, so a call that throws
        // leaves both as they were.
        const auto [value, base, quantity] = call();
        engine.GExval_base = base;
        engine.GExcan_nove = quantity;
        return value;
    } catch (const Error& failure) {
        engine.log(engine.runContract().employee, failure.what());
        return std::nullopt;
    }
}

std::optional<Extended> runFunction(Foundation& engine, std::string_view name, const Arguments& arguments) {
    const std::vector<Variant> values = SetupParametersPgsql(arguments);
    return CalcularProcedure(engine, [&] {
        const Dataset rows = engine.database().select(functionCall("*", quotedIdentifier(name), values.size()), values);
        // The function's result is read by column name, so the order of its columns does not
        // matter.
        return outputsBy([&](std::size_t output) { return rows.field(outputNames[output]); });
    });
}

std::optional<Extended> runProcedure(Foundation& engine, std::string_view name, std::optional<ServerFamily> family,
                                     const Arguments& arguments) {
    TADStoredProc StrdPrcConcepto(engine, name);
    SetupParameters(StrdPrcConcepto, family, arguments);
    // The parameters have to exist by now. This runs outside CalcularProcedure, so an error here
    // is not turned into a failed result.
    StrdPrcConcepto.prepare();
    return CalcularProcedure(engine, [&] {
        if (family == ServerFamily::informix) {
            const Dataset rows = StrdPrcConcepto.open();
            return outputsBy([&](std::size_t output) { return rows.fieldAt(output); });
        }
        StrdPrcConcepto.execute();
        const auto outputs = StrdPrcConcepto.parameters().last(outputNames.size());
        return outputsBy([&](std::size_t output) { return outputs[output].value; });
    });
}

/// The value that the registered procedure gives; nothing when there is none, or it could not be run.
std::optional<Extended> ExecuteProcedure(Foundation& engine, int pSmCodConc, int pSmSecEval) {
    Dataset& registered = engine.QryNmStPro;
    // The company's registrations are read in one query and then searched in memory for each
    // concept.
    if (!registered.isOpen())
        registered = engine.select(registrations, engine.gSmCodigoEmpresa);
    if (!registered.locate({{"cod_conc", pSmCodConc}, {"sec_eval", pSmSecEval}}))
        return std::nullopt;

    const std::string name = registered.text("nom_proc");
    // The argument names are views into this string, so it has to outlive the call.
    const std::string names = registered.text("par_proc");
    const auto family = registeredFamily(registered.text("mot_proc"));
    const auto arguments = argumentsOf(engine, names);
    if (!arguments)
        return std::nullopt;
    return family == ServerFamily::postgresql ? runFunction(engine, name, *arguments)
                                              : runProcedure(engine, name, family, *arguments);
}

} // namespace

PairResult Foundation::PNmEvaluarProcedure(const FormulaPair& formulas, int pSmCodConc, int pSmSecEval) {
    // Assigned ahead of the condition check, so it is set even when the condition turns out false
    // and the server is not called.
    gStFormula = formulas.value;
    PairResult outcome = checkCondition(*this, formulas.condition);
    if (!outcome.holds || outcome.failed)
        return outcome;

    const auto value = ExecuteProcedure(*this, pSmCodConc, pSmSecEval);
    // An empty value covers several cases alike: no registration for the concept and sequence, an
    // argument without an answer, or a call whose error was logged. The value is then 0.
    outcome.failed = !value;
    outcome.result.value = value.value_or(0);
    outcome.result.quantity = GExcan_nove;
    return outcome;
}

} // namespace nomina
