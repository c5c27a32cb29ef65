/*
 * Turns a unit, a count and an end date into the window that closes on that date, and answers
 * related questions about the pay periods in NM_PERIO. pNmCalFecPeriodo hands each unit but days
 * to a helper that finds the first day; the end is returned as given. For months, years and
 * semesters a count of 0 means the calendar one under way, and for listed periods the one holding
 * the end date.
 */
#include "engine/days_bases/day_rules.hpp"
#include "engine/days_bases/days_and_bases.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/format_settings.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

// Newest first, so that the row at position count - 1 begins the window.
constexpr std::string_view periodsBegunBy = R"(
    SELECT fec_desd FROM nm_perio
     WHERE cod_empr = :company AND cod_pare = :schedule AND fec_desd <= :day
     ORDER BY fec_desd DESC)";

constexpr std::string_view periodHolding = R"(
    SELECT fec_desd FROM nm_perio
     WHERE cod_empr = :company AND cod_pare = :schedule AND fec_desd <= :day AND fec_hast >= :day
     ORDER BY fec_desd)";

constexpr std::string_view nextPeriodEnd = R"(
    SELECT MIN(fec_hast) AS fec_hast FROM nm_perio
     WHERE cod_empr = :company AND cod_pare = :schedule AND fec_hast >= :day)";

constexpr std::string_view vacationRowDates = R"(
    SELECT fec_inic, fec_fina FROM nm_preno
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
     ORDER BY fec_acum, fec_inic)";

// A period counts if it shares even one day with the range. CASE gives null for the other
// per_mese, which COUNT leaves out.
constexpr std::string_view periodsTouched = R"(
    SELECT COUNT(CASE WHEN per_mese = 1 THEN 1 END) AS num_uno1, COUNT(CASE WHEN per_mese = 2 THEN 1 END) AS num_dos2
      FROM nm_perio
     WHERE cod_empr = :company AND cod_pare = :schedule AND fec_hast >= :first AND fec_desd <= :last)";

constexpr char listedPeriods = 'P';
constexpr char periodsOfFixedLength = 'D';
constexpr int daysPerWeek = 7;
constexpr int monthsPerSemester = 6;

bool isLeapDay(Date date) {
    return date.month() == february && date.day() == 29;
}

Date startOfWeeks(int count, Date end) {
    // One week to 14 June starts on 8 June. A count of 0 or less takes the same seven days,
    // without the 31st rule.
    return count > 0 ? pastThe31st(end - daysPerWeek * count + 1) : end - daysPerWeek + 1;
}

Date startOfMonths(const DaysAndBases& engine, int count, Date end) {
    if (count <= 0)
        return PrimerDiaDelMes(end);
    // The end of February is stepped back from 1 March: one month to 28 February 2023 starts on 1
    // February, where the ordinary route would give 29 January.
    Date start = end.month() == february && end.isLastOfMonth() ? SumaAFecha(-count, DateUnit::month, end + 1)
                                                                : SumaAFecha(-count, DateUnit::month, end) + 1;
    // One month to 28 March 2024 would start on 29 February and starts on 1 March instead.
    if (isLeapDay(start))
        ++start;
    // One month to 30 June gives 31 May, which goes through pastThe31st unless this is a
    // definitive liquidation whose window ends on another day than GDtFec_liqu.
    const bool keeps31st = engine.isDefinitiveLiquidation() && engine.GDtFec_liqu != end;
    return keeps31st ? start : pastThe31st(start);
}

Date startOfYears(int count, Date end) {
    if (count == 0)
        return EneroPrimero(end);
    // A window ending on 29 February is measured from the 28th, a day that every year has: one
    // year to 29 February 2024 starts on 1 March 2023.
    return pastThe31st(SumaAFecha(-count, DateUnit::year, isLeapDay(end) ? end - 1 : end) + 1);
}

