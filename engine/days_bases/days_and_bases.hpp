#pragma once

#include "engine/days_bases/types.hpp"
#include "engine/foundation/foundation.hpp"

namespace nomina {

/// The counting layer: days, windows, fixed values, bases, ranges and sums of what was paid.
///
/// Windows include both ends. `employee` is a contract row, `parameters` the company's payroll parameters, and
/// `absences` the contract's NM_DIASN rows with the INT_CONT of their concepts, whose filter these operations set.
class DaysAndBases : public Foundation {
public:
    SQuery QryDiaNTotal; ///< An absences dataset for the client to open: company, employee, contract.

    // worked_days.cpp
    DayCounts PNmDiasTrabajados(const Row& employee, Dataset& absences, DateRange window, DayMode mode, Absences which,
                                HireDate hireDate = HireDate::clip);
    /// The part of a window from the day the contract starts to count: the hire date, the seniority date of a contract
    /// that continues another employer's, or the 1st of January for whoever starts on the year's first business day.
    DateRange sinceHire(const Row& employee, DateRange window);
    Extended DiasNoTrabajados(const Row& employee, Dataset& absences, DateRange window, DayMode mode, Absences which);
    /// False when an absence that ends with its month is followed the next day by one that interrupts the contract.
    bool EvaluaContinuidad(const ContractKey& key, Date pDtFecHast) const;
    /// Days of the whole chain of incapacities that an absence belongs to.
    Extended CalcularDiasTotalesInca(const ContractKey& key, int pSmCodConc, int pInRmtDias) const;
    /// Whether unpaid leave of any active contract starts in a date's month, up to that date.
    bool validarLNR(EmployeeCode employee, Date pfecliqu) const;
    /// The year's first business day in a process group's calendar.
    Date ValidaPriemerDiaHabilAno(int pCodGpro, Date pFecCalen) const;

    // windows.cpp
    /// The window of `count` units that ends at `end`.
    DateRange pNmCalFecPeriodo(WindowUnit unit, int count, Date end, const PaySchedule& schedule) const;
    /// End of the first pay period that ends on or after a date.
    Date UltimoDiaDelPeriodo(int PInCodPare, Date date) const;
    /// A hook for adjusting a value at the end of a pay period; no rule adjusts it at present.
    Extended AjustaValor(const Row& employee, Date PDtFecFina, Extended PDeValAcum) const;
    /// How many first and second periods of a month the contract's vacation row touches.
    PeriodCounts PNmPeriodos(const ContractKey& key, int pSmCodPare) const;
    /// The two-month block before that of a date.
    static DateRange FechasBimestreAnterior(Date PDtFecLiqu);

    // contract_days.cpp
    /// Days of service under all the employee's contracts.
    Extended DiasTrabajadosTodosContratos(const Row& employee, Date PDtFecLiqu, DayMode mode) const;
    /// Days worked in a window under all of them.
    Extended DiasTrabajadosContratos(const Row& employee, Dataset& absences, DateRange window, DayMode mode);
    /// Days to settle and days not worked over the employee's contracts in this company.
    DayCounts CalDiasLiqu(EmployeeCode employee, DateRange window, DayMode mode) const;
    /// Whether a contract follows the previous one closely enough to continue it.
    bool ValidaContinuidadContr(const ContractKey& key, DateRange window, Date pDeFecIngr);

    // calendar_days.cpp: the absences are the run's.
    RestDays PNmDiasDomingos(const Calendar& calendar, DateRange window);
    /// The same, of the days that are a 31st.
    RestDays PNmDiasDomingos31(const Calendar& calendar, DateRange window);
    /// The calendar's own days, whatever the absences.
    CalendarDays PNmDiasRealesMes(const Calendar& calendar, DateRange window) const;
    /// The days of a window that are not working days.
    Extended DiasHabiles(const Calendar& calendar, DateRange window) const;
    /// Those, plus the working days lost to absences. Re-queries `absences` for the run's contract.
    Extended CalcDiasHabilesTrab(SQuery& absences, const Calendar& calendar, DateRange window);
    /// The days of one weekday without absence.
    Extended PNmDiasSemana(const Calendar& calendar, DateRange window, Weekday weekday);

    // paid_absences.cpp
    /// Days of paid absence, by kind of day.
    PaidAbsenceDays AusenciasRemuneCal(const Row& employee, DateRange window) const;
    /// Hours of paid absence, vacations and incapacities aside.
    Extended AusenciasRemuneradas(const Row& employee, DateRange window) const;
    /// Hours of every absence but incapacities.
    Extended VacacionesDisfrutadas(const Row& employee, DateRange window) const;

