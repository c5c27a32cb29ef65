/*
 * Measures how long an employee worked without a break, judged by clock records on days with a
 * scheduled shift. CalcDiasHabilesMarcaciones finds the post held on the day of the novelty, takes
 * the best run within it, and lengthens that run with the days of other posts that touch its ends.
 * The run and both extensions rest on classifyDays, which decides what breaks a run.
 */
#include "engine/days_bases/calendar_days.hpp"
#include "engine/days_bases/day_rules.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/format_settings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace nomina {
namespace {

// A clock record counts only on a day on which a shift was scheduled.
constexpr std::string_view QryNmCtrre = R"(
    SELECT r.fec_sist FROM nm_ctrre r
      JOIN nm_srotf s
        ON s.cod_empr = r.cod_empr AND s.cod_empl = r.cod_empl AND s.nro_cont = r.nro_cont AND s.fec_desd = r.fec_sist
     WHERE r.cod_empr = :company AND r.cod_empl = :employee AND r.nro_cont = :contract
       AND r.fec_sist BETWEEN :first AND :last)";

constexpr std::string_view postHolding = R"(
    SELECT fec_ienc, fec_fenc FROM nm_encar
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_ienc <= :day AND fec_fenc >= :day
     ORDER BY fec_ienc DESC, fec_fenc DESC)";

// Both dates must differ, so a post that shares its start or its end with the one already measured
// is left out.
const std::string otherPosts = fmt::format(R"(
    SELECT fec_ienc, fec_fenc FROM nm_encar
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND {} AND fec_ienc <> :post_first AND fec_fenc <> :post_last)",
                                           meetsWindow("fec_ienc", "fec_fenc"));

struct Day {
    Date date;
    bool clocked = false;
    bool breaksRun = false; ///< A working day without a clock record.
};

std::vector<Day> classifyDays(const DaysAndBases& engine, const ContractKey& key, const Calendar& calendar,
                              DateRange window) {
    std::set<Date> records;
    for (const Row& record : engine.select(QryNmCtrre, key, window))
        records.insert(record.date("fec_sist"));

    std::vector<Day> days;
    for (const Row& row : readCalendar(engine, calendar, window)) {
        const Date date = row.date("fec_cale");
        const bool clocked = records.contains(date);
        // A non-working day without a record neither counts as clocked nor breaks the run: clocked
        // Friday, free weekend and clocked Monday form one run, while an unclocked working Tuesday
        // ends it.
        days.push_back({.date = date, .clocked = clocked, .breaksRun = !clocked && !isNonWorking(row)});
    }
    return days;
}

int lengthOfFirstRun(const std::vector<Day>& days) {
    // Non-working days count here too, unlike in ClockedRun::businessDays: clocked, free, clocked,
    // break gives 3. When nothing breaks the run, the length is that of the whole list, and 0 for
    // an empty one.
    return static_cast<int>(std::ranges::find_if(days, &Day::breaksRun) - days.begin());
}

bool areAdjacent(Date earlier, Date later, DayMode mode) {
    // Both ends are counted, so the 14th and the 15th are 2 days apart.
    return DiasEntre(earlier, later, mode) == 2;
}

} // namespace

Extended DaysAndBases::CalcDiasHabilesMarcaciones(const ContractKey& key, DayMode mode, const Calendar& calendar,
                                                  DateRange window, Date pDtFecNove) const {
    // A time of day would put the novelty after a post that ends at midnight of that same date.
    const Dataset holding = select(postHolding, key, pDtFecNove.atMidnight());
    if (holding.isEmpty())
        throw Error("No se Encuentra Registro en Encargos para la Novedad de Fecha " +
                    formatDate(pDtFecNove, "DD/MM/YYYY"));
    const DateRange post = holding.range("fec_ienc", "fec_fenc");
    const ClockedRun run = DiasHabilesContinuosMarcacion(key, calendar, post);

    Extended total = run.businessDays;
    for (const Row& row : select(otherPosts, key, window, post)) {
        const DateRange other = row.range("fec_ienc", "fec_fenc");
        // The ends of the run are compared, not those of the post. In a post from the 1st to the
        // 15th whose run covers 3 to 12, another post starting on the 16th adds nothing; had the
        // run reached the 15th, it would.
        if (areAdjacent(other.to, run.span.from, mode))
            total += DiasHabilesContinuiosMarcacionFechaFinal(key, calendar, other.to);
        if (areAdjacent(run.span.to, other.from, mode))
            total += DiasHabilesContinuiosMarcacionFechaInicial(key, calendar, other.from);
    }
    return total;
}

ClockedRun DaysAndBases::DiasHabilesContinuosMarcacion(const ContractKey& key, const Calendar& calendar,
                                                       DateRange window) const {
    // The run with the most clocked days; of two alike, the later.
    ClockedRun best;
    ClockedRun current;
    for (const Day& day : classifyDays(*this, key, calendar, window)) {
        if (day.breaksRun) {
            current = {};
            continue;
        }
        current.span = {current.span.from.isZero() ? day.date : current.span.from, day.date};
        if (day.clocked)
            ++current.businessDays;
        // Equality lets a later run win a tie, and also lets free days stretch the span: after
        // five clocked days ending on Friday, a free weekend keeps the count at 5 but moves the
        // end to Sunday, next to a post that starts on Monday.
        if (current.businessDays >= best.businessDays)
            best = current;
    }
    return best;
}

int DaysAndBases::DiasHabilesContinuiosMarcacionFechaFinal(const ContractKey& key, const Calendar& calendar,
                                                           Date pDtFecTerm) const {
    std::vector<Day> days = classifyDays(*this, key, calendar, {GDtFec_Inic, pDtFecTerm});
    // The calendar comes oldest first; reversed, the first run is the one that ends at pDtFecTerm.
    // It can reach back to GDtFec_Inic, past the start of the post.
    std::ranges::reverse(days);
    return lengthOfFirstRun(days);
}

int DaysAndBases::DiasHabilesContinuiosMarcacionFechaInicial(const ContractKey& key, const Calendar& calendar,
                                                             Date pDtFecPrin) const {
    return lengthOfFirstRun(classifyDays(*this, key, calendar, {pDtFecPrin, GDtFec_fina}));
}

} // namespace nomina
