#pragma once

#include "apps/nomina/input_settings.hpp"
#include "engine/DNmLibre.hpp"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace nomina {

struct EmployeeRange {
    EmployeeCode first = std::numeric_limits<EmployeeCode>::min();
    EmployeeCode last = std::numeric_limits<EmployeeCode>::max();
};

struct PayrollRequest {
    int company = 0;
    int prototype = 0;
    DateRange period;
    Date liquidation;
    Date payment;
    PayrollType type = PayrollType::ordinary;
    EmployeeRange employees;
    std::vector<InputSetting> inputs; ///< These win over every default.
    bool simulate = false;
};

struct Contract {
    ContractKey key;
    bool hasBalance = false; ///< It has an NM_MOVCO row.
    Date hired;              ///< FEC_INGR.
};

/// One row of the pre-payroll, as stored.
struct PayLine {
    int conceptCode = 0;
    char kind = '\0'; ///< TIP_CONC.
    std::string name;
    Amount amount;
};

struct ContractResult {
    enum class Outcome { liquidated, skipped, failed };

    ContractKey key;
    Outcome outcome = Outcome::failed;
    std::string employeeName;
    std::vector<PayLine> lines;
    std::vector<std::string> log;
};

/// Drives the engine over a company's contracts. Each is one transaction: paid whole, not at all, or left as it was
/// found already paid. So a run can be repeated, after a failure or a crash, and pays nobody twice.
class PayrollRun {
public:
    /// Checks the request and sets the engine up. Writes nothing; throws when the run cannot start.
    PayrollRun(SDatabase& database, PayrollRequest request);

    const std::string& companyName() const { return companyName_; }
    /// Those of the request that were in force at some time of the period, by employee.
    const std::vector<Contract>& contracts() const { return contracts_; }

    /// Throws only when the disk is full or the connection is lost, after which no other contract would fare better.
    ContractResult liquidate(const Contract& contract);

    /// TIP_NOMI and FEC_ACUM of the rows that this run writes. A contract that holds rows of both is paid already.
    struct Filing {
        PayrollType type;
        Date accrual;
    };
    Filing filing() const;

private:
    void applyRequestedInputs();
    /// On PostgreSQL, a login that lacks a right that the run needs on a table that it writes.
    void refuseWithoutRights();
    void openCompany();
    void setUpEngine();
    void listContracts();

    /// Throws `stop` again; under "ORA" it also names the contract whose rows were kept.
    template <class Stop>
    [[noreturn]] void stopNamingWhatOracleKept(const Stop& stop, const Contract& contract) const;
    ContractResult::Outcome liquidateUnlessPaid(const Contract& contract, ContractResult& result);
    void lock(const ContractKey& key);
    Dataset storedRows(const ContractKey& key) const;
    /// Whether any payroll has rows of the contract that accrue when this one's do.
    bool paidOnThisDay(const ContractKey& key) const;
    void resetEngine(const Contract& contract);
    bool isReadingAhead() const;
    void readContractAhead(const Contract& listed);
    void openContractDatasets(const ContractKey& key);
    /// Whether a fixed concept of the run reads the kind of withholding filed for the contract.
    bool readsWithholdingKind() const;
    RunArguments argumentsOfContract();
    void adjustAfterRun(const RunArguments& run);
    void reportHeldBack();

    SDatabase& database_;
    const PayrollRequest request_;
    TDtmGnLibre library_;
    TDtmNmLiquidacion data_;
    TdtmNmLibNomina engine_;

    Inputs defaults_; ///< What every contract starts from.
    std::string companyName_;
    bool substitutesEmployer_ = false;
    bool hasWithholdingConcept_ = false; ///< The prototype liquidates the concept of NM_PARCO.COD_RETE.
    std::vector<Contract> contracts_;

    ConceptList liquidated_;
    RunningTotals totals_;
    std::vector<std::string> log_;
    /// A simulation keeps an employee's rows until the next employee, since one contract may read another's.
    std::optional<Transaction> rehearsal_;
    EmployeeCode rehearsed_ = 0;
};

} // namespace nomina