    // vacation_days.cpp
    /// The days of the period that a vacation payroll already paid, and the day from which the contract counts.
    PartialDays AjustarDiasPorVacaciones(const Row& employee, DateRange period, Date PDtFecCont);
    Extended CalcDiasParciales(const Row& employee, DateRange window) const;
    /// The days to liquidate in a vacation process; in any other, the days worked.
    Extended CalcularDiasVacaciones(const Row& employee, Date pDtFechaLiquidacion);
    /// Days of vacation absences in a window.
    Extended CalcDiasVacaciones(const ContractKey& key, DayMode mode, DateRange window) const;
    /// Narrows `absences` to the contract's vacations. It counts none of them: the answer is 0.
    int PNmDiasVacaciones(const Row& employee, Dataset& absences, const Row& parameters) const;
    /// The 31sts inside the vacations paid in a window.
    Extended DiasAjusteVacaciones(const Row& employee, DateRange window) const;
    /// The 31sts inside the unbroken chain of vacations that ends the day before a date.
    Extended CalcularDiasAjustes(const ContractKey& key, Date pDtFecIvac) const;
    /// The same over vacation absences.
    Extended CalcularDiasNAjustes(const ContractKey& key, Date pDtFecIvac) const;
    VacationSplit CalcularDiasVacaPeriodo(const Row& employee, DateRange window);
    /// The base of the last vacation paid up to a date.
    Extended CalUltimoValorBaseVacac(const Row& employee, Date PDtFecFina) const;

    // incapacity_days.cpp
    /// Incapacity days in a window; leaves the flags about the 31st and February.
    Extended CalcDiasIncapacidad(const ContractKey& key, DayMode mode, DateRange window, IncapacityScope scope);
    /// Says that CalcDiasIncapacidad will be asked for every incapacity in the window, once a contract of the run has
    /// asked for them: a company whose formulas never count incapacities reads none ahead for nothing.
    void readIncapacitiesAhead(const ContractKey& key, DateRange window) const;
    /// Incapacity days up to a window's end, chains of extensions included.
    Extended CalcDiasTotalesIncapacidad(const ContractKey& key, DateRange window) const;
    /// Commercial incapacity days inside a window.
    Extended CalcDiasTotalesIncapacidadMes(const ContractKey& key, DateRange window) const;
    /// Certified days of one kind of incapacity.
    Extended CalcDiasIncapTotal(const ContractKey& key, DateRange window, IncapacityKind kind);
    /// Days of the absence that continues an incapacity past 180 days.
    Extended CalcDiasIGEM180(const ContractKey& key, DayMode mode, DateRange window);
    /// The 31sts inside absences that interrupt the contract.
    Extended Dias31NoTrab(const Row& employee, Dataset& absences, DateRange window, Day31 which) const;

    // complete_months.cpp
    /// Months without an absence that interrupts the contract.
    int PNmMesCompletos(const Row& employee, Dataset& absences, DateRange window);
    /// The same, where a month worked from its first business day is complete.
    int PNmMesCompletoDiaHabil(const Row& employee, Dataset& absences, DateRange window);
    /// The same over a prototype's averaging range.
    int PNmMesCompletoPrototipo(const Row& employee, Dataset& absences, const Row& prototype, Date PDtFecCont);

    // clocked_days.cpp
    /// Unbroken clocked days of the acting post that holds a novelty's date, and of the posts that adjoin it.
    Extended CalcDiasHabilesMarcaciones(const ContractKey& key, DayMode mode, const Calendar& calendar,
                                        DateRange window, Date pDtFecNove) const;
    ClockedRun DiasHabilesContinuosMarcacion(const ContractKey& key, const Calendar& calendar, DateRange window) const;
    /// Days of the run that ends on a date.
    int DiasHabilesContinuiosMarcacionFechaFinal(const ContractKey& key, const Calendar& calendar,
                                                 Date pDtFecTerm) const;
    /// Days of the run that starts on a date.
    int DiasHabilesContinuiosMarcacionFechaInicial(const ContractKey& key, const Calendar& calendar,
                                                   Date pDtFecPrin) const;

