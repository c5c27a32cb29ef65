#pragma once

#include "engine/days_bases/types.hpp"

// The arguments and results of the liquidation.
namespace nomina {

/// One run: one contract, one period, one prototype. The datasets, the list and the totals are the client's.
struct RunArguments {
    int PSiCodEmpr = 0;       ///< The company that the engine is set up for.
    Dataset& QryParametros;   ///< The company's payroll parameters.
    Dataset& QryEmpleados;    ///< On the contract.
    SQuery& QryDiasNoTrab;    ///< Its absences, with the parameters of QryDiaNTotal.
    Dataset& QryPeriodos;     ///< Pay periods.
    Dataset& QryConceptos;    ///< The concepts to liquidate.
    Dataset& QryPrototipos;   ///< The companion's own.
    SQuery& QryNmPreno;       ///< Takes the rows under "SYBASE".
    Dataset& QryNovedades;    ///< The contract's novelties.
    int PSiProLiqu = 0;       ///< The prototype.
    std::string GStFilConcep; ///< A further condition on its concepts, as a dataset filter.
    PayrollType PChTipNomi = PayrollType::ordinary;
    int PSiPerLiqu = 0;      ///< Number of the period within its month.
    int PSiMesLiqu = 0;      ///< The month.
    Date PDtFecLiqu;         ///< Liquidation date.
    Date PDtFecPago;         ///< Payment date, which dates the rows.
    Date pDtFecInic;         ///< Start of the period.
    Date PDtFecFina;         ///< Its end.
    std::string PStCodUsua;  ///< The user.
    ConceptList& PLsConLiqu; ///< Takes the results when GInser_list is set.
    DayMode PChDiaToma = DayMode::commercial;
    Absences PChIncTodo = Absences::all;
    bool PChGraPren = true;   ///< Write pre-payroll rows.
    bool PBoIniBase = true;   ///< Empty PLsConLiqu and GLsNomina first.
    bool PBoLiqDefi = false;  ///< A definitive settlement.
    bool PBoTodosConc = true; ///< All the prototype's concepts, not only the one that QryConceptos stands on.
    RunningTotals& totals;    ///< Added to, never reset.

    DateRange period() const { return {pDtFecInic, PDtFecFina}; }
    bool isSettlement() const { return PChTipNomi == PayrollType::settlement; }
};

/// The run's arguments for one concept. A change of salary inside the period may move this copy's start.
struct ConceptArguments : RunArguments {
    Extended PDeDiaTrab = 0; ///< Days worked.
    Extended PDeDiaReal = 0; ///< Real days worked.
    Date hired;              ///< FEC_INGR of the contract.
};

/// One value on its way to the pre-payroll.
struct PrePayrollEntry {
    const Row& QryEmpleados;
    const Row& QryConceptos;
    SQuery* QryNmPreno = nullptr; ///< Needed under "SYBASE".
    PayrollType PChTipNomi = PayrollType::ordinary;
    Date PDtFecLiqu;         ///< FEC_ACUM.
    Date pDtFecInic;         ///< FEC_INIC.
    Date PDtFecFina;         ///< FEC_FINA.
    int PSiPerAcum = 0;      ///< PER_ACUM.
    int PSiMesAcum = 0;      ///< MES_ACUM.
    Extended PDeNumDias = 0; ///< NUM_DIAS.
    Extended PDeNumDRea = 0; ///< NUM_DIAR.
    int PSiSecConc = 0;      ///< SEC_CONC.
    int PSiNumCuot = 0;      ///< NUM_CUOT.
    Extended PDeCanAcum = 0; ///< CAN_ACUM.
    Extended PDeValTota = 0; ///< VAL_TOTA: the base.
    Extended PDeValReal = 0; ///< VAL_REAL: the value, never rounded or settled.
    Extended PDeValResu = 0; ///< VAL_ACUM: the value.
    std::string PStCodUsua;  ///< ACT_USUA.
    std::string PStObsErva;  ///< OBS_ERVA.
    bool pBoGraPren = true;  ///< When false the value is counted but not stored.
    int PVrCodCcos = 0;      ///< COD_CCOS; 0 for the employee's own.
    std::string pStCodCarg;  ///< COD_CARG.
    int pSmCodGpro = 0;      ///< COD_GPRO.
    Extended pDoCodTerc = 0; ///< COD_TERC.
};

/// A value to set against what was already paid for it.
struct SettlementRequest {
    ContractKey key;
    int pSmCodConc = 0;
    int pSmSecConc = 0;
    Date PDtFecLiqu;         ///< What was paid from this date on counts.
    bool PBoLiqDef = false;  ///< When false nothing is set against it.
    bool pStResSald = false; ///< The concept keeps a balance.
    Amount amount;
};

/// What the indebtedness limit kept from being deducted.
struct UndeductedAmount {
    ContractKey key;
    int pSmCodConc = 0;
    int pSmSecConc = 0;
    Date PDtFecPago;
    Date pDtFecReal;
    Extended pExValNove = 0;
    std::string pStNovGene = "N"; ///< "N": pending.
    bool pStRedValo = false;      ///< The concept is kept in whole units.
};

/// A net pay to bring back to zero after a run.
struct NetBalanceRequest {
    const Row& pQryEmpleado;
    SQuery* pQryNmPreno = nullptr; ///< Needed under "SYBASE".
    Date pDtFecAcum;
    PayrollType pStTipNomi = PayrollType::ordinary;
    std::string pStActEsta;
    std::string pStCodUsua;
    int pSiNumPeri = 0;
    int pSiMesPeri = 0;
    int pSiCodRpoe = 0; ///< The concept that balances this payroll.
    int pSiCodRpme = 0; ///< The concept that recovers the amount in the next; 0 for none.
};

} // namespace nomina
