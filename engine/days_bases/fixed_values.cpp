/*
 * Works out what an employee's salary, three fixed concepts and numbered slots are worth on a day
 * or on average over a window. A concept code is first matched against configuration rows to find
 * the value it pays, which then selects the columns and statement to read. Amounts on a day come
 * from the employee's row, or from the history when that row changed later. Averages turn dated
 * rows into a list of Change, which dayWeightedAverage reduces to one figure. Those lists must be
 * in date order, which the ORDER BY of the history and slot statements provides.
 */
#include "engine/days_bases/days_and_bases.hpp"
#include "engine/days_bases/fixed_slots.hpp"
#include "platform/core/errors.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <span>

namespace nomina {
namespace {

// The order matters twice: HistoryStatements stores its texts in it and finds them by the
// enumerator's number, and ownFixedValueOf drops the first element to leave the salary out.
constexpr std::array everyFixedValue{FixedValue::salary, FixedValue::first, FixedValue::second, FixedValue::third};
/// A prototype base knows the further fixed values up to this number.
constexpr int lastSlotInBases = 8;

/// The kinds of acting post that are paid as such.
constexpr std::string_view paidActingKinds = "TCLO";
/// Up to this, VAL_CONC is a percentage of the salary.
constexpr Extended highestPercentage = 100;

/// One statement for each fixed value, by the column that dates it in the history.
class HistoryStatements {
public:
    // The objects of this class are built during static initialisation, so columnsOf must not
    // depend on static objects of other files that may not exist yet. The pattern is a run-time
    // argument, hence fmt::runtime.
    explicit HistoryStatements(std::string_view pattern) {
        for (const FixedValue which : everyFixedValue)
            texts_.push_back(fmt::format(fmt::runtime(pattern), fmt::arg("date", columnsOf(which).historyDate)));
    }
    const std::string& operator[](FixedValue which) const { return texts_.at(static_cast<std::size_t>(which)); }

private:
    std::vector<std::string> texts_;
};

// Rows come oldest first, and rmt_hsue orders changes of the same date; pNmValorCuota relies on
// this when it takes the last row. The alias fec_nove gives averageOfHistory one name for
// whichever date column was filled in.
const HistoryStatements QryMaxRmtHsuel(R"(
    SELECT history.{date} AS fec_nove, sue_basi, con_fij1, con_fij2, con_fij3
      FROM nm_hsuel history
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND history.{date} <= :last
     ORDER BY history.{date}, COALESCE(rmt_hsue, 0))");

// The first day is excluded and the last included, so a change dated on :first does not count as
// one within the window.
const HistoryStatements changesInWindow(R"(
    SELECT COUNT(*) AS changes FROM nm_hsuel
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND {date} > :first AND {date} <= :last)");

// The condition becomes part of the SQL text itself, so it has to be a constant, as it is in both
// calls below. A post counts on its first and last day too.
std::string actingPostsWhere(std::string_view condition) {
    return fmt::format(R"(
        SELECT sue_basr, con_fi1r, con_fi2r, con_fi3r, tip_enca FROM nm_encar
         WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
           AND fec_ienc <= :day AND fec_fenc >= :day AND {}
         ORDER BY fec_ienc DESC, fec_fenc DESC)",
                       condition);
}

/// The statement for the acting posts in force on a day, the one that started last first.
const std::string& AsignarSqlEncargo(ActingPosts which) {
    static const std::string ofKindL = actingPostsWhere("tip_enca = 'L'");
    static const std::string active = actingPostsWhere("ind_esta = 'A'");
    return which == ActingPosts::ofKindL ? ofKindL : active;
}

// Rows without a date are left out because the readers compare and order by fec_nove; rmt_hoco
// decides between rows of the same day.
constexpr std::string_view QrymaxRmtHocof = R"(
    SELECT fec_nove, fec_fina, est_nove, val_conc, can_conc, sue_basi FROM nm_hocof
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND num_conc = :slot
       AND fec_nove IS NOT NULL
     ORDER BY fec_nove, COALESCE(rmt_hoco, 0))";

// The salary matches under either of its two concepts here, whatever kind of salary the employee
// has; ownFixedValueOf is the stricter test.
bool pays(const Row& parameters, int conceptCode, FixedValue which) {
    const auto is = [&](std::string_view column) { return isConfiguredAs(parameters, column, conceptCode); };
    switch (which) {
    case FixedValue::salary: return is("cod_suel") || is("cod_inte");
    case FixedValue::first: return is("cod_con1");
    case FixedValue::second: return is("cod_con2");
    case FixedValue::third: return is("cod_con3");
    }
    return false;
}

// The order of the candidates decides when a concept is configured for several values, which is
// why pNmEncargo passes them reversed.
std::optional<FixedValue> firstPaidAmong(std::span<const FixedValue> candidates, const Row& parameters,
                                         int conceptCode) {
    for (const FixedValue which : candidates)
        if (pays(parameters, conceptCode, which))
            return which;
    return std::nullopt;
}