    // fixed_values.cpp
    /// The salary, fixed value 1 to 3 or transport subsidy in force at a date; 0 for any other concept.
    Extended pNmValorCuota(const Row& parameters, const Row& employee, int PSiCodConc, Date PDtFecCont) const;
    /// What the acting post in force at a date pays for a concept; nothing when there is no such post.
    std::optional<Extended> pNmEncargo(const Row& parameters, const Row& employee, int PSiCodConc, Date PDtFecCont,
                                       ActingPosts which) const;
    /// Whether a concept's value changed after a window's first day and by its last.
    bool FNmCambioCuota(const Row& parameters, const Row& employee, int PSiCodConc, DateRange window) const;
    /// Whether the salary or a fixed value applies only from after a date.
    static bool FNmCambioSueldo(const Row& employee, Date PDtFecFina);
    /// The salary history up to a date, oldest first: FEC_NOVE, SUE_BASI and CON_FIJ1 to CON_FIJ3.
    Dataset AbrirHSuelMaximos(const Row& employee, Date LDtFecFina) const;
    /// The same by the dates of one fixed value, which come as FEC_NOVE.
    Dataset AbrirHSuelMaximosFijo(const Row& employee, Date LDtFecFina, FixedValue lStFecFijo) const;
    /// Day-weighted averages over a window: by the salary's dates, and by each fixed value's own.
    Extended CalcularSueldoPromedio(const Row& parameters, const Row& employee, int lSiCodConc, DateRange window) const;
    Extended CalcularConFijosPromedio(const Row& parameters, const Row& employee, int lSiCodConc,
                                      DateRange window) const;
    /// Fixed value 4 to 8 over a window: its average when it changed after LDtFecIcam, else its latest value.
    Extended CalcularHocofPromedio(const Row& employee, int lSiCodConc, DateRange window, Date LDtFecIcam);
    /// The latest VAL_CONC of fixed value number 4 to 8, be it an amount or a percentage.
    Extended CalcularHocof(const Row& employee, int number, Date LDtFecIcam) const;

    // acting_posts.cpp
    ActingChange FNmCambioCuotaEncargo(const Row& parameters, const Row& employee, int PSiCodConc,
                                       DateRange window) const;
    /// A concept's day-weighted value: the acting post's while there is one, the history's otherwise.
    Extended CalculaPromedioEncargo(const Row& parameters, const Row& employee, int PSiCodConc, DateRange window) const;
    /// The run's employee's days in acting posts whose scale counts them.
    Extended PNmDiasTren(DateRange window);

    // prototype_base.cpp
    /// Values a base prototype, stores its rows and records it in LstBases. PStFilProt narrows its rows.
    Extended pNmCalBase(const BaseRequest& request, int PSiCodProt, std::string_view PStFilProt = {});
    /// Moves the start of a definitive service bonus to the date the client gave.
    Date VerificarLiqDefPrima(Date pDtFecInic) const;
    void PAdicBases(const ContractKey& key, int PSiCodBase, Extended PDeValBase);
    void pInicBases() { LstBases.clear(); }

    // concept_averages.cpp
    /// A concept's amount or 30-day average over a window: stored and of this run.
    Extended pNmCalPromConc(const AverageRequest& request);
    /// The same, for the contract of the request's employee, which the caller has at hand.
    Extended pNmCalPromConc(const AverageRequest& request, const ContractKey& contract);
    /// Of the stored rows alone, dated by the end of the period they paid.
    Extended pNmCalPromConcFecPago(const AverageRequest& request);
    /// Of the stored rows alone, over all the employee's contracts.
    Extended pNmCalPromConcSinCon(const AverageRequest& request);
    /// A concept's last value: of this run, else, unless PBoIndPeri, of the stored rows.
    Extended pNmCalUltimoValor(const Row& employee, int PSiCodConc, DateRange window, bool PBoIndPeri);
    /// The value that a special concept left in NM_TLESP.
    Extended ConceptoTempEspc(const Row& employee, int PSiCodConc, Date PDtFecFina) const;

    // base_and_range.cpp
    /// Publishes a concept's base and bracket, as far as the formulas that value it ask for them, and the totals so
    /// far. A novelty in a payroll of benefits is valued by its own formula, as Foundation::noveltyFormula() gives it.
    void PNmCalBaseRango(const BaseRequest& request, const Row& conceptRow, const RunningTotals& totals,
                         std::string_view noveltyFormula = {});
    /// The same for a given group of employees.
    void PNmCalBaseRangoInt(const BaseRequest& request, const Row& conceptRow, const RunningTotals& totals,
                            int pSmCodGpro);
    /// The same with the COVID-19 base, from a given date.
    void PNmCalBaseRangoCo19(const BaseRequest& request, const Row& conceptRow, const RunningTotals& totals,
                             Date pDtFecInic);
    /// The bracket that holds a value. Its bounds are also left in GExval_ini1 and GExval_fin1.
    std::optional<Bracket> PNmCalRango(int PSiCodRang, Extended PDeValBusc);
    /// A range table's top bracket. Its percentage is also left in GExpor_mran.
    Bracket CalcularValorFinalRango(int PSiCodRang);

    // covid_base.cpp
    /// The base of the COVID-19 subsidy; also sets gExBaReCo19 and stores its rows.
    Extended pNmCalBaseCo19(const Row& employee, const Row& parameters, int PSiCodProt, DateRange window);
    /// Fixed values 4 to 15, percentages taken of pExSueBasi.
    std::array<Extended, 12> CalculaFijos4al15(const Row& employee, Extended pExSueBasi) const;

