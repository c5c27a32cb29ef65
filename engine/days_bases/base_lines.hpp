#pragma once

#include "engine/days_bases/days_and_bases.hpp"

// The lines of a base prototype, and what each is worth before it is weighted.
namespace nomina {

/// TIP_PROM. A line of any other letter is worth nothing.
enum class AverageKind : char {
    fixedValue = 'A',          ///< The value in force at the liquidation.
    withActingPosts = 'C',     ///< The history's average, acting posts included.
    sumWhenBrief = 'D',        ///< The average; the sum when a contract ends within its first month.
    averageWithQuantity = 'E', ///< The average; also publishes CAN_ESPE.
    sum = 'G',
    history = 'H',            ///< The history's average when the value changed, else the value in force.
    wholeMonths = 'M',        ///< The average up to the last complete month.
    average = 'P',            ///< What was paid, per 30 days worked.
    vacationTaken = 'R',      ///< The average of the vacation pay that belongs to the window's days.
    perQuantity = 'S',        ///< What was paid, per 30 units of the prototype gSmZ0000110.
    specialConcept = 'T',     ///< The value left in NM_TLESP.
    novelties = 'U',          ///< The instalments of the concept's novelties.
    averageWhenChanged = 'V', ///< The average when the value changed, else the value in force.
};

/// Whether a line of this kind always asks for the plain paid-value sum of its concept over the base's window.
bool asksPaidSum(AverageKind kind);

struct BaseLine {
    int conceptCode = 0;
    AverageKind kind{};
    WindowUnit variationUnit{};  ///< Of the window in which a change of value is looked for.
    int variationLength = 0;     ///< In a line of a special concept, that concept's code.
    bool takesLastValue = false; ///< Without novelties it is worth the concept's last value, not its sum.
    Extended percentage = 0;
    bool isEarning = false;
};

/// One valuation of a base prototype.
struct BaseValuation {
    DaysAndBases& engine;
    const BaseRequest& request;
    const Row& prototype;        ///< Any of its lines, for the columns of NM_TPROT.
    DateRange window;            ///< The averaging window.
    const ContractKey& contract; ///< The employee's.
};

/// The pay periods in which a window starts and, when that end is prorated too, in which it ends.
struct EdgePeriods {
    DateRange first;
    std::optional<DateRange> last;
};

/// pNmCalFecPeriodo for an employee, whose failure points to the employee's way of paying.
DateRange windowOfBase(const DaysAndBases& engine, const Row& employee, WindowUnit unit, int count, Date end);

/// Values the lines of one base, keeping what they have in common.
class BaseLineValuer : private BaseValuation {
public:
    explicit BaseLineValuer(const BaseValuation& valuation);

    Extended valueOf(const BaseLine& line);
    /// Says that the lines of these concepts will ask for their paid-value sums over the window.
    void readSumsAhead(std::span<const int> concepts) const;

private:
    Extended fixedValue(int conceptCode) const;
    Extended withActingPosts(const BaseLine& line) const;
    Extended fromHistory(const BaseLine& line) const;
    Extended fromSlotHistory(const BaseLine& line) const;
    Extended averageWhenChanged(const BaseLine& line);
    Extended averageWithQuantity(const BaseLine& line);
    Extended overWholeMonths(int conceptCode);
    Extended vacationTaken(int conceptCode) const;
    Extended perQuantity(int conceptCode) const;
    Extended fromNovelties(const BaseLine& line) const;

    AverageRequest requestFor(int conceptCode) const;
    Extended sum(int conceptCode) const;
    /// In a prorated prototype, without the share of the pay periods that reach beyond the window.
    Extended proratedSum(int conceptCode) const;
    AverageRequest proratedRequestFor(int conceptCode) const;
    Extended perDaysWorked(Extended amount);

    DateRange variationWindow(const BaseLine& line) const;
    DateRange sinceHiring(DateRange days) const;
    bool noteChange(int conceptCode, DateRange variation) const;
    Extended valueInForce(int conceptCode, Date day) const;
    Extended historyAverage(int conceptCode, DateRange days) const;
    bool endsWithinFirstMonth() const;

    const Row& employee_;
    const Row& parameters_;
    bool thisRunOnly_; ///< The window is the current pay period, and the run's list holds all that was paid in it.
    std::optional<EdgePeriods> edges_; ///< Only of a prorated prototype.
    std::optional<Extended> daysWorked_;
    std::optional<DateRange> wholeMonths_;
};

// base_corrections.cpp

/// Nothing when the window starts in no pay period.
std::optional<EdgePeriods> edgePeriodsOf(const BaseValuation& base);
/// What to take off a concept for the pay periods at the window's edges: the first one's share, less the last one's.
Extended shareOutsideWindow(const BaseValuation& base, const EdgePeriods& periods, int conceptCode);
/// What turns the vacation pay of a window into the pay for the vacation days taken in it; nothing when the
/// contract has never had a vacation.
std::optional<Extended> vacationAdjustment(const BaseValuation& base);

} // namespace nomina