/// Only the concept of the employee's own kind of salary pays the salary.
std::optional<FixedValue> ownFixedValueOf(const Row& parameters, const Row& employee, int conceptCode) {
    if (isConfiguredAs(parameters, hasIntegralSalary(employee) ? "cod_inte" : "cod_suel", conceptCode))
        return FixedValue::salary;
    // The salary is skipped because pays would also accept the concept of the other kind of
    // salary.
    return firstPaidAmong(std::span(everyFixedValue).subspan(1), parameters, conceptCode);
}

/// A value, and the day from which it applies.
struct Change {
    Date date;
    Extended value = 0;
};

Extended inWholeUnits(Extended value) {
    return RedondearFloat(value, 0);
}

/// Each value weighs the commercial days until the next change. Days before the first change take no part.
Extended dayWeightedAverage(const std::vector<Change>& changes, DateRange window) {
    if (changes.empty())
        return 0;
    // A first change older than the window starts on the window's first day; a later one keeps its
    // own date.
    Change current{std::max(changes.front().date, window.from), changes.front().value};
    Extended weighted = 0;
    int totalDays = 0;
    const auto weigh = [&](int days) {
        weighted += days * current.value;
        totalDays += days;
    };
    // For a window of days 1 to 30 with 100 from day 1 and 200 from day 16, the loop weighs 16 - 1
    // = 15 days at 100, the final step weighs 15 days at 200, and the result is 4500 / 30 = 150.
    // The day of a change belongs to the new value, hence the minus one.
    for (const Change& change : changes) {
        if (change.date > current.date)
            weigh(DiasEntre(current.date, change.date, DayMode::commercial) - 1);
        // A change on or before the current day replaces the value without weighing days, so the
        // last of several changes before the window, or on one day, is the one that counts.
        current = {std::max(current.date, change.date), change.value};
    }
    if (current.date > window.to)
        return 0;
    weigh(DiasEntre(current.date, window.to, DayMode::commercial));
    return divideOrZero(weighted, totalDays);
}

Extended averageOfHistory(const Dataset& history, FixedValue which, DateRange window) {
    std::vector<Change> changes;
    // Each value is rounded before it is weighed; the average itself is not rounded.
    for (const Row& row : history)
        changes.push_back({row.date("fec_nove"), inWholeUnits(row.number(columnsOf(which).value))});
    return dayWeightedAverage(changes, window);
}

/// The amount that a row of NM_HOCOF stands for.
Extended amountOfSlotRow(const Row& row) {
    const Extended value = row.number("val_conc");
    if (value > highestPercentage)
        return inWholeUnits(value);
    // With a sue_basi of 2000000, a val_conc of 10 gives 200000, while a val_conc of 150000 stands
    // as an amount. When val_conc is zero or less, can_conc supplies the percentage.
    return roundHalfEven(percentOf(row.number("sue_basi"), value > 0 ? value : row.number("can_conc")));
}

/// The last of a fixed value's rows that is dated by a day, in any state.
std::optional<Row> latestBy(const Dataset& slotRows, Date day) {
    // Each match overwrites the one before, which leaves the newest because the rows come in date
    // order.
    std::optional<Row> latest;
    for (const Row& row : slotRows)
        if (row.date("fec_nove") <= day)
            latest = row;
    return latest;
}

/// The active rows up to a day, and the inactive ones that were still valid on it.
std::vector<Change> AbrirHocofMaximos(const Dataset& slotRows, Date day) {
    std::vector<Change> changes;
    for (const Row& row : slotRows) {
        const Date date = row.date("fec_nove");
        if ((row.is("est_nove", "A") && date <= day) || (row.is("est_nove", "I") && row.date("fec_fina") >= day))
            changes.push_back({date, amountOfSlotRow(row)});
    }
    return changes;
}

} // namespace

std::optional<FixedValue> fixedValueOf(const Row& parameters, int conceptCode) {
    return firstPaidAmong(everyFixedValue, parameters, conceptCode);
}

// Tries numbers 4 to 8, number 4 being index 0 of slotColumns. It returns the number, not the
// index, because the slot statement filters num_conc by it.
std::optional<int> fixedSlotOf(const Row& slots, int conceptCode) {
    for (int number = firstSlot; number <= lastSlotInBases; ++number)
        if (isConfiguredAs(slots, slotColumns.at(number - firstSlot), conceptCode))
            return number;
    return std::nullopt;
}

Extended DaysAndBases::pNmValorCuota(const Row& parameters, const Row& employee, int PSiCodConc,
                                     Date PDtFecCont) const {
    const std::optional<FixedValue> which = ownFixedValueOf(parameters, employee, PSiCodConc);
    if (!which)
        return isConfiguredAs(parameters, "cod_tran", PSiCodConc) ? parameters.number("sub_tran") : 0;

    // With gBoConFech set, the engine's own gDtFecLipr replaces the caller's date.
    const Date day = gBoConFech ? gDtFecLipr : PDtFecCont;
    const FixedValueColumns columns = columnsOf(*which);
    // The employee's row holds the current amount. If that changed after the day, the amount in
    // force then is the last history row dated up to it.
    if (employee.date(columns.changed) > day) {
        Dataset history = AbrirHSuelMaximosFijo(employee, day, *which);
        history.last();
        return history.number(columns.value);
    }
    if (which == FixedValue::first && employee.isNull(columns.value))
        throw Error("No tiene definido el concepto fijo 1. Verifique");
    return employee.number(columns.value);
}

