/*
 * Supplies the rules with what they read at every step: the rows and objects lent by the client,
 * the company's tables, remembered query answers and the log. The constructor ties both expression
 * evaluators to PNmAsignarVariables, so conditions and value formulas resolve a name in the same
 * way. Lent pointers go through supplied() at each use, so an unassigned one surfaces in the rule
 * that needs it and not at construction. Tables behind readOnce are queried on first use and then
 * served from the engine's own datasets.
 */
#include "engine/foundation/foundation.hpp"

#include "engine/foundation/selections.hpp"
#include "engine/foundation/server_procedure.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>

namespace nomina {
namespace {

template <class Object>
Object& supplied(Object* object, std::string_view name) {
    if (object == nullptr)
        throw Error(fmt::format("No se ha asignado {} al motor de nómina.", name));
    return *object;
}

/// The shortest text that reads back as the same double.
void appendNumber(std::string& text, Extended number) {
    std::array<char, 32> figures{};
    // Without a precision, to_chars needs at most 24 characters for a double, so the buffer cannot
    // run out and the error code is not looked at.
    const auto written = std::to_chars(figures.data(), figures.data() + figures.size(), static_cast<double>(number));
    text.append(figures.data(), written.ptr);
}

// An open dataset is returned without comparing its company, so whoever changes gSmCodigoEmpresa
// has to close it first.
const Dataset& readOnce(Dataset& kept, const Foundation& engine, std::string_view sql) {
    if (!kept.isOpen())
        kept = engine.select(sql, engine.gSmCodigoEmpresa);
    return kept;
}

} // namespace

Foundation::Foundation()
    : QryDeCon(*this, guardedFormulas),
      QryNmConce(*this, "SELECT * FROM nm_conce WHERE cod_empr = :PCODEMPR ORDER BY cod_conc"),
      procedures_(std::make_unique<ServerProcedures>(*this)) {
    QryDeCon.filterBy("cod_empr>0");
    // PNmAsignarVariables is pure virtual in this class, so neither evaluator may run before the
    // derived object is built. Both callbacks hold this, which ties them to the object's address.
    AnaCondicion.SetupVariables = [this](std::string_view name) { return PNmAsignarVariables(name); };
    MpsEvaluador.OnGetVar = [this](std::string_view name) -> std::optional<Extended> {
        if (const auto value = PNmAsignarVariables(name))
            return value->asNumber();
        return std::nullopt;
    };
}

// Defined where ServerProcedures is a complete type, which unique_ptr needs to delete it.
Foundation::~Foundation() = default;

void Foundation::commitOnOracle() {
    if (equalsIgnoringCase(gStDrvZen, "ORA"))
        execute("COMMIT");
}

void Foundation::log(EmployeeCode employee, std::string_view message) const {
    supplied(gDtmGnLibre, "gDtmGnLibre").GrabarLog(employee, message);
}

TDtmNmLiquidacion& Foundation::companion() const {
    return supplied(gDtmNmLiquidacion, "gDtmNmLiquidacion");
}

const Row& Foundation::companyParameters() const {
    SQuery& parameters = companion().QryParametros;
    // A row opened for company 1 is read again once the engine works for company 2, because the
    // dataset's own parameter is compared as well.
    if (!parameters.isOpen() || parameters.parameter("PSiCodEmpr") != Variant(gSmCodigoEmpresa))
        parameters.open({gSmCodigoEmpresa});
    return parameters;
}

const Row& Foundation::furtherParameters() {
    return readOnce(QryNmEparc, *this, "SELECT * FROM nm_eparc WHERE cod_empr = :company");
}

const Dataset& Foundation::fixedConceptSlots() {
    return readOnce(QryNmPocof, *this, "SELECT * FROM nm_pocof WHERE cod_empr = :company");
}

const Dataset& Foundation::incapacityConcepts() {
    return readOnce(QryNmPainc, *this, "SELECT * FROM nm_painc WHERE cod_empr = :company ORDER BY cod_conc");
}

Dataset Foundation::selectUnchanging(std::string_view sql, std::span<const Variant> values) const {
    // A client that reads endless values would otherwise fill the memory.
    constexpr std::size_t mostKept = 4'096;
    // Each value by its type and an exact text of it.
    std::string key(sql);
    for (const Variant& value : values) {
        // The type goes in front so that the integer 1 and the text "1" make different keys.
        key += static_cast<char>('0' + static_cast<int>(value.type()));
        switch (value.type()) {
        case ValueType::null: break;
        case ValueType::integer: key += std::to_string(value.asInt64()); break;
        case ValueType::number: appendNumber(key, value.asNumber()); break;
        case ValueType::date: key += value.asDate().isoText().view(); break;
        case ValueType::text:
            // The length keeps texts from running into each other even if they contain the
            // separator: "ab" is written as 2:ab.
            key += std::to_string(value.textView().size());
            key += ':';
            key += value.textView();
            break;
        }
        key += '\x1f';
    }
    auto& answers = unchangingRows.answers;
    if (const auto kept = answers.find(key); kept != answers.end())
        return Dataset(kept->second);
    ResultSet rows;
    database().fetch(sql, values, rows);
    // At 4,096 answers the whole store is dropped, and the new answer becomes the first of the
    // next filling. The fetch comes earlier, so a query that throws neither empties the store nor
    // adds to it.
    if (answers.size() >= mostKept)
        answers.clear();
    // Stored before the move below; in the other order a moved-from result would be kept.
    answers.emplace(std::move(key), rows);
    return Dataset(std::move(rows));
}

const Row& Foundation::runEmployee() const {
    return supplied(QryVarEmple, "QryVarEmple");
}

const Row& Foundation::runParameters() const {
    return supplied(QryVarParam, "QryVarParam");
}

const Row& Foundation::runConcept() const {
    return supplied(QryVarConceptos, "QryVarConceptos");
}

Dataset& Foundation::runPrototype() const {
    return supplied(QryVarPrototipo, "QryVarPrototipo");
}

SQuery& Foundation::runAbsences() const {
    return supplied(QryVarDiasN, "QryVarDiasN");
}

ContractKey Foundation::keyOf(const Row& employee) const {
    return {gSmCodigoEmpresa, employee.int64("cod_empl"), employee.text("nro_cont")};
}

bool Foundation::isDefinitiveLiquidation() const {
    return GStTip_Lvac == 'D' || gStTip_Liqu == "D" || gStTipLiqu == "D";
}

// Copies the figures, so formulas see later additions only after another call.
void Foundation::publishTotals(const RunningTotals& totals) {
    GExtot_ingr = totals.PDeTotDeve;
    GExtot_egre = totals.PDeTotDedu;
    GExval_dley = totals.PDeTotFijo;
}

} // namespace nomina
