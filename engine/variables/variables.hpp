#pragma once

#include "engine/days_bases/days_and_bases.hpp"
#include "engine/variables/caches.hpp"

namespace nomina {

/// The layer that answers the names in formulas. The built-in names are listed in built_in.hpp's tables.
class Variables : public DaysAndBases, public VariableCaches {
public:
    // resolver.cpp
    /// A name that the catalogue lacks is an error, even when it is a built-in one.
    std::optional<Variant> PNmAsignarVariables(std::string_view pStNomVari) override;
    /// Whether a text has nothing but figures, as the empty one does.
    static bool IsNumero(std::string_view pStCadena);
    /// The value as a text when the catalogue's TIP_DATO starts with "S" or "E"; otherwise as it is.
    static Variant ConvertirValorPorTipoDato(Variant value, std::string_view dataType);

    // stored_variables.cpp
    /// A contract's own variable, from NM_DECON, typed by its catalogue entry.
    Variant CalcularValorvariableadicional(const ContractKey& key, std::string_view PSiCodvari,
                                           std::string_view PSiTipdato);
    /// A company's, from NM_VARIG.
    Variant CalcularValorvariableglobal(std::string_view PSiCodvari, std::string_view PSiTipdato) const;
    /// The text of a contract's variable; empty when there is none, or after a failure, which is logged.
    std::string pStFuncDetalContr(const ContractKey& key, std::string_view lStVariable);
    /// The same, where a failure passes through; nothing when there is no row.
    std::optional<std::string> contractVariable(const ContractKey& key, std::string_view name);

    // exchange_rate.cpp
    /// The latest rate inside a window, whatever its currency.
    std::optional<Extended> exchangeRate(DateRange window) const;
    /// The same, of the currency that a contract's variable PAG_MEXT names.
    std::optional<Extended> exchangeRate(const ContractKey& key, DateRange window);
    /// The rate of the day on which the engine runs; 0 when there is none.
    Extended todaysExchangeRate() const;

    // dependants.cpp
    /// How many of an employee's dependants qualify for the withholding deduction at a date.
    int ValidarDependientes(int PSiCodEmpr, EmployeeCode pExCodEmpl, Date PDtFecAcum) const;

protected:
    Variables() = default;
};

} // namespace nomina