Date startOfSemesters(int count, Date end) {
    if (count == 0)
        return {end.year(), end.month() <= monthsPerSemester ? january : january + monthsPerSemester, 1};
    // One semester to 31 December starts on 1 July. To 31 August it starts on 1 March in 2023 and
    // on 29 February in 2024.
    const Date before = SumaAFecha(-monthsPerSemester * count, DateUnit::month, end);
    // The semester that ends on 31 August takes in a leap day.
    return is31st(end) && isLeapDay(before) ? before : before + 1;
}

Date startOfListedPeriods(const DaysAndBases& engine, int count, Date end, int schedule) {
    const Dataset periods =
        engine.select(count == 0 ? periodHolding : periodsBegunBy, engine.gSmCodigoEmpresa, schedule, end);
    // Must come before the row is picked: with no rows, the unsigned subtraction below would wrap
    // around.
    if (periods.isEmpty())
        throw Error(fmt::format("No Existe Periodo de Pago Definido Para \r Fechas Posteriores A {}", formatDate(end)));
    // A count of 0 takes the first row. With fewer periods than asked for, the oldest one is used:
    // 3 wanted out of 2 gives the second row.
    const auto wanted = static_cast<std::size_t>(std::max(count, 1));
    return periods.rowAt(std::min(wanted, periods.rowCount()) - 1).date("fec_desd");
}

Date startOfPayPeriods(const DaysAndBases& engine, int count, Date end, const PaySchedule& schedule) {
    if (schedule.PChTipPago == listedPeriods)
        return startOfListedPeriods(engine, count, end, schedule.PInCodPare);
    if (schedule.PChTipPago == periodsOfFixedLength)
        return end - (count == 0 ? 1 : count) * schedule.PSiDiaPeri + 1;
    throw Error(fmt::format("Tipo de pago desconocido: \"{}\".", Variant(schedule.PChTipPago).asText()));
}

} // namespace

DateRange DaysAndBases::pNmCalFecPeriodo(WindowUnit unit, int count, Date end, const PaySchedule& schedule) const {
    switch (unit) {
    case WindowUnit::days: return {end - count + 1, end};
    case WindowUnit::weeks: return {startOfWeeks(count, end), end};
    case WindowUnit::months: return {startOfMonths(*this, count, end), end};
    case WindowUnit::years: return {startOfYears(count, end), end};
    case WindowUnit::semesters: return {startOfSemesters(count, end), end};
    case WindowUnit::payPeriods: return {startOfPayPeriods(*this, count, end, schedule), end};
    }
    // Reached when the unit was converted from a letter outside the enumeration, which its char
    // type allows.
    throw Error(fmt::format("Unidad de tiempo desconocida: \"{}\".", Variant(unit).asText()));
}

Date DaysAndBases::UltimoDiaDelPeriodo(int PInCodPare, Date date) const {
    return select(nextPeriodEnd, gSmCodigoEmpresa, PInCodPare, date).date("fec_hast");
}

Extended DaysAndBases::AjustaValor(const Row& employee, Date PDtFecFina, Extended PDeValAcum) const {
    UltimoDiaDelPeriodo(employee.integer("cod_pare"), PDtFecFina);
    return PDeValAcum;
}

PeriodCounts DaysAndBases::PNmPeriodos(const ContractKey& key, int pSmCodPare) const {
    // Only the first row, by fec_acum and then fec_inic, supplies the dates.
    const Dataset vacation = select(vacationRowDates, key, runParameters().integer("cod_vact"));
    if (vacation.isEmpty())
        return {};
    const Dataset counts = select(periodsTouched, key.company, pSmCodPare, vacation.range("fec_inic", "fec_fina"));
    return {.first = counts.integer("num_uno1"), .second = counts.integer("num_dos2")};
}

DateRange DaysAndBases::FechasBimestreAnterior(Date PDtFecLiqu) {
    const int month = PDtFecLiqu.month();
    // Blocks start in odd months. For 20 April 2024 the block starts on 1 March, so the result is
    // 1 January to 29 February; a January date gives November and December of the year before.
    const Date blockStart(PDtFecLiqu.year(), month % 2 == 0 ? month - 1 : month, 1);
    return {SumaAFecha(-2, DateUnit::month, blockStart), blockStart - 1};
}

} // namespace nomina
