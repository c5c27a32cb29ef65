#pragma once

#include "engine/days_bases/days_and_bases.hpp"
#include "engine/variables/caches.hpp"

namespace nomina {

enum class Children { all, students };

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

    // position_names.cpp
    /// The post held on a date: that of an acting post of any kind and state, else the employee's own, pStCodCarg.
    std::string CargoActual(const ContractKey& key, Date pDtFecLiqu, std::string_view pStCodCarg) const;

    // designation_names.cpp: the days are counted for the run's employee; gDtFecFiva, when set, gives the month valued.
    /// What designations to a head post pay in a period.
    PostPay PNmDesignacion(const ContractKey& key, DateRange period);
    /// What the latest assignment of functions pays in it.
    PostPay PNmSueAsignacion(const ContractKey& key, DateRange period);

    // public_sector_names.cpp: the reference semester follows the year of pDtFecFina and the month of the other date.
    /// CAR_RJEF, CAR_VJEF or CAR_VPRI of the designation in force at the end of the reference semester.
    Extended ConValCargHPDJE(const ContractKey& key, Date pDtFecFina, Date pFecNoved,
                             std::string_view pStNomVari) const;
    /// CAR_EASI, CAR_DASI or CAR_DPRI of the assignment in force then.
    Extended ConValCargHEASI(const ContractKey& key, Date pDtFecFina, Date pFecNoved,
                             std::string_view pStNomVari) const;
    /// The salary that the run's employee had then.
    Extended CalcularSueldoFiscalizacion(Date pDtFecFina, Date pDtFecReal) const;
    /// The percentage that a concept's range table gives for the salary increase in force at a date.
    Extended CalVal_Poid(int pSmCodConc, Date PDtFecFina);
    /// The bonus for services: the month's pre-payroll, else its novelties' share of the base, else its closed rows.
    Extended ValorBonificacionXServicios(const ContractKey& key, const Row& conceptRow, Date PDtFecLiqu,
                                         std::string_view pStIndActi, Extended pDoValBase) const;
    /// Hours a day of a contract's work-time group; 8 when it states none.
    Extended BuscarIntensidadHoraria(const ContractKey& key) const;

    // family_names.cpp
    /// Age in whole years; 0 before the birth. Who was born on 29 February gains a year on 1 March of a common year.
    static int CalculoEdad(Date birth, Date date);
    /// Living children under an age, in commercial years at the end of a date's month. A limit of 0 or less is none.
    int CalCulNumHijos(EmployeeCode employee, Date pDtFecFina, std::int64_t pEdadMax, Children which) const;
    /// 'S' when a contractor has approved work in a period, else 'N', also after a failure, which is logged.
    char ValidarDetalleContratista(const ContractKey& key, DateRange period) const;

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
