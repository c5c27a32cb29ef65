/*
 * Works out the vacation day counts that formulas ask for by name, from nm_vacac, nm_diasn and the
 * dates and totals held by the engine. The table at the end ties each name to its function, and
 * some entries also name a flag and a field of the engine where the result is kept. The split of
 * the period's vacation days is shared: DIA_VAP1, DIA_VAP2 and DIA_NOHA read different members of
 * engine.vacationSplit.
 */
#include "engine/days_bases/day_rules.hpp"
#include "engine/variables/built_in.hpp"
#include "engine/variables/run_counts.hpp"

#include <algorithm>

namespace nomina {
namespace {

// MIN gives the earliest start among the vacations paid in the period. As an aggregate it returns
// one row even when nothing matches, with a null date.
constexpr std::string_view QryNmVacac = R"(
    SELECT MIN(fec_dis1) AS fec_dis1 FROM nm_vacac
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_pago >= :first AND fec_pago <= :last)";

// Matches an absence that contains the first or the last day, both ends included. For 1 to 31
// January, one from 28 December to 5 January matches, and one from 10 to 15 January does not. An
// absence that covers both edges still comes back once.
constexpr std::string_view absencesOverTheEdges = R"(
    SELECT fec_desd, fec_hast FROM nm_diasn
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
       AND ((fec_desd <= :first AND fec_hast >= :first) OR (fec_desd <= :last AND fec_hast >= :last)))";

// The order by start date matters to taken31sts, which moves to the last row to find the latest
// absence.
constexpr std::string_view absencesEndingIn = R"(
    SELECT fec_desd, fec_hast FROM nm_diasn
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
       AND fec_hast >= :first AND fec_hast <= :last AND fec_desd IS NOT NULL
     ORDER BY fec_desd)";

constexpr std::string_view lastVacationEndingIn = R"(
    SELECT MAX(fec_dis1) AS fec_dis1 FROM nm_vacac
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_dis2 >= :first AND fec_dis2 <= :last)";

constexpr std::string_view rangeOfConcept =
    "SELECT ran_vari FROM nm_proto WHERE cod_empr = :company AND cod_prot = :prototype AND cod_conc = :concept";

constexpr std::string_view partialVacationPayroll = "V";

/// The days between the liquidation and a vacation that is paid in the period but starts after it.
Extended daysBeforeVacation(Variables& engine) {
    const Date start = engine.select(QryNmVacac, engine.runContract(), engine.runPeriod()).date("fec_dis1");
    // A vacation that starts on or before the period's last day leaves nothing to count here.
    if (start <= engine.GDtFec_fina)
        return 0;
    // Neither the liquidation day nor the vacation's first day belongs to the gap: a liquidation
    // on the 20th and a vacation from the 25th give the 21st to the 24th.
    const DateRange gap{engine.GDtFec_liqu + 1, start - 1};
    const DayMode mode = dayModeOf(engine.runEmployee());
    // The last day of February stands for all that the commercial month still lacks.
    if (isCommercialFebruary(mode, gap) && gap.isOneDay() && gap.from.isLastOfMonth())
        return commercialMonth - gap.from.day() + 1;
    return DiasEntre(gap, mode);
}

Extended daysOnVacation(Variables& engine) {
    // A run of type "V" counts up to gDtFec_Vape instead of the period's last day.
    const Date end = engine.gStTipParc == partialVacationPayroll ? engine.gDtFec_Vape : engine.GDtFec_fina;
    return engine.CalcDiasVacaciones(engine.runContract(), dayModeOf(engine.runEmployee()), {engine.GDtFec_Inic, end});
}

void splitVacation(Variables& engine) {
    engine.vacationSplit = engine.CalcularDiasVacaPeriodo(engine.runEmployee(), engine.runPeriod());
}

// Both instantiations use the same flag and the same vacationSplit; the template argument just
// picks the member to return.
template <auto half>
Answer daysInHalfMonth(Variables& engine) {
    onRequest(engine.gBoDia_Vap1, [&] { splitVacation(engine); });
    return engine.vacationSplit.*half;
}

Extended nonBusinessDays(Variables& engine) {
    // With the flag off, the answer comes from totals that the engine already holds: 20 days in
    // GExdia_pagt, 15 in GExdia_tovt and 1 in GExdia_To31 give 6. With it on, the period is split
    // again at each request.
    if (!engine.gBoDia_Noha)
        return engine.GExdia_pagt - engine.GExdia_tovt + engine.GExdia_To31;
    splitVacation(engine);
    return engine.vacationSplit.nonBusiness;
}

