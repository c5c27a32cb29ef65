#pragma once

#include "apps/nomina/console.hpp"
#include "apps/nomina/payroll_run.hpp"

#include <string>
#include <vector>

namespace nomina {

/// Prints a run as it goes: a line for each contract, or each concept when there is one employee; then the log and a
/// summary.
class PayrollReport {
public:
    PayrollReport(const Console& console, const PayrollRequest& request, const PayrollRun& run);

    void add(const ContractResult& result);
    void finish();
    /// Whether every contract is now paid, by this run or an earlier one.
    bool isComplete() const { return liquidated_ + skipped_ == contracts_; }

private:
    void printContract(const ContractResult& result);
    void showProgress();
    void hideProgress();

    const Console& console_;
    const bool simulated_;
    const bool itemised_;
    const PayrollRun::Filing filing_;
    const std::size_t contracts_;
    std::size_t liquidated_ = 0;
    std::size_t skipped_ = 0;
    std::size_t failed_ = 0;
    Extended earnings_ = 0;
    Extended deductions_ = 0;
    std::string pending_; ///< Lines of the table that are not printed yet, so that the progress line seldom moves.
    std::vector<std::string> log_;
};

} // namespace nomina
