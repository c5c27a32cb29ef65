#pragma once

#include "engine/liquidation/novelty.hpp"

// The indebtedness limit and the amounts that it leaves undeducted, as the deduction novelties need them.
namespace nomina {

// indebtedness.cpp

/// Whether the limit has any say over this concept for this employee.
bool isUnderLimit(const Liquidation& engine, const Row& employee, const Row& conceptRow);

struct LimitedDeduction {
    enum class Outcome { passed, cut, refused };

    Outcome outcome = Outcome::passed;
    Extended value = 0;    ///< What may be deducted.
    bool restKept = false; ///< What may not is in NM_NOSDE, where the caller has yet to commit it.
};
/// `takenUp` is the part of the value that earlier payrolls left pending.
LimitedDeduction limitNoveltyDeduction(const Novelty& novelty, Extended value, Extended takenUp);

// undeducted_amounts.cpp

/// InsertaNovNoDesc without its commit. As much of the amount as was just `takenUp` from earlier payments is never
/// dropped. False when nothing was stored.
bool keepUndeducted(Liquidation& engine, const UndeductedAmount& amount, Extended takenUp = 0);

/// Takes up what earlier runs could not deduct of a novelty. Unless confirmed, it is all pending again at the end of
/// the scope, and whatever was stored in the meantime is undone.
class PendingAmounts {
public:
    explicit PendingAmounts(const Novelty& novelty);

    /// Nothing when the client's QryNmNosde lists no amount for the novelty.
    std::optional<Extended> sum() const { return sum_; }
    void confirm();

private:
    std::optional<Transaction> transaction_;
    std::optional<Extended> sum_;
};

} // namespace nomina