std::optional<Extended> DaysAndBases::pNmEncargo(const Row& parameters, const Row& employee, int PSiCodConc,
                                                 Date PDtFecCont, ActingPosts which) const {
    // The first row is the post that started last. The two empty results differ: nullopt says that
    // the post's kind is not a paid one, 0 that it is but the concept pays none of the fixed
    // values.
    const Dataset post = select(AsignarSqlEncargo(which), keyOf(employee), PDtFecCont);
    if (paidActingKinds.find(post.letter("tip_enca")) == std::string_view::npos)
        return std::nullopt;
    // Here a concept that the company names for several values pays the last of them.
    auto lastFirst = everyFixedValue;
    std::ranges::reverse(lastFirst);
    const auto paid = firstPaidAmong(lastFirst, parameters, PSiCodConc);
    return paid ? post.number(columnsOf(*paid).acting) : 0;
}

bool DaysAndBases::FNmCambioCuota(const Row& parameters, const Row& employee, int PSiCodConc, DateRange window) const {
    // A concept that pays no fixed value is checked as if it were the salary. The date on the
    // employee's row is tested first, which spares the query when nothing changed after the window
    // began.
    const FixedValue which = fixedValueOf(parameters, PSiCodConc).value_or(FixedValue::salary);
    return employee.date(columnsOf(which).changed) > window.from &&
           select(changesInWindow[which], keyOf(employee), window).integer("changes") != 0;
}

bool DaysAndBases::FNmCambioSueldo(const Row& employee, Date PDtFecFina) {
    return std::ranges::any_of(everyFixedValue,
                               [&](FixedValue which) { return employee.date(columnsOf(which).changed) > PDtFecFina; });
}

Dataset DaysAndBases::AbrirHSuelMaximos(const Row& employee, Date LDtFecFina) const {
    return AbrirHSuelMaximosFijo(employee, LDtFecFina, FixedValue::salary);
}

Dataset DaysAndBases::AbrirHSuelMaximosFijo(const Row& employee, Date LDtFecFina, FixedValue lStFecFijo) const {
    return select(QryMaxRmtHsuel[lStFecFijo], keyOf(employee), LDtFecFina);
}

Extended DaysAndBases::CalcularSueldoPromedio(const Row& parameters, const Row& employee, int lSiCodConc,
                                              DateRange window) const {
    // The history is dated by the salary's changes whichever value is averaged;
    // CalcularConFijosPromedio uses the value's own date column instead.
    const std::optional<FixedValue> which = fixedValueOf(parameters, lSiCodConc);
    return which ? averageOfHistory(AbrirHSuelMaximos(employee, window.to), *which, window) : 0;
}

Extended DaysAndBases::CalcularConFijosPromedio(const Row& parameters, const Row& employee, int lSiCodConc,
                                                DateRange window) const {
    const std::optional<FixedValue> which = fixedValueOf(parameters, lSiCodConc);
    return which ? averageOfHistory(AbrirHSuelMaximosFijo(employee, window.to, *which), *which, window) : 0;
}

Extended DaysAndBases::CalcularHocofPromedio(const Row& employee, int lSiCodConc, DateRange window, Date LDtFecIcam) {
    const std::optional<int> slot = fixedSlotOf(fixedConceptSlots(), lSiCodConc);
    if (!slot)
        return 0;
    const Dataset rows = select(QrymaxRmtHocof, keyOf(employee), *slot);
    const std::optional<Row> latest = latestBy(rows, window.to);
    if (!latest)
        return 0;
    const std::vector<Change> changes = AbrirHocofMaximos(rows, window.to);
    // With a window of days 1 to 30 and LDtFecIcam on day 10, a newest row of day 20 leads to the
    // average, and one of day 5 to the last listed value as it stands. An LDtFecIcam past the
    // window's end gives 0.
    if (latest->date("fec_nove") > LDtFecIcam)
        return dayWeightedAverage(changes, window);
    return changes.empty() || LDtFecIcam > window.to ? 0 : changes.back().value;
}

Extended DaysAndBases::CalcularHocof(const Row& employee, int number, Date LDtFecIcam) const {
    const Dataset rows = select(QrymaxRmtHocof, keyOf(employee), number);
    // The result is val_conc as stored, so a percentage comes back as a percentage, unlike in
    // amountOfSlotRow.
    const std::optional<Row> latest = latestBy(rows, LDtFecIcam);
    return latest ? latest->number("val_conc") : 0;
}

} // namespace nomina
