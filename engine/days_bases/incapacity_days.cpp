/*
 * Counts the days of incapacity and of other absences that fall in a window, and records special
 * cases in the engine's flags. The statements are assembled from shared pieces: absences joined to
 * the incapacity concepts and, where needed, to their certificates. CalcDiasIncapacidad reads a
 * wider range, cuts each absence to the window and lets IncapacityCounter value the overlap. The
 * totals over certificates treat extensions separately, so that a chain of them is not counted
 * twice. Some flags are cleared at the start of a count and others are just set or added to, so
 * the order of calls affects what they hold.
 */
#include "engine/days_bases/day_rules.hpp"
#include "engine/days_bases/days_and_bases.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

/// A statement over a contract's absences `a` of incapacity concepts `b`; `rest` goes on from its WHERE clause.
std::string overIncapacities(std::string_view columns, std::string_view rest, std::string_view join = {}) {
    // The span columns come first in every such statement because spanOf and the overlap tests
    // need them; columns, join and rest are pasted in as SQL text.
    return fmt::format(R"(
    SELECT a.fec_desd, a.fec_hast, {} FROM nm_diasn a
      JOIN nm_painc b ON b.cod_empr = a.cod_empr AND b.cod_conc = a.cod_conc {}
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract AND {})",
                       columns, join, rest);
}

/// The same over those that have a certificate `c`.
std::string overCertificates(std::string_view columns, std::string_view rest) {
    return overIncapacities(columns, rest, R"(
      JOIN nm_incap c
        ON c.cod_empr = a.cod_empr AND c.cod_empl = a.cod_empl AND c.nro_cont = a.nro_cont AND c.rmt_dias = a.rmt_dias)");
}

// These strings are initialised in the order they are written, so this one has to stay above the
// statements that are built from it.
const std::string whollyInside = "a.fec_desd >= :first AND a.fec_hast <= :last";
const std::string allIncapacities = overIncapacities("a.num_dias, b.gen_unpa, a.fec_desd AS fec_inic", whollyInside);
const std::string extendedIncapacities = overCertificates("a.num_dias, b.gen_unpa, a.fec_desd AS fec_inic, c.num_diat",
                                                          whollyInside + " AND c.ind_prga = 'S'");
// Here fec_inic is the certificate's own date, while the two statements above use the start of the
// absence. That decides the period in which a gen_unpa incapacity is counted.
const std::string certifiedIncapacities =
    overCertificates("a.num_dias, b.gen_unpa, c.fec_inic, c.num_diat, b.tip_inca, b.lic_pate", whollyInside);

/// allIncapacities reads only the absences and the kinds of their concepts.
constexpr std::array<std::string_view, 2> allIncapacitiesTables{"nm_diasn", "nm_painc"};

const std::string QryDiasNIncap = overIncapacities("a.cod_conc", meetsWindow("a.fec_desd", "a.fec_hast"));

constexpr std::string_view anyKind = "*";
// The kind is compared with both '*' and the certificate's kind, so passing anyKind lets every
// certificate through with the same statement.
const std::string ofKind = fmt::format(":kind IN ('{}', c.tip_inca) AND ", anyKind);
const std::string certificatesLatestFirst =
    overCertificates("c.num_dias, c.ind_prga, c.num_inpr",
                     ofKind + meetsWindow("c.fec_desd", "c.fec_hast") + " ORDER BY c.rmt_inca DESC");
// Finds the certificate whose num_reso is the extended number together with those whose num_inpr
// names it.
const std::string chainOfCertificates =
    overCertificates("c.num_dias", ofKind + ":extended IN (c.num_reso, c.num_inpr) ORDER BY c.rmt_inca");

const std::string QryNmIncapTot = fmt::format(R"(
    SELECT fec_desd, fec_hast, num_diat, num_reso, num_inpr, ind_prga FROM nm_incap
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND {}
     ORDER BY fec_desd, rmt_inca)",
                                              meetsWindow("fec_desd", "fec_hast"));

const std::string interruptionsOfConcept = fmt::format(R"(
    SELECT a.fec_desd, a.fec_hast FROM nm_diasn a
      JOIN nm_conce c ON c.cod_empr = a.cod_empr AND c.cod_conc = a.cod_conc
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract
       AND a.cod_conc = :concept AND c.int_cont = 'S' AND {}
     ORDER BY a.fec_desd, a.rmt_dias)",
                                                       meetsWindow("a.fec_desd", "a.fec_hast"));

