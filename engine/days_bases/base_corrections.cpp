/*
 * Corrects the sums of a base when its window cuts through a pay period or a vacation. For pay
 * periods, it finds the ones that hold the window's first and last days, spreads what a concept
 * was paid in each over that period's days, and nets the part before the window against the part
 * after it. For vacations, it compares the days taken and the pay date with the window, and gives
 * one amount to add or take off. edgePeriodsOf() comes first, because shareOutsideWindow() works
 * on the periods it found and can then serve one concept after another.
 */
#include "engine/days_bases/base_lines.hpp"
#include "engine/days_bases/day_rules.hpp"

namespace nomina {
namespace {

constexpr std::string_view QryPeriodosR = R"(
    SELECT fec_desd, fec_hast FROM nm_perio
     WHERE cod_empr = :company AND cod_pare = :schedule AND fec_desd <= :day AND fec_hast >= :day
     ORDER BY fec_desd, fec_hast)";

constexpr std::string_view vacationsOfContract = R"(
    SELECT fec_dis1, fec_dis2, fec_pago, val_pago, dia_pagt, aut_mint FROM nm_vacac
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract)";

/// AUT_MINT of a vacation that was liquidated again.
constexpr std::string_view liquidatedAgain = "RELVAC";

/// Spreads what a concept paid in a pay period over its days: those worked, for a fixed value; else all of them.
class PeriodShares {
public:
    PeriodShares(const BaseValuation& base, int conceptCode)
        : base_(base), employee_(base.request.QryEmpleados), conceptCode_(conceptCode), mode_(dayModeOf(employee_)),
          byDaysWorked_(fixedValueOf(base.request.QryParametros, conceptCode).has_value()) {}

    Extended before(DateRange period) const {
        const Date start = base_.window.from;
        // For a concept that is not a fixed value, the count runs through the window's first day
        // and then drops it. A window that opens with its period thus gives a one-day range and a
        // share of nothing, not a range that ends before it starts.
        return shareOf(period, byDaysWorked_ ? daysOf({period.from, start - 1}) : daysOf({period.from, start}) - 1);
    }

    Extended after(DateRange period) const {
        const DateRange rest{base_.window.to + 1, period.to};
        // The commercial month pays no salary for its 31st.
        if (byDaysWorked_ && mode_ == DayMode::commercial && rest.isOneDay() && is31st(rest.to))
            return 0;
        return shareOf(period, daysOf(rest));
    }

private:
    Extended daysOf(DateRange days) const {
        if (!byDaysWorked_)
            return DiasEntre(days, mode_);
        return base_.engine.PNmDiasTrabajados(employee_, base_.request.QryDiasNoTrab, days, mode_, Absences::all)
            .worked;
    }

    Extended shareOf(DateRange period, Extended days) const {
        if (days <= 0)
            return 0;
        // The whole period is counted by the same rule as the part, so the two stay in proportion:
        // 300 paid over 15 days gives 200 for 10 of them. A period without countable days returns
        // before the division.
        const Extended periodDays = daysOf(period);
        if (periodDays <= 0)
            return 0;
        DaysAndBases& engine = base_.engine;
        return engine.ProcStpPromConc(base_.contract, conceptCode_, plainSum, period) / periodDays * days;
    }

    const BaseValuation& base_;
    const Row& employee_;
    int conceptCode_;
    DayMode mode_;
    bool byDaysWorked_;
};

std::optional<DateRange> payPeriodAround(const BaseValuation& base, Date day) {
    const Dataset period = base.engine.select(QryPeriodosR, base.engine.gSmCodigoEmpresa,
                                              base.request.QryEmpleados.integer("cod_pare"), day);
    if (period.isEmpty())
        return std::nullopt;
    return spanOf(period);
}

/// A service bonus or a settlement takes the last pay period as it stands.
bool proratesLastPeriod(const DaysAndBases& engine) {
    return engine.gStTip_Lpri == '\0' && !engine.isDefinitiveLiquidation() && !engine.GboLiqDefi;
}

/// The days to add, or to take off, for a vacation that was under way when the window began.
int daysAcrossStart(const Row& vacation, DateRange window, DayMode mode) {
    const DateRange taken = vacation.range("fec_dis1", "fec_dis2");
    const int inside = DiasEntre(window.from, taken.to, mode);
    if (vacation.date("fec_pago") < window.from)
        return is31st(window.to - 1) ? inside - 1 : inside;
    if (vacation.is("aut_mint", liquidatedAgain))
        return inside;
    // Paid inside the window, so the days taken before it come off. The count includes the
    // window's first day, which is dropped again: a count of 8 takes off 7 days.
    return -(DiasEntre(taken.from, window.from, mode) - 1);
}

// The first case that fits wins, so a vacation that spans the whole window is corrected only at
// its start. A vacation cut by an edge moves by days, at the payment divided by its paid days; the
// later cases move the whole payment.
Extended adjustmentFor(const Row& vacation, DateRange window, DayMode mode) {
    const DateRange taken = vacation.range("fec_dis1", "fec_dis2");
    const Date paidOn = vacation.date("fec_pago");
    const Extended paid = vacation.number("val_pago");
    const Extended perDay = divideOrZero(paid, vacation.number("dia_pagt"));

    if (taken.from < window.from && taken.to >= window.from)
        return perDay * daysAcrossStart(vacation, window, mode);
    if (taken.contains(window.to))
        return -perDay * (DiasEntre(window.to, taken.to, mode) - 1);
    if (taken.from >= window.from && paidOn < window.from)
        return paid;
    if (taken.from > window.to && paidOn <= window.to)
        return -paid;
    return 0;
}

} // namespace

// Without a period around the first day there is no correction at either edge. Without a last one,
// only the deduction for the days after the window falls away.
std::optional<EdgePeriods> edgePeriodsOf(const BaseValuation& base) {
    const std::optional<DateRange> first = payPeriodAround(base, base.window.from);
    if (!first)
        return std::nullopt;
    return EdgePeriods{*first, proratesLastPeriod(base.engine) ? payPeriodAround(base, base.window.to) : std::nullopt};
}

Extended shareOutsideWindow(const BaseValuation& base, const EdgePeriods& periods, int conceptCode) {
    const PeriodShares shares(base, conceptCode);
    const Extended before = shares.before(periods.first);
    return periods.last ? before - shares.after(*periods.last) : before;
}

// Empty means that the contract has no vacation rows, which vacationTaken() answers with 0 before
// it sums anything. An adjustment of 0 still lets the paid sum count.
std::optional<Extended> vacationAdjustment(const BaseValuation& base) {
    const Dataset vacations = base.engine.select(vacationsOfContract, base.contract);
    if (vacations.isEmpty())
        return std::nullopt;
    Extended adjustment = 0;
    for (const Row& vacation : vacations)
        if (vacation.number("val_pago") > 0)
            adjustment += adjustmentFor(vacation, base.window, base.request.PChDiaToma);
    return adjustment;
}

} // namespace nomina
