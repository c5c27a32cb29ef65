#include "engine/variables/built_in.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace nomina {
namespace {

/// TIP_VARI. Any other text marks a built-in name.
enum class VariableKind : char {
    builtIn = '\0',
    conceptFormula = 'F',
    ofContract = 'A',
    ofCompany = 'G',
    employeeColumn = 'E',
    parameterColumn = 'P',
    conceptFigure = 'C',
};

/// Where the salary or a fixed value comes from when it is not simply the employee row's.
struct FixedValueSources {
    std::string_view name;
    FixedValue which;
    Extended Inputs::*fromClient;
    Extended ConceptState::*fromHistory;
};

constexpr std::array<FixedValueSources, 4> fixedValueSources{{
    {"SUE_BASI", FixedValue::salary, &Inputs::GExsue_basi_r, &ConceptState::gExHSueBas},
    {"CON_FIJ1", FixedValue::first, &Inputs::GExcon_fij1_r, &ConceptState::gExHConfi1},
    {"CON_FIJ2", FixedValue::second, &Inputs::GExcon_fij2_r, &ConceptState::gExHConfi2},
    {"CON_FIJ3", FixedValue::third, &Inputs::GExcon_fij3_r, &ConceptState::gExHConfi3},
}};

/// A legal amount that the parameter row holds together with the one it replaced.
struct DatedParameter {
    std::string_view current;
    std::string_view validFrom;
    std::string_view previous;
};

constexpr std::array<DatedParameter, 2> datedParameters{{
    {"sub_tran", "fec_vtra", "sub_traa"},
    {"sal_minl", "fec_vmin", "sal_mina"},
}};

using Handlers = std::unordered_map<std::string_view, decltype(BuiltIn::answer)>;

const Handlers& builtInHandlers() {
    static const Handlers handlers = [] {
        Handlers all;
        for (const BuiltIns table :
             {contextNames(), workedDayNames(), calendarNames(), seniorityNames(), vacationPayNames(),
              vacationDayNames(), incapacityNames(), contributionNames(), salaryNames(), positionNames(),
              salaryChangeNames(), designationNames(), publicSectorNames(), familyNames(), baseNames(),
              garnishmentNames(), withholdingNames()})
            for (const BuiltIn& row : table)
                all.emplace(row.name, row.answer);
        return all;
    }();
    return handlers;
}

/// Null for a name that has none. Out of line: each entry asks once, and the code would crowd the resolver's.
[[gnu::noinline]] decltype(BuiltIn::answer) handlerOf(const TVariable& variable) {
    const Handlers& handlers = builtInHandlers();
    const auto handler = handlers.find(variable.COD_VARI);
    return handler == handlers.end() ? nullptr : handler->second;
}

/// The catalogue entry keeps its handler, so that a formula's name is hashed once for each evaluation, not twice.
Answer builtInValue(Variables& engine, TVariable& variable) {
    if (!variable.builtIn)
        variable.builtIn = handlerOf(variable);
    return *variable.builtIn != nullptr ? (*variable.builtIn)(engine) : std::nullopt;
}

VariableKind kindOf(const TVariable& variable) {
    return variable.TIP_VARI.size() == 1 ? VariableKind{variable.TIP_VARI.front()} : VariableKind::builtIn;
}

Variant converted(Variant value, const TVariable& variable) {
    return Variables::ConvertirValorPorTipoDato(std::move(value), variable.TIP_DATO);
}

/// 15 March 2024 is 20240315.
int asFigures(Date date) {
    return date.year() * 10'000 + date.month() * 100 + date.day();
}

/// Out of line, as few names are of this kind.
[[gnu::noinline]] Answer conceptFormulaValue(Variables& engine, TVariable& variable) {
    Answer own;
    if (const Row& conceptRow = engine.runConcept(); !conceptRow.isNull("eva_auto")) {
        if (const auto result = engine.MpsForBase.Parse(conceptRow.text("eva_auto")); !result.failed)
            own = converted(result.value, variable);
    }
    const Answer builtIn = builtInValue(engine, variable);
    return builtIn ? builtIn : own;
}

/// Nothing when the variable is no fixed value, or when the employee row's column stands. Asked only while one of the
/// flags that replace a fixed value is up, which most runs never raise; so it is kept out of the resolver's way.
[[gnu::noinline]] Answer replacedFixedValue(const Variables& engine, const TVariable& variable) {
    const auto sources = std::ranges::find(fixedValueSources, variable.COD_VARI, &FixedValueSources::name);
    if (sources == fixedValueSources.end())
        return std::nullopt;
    if (engine.gBoCalFijos)
        return engine.*sources->fromClient;

    const FixedValueColumns columns = columnsOf(sources->which);
    if (engine.gBoNmLiqRe)
        return converted(engine.runEmployee().number(columns.value), variable);
    if (!engine.GBoIndAume)
        return std::nullopt;
    return converted(engine.gBoInAuhsu ? engine.*sources->fromHistory : engine.runEmployee().number(columns.previous),
                     variable);
}

Variant employeeColumn(const Row& employee, std::string_view column) {
    const Variant& value = employee.field(column);
    switch (value.type()) {
    case ValueType::null: return 0;
    case ValueType::text: return value.textView().empty() ? Variant(0) : value;
    case ValueType::date: return asFigures(value.asDate());
    default: return value;
    }
}

Variant employeeValue(const Variables& engine, const TVariable& variable) {
    // Each value is made in its place: assigning one Variant to another takes code for every pair of types.
    Answer replaced = engine.gBoCalFijos || engine.gBoNmLiqRe || engine.GBoIndAume
                          ? replacedFixedValue(engine, variable)
                          : std::nullopt;
    Variant value =
        replaced ? std::move(*replaced) : converted(employeeColumn(engine.runEmployee(), variable.NOM_CAMP), variable);
    return engine.gDoSueCambio > 0 ? Variant(engine.gDoSueCambio) : std::move(value);
}

/// The column itself or, while a new legal amount is not in force yet, that of the previous one.
std::string_view columnInForce(const Row& parameters, std::string_view column, Date date) {
    for (const DatedParameter& dated : datedParameters)
        if (equalsIgnoringCase(column, dated.current) && parameters.date(dated.validFrom) > date)
            return dated.previous;
    return column;
}

Variant parameterColumn(const Row& parameters, std::string_view column, Date date) {
    const Variant& value = parameters.field(column);
    switch (value.type()) {
    case ValueType::null: return 0;
    case ValueType::text: {
        const auto whole = parseInteger(value.textView());
        return whole ? Variant(*whole) : value;
    }
    case ValueType::date: return asFigures(value.asDate());
    default: {
        const std::string_view inForce = columnInForce(parameters, column, date);
        return inForce.data() == column.data() ? value : parameters.field(inForce);
    }
    }
}

/// Out of line, as it reads the database and is asked for seldom.
[[gnu::noinline]] Extended conceptFigure(Variables& engine, const TVariable& variable) {
    const DateRange window{std::max(engine.GDtFec_Inic, engine.gDtFec_Cont), engine.GDtFec_fina};
    return engine.LeerConceptoPrenoAndLiqui(engine.runContract(), Variant(variable.NOM_CAMP).asInteger(), window,
                                            engine.marksOf(variable.COD_VARI));
}

/// The value of a kind that always has one.
Variant storedValue(Variables& engine, const TVariable& variable, VariableKind kind) {
    switch (kind) {
    case VariableKind::ofContract:
        return engine.CalcularValorvariableadicional(engine.runContract(), variable.COD_VARI, variable.TIP_DATO);
    case VariableKind::ofCompany: return engine.CalcularValorvariableglobal(variable.COD_VARI, variable.TIP_DATO);
    case VariableKind::employeeColumn: return employeeValue(engine, variable);
    case VariableKind::parameterColumn:
        return converted(parameterColumn(engine.runParameters(), variable.NOM_CAMP, engine.GDtFec_liqu), variable);
    default: return converted(conceptFigure(engine, variable), variable);
    }
}

Answer valueOf(Variables& engine, TVariable& variable) {
    switch (const VariableKind kind = kindOf(variable)) {
    case VariableKind::conceptFormula: return conceptFormulaValue(engine, variable);
    case VariableKind::ofContract:
    case VariableKind::ofCompany:
    case VariableKind::employeeColumn:
    case VariableKind::parameterColumn:
    case VariableKind::conceptFigure: return storedValue(engine, variable, kind);
    default: return builtInValue(engine, variable);
    }
}

} // namespace

std::optional<Variant> Variables::PNmAsignarVariables(std::string_view pStNomVari) {
    gSmNumCuot = 0;
    gBoVal_Ener = false;

    TVariable* const entry = gDcVariables.find(pStNomVari);
    if (entry == nullptr)
        throw Error(fmt::format("Variable {} No Existe en la Base de Datos!!!", pStNomVari));
    TVariable& variable = *entry;
    gStTipoDato = variable.TIP_DATO;
    if (const std::string_view type = variable.TIP_DATO; type == "N" || type == "S")
        gStTipDnum = variable.TIP_DNUM;
    else
        gStTipDnum.clear();

    Answer answer = valueOf(*this, variable);
    if (answer && answer->isNull())
        answer = 0;
    return answer;
}

bool Variables::IsNumero(std::string_view pStCadena) {
    return pStCadena.find_first_not_of("0123456789") == std::string_view::npos;
}

Variant Variables::ConvertirValorPorTipoDato(Variant value, std::string_view dataType) {
    if (dataType.starts_with('S') || dataType.starts_with('E'))
        return value.asText();
    return value;
}

std::vector<std::string_view> builtInNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, handler] : builtInHandlers())
        names.push_back(name);
    std::ranges::sort(names);
    return names;
}

} // namespace nomina