/// The vacations that hold the first or last day of a January period, counted up to their own end.
Extended daysAcrossJanuaryEdges(Variables& engine) {
    const DateRange period = engine.runPeriod();
    if (period.from.month() != january && period.to.month() != january)
        return 0;
    Extended days = 0;
    // The start is cut to the period but the end is not. For 1 to 31 January, an absence from 28
    // December to 5 January counts from 1 January, and one from 25 January to 10 February counts
    // through 10 February.
    for (const Row& absence :
         engine.select(absencesOverTheEdges, engine.runContract(), vacationConceptOf(engine), period))
        days += DiasEntre(std::max(absence.date("fec_desd"), period.from), absence.date("fec_hast"), DayMode::calendar);
    return days;
}

Extended paid31sts(Variables& engine) {
    return engine.DiasAjusteVacaciones(engine.runEmployee(), engine.runPeriod());
}

/// The 31sts inside the vacations that the employee returns from, and inside those that led up to the last one.
Extended taken31sts(Variables& engine) {
    const ContractKey key = engine.runContract();
    // Starts one day early to take in a vacation that ended on the eve of the period, such as one
    // ending 31 May when the period opens on 1 June.
    const DateRange window{engine.GDtFec_Inic - 1, engine.GDtFec_fina};
    Dataset absences = engine.select(absencesEndingIn, key, vacationConceptOf(engine), window);
    // Without absence rows, the start of the latest vacation in nm_vacac that ended in the window
    // is used; with neither, the answer is 0.
    if (absences.isEmpty()) {
        const std::optional<Date> start = engine.select(lastVacationEndingIn, key, window).optionalDate("fec_dis1");
        return start ? engine.CalcularDiasAjustes(key, *start) : 0;
    }

    Extended days = 0;
    for (const Row& absence : absences)
        days += count31sts(spanOf(absence));
    // The loop has gone through the rows, so the cursor is set on the latest start before its date
    // is read.
    absences.last();
    return days + engine.CalcularDiasNAjustes(key, absences.date("fec_desd"));
}

Extended vacationDaysToLiquidate(Variables& engine) {
    return engine.CalcularDiasVacaciones(engine.runEmployee(), engine.GDtFec_liqu);
}

Extended yearsAccrued(Variables& engine) {
    return yearsWorked(engine, "fec_vaca", engine.gDtFec_fnpv);
}

/// Fifteen days a year, to four decimals. The trace keeps a binary fraction from falling just short of them.
Extended daysEarned(Variables& engine) {
    constexpr Extended earnedPerDay = 15.0L / 365;
    constexpr Extended trace = 1e-8L;
    // Scaling by 1000 and rounding to one decimal gives four decimals in the end. For 100 days,
    // 4.109589 becomes 4109.589, then 4109.6, then 4.1096, and the trace makes it 4.10960001.
    return RedondearFloat(engine.GExdia_trab * earnedPerDay * 1000, -1) / 1000 + trace;
}

/// Looks up the years that ANO_ANTP counted; they are 0 until a formula has asked for it.
Extended daysBySeniority(Variables& engine) {
    const Dataset line = engine.select(rangeOfConcept, engine.gSmCodigoEmpresa, engine.gSmProLiqu, engine.gSmCodConc);
    if (line.isNull("ran_vari"))
        return 0;
    // Years that fall in no bracket take the value of an empty Bracket instead of failing.
    return engine.PNmCalRango(line.integer("ran_vari"), engine.GExano_antp).value_or(Bracket{}).value;
}

// The daysInHalfMonth entries stand without a wrapper because that template already returns an
// Answer; the other functions return a plain number.
constexpr BuiltIn names[] = {
    {"ANO_VAPE", computed<yearsAccrued>},
    {"CAN_TIRE", computed<daysEarned>},
    {"DIA_AJUV", computed<taken31sts>},
    {"DIA_AJVA", computed<paid31sts>},
    {"DIA_ANVA", cached<&Variables::GBoDia_anva, &Variables::GExDia_anva, daysBeforeVacation>},
    {"DIA_NOHA", computed<nonBusinessDays>},
    {"DIA_VADE", computed<daysBySeniority>},
    {"DIA_VAP1", daysInHalfMonth<&VacationSplit::firstHalf>},
    {"DIA_VAP2", daysInHalfMonth<&VacationSplit::secondHalf>},
    {"DIA_VAPE", cached<&Variables::gBoDia_vape, &Variables::GExDia_vape, daysOnVacation>},
    {"DIA_VLIQ", computed<vacationDaysToLiquidate>},
    {"DIA_VTOT", computed<daysAcrossJanuaryEdges>},
};

} // namespace

BuiltIns vacationDayNames() {
    return names;
}

} // namespace nomina