constexpr std::string_view longIncapacityConceptFlag = "Z0000095";
constexpr std::string_view maternityLeave = "LMA";

const std::string& statementFor(IncapacityScope scope) {
    switch (scope) {
    case IncapacityScope::all: return allIncapacities;
    case IncapacityScope::extensions: return extendedIncapacities;
    default: return certifiedIncapacities;
    }
}

std::string_view codeOf(IncapacityKind kind) {
    switch (kind) {
    case IncapacityKind::illness: return "IGE";
    case IncapacityKind::workAccident: return "ATR";
    case IncapacityKind::occupationalDisease: return "EPR";
    case IncapacityKind::maternity: return maternityLeave;
    }
    return anyKind;
}

/// Counts incapacities against one window, raising the engine's flags as it goes.
struct IncapacityCounter {
    DaysAndBases& engine;
    DateRange window;
    DayMode mode;
    IncapacityScope scope;

    // An incapacity with gen_unpa counts whole or not at all: 10 days starting on the 28th give 10
    // in a window that ends on the 30th, and 0 in the next one.
    Extended daysOf(const Row& incapacity, DateRange overlap) const {
        // Such an incapacity is paid at once, in the period in which it starts.
        if (incapacity.isYes("gen_unpa"))
            return window.contains(incapacity.date("fec_inic")) ? incapacity.integer("num_dias") : 0;
        // The scope is tested first because the statement for all incapacities does not select
        // num_diat.
        if (scope != IncapacityScope::all && overlap.to.month() == february && overlap.to.isLastOfMonth() &&
            std::max(incapacity.number("num_dias"), incapacity.number("num_diat")) > longIncapacityDays)
            engine.gBoIncapFeb180 = true;
        return overlap.isOneDay() ? loneDay(incapacity, overlap.from) : daysTakenFrom(window, overlap, mode);
    }

    // For an incapacity of a single day the recorded num_dias is taken, which may differ from 1;
    // one day cut from a longer incapacity counts as 1. On a 31st a day is taken off, so that 1
    // becomes 0, and the flag tells of it.
    Extended loneDay(const Row& incapacity, Date day) const {
        const Extended days = spanOf(incapacity).isOneDay() ? incapacity.number("num_dias") : 1;
        if (!is31st(day))
            return days;
        engine.gBoIncapDia31 = true;
        return days - 1;
    }
};

bool isExtension(const Row& certificate) {
    return certificate.isYes("ind_prga");
}

/// Certificate numbers compare as text.
bool isExtendedIn(const Dataset& certificates, const Row& certificate) {
    // As text, "10" sorts before "9", so the outcome depends on how the numbers are written.
    const std::string number = certificate.text("num_reso");
    for (const Row& other : certificates) {
        if (isExtension(other) && !other.isNull("num_inpr") && other.text("num_inpr") <= number)
            return true;
    }
    return false;
}

int daysInside(DateRange window, const Row& absence, DayMode mode) {
    const auto overlap = IntersecRangNum(window, spanOf(absence));
    return overlap ? DiasEntre(*overlap, mode) : 0;
}

/// An incapacity that began or ends up to a year away may still reach into the window.
DateRange searchedAround(DateRange window) {
    // The statements ask for absences wholly inside this range. A window of 1 to 31 March 2024
    // searches from 1 March 2023 to 31 March 2025.
    return {SumaAFecha(-1, DateUnit::year, window.from), SumaAFecha(1, DateUnit::year, window.to)};
}

} // namespace

void DaysAndBases::readIncapacitiesAhead(const ContractKey& key, DateRange window) const {
    // Reads ahead only once CalcDiasIncapacidad has been asked for all incapacities. Statement,
    // key and widened window must stay the same as in that method for the rows read here to serve
    // it.
    if (incapacitiesAsked_)
        readAhead(allIncapacities, allIncapacitiesTables, key, searchedAround(window));
}

