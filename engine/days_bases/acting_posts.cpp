#include "engine/days_bases/day_rules.hpp"
#include "engine/days_bases/days_and_bases.hpp"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace nomina {
namespace {

constexpr std::string_view QryNmEncargoValor = R"(
    SELECT fec_ienc, fec_fenc, sue_basr, con_fi1r, con_fi2r, con_fi3r FROM nm_encar
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND tip_enca = 'D'
       AND (fec_ienc BETWEEN :first AND :last OR fec_fenc BETWEEN :first AND :last
            OR (fec_ienc < :first AND fec_fenc > :last)))";

constexpr std::string_view postsWithScales = R"(
    SELECT fec_ienc, fec_fenc, cod_escr FROM nm_encar
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_fenc >= :first AND fec_ienc <= :last
     ORDER BY fec_ienc, fec_fenc)";

constexpr std::string_view QryNmEscar = "SELECT div_pafe FROM nm_escar WHERE cod_empr = :company AND cod_esca = :scale";

constexpr std::string_view noScale = "0";

/// Days that are paid at one monthly value: an acting post, or a stretch of the salary history.
struct Segment {
    DateRange days;
    Extended value = 0;
};
using Segments = std::vector<Segment>;

bool covers(const Segment& segment, DateRange window) {
    return segment.days.from <= window.from && segment.days.to >= window.to;
}

void sortByStart(Segments& segments) {
    std::ranges::sort(segments, {},
                      [](const Segment& each) { return std::tie(each.days.from, each.days.to, each.value); });
}

template <class Test>
Segments those(const Segments& segments, Test hasDays) {
    Segments chosen;
    std::ranges::copy_if(segments, std::back_inserter(chosen), hasDays, &Segment::days);
    return chosen;
}

Segments postsIn(const DaysAndBases& engine, const Row& employee, FixedValue which, DateRange window) {
    Segments posts;
    for (const Row& row : engine.select(QryNmEncargoValor, engine.keyOf(employee), window))
        posts.push_back({row.range("fec_ienc", "fec_fenc"), row.number(columnsOf(which).acting)});
    sortByStart(posts);
    return posts;
}

/// The history of the changes made before the window's last day; none when the first post leaves no day to it.
Segments historyAround(const Segments& posts, const DaysAndBases& engine, const Row& employee, FixedValue which,
                       DateRange window) {
    Segments history;
    if (!posts.empty() && covers(posts.front(), window))
        return history;
    for (const Row& row : engine.AbrirHSuelMaximos(employee, window.to)) {
        const Segment next{{row.date("fec_nove"), window.to}, row.number(columnsOf(which).value)};
        if (next.days.from == window.to)
            break;
        std::erase_if(history, [&](const Segment& earlier) {
            return earlier.days.from == next.days.from && earlier.value == next.value;
        });
        if (!history.empty())
            history.back().days.to = next.days.from - 1;
        history.push_back(next);
    }
    return history;
}

/// Compares the values before, in and after the posts, carrying the last two it saw from one stage to the next.
///
/// The last segment of a stage is never looked ahead to: it meets only the value that was looked at before it.
class ChangeFinder {
public:
    bool finds(const Segments& posts, const Segments& history, DateRange window) {
        return changesBefore(posts.front(), history, window) || changesAmong(posts) ||
               changesAfter(posts.back(), history, window) || differ();
    }

private:
    bool changesBefore(const Segment& firstPost, const Segments& history, DateRange window) {
        const Date start = firstPost.days.from;
        const auto precedes = [&](DateRange days) { return days.from < start && days.to >= window.from; };
        if (start >= window.from && walk(those(history, precedes)))
            return true;
        next_ = firstPost.value;
        return current_ > 0 && differ();
    }

    bool changesAmong(const Segments& posts) {
        for (std::size_t position = 0; position < posts.size(); ++position)
            if (step(posts, position) && differ())
                return true;
        return false;
    }

    bool changesAfter(const Segment& lastPost, const Segments& history, DateRange window) {
        const Date end = lastPost.days.to;
        const auto follows = [&](DateRange days) {
            return days.from >= end || (days.from < window.from && days.to > end) ||
                   DateRange{window.from, end}.contains(days.to);
        };
        return end < window.to && walk(those(history, follows));
    }

    bool walk(const Segments& segments) {
        for (std::size_t position = 0; position < segments.size(); ++position) {
            step(segments, position);
            if (differ())
                return true;
        }
        return false;
    }

    /// Stands on a segment, and tells whether it could look ahead.
    bool step(const Segments& segments, std::size_t position) {
        current_ = segments[position].value;
        if (position + 2 >= segments.size())
            return false;
        next_ = segments[position + 1].value;
        return true;
    }

