/*
 * Works out what head-post designations and assignments of functions pay in a period, and offers
 * the figures under twelve names. The first name asked for in each group runs PNmDesignacion or
 * PNmSueAsignacion, and the rest of the group reads the stored PostPay. Both methods query their
 * rows latest first and feed them one by one to a PostValuer, whose window shrinks from its end as
 * rows take days. The order of the rows is therefore part of the calculation.
 */
#include "engine/variables/built_in.hpp"
#include "engine/variables/run_counts.hpp"
#include "platform/core/errors.hpp"

#include <algorithm>
#include <utility>

// A designation to a head post and an assignment of functions each pay a monthly amount and a monthly premium, by
// commercial days. Their rows are walked from the latest back, and each takes its days off the end of the window.
namespace nomina {
namespace {

// Finds the start of the last designation before the period, since that one may still run into it.
// PNmDesignacion reads from that date on.
constexpr std::string_view lastEarlierDesignation = R"(
    SELECT MAX(fec_proc) AS fec_proc FROM nm_pdjef
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND est_desi IN ('P', 'V', 'C') AND fec_proc < :first)";

constexpr std::string_view designationsSince = R"(
    SELECT est_desi, fec_proc, fec_term, sue_vjef, sue_vpri FROM nm_pdjef
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND est_desi IN ('P', 'V', 'C') AND fec_proc >= :since
     ORDER BY fec_proc DESC, COALESCE(rmt_regi, 0) DESC)";

// The highest record number wins among the assignments that were active on the first day, start
// within the period, or ended on or after its first day. rowsOfAssignment then reads that one
// record.
constexpr std::string_view latestAssignment = R"(
    SELECT MAX(rmt_easi) AS rmt_easi FROM nm_easig
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND gen_pago = 'S'
       AND ((est_regi = 'A' AND fec_desd <= :first AND (fec_hast IS NULL OR fec_hast > :first))
            OR fec_desd BETWEEN :first AND :last
            OR (est_regi = 'T' AND fec_hast >= :first)))";

constexpr std::string_view rowsOfAssignment = R"(
    SELECT est_regi, tip_regi, fec_desd, fec_hast, fec_term, sue_vjef, sue_vpri FROM nm_easig
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND gen_pago = 'S'
       AND rmt_easi = :record AND (fec_desd IS NULL OR fec_desd <= :last)
     ORDER BY CASE WHEN fec_desd IS NULL THEN 1 ELSE 0 END, fec_desd DESC,
              CASE WHEN fec_hast IS NULL THEN 1 ELSE 0 END, fec_hast DESC, COALESCE(sue_vjef, 0) DESC)";

constexpr std::string_view closedDesignation = "C";
constexpr std::string_view endedAssignment = "T";
constexpr std::string_view serviceBonusProcess = "P";

/// Nothing in a database that lacks the table, as those of private employers may.
template <class... Values>
std::optional<Dataset> selectIfKept(const Variables& engine, std::string_view sql, const Values&... values) {
    // An empty optional tells a missing table from a table without rows. Other errors pass
    // through, so a failed query does not look like zero pay.
    try {
        return engine.select(sql, values...);
    } catch (const MissingObjectError&) {
        return std::nullopt;
    }
}

class PostValuer {
public:
    // The window is the month of gDtFecFiva when that date is set, while periodStart_ stays with
    // the period. With a period of 16 to 30 June and that date in June, the window opens on 1
    // June, but assignments are paid from 16 June.
    PostValuer(Variables& engine, DateRange period)
        : engine_(engine), forServiceBonus_(engine.gStIndProceso == serviceBonusProcess), periodStart_(period.from),
          window_(engine.gDtFecFiva.isZero() ? period : monthOf(engine.gDtFecFiva.atMidnight())) {}

    const PostPay& total() const { return total_; }
    Date windowEnd() const { return window_.to; }

    void addDesignation(const Row& row) {
        if (row.is("est_desi", closedDesignation) && endsBefore(row, "fec_term")) {
            // The service bonus counts only a post that is still held.
            if (forServiceBonus_)
                return;
            // The days after the end are dropped for this row and for those that follow it.
            window_.to = row.date("fec_term");
        }
        add(row, row.date("fec_proc"));
    }

    void addAssignment(const Row& row) {
        window_.from = std::max(window_.from, row.date("fec_desd"));
        const bool terminated = row.is("tip_regi", endedAssignment);
        Date end = window_.to;
        if (terminated)
            end = endOf(row, "fec_term", end);
        // The last days are applied as a minimum, so the earliest one wins. For the service bonus,
        // fec_hast binds a row only when est_regi marks it as ended.
        if (row.is("est_regi", endedAssignment) || (!terminated && !forServiceBonus_))
            end = endOf(row, "fec_hast", end);
        // For the service bonus an assignment must last to the end of the window; one that stops
        // sooner is left out and does not move that end.
        if (forServiceBonus_ && end < window_.to)
            return;
        window_.to = end;
        add(row, periodStart_);
    }

private:
    /// A row's last day bounds the window; a row without one runs on.
    bool endsBefore(const Row& row, std::string_view column) const {
        return !row.isNull(column) && row.date(column) < window_.to;
    }
    static Date endOf(const Row& row, std::string_view column, Date end) {
        return row.isNull(column) ? end : std::min(end, row.date(column));
    }

