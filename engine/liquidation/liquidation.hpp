#pragma once

#include "engine/liquidation/arguments.hpp"
#include "engine/liquidation/withholding.hpp"
#include "engine/variables/variables.hpp"

#include <functional>

namespace nomina {

/// The top layer: the run, its concepts and novelties, the limits on deductions, and the rows it writes.
class Liquidation : public Variables {
public:
    /// Called before each concept of a payroll process, so that a client can keep its display alive.
    std::function<void()> onProgress;

    // The client opens these before a run. Each comment ends with the parameters, in the order that open() takes them.
    SQuery QryNmParen;    ///< Readjustment concepts of the salary and fixed values. Company.
    SQuery QryProtEmba;   ///< Garnishment concepts, whose undeducted amounts add up. Company.
    SQuery QryNmPaemb;    ///< The same, for the deduction walk, which does without when it is closed. Company.
    SQuery QryNmNosde;    ///< Amounts that earlier runs could not deduct. Company, employee, contract, prototype.
    SQuery QryNmNoved;    ///< Novelties of any date, for a settlement. Company, employee, contract.
    SQuery QryNmNovedPry; ///< Projected novelties. Company, employee, contract, last payment date.
    /// What a settlement takes as paid of a concept that keeps a balance. The client gives it a statement that returns
    /// VAL_ACUM and CAN_ACUM for the parameters CODEMPR, CODEMPL, NROCONT, CODCONC, FECACUM and, if it likes, SECCONC.
    SQuery QryPrenomina;

    TClientDataSet CtDtsNmpreno; ///< Withholding held back until the employee's last contract; the client empties it.

    // run.cpp
    /// Liquidates one contract. A concept or novelty that fails is logged and counted in `failures`, and the run goes
    /// on.
    void PNmLiqEstandar(const RunArguments& run);

    // fixed_concept.cpp
    /// Says that the withholding concept will read the kind of withholding filed on the liquidation date.
    void readWithholdingKindAhead(const ContractKey& key, Date liquidation, PayrollType type) const;

    // concept_driver.cpp
    /// Liquidates the concept that QryConceptos stands on: its fixed value, if it has one, then its novelties. A change
    /// of salary inside the period moves the call's start for the concept's own novelties, and then puts it back.
    void PNmLiqConcepto(ConceptArguments& call);
    /// The same, for a caller that has read the concept's code from QryConceptos already.
    void PNmLiqConcepto(ConceptArguments& call, int conceptCode);

    // earning_novelties.cpp, deduction_novelties.cpp
    void pNmLiqConcIngreso(const ConceptArguments& call, Dataset& novelties);
    void pNmLiqConcEgreso(const ConceptArguments& call, Dataset& novelties);

    // hour_paid_salary.cpp
    /// Pays the hours of the salary that its hour novelties leave out.
    void CalcularAjusteHorasTrabajadas(const ConceptArguments& call);

    // lines.cpp
    /// Rounds a record and adds it to LstLiqu or, without GInser_list, to GLsNomina. A settlement records nothing.
    void PAdicLiqu(TDatosLiq record, bool wholeUnits, ConceptList& LstLiqu);

    // pre_payroll.cpp
    /// The one writer of liquidated values: rounds, counts, settles and stores. False when the row could not be stored.
    bool pNmInsPrenomina(PrePayrollEntry entry, RunningTotals& totals);

    // settlement_adjustment.cpp
    /// What is left to liquidate of a value in a definitive settlement; negative when too much was paid.
    Amount AjusteDefinitivo(const SettlementRequest& request);

    // indebtedness.cpp
    /// How much of a deduction fits under the employee's limit. What does not is recorded and logged.
    Extended ValidaNivelEndeu(const Row& employee, const Row& conceptRow, Date PDtFecPago, Extended pExValresu);
    void InsertaNovNoDesc(const UndeductedAmount& amount);

    // withholding_tax.cpp
    Withholding pNmCalRetefuente(const WithholdingRequest& request);
    /// One contract's share of the employee's withholding, rounded by its size.
    Extended CalPorcReteMultContr(const WithholdingShareRequest& request);
    static int CalSemestreProc(Date PDtFecAcum);
    /// To a multiple of 10^power: halves down up to thousands, any remainder up beyond them.
    static Extended RedondearRete(Extended pExNumero, int pSmPotenciaDiez);

    // withholding_deductions.cpp
    /// Health, housing or education, and dependants, for a month. Leaves what it grants in ValoresRetencion.
    Deductions pNmDisRetefuente(const DeductionRequest& request);
    /// The same for a fee contract: prorated by its days, and added to what is there.
    Deductions pNmDisRetefuenteHono(const DeductionRequest& request, Extended PExDiaTrab);

    // after_run.cpp
    /// Balances a negative net pay, and carries the amount over to the next payroll as a novelty.
    void ConceReajNet(const NetBalanceRequest& request);
    /// Moves the benefits of an employer substitution to the concepts that the company keeps for them.
    void HomologaConceptoSustitucionPatronal(const ContractKey& key, Date PDtFecAcum);

protected:
    Liquidation();
};

} // namespace nomina
