#pragma once

#include "engine/foundation/DNmLiqui.hpp"
#include "engine/foundation/sql.hpp"
#include "engine/foundation/variable_catalogue.hpp"
#include "engine/state/inputs.hpp"
#include "engine/state/state.hpp"
#include "platform/core/errors.hpp"
#include "platform/data/stored_procedure.hpp"
#include "platform/formula/condition_analyser.hpp"
#include "platform/formula/math_parser.hpp"
#include "platform/library/DGnLibre.hpp"

#include <memory>
#include <optional>
#include <span>

namespace nomina {

/// The families of gStDrvZen. Sybase calls procedures as SQL Server does.
enum class ServerFamily { sqlServer, oracle, informix, postgresql };

enum class FormulaKind : char { automatic = 'A', novelty = 'N' };

/// A condition and a value formula, read where they lie: the caller keeps the texts while they are evaluated.
struct FormulaPair {
    std::string_view condition;
    std::string_view value;
};

/// What a concept's formulas give. Without CANT() the quantity is notGiven, and without BASE() the base.
struct ConceptValue {
    Extended value = 0;
    Extended quantity = 0;
    std::optional<Extended> base; ///< Nothing when no value formula was evaluated at all.
};

struct PairResult {
    bool holds = true;   ///< The condition is true, or there is none.
    bool failed = false; ///< One of the two texts is in error.
    ConceptValue result;
    std::string reason; ///< Which text is in error, what is wrong with it and where, when the evaluator says.
};

/// A concept whose formulas cannot be worked out. The message is the system's own; the reason tells the user what to
/// mend.
class FormulaError : public Error {
public:
    FormulaError(const std::string& message, std::string reason) : Error(message), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

/// Which figure of a concept a formula asks for: "$" marks the balance and ":" the quantity.
struct Marks {
    bool balance = false;
    bool quantity = false;
};

/// A prototype's concepts as paid in a window, each weighted by its percentage.
struct PrototypeSums {
    Extended PDeValBase = 0; ///< Earnings less deductions.
    Extended PExValIngr = 0; ///< Earnings.
    Extended PExValEgre = 0; ///< Deductions.
    Extended PExPorBase = 0; ///< The part of the base that comes from the salary and the fixed concepts.
};

/// What a write stores, for the message of its failure: "la base" of concept 12 is named "la base del concepto 12".
struct WriteSubject {
    std::string_view what;
    int conceptCode = 0;
};

/// The kind of average that gives a concept's plain sum.
inline constexpr char plainSum = 'P';

/// The lowest layer of the engine: its state, configuration, formulas, server procedures and readers.
class Foundation : public DataModule,
                   public Inputs,
                   public CompanyState,
                   public RunState,
                   public EmployeeState,
                   public ConceptState,
                   public Accumulators,
                   public ResultLists {
public:
    // The client lends these, and keeps them alive while the engine runs.
    TDtmGnLibre* gDtmGnLibre = nullptr;             ///< The host library, for its log.
    TDtmNmLiquidacion* gDtmNmLiquidacion = nullptr; ///< The client's datasets.
    SQuery* QryVarVacaciones = nullptr; ///< In a vacation process: FECHA by P_COD_EMPR, P_COD_EMPL and P_NRO_CONT.

    // The client opens these for the company, which is their one parameter.
    SQuery QryDeCon;   ///< The concepts' guarded formulas, in the order they are tried.
    SQuery QryNmConce; ///< The concepts, by code.

    /// The value of a formula variable; nothing when the name is catalogued but has no answer.
    virtual std::optional<Variant> PNmAsignarVariables(std::string_view pStNomVari) = 0;

    // foundation.cpp: what every rule needs at hand. What the client has not supplied is an error that names it.
    template <class... Values>
    Dataset select(std::string_view sql, const Values&... values) const {
        return database().select(sql, parameterValues(values...));
    }
    template <class... Values>
    std::int64_t execute(std::string_view sql, const Values&... values) const {
        return database().execute(sql, parameterValues(values...));
    }
    /// Says that this read is expected soon, so that a server may receive it with the read before it. Its answer then
    /// serves until a write to one of `tables`.
    template <class... Values>
    void readAhead(std::string_view sql, ReadTables tables, const Values&... values) const {
        if (!database().readsAhead())
            return;
        const auto given = parameterValues(values...);
        database().readAhead(sql, std::span<const Variant>(given), tables);
    }
    /// For rows that no run changes (range tables, the calendar): the database is asked once for each set of values,
    /// until the next set-up.
    Dataset selectUnchanging(std::string_view sql, std::span<const Variant> values) const;
    template <class... Values>
    Dataset selectUnchanging(std::string_view sql, const Values&... values) const {
        return selectUnchanging(sql, std::span<const Variant>(parameterValues(values...)));
    }
    /// Runs a write whose rows are all of one paid concept, or of none: the paid-value sums of other concepts still
    /// hold after it.
    std::int64_t executeWrite(std::optional<int> paidConcept, std::string_view sql, std::span<const Variant> values);
    template <class... Values>
    std::int64_t executeWrite(std::optional<int> paidConcept, std::string_view sql, const Values&... values) {
        return executeWrite(paidConcept, sql, std::span<const Variant>(parameterValues(values...)));
    }
    /// The same for a write whose count of rows is not wanted: a server may receive it with the next statement, and its
    /// failure then names `subject`, whose text is made without an allocation.
    void executeUnanswered(std::optional<int> paidConcept, WriteSubject subject, std::string_view sql,
                           std::span<const Variant> values);
    template <class... Values>
    void executeUnanswered(std::optional<int> paidConcept, WriteSubject subject, std::string_view sql,
                           const Values&... values) {
        executeUnanswered(paidConcept, subject, sql, std::span<const Variant>(parameterValues(values...)));
    }
    /// Oracle gets a COMMIT after each row that the engine stores.
    void commitOnOracle();
    void log(EmployeeCode employee, std::string_view message) const;

    TDtmNmLiquidacion& companion() const;
    /// The companion's NM_PARAM and NM_PARCO row, opened when it is found closed.
    const Row& companyParameters() const;
    const Row& furtherParameters();      ///< QryNmEparc.
    const Dataset& fixedConceptSlots();  ///< QryNmPocof.
    const Dataset& incapacityConcepts(); ///< QryNmPainc, by concept.

    const Row& runEmployee() const;   ///< QryVarEmple.
    const Row& runParameters() const; ///< QryVarParam.
    const Row& runConcept() const;    ///< QryVarConceptos.
    Dataset& runPrototype() const;    ///< QryVarPrototipo.
    SQuery& runAbsences() const;      ///< QryVarDiasN.
    ContractKey runContract() const { return keyOf(runEmployee()); }
    DateRange runPeriod() const { return {GDtFec_Inic, GDtFec_fina}; }
    /// The contract of an employee row, in the engine's company.
    ContractKey keyOf(const Row& employee) const;
    /// Whether any of the client's three kinds of liquidation says "D".
    bool isDefinitiveLiquidation() const;
    /// Fee earners' history may be dated by the end of the period paid.
    PaidBy historyDating() const { return gBoCLiqHon && gBoZ0000082 ? PaidBy::periodEnd : PaidBy::accrual; }
    /// Lets the formulas see the totals so far.
    void publishTotals(const RunningTotals& totals);

    // catalogue.cpp
    VariableCatalogue gDcVariables; ///< The company's formula variables.
    /// Loads the catalogue, and empties the garnishment instalments set aside.
    void IniciarDiccionarioVariables();

    // flags.cpp
    /// A configuration flag, read afresh: the company's row, else its country's, else the general one, else "0".
    std::string ObtValLumiFlag(std::string_view pStCodVari);
    /// The same, from the rows as last read.
    std::string flagAsLastRead(std::string_view code) const;
    /// Whether a user holds a program's additional permissions.
    bool ValidarUsuario(std::string_view PStCodUsua, std::string_view pStCodProg) const;

    // formulas.cpp
    TMathParser MpsEvaluador; ///< Value formulas.
    TMathParser MpsForBase;   ///< Texts of catalogue kind "F", which may name no variable.
    TZsAnalExpr AnaCondicion; ///< Conditions.
    /// Values a concept by the first of its formula pairs whose condition holds, or by the novelty's own formula.
    ConceptValue PNmValorConcepto(const Row& conceptRow, const Row* novelty, PayrollType PChTipNomi,
                                  FormulaKind pChTipForm);
    PairResult PNmEvaluarConcepto(const FormulaPair& formulas);
    /// Whether any formula that values the concept at hand contains a text: one of the concept's own, or the formula
    /// of the novelty being valued, as noveltyFormula() gives it.
    bool FBoItemEnFormula(const Row& conceptRow, std::string_view PstVarBusc, std::string_view noveltyFormula = {});
    /// Whether those formulas contain any of the texts, each found as FBoItemEnFormula finds it. The formulas are read
    /// once for them all.
    bool anyItemInFormula(const Row& conceptRow, std::span<const std::string_view> texts,
                          std::string_view noveltyFormula = {});
    /// The novelty's own formula, which values it in place of the concept's in a payroll of benefits; empty in another.
    std::string noveltyFormula(const Row& novelty, PayrollType PChTipNomi) const;
    /// Whether a condition holds, taken as it stands.
    bool PNmValidarEvaluacion(std::string_view pStForEval);
    /// How the text being evaluated marks a name.
    Marks marksOf(std::string_view name) const;
    void clearMarks();

    // registered_procedures.cpp
    /// Values a guarded formula by the procedure that NM_STPRO registers for it.
    PairResult PNmEvaluarProcedure(const FormulaPair& formulas, int pSmCodConc, int pSmSecEval);

    // server_procedures.cpp
    /// The family of gStDrvZen; an unknown name is an error.
    ServerFamily serverFamily() const;
    /// A concept's stored value in a window.
    Extended ProcStpPromConc(const ContractKey& key, int PSiCodConc, char PChTipProm, DateRange window);
    /// Says that ProcStpPromConc will be asked for the plain sums of these concepts in the window, so that a server may
    /// receive those that are not known already with the statement before them.
    void readPaidSumsAhead(const ContractKey& key, std::span<const int> concepts, DateRange window);
    /// The same over all the employee's contracts.
    Extended ProcStpPromConcTotal(int PSiCodEmpr, EmployeeCode PDeCodEmpl, int PSiCodConc, DateRange window) const;
    /// A concept's latest stored value in a window.
    Extended ProcStpUltValor(const ContractKey& key, int PSiCodConc, DateRange window);
    /// A concept's stored quantity in a window.
    Extended ProcStpCanConc(const ContractKey& key, int pSmCodConc, DateRange window) const;
    PrototypeSums ProcStpCalBase(const ContractKey& key, int PSiCodProt, DateRange window);
    /// The same figures by a query; also sets gExCanHola.
    PrototypeSums ProcStpCalBaseSQL(const ContractKey& key, int PSiCodProt, DateRange window, PaidBy dating);
    /// How many dependants an employee has at a date, as the server counts them.
    int ProcStpValDepe(int PSiCodEmpr, EmployeeCode PDeCodEmpl, Date PDtFecLiqu);
    /// SPNMPRENODIAS, which only Oracle has: the days and value paid for a concept in a window.
    Amount paidDaysOnOracle(const ContractKey& key, int conceptCode, DateRange window);

    // readers.cpp
    /// A concept's balance, quantity or value in the run's list.
    Extended PNmLeerLiqConcepto(int PSiCodConc, Marks marks = {}) const;
    /// The value of its last record there.
    Extended PNmLeerLiqUltConc(int PSiCodConc) const;
    Extended PNmLeerSaldConcepto(int PSiCodConc) const; ///< Its balance in GLsNomina.
    Extended PNmLeerCantConcepto(int PSiCodConc) const; ///< Its quantity there.
    Extended PNmLeerValoConcepto(int PSiCodConc) const; ///< Its value there.
    /// What is stored for a concept in a window, plus what this run has liquidated.
    Extended LeerConceptoPrenoAndLiqui(const ContractKey& key, int PSiCodConc, DateRange window, Marks marks);
    /// Counts a concept that was liquidated before the run towards indebtedness.
    void NivelDeEnde_ConcPreLiquidados(const Row& conceptRow, Dataset& QryPrenoExi);
    /// A percentage of a concept's values in GlsConcLiq, negative for a deduction.
    Extended FnNmValorConcepto(int pInCodConc, std::string_view PStTipConc, Extended PExPorProm) const;

protected:
    Foundation();
    virtual ~Foundation();

    /// Readies the procedures that SQL Server and Oracle want prepared before their first call.
    void prepareServerProcedures();

private:
    struct ServerProcedures;
    std::unique_ptr<ServerProcedures> procedures_;
};

} // namespace nomina