    // Values one row from paidFrom, or from the window's start if that is later, to the window's
    // end. Take a window of 1 to 30 June and a designation from 16 June at 300,000 a month:
    // without absences, 15 worked days pay 300,000 / 30 * 15 = 150,000, and the window then ends
    // on 15 June for the earlier row.
    void add(const Row& row, Date paidFrom) {
        const bool startsInside = window_.from < paidFrom;
        if (startsInside && paidFrom >= window_.to)
            return;
        const DateRange stretch{std::max(window_.from, paidFrom), window_.to};
        addPay(row.number("sue_vjef"), stretch);

        const Extended premium = row.number("sue_vpri");
        const Extended premiumDays = daysOf(stretch, Absences::interrupting).worked;
        if (premiumDays > 0)
            addPremium(premium, premiumDays);
        // A row that starts inside the window and has no premium days takes nothing off it, so the
        // next row may be valued on the same days. A row that reaches back to the window's start
        // closes it.
        if (premiumDays > 0 || !startsInside)
            window_.to = stretch.from - 1;
        // The first row valued here that starts inside the window sets the current premium, even
        // without premium days, and replaces what addPremium has just written.
        if (startsInside && !std::exchange(premiumSettled_, true))
            total_.currentPremium = premium;
    }

    void addPay(Extended monthly, DateRange stretch) {
        const DayCounts days = daysOf(stretch, Absences::all);
        if (days.worked > 0) {
            if (total_.pay == 0)
                total_.currentPay = monthly;
            total_.pay += monthly / commercialMonth * days.worked;
            total_.payDays += days.worked;
        }
        // The first stretch that is not reversed sets the current pay and replaces the amount
        // written above. Days not worked are counted in, so absences do not lower it; for the
        // service bonus it is the full monthly amount.
        if (!stretch.isReversed() && !std::exchange(paySettled_, true))
            total_.currentPay = forServiceBonus_ ? monthly : monthly / commercialMonth * (days.worked + days.notWorked);
    }

    void addPremium(Extended monthly, Extended days) {
        if (total_.premium == 0)
            total_.currentPremium = monthly;
        // A premium of zero or less adds no premium days, so those days can be fewer than the days
        // valued.
        if (monthly > 0) {
            total_.premium += monthly / commercialMonth * days;
            total_.premiumDays += days;
        }
    }

    /// No row pays for more than a month.
    DayCounts daysOf(DateRange stretch, Absences which) {
        const DayCounts days = daysIn(engine_, stretch, DayMode::commercial, HireDate::clip, which);
        // A count of 31 worked days comes down to 30, and its days not worked are not carried
        // over.
        return days.worked > commercialMonth ? DayCounts{.worked = commercialMonth} : days;
    }

    Variables& engine_;
    const bool forServiceBonus_;
    const Date periodStart_;
    DateRange window_; ///< The days that no later row has taken.
    PostPay total_;
    bool paySettled_ = false;
    bool premiumSettled_ = false;
};

template <Extended PostPay::*figure>
Answer ofDesignations(Variables& engine) {
    once(engine.gBoSue_Desi,
         [&] { engine.designationPay = engine.PNmDesignacion(engine.runContract(), engine.runPeriod()); });
    return engine.designationPay.*figure;
}

template <Extended PostPay::*figure>
Answer ofAssignments(Variables& engine) {
    once(engine.gBoSue_Asig,
         [&] { engine.assignmentPay = engine.PNmSueAsignacion(engine.runContract(), engine.runPeriod()); });
    return engine.assignmentPay.*figure;
}

constexpr BuiltIn names[] = {
    // Designations.
    {"SUE_DESI", ofDesignations<&PostPay::pay>},
    {"DIA_DESI", ofDesignations<&PostPay::payDays>},
    {"PRI_DESI", ofDesignations<&PostPay::premium>},
    {"DIA_PDES", ofDesignations<&PostPay::premiumDays>},
    {"SUE_ADES", ofDesignations<&PostPay::currentPay>},
    {"PRI_ADES", ofDesignations<&PostPay::currentPremium>},

    // Assignments.
    {"SUE_ASIG", ofAssignments<&PostPay::pay>},
    {"DIA_ASIG", ofAssignments<&PostPay::payDays>},
    {"PRI_ASIG", ofAssignments<&PostPay::premium>},
    {"DIA_PASI", ofAssignments<&PostPay::premiumDays>},
    {"SUE_AASI", ofAssignments<&PostPay::currentPay>},
    {"PRI_AASI", ofAssignments<&PostPay::currentPremium>},
};

} // namespace

PostPay Variables::PNmDesignacion(const ContractKey& key, DateRange period) {
    const std::optional<Dataset> earlier = selectIfKept(*this, lastEarlierDesignation, key, period.from);
    if (!earlier)
        return {};
    PostValuer valuer(*this, period);
    for (const Row& row : select(designationsSince, key, earlier->date("fec_proc")))
        valuer.addDesignation(row);
    return valuer.total();
}

PostPay Variables::PNmSueAsignacion(const ContractKey& key, DateRange period) {
    const std::optional<Dataset> latest = selectIfKept(*this, latestAssignment, key, period);
    if (!latest)
        return {};
    PostValuer valuer(*this, period);
    // A row that starts after the window would raise its start beyond its end, and so leave nothing to the others.
    for (const Row& row : select(rowsOfAssignment, key, latest->integer("rmt_easi"), valuer.windowEnd()))
        valuer.addAssignment(row);
    return valuer.total();
}

BuiltIns designationNames() {
    return names;
}

} // namespace nomina