    // base_rows.cpp
    /// The concepts whose share of a base NM_BASES holds already, for the concept being liquidated.
    Dataset storedShares(const ContractKey& key, int prototype, Date payment) const;
    /// Sends that read ahead, when its values are known before the shares are valued.
    void readStoredSharesAhead(const ContractKey& key, int prototype, Date payment) const;
    /// Whether this concept is among them.
    bool fBoBuscarBase(const ContractKey& key, int PSiCodBase, Date PDeFecProc, int PSiCodConc) const;
    void insertabases(const ContractKey& key, const BaseRow& row);
    /// Whether NM_BASLD holds a settlement's base.
    bool fBoBuscarBaseLD(const ContractKey& key, std::string_view PstTipBase, Date PDeFecProc, int PSiCodConc) const;
    void InsertaBaseLD(const ContractKey& key, const SettlementBaseRow& row);

    // contribution_bases.cpp
    /// The base of Law 1393: a prototype's concepts as accrued in a window.
    PrototypeSums ProcStpCalBaseLey1393(const ContractKey& key, int PSiCodProt, DateRange window);
    /// Its net alone, under both its names.
    Extended CalculaBasePrototipo1393(const ContractKey& key, DateRange window, int pSmCodProt);
    Extended ValorPrototipo(const ContractKey& key, DateRange window, int pSmCodProt);
    /// Its net, with rows dated by the end of the period they paid.
    Extended CalculaBasePrototipo1393FecPago(const ContractKey& key, DateRange window, int pSmCodProt);
    /// The same two for the company's prototype of non-salary pay.
    NonSalaryBase CalBaseNoSalarial(const ContractKey& key, DateRange window);
    NonSalaryBase CalBaseNoSalarialFecPago(const ContractKey& key, DateRange window);
    /// The contribution base of the month before a date, brought to 30 days.
    MonthlyBase CalcularBaseMesAnteriorAutol(const Row& employee, const Row& parameters, Date pFecInov) const;

    // minimum_wage.cpp
    /// The minimum wage in force at a date; the zero date means today.
    Extended ObtSalMinlVige(const Dataset* pQryParametros, Date pDtFecVige) const;
    /// How many minimum wages a tabulated contribution base stands for.
    int CalNumSmlvConBaseNmSalm(const TabulatedBaseSearch& search) const;
    /// A contribution from the minimum-wage tables or, failing them, rounded.
    Contribution RedondearAporte(const ContributionRequest& request) const;
    /// Whether the employer is exonerated from contributing for a worker.
    TCreeParams CreeVerifExonerado(const ExonerationRequest& request);

    // paid_sums.cpp: stored rows only.
    /// Net of a prototype's concepts of average kind G.
    Extended CalcularValorPagado(const Row& employee, int pSmCodProt, DateRange window) const;
    /// Net of a prototype's concepts in the pre-payroll.
    Extended CalculoNeto(const ContractKey& key, int pSmCodBase, DateRange window) const;
    /// Net of a prototype's concepts over all the employee's contracts.
    Extended CalCuloBaseSinContr(int PSiCodEmpr, EmployeeCode pExCodEmpl, int pSmCodBase, DateRange window) const;
    /// A concept over all the employee's contracts; in a settlement, over the others.
    Extended CalCuloValorSinContr(const ContractKey& key, int pSmCodConc, DateRange window) const;
    /// The fraction of a month that instalment novelties cover, weighted by their balances.
    Extended CalcularFactorDias(const ContractKey& key, int pSmCodProt, DateRange window) const;
    TValoresPagados ObtConcPagado(const ContractKey& key, DateRange window, std::span<const int> PArrConceptos,
                                  const PaidOptions& POpciones) const;
    /// What one novelty has been paid. The contract "N" stands for all of the employee's.
    Amount CalcularValorPagadoSec(const ContractKey& key, int pSmCodConc, int pSmSecConc, DateRange window) const;

    // garnishment_sums.cpp: what the pre-payroll deducts for every garnishment with the court and beneficiary of
    // number pSmSecConc, for their commission, and for the VAT on it under concept pSmCodConc.
    Extended CalcularValorEmbargo(const ContractKey& key, int pSmSecConc, DateRange window) const;
    Extended CalcularValorComision(const ContractKey& key, int pSmSecConc, DateRange window) const;
    Extended CalcularValorIva(const ContractKey& key, int pSmCodConc, int pSmSecConc, DateRange window) const;
    // The same for that garnishment alone.
    Extended CalcularValorEmbargoSec(const ContractKey& key, int pSmSecConc, DateRange window) const;
    Extended CalcularValorComisionSec(const ContractKey& key, int pSmSecConc, DateRange window) const;
    Extended CalcularValorIvaSec(const ContractKey& key, int pSmCodConc, int pSmSecConc, DateRange window) const;

protected:
    DaysAndBases();

private:
    bool incapacitiesAsked_ = false; ///< By a contract of this run: every incapacity around a window.
};

} // namespace nomina
