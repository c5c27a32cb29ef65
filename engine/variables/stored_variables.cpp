/*
 * Reads formula variables that are stored as text, per contract or per company, and turns them
 * into a Variant of the type that the caller names. Contract lookups go through contractVariable,
 * which leaves its dataset in the member QryNmDecon. CalcularValorvariableadicional answers from
 * that dataset when it still holds the same contract and variable, and queries otherwise. The
 * company lookup is const and keeps nothing between calls.
 */
#include "engine/variables/variables.hpp"
#include "platform/core/errors.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

// The join leaves out a contract's value when nm_varia has no entry for the variable in that
// company, so it counts as not stored.
constexpr std::string_view contractVariableSql = R"(
    SELECT a.cod_empr, a.cod_empl, a.nro_cont, a.cod_vari, a.val_vari FROM nm_decon a, nm_varia b
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract AND a.cod_vari = :name
       AND b.cod_empr = a.cod_empr AND b.cod_vari = a.cod_vari)";

constexpr std::string_view QryNmVarig = R"(
    SELECT val_vari FROM nm_varig {IF MSSQL}WITH (NOLOCK){fi} WHERE cod_empr = :company AND cod_vari = :name)";

constexpr std::string_view dateType = "D";
constexpr std::string_view numberType = "N";

/// Formulas test for these to learn that no value is stored.
Variant missingValue(std::string_view dataType) {
    if (dataType == dateType)
        return "11111111";
    // A missing number and a stored 0 look alike to a formula. Type codes other than "D" and "N"
    // get the text marker.
    return dataType == numberType ? Variant(0) : Variant("xxx");
}

Variant typedValue(std::optional<std::string> stored, std::string_view dataType) {
    if (!stored)
        return missingValue(dataType);
    if (dataType == dateType)
        return Variant(*stored).asInt64();
    // Texts leave before the replacement below, so their commas survive; a number stored as "12,5"
    // becomes "12.5" and then 12.5.
    if (dataType != numberType)
        return std::move(*stored);
    // People type either decimal mark.
    std::ranges::replace(*stored, ',', '.');
    return Variant(*stored).asNumber();
}

// isOpen comes first, so that no column is read before the first query has run.
bool holds(const Dataset& lastRead, const ContractKey& key, std::string_view name) {
    return lastRead.isOpen() && lastRead.is("cod_vari", name) && lastRead.integer("cod_empr") == key.company &&
           lastRead.int64("cod_empl") == key.employee && lastRead.is("nro_cont", key.contract);
}

} // namespace

Variant Variables::CalcularValorvariableadicional(const ContractKey& key, std::string_view PSiCodvari,
                                                  std::string_view PSiTipdato) {
    if (holds(QryNmDecon, key, PSiCodvari))
        return typedValue(QryNmDecon.text("val_vari"), PSiTipdato);
    return typedValue(contractVariable(key, PSiCodvari), PSiTipdato);
}

Variant Variables::CalcularValorvariableglobal(std::string_view PSiCodvari, std::string_view PSiTipdato) const {
    const Dataset stored = select(QryNmVarig, gSmCodigoEmpresa, PSiCodvari);
    return stored.isNull("val_vari") ? missingValue(PSiTipdato) : typedValue(stored.text("val_vari"), PSiTipdato);
}

std::string Variables::pStFuncDetalContr(const ContractKey& key, std::string_view lStVariable) {
    try {
        return contractVariable(key, lStVariable).value_or("");
    } catch (const Error& error) {
        log(key.employee, fmt::format(" Error Validando la Variable {} {}", lStVariable, error.what()));
        return {};
    }
}

std::optional<std::string> Variables::contractVariable(const ContractKey& key, std::string_view name) {
    // Replaces the row that holds() compares, also when pStFuncDetalContr is the caller, so just
    // the last variable read can be reused.
    QryNmDecon = select(contractVariableSql, key, name);
    if (QryNmDecon.isEmpty())
        return std::nullopt;
    return QryNmDecon.text("val_vari");
}

} // namespace nomina