    bool differ() const { return next_ > 0 && current_ != next_; }

    Extended current_ = 0;
    Extended next_ = 0;
};

/// The posts inside the window, in order and apart: a day that two of them hold goes to the one that started later.
Segments withoutOverlaps(const Segments& posts, DateRange window) {
    Segments held;
    for (const Segment& post : posts) {
        const std::optional<DateRange> days = IntersecRangNum(window, post.days);
        if (!days)
            continue;
        Segments pieces{{*days, post.value}};
        for (const Segment& earlier : held)
            for (const DateRange rest : {DateRange{window.from, days->from - 1}, DateRange{days->to + 1, window.to}})
                if (const std::optional<DateRange> kept = IntersecRangNum(rest, earlier.days))
                    pieces.push_back({*kept, earlier.value});
        held = std::move(pieces);
    }
    sortByStart(held);
    return held;
}

/// The days of a segment, by the employee's day count for severance.
int DiasSueldo(DateRange days, const Row& employee) {
    const DayMode mode = employee.is("cal_liqc", "A") ? DayMode::calendar : DayMode::commercial;
    const bool from31stTo31st = is31st(days.from) && is31st(days.to);
    return DiasEntre(days, mode) - (from31stTo31st ? 1 : 0);
}

/// Adds the history's share of some days without a post. A change on their last day is not seen.
void SumarHistoriaSueldo(Segments& valued, const Segments& history, DateRange part) {
    for (const Segment& segment : history)
        if (const auto days = IntersecRangNum(part, segment.days); days && segment.days.from < part.to)
            valued.push_back({*days, segment.value});
}

/// The posts, and the history before, between and after them.
Segments fillGaps(const Segments& posts, const Segments& history, DateRange window) {
    Segments valued;
    Date firstFree = window.from;
    for (const Segment& post : posts) {
        SumarHistoriaSueldo(valued, history, {firstFree, post.days.from - 1});
        valued.push_back(post);
        firstFree = post.days.to + 1;
    }
    // A single day after the last post is neither valued nor counted.
    if (posts.empty() || firstFree < window.to)
        SumarHistoriaSueldo(valued, history, {firstFree, window.to});
    return valued;
}

} // namespace

ActingChange DaysAndBases::FNmCambioCuotaEncargo(const Row& parameters, const Row& employee, int PSiCodConc,
                                                 DateRange window) const {
    const std::optional<FixedValue> which = fixedValueOf(parameters, PSiCodConc);
    if (!which)
        return {};
    Segments posts = postsIn(*this, employee, *which, window);
    std::erase_if(posts, [](const Segment& post) { return post.value <= 0; });
    if (posts.empty())
        return {};
    return {
        .changed = ChangeFinder().finds(posts, historyAround(posts, *this, employee, *which, window), window),
        .gBoEncargo = true,
        .gDoSueEncar = posts.size() == 1 && covers(posts.front(), window) ? posts.front().value : 0,
    };
}

Extended DaysAndBases::CalculaPromedioEncargo(const Row& parameters, const Row& employee, int PSiCodConc,
                                              DateRange window) const {
    const std::optional<FixedValue> which = fixedValueOf(parameters, PSiCodConc);
    if (!which)
        return 0;
    const Segments posts = postsIn(*this, employee, *which, window);
    const Segments history = historyAround(posts, *this, employee, *which, window);

    Extended weighted = 0;
    int totalDays = 0;
    for (const Segment& segment : fillGaps(withoutOverlaps(posts, window), history, window)) {
        const int days = DiasSueldo(segment.days, employee);
        weighted += days * segment.value;
        totalDays += days;
    }
    if (employee.is("cal_liqc", "C"))
        totalDays = std::min(totalDays, commercialYear);
    return weighted > 0 ? divideOrZero(weighted, totalDays) : 0;
}

Extended DaysAndBases::PNmDiasTren(DateRange window) {
    Extended total = 0;
    std::string scale(noScale);
    for (const Row& post : select(postsWithScales, runContract(), window)) {
        // A post without a scale keeps that of the post before it.
        if (!post.isNull("cod_escr"))
            scale = post.text("cod_escr");
        const std::optional<DateRange> days = IntersecRangNum(window, post.range("fec_ienc", "fec_fenc"));
        if (days && scale != noScale && select(QryNmEscar, gSmCodigoEmpresa, scale).isYes("div_pafe"))
            total += DiasEntre(*days, DayMode::commercial) -
                     DiasNoTrabajados(runEmployee(), runAbsences(), *days, DayMode::commercial, Absences::all);
    }
    return total;
}

} // namespace nomina