Extended DaysAndBases::CalcDiasIncapacidad(const ContractKey& key, DayMode mode, DateRange window,
                                           IncapacityScope scope) {
    // These two flags describe the latest count alone, whereas gBoIncapFeb180 and gDoDiaIncaMate
    // are not reset here and carry over from call to call.
    gBoIncapDia31 = false;
    gBoPasIn31 = false;
    const IncapacityCounter counter{*this, window, mode, scope};
    incapacitiesAsked_ = incapacitiesAsked_ || scope == IncapacityScope::all;
    Extended total = 0;
    for (const Row& incapacity : select(statementFor(scope), key, searchedAround(window))) {
        // The search range is wider than the window, so many rows may not touch it and are passed
        // over.
        const auto overlap = IntersecRangNum(window, spanOf(incapacity));
        if (!overlap)
            continue;
        const Extended days = counter.daysOf(incapacity, *overlap);
        total += days;
        // The test of the scope comes first because tip_inca and lic_pate are read only by the
        // certified statement.
        if (scope == IncapacityScope::certifiedWithMaternity && incapacity.is("tip_inca", maternityLeave) &&
            !incapacity.isYes("lic_pate"))
            gDoDiaIncaMate += days;
        if (count31sts(*overlap) > 0)
            gBoPasIn31 = true;
    }
    return total;
}

Extended DaysAndBases::CalcDiasTotalesIncapacidad(const ContractKey& key, DateRange window) const {
    const Dataset certificates = select(QryNmIncapTot, key, window);
    Extended single = 0;
    Extended chain = 0;
    for (const Row& certificate : certificates) {
        const DateRange span = spanOf(certificate);
        // Each extension replaces the previous figure, so the last by start date stands for the
        // whole chain. With a num_diat of 40 and an end 5 days past the window, 40 - 5 = 35 days
        // remain.
        if (isExtension(certificate))
            chain = certificate.number("num_diat") - DiasEntre(window.to + 1, span.to, DayMode::commercial);
        else if (!isExtendedIn(certificates, certificate))
            single += DiasEntre(span.from, std::min(span.to, window.to), DayMode::commercial);
    }
    return single + chain;
}

Extended DaysAndBases::CalcDiasTotalesIncapacidadMes(const ContractKey& key, DateRange window) const {
    Extended total = 0;
    for (const Row& incapacity : select(QryDiasNIncap, key, window))
        total += daysInside(window, incapacity, DayMode::commercial);
    return total;
}

Extended DaysAndBases::CalcDiasIncapTotal(const ContractKey& key, DateRange window, IncapacityKind kind) {
    gBoIncapDia31 = false;
    gBoPasIn31 = false;
    const Dataset certificates = select(certificatesLatestFirst, key, codeOf(kind), window);
    // The newest certificate is the current row and decides the route. If it is no extension, the
    // recorded days of all the certificates found are added without cutting them to the window.
    if (!isExtension(certificates))
        return sumOf(certificates, "num_dias");

    const Dataset chain = select(chainOfCertificates, key, codeOf(kind), certificates.text("num_inpr"));
    // The count begins at the later of the window's start and the start of the chain's first row,
    // which is the one with the lowest rmt_inca. A certificate that touches this range adds its
    // full num_dias.
    const DateRange counted{std::max(chain.date("fec_desd"), window.from), window.to};
    Extended total = 0;
    for (const Row& certificate : chain) {
        if (IntersecRangNum(counted, spanOf(certificate)))
            total += certificate.number("num_dias");
    }
    return total;
}

Extended DaysAndBases::CalcDiasIGEM180(const ContractKey& key, DayMode mode, DateRange window) {
    const int conceptCode = Variant(ObtValLumiFlag(longIncapacityConceptFlag)).asInteger();
    const Dataset first = select(interruptionsOfConcept, key, conceptCode, window);
    // Without an absence gDtFecI180 keeps its former value. Otherwise the earliest one supplies
    // both the date and the days, and later ones are ignored.
    if (first.isEmpty())
        return 0;
    gDtFecI180 = first.date("fec_desd");
    return daysInside(window, first, mode);
}

Extended DaysAndBases::Dias31NoTrab(const Row& employee, Dataset& absences, DateRange window, Day31 which) const {
    if (dayModeOf(employee) != DayMode::commercial)
        return 0;
    // The filter is set on the caller's dataset and is not removed here; when the employee's day
    // mode is not commercial, the dataset stays untouched.
    absences.filterBy(fmt::format("cod_empr = {} and cod_empl = {} and int_cont = 'S'", employee.integer("cod_empr"),
                                  employee.int64("cod_empl")));
    Extended total = 0;
    for (const Row& absence : absences) {
        // For an overlap from 30 January to 2 February, Day31::every gives 1 and the other choice
        // 0, since that one looks at the first day alone. Starting on 31 January, both give 1.
        if (const auto overlap = IntersecRangNum(window, spanOf(absence)))
            total += count31sts(which == Day31::every ? *overlap : DateRange{overlap->from, overlap->from});
    }
    return total;
}

} // namespace nomina
