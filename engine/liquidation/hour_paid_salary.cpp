/*
 * Pays the salary hours that reported novelties leave uncovered, or the whole period when there
 * are none. liquidate takes the exchange rate, refuses overlapping novelties before paying any,
 * then runs payAround for each novelty or payWholePeriod once. Both cut their days at the salary
 * changes with piecesOf and multiply the hours of each piece by hourlyRate. piecesOf also sets
 * lastPiece_, which liquidate and topUpMonth read afterwards, so the top-up has to come last.
 */
#include "engine/liquidation/steps.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

// A company that pays by the hour reports the hours as novelties of the salary concept. Each stands for a span of
// eight-hour days; what the novelties leave out is paid here, at the hourly rate of the salary then in force.
namespace nomina {
namespace {

constexpr int hoursPerMonth = 240;
constexpr int midMonth = 15;
constexpr int hourPaidSequence = 1;

// The date order is what lets refuseOverlaps compare each novelty with just the one before it.
constexpr std::string_view QryNovedGe = R"(
    SELECT a.can_nove, a.fec_real, a.obs_erva
      FROM nm_noved a JOIN nm_parco b ON b.cod_empr = a.cod_empr AND a.cod_conc IN (b.cod_suel, b.cod_inte)
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract
       AND a.fec_real BETWEEN :first AND :last
     ORDER BY a.fec_real, a.sec_conc)";

const std::string QryNovPag = overPaidRows(R"(
    SELECT SUM(a.can_acum) AS can_acum
      FROM @paid a JOIN nm_parco b ON b.cod_empr = a.cod_empr AND a.cod_conc IN (b.cod_suel, b.cod_inte)
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract
       AND a.fec_acum BETWEEN :first AND :last)");

// The newest salary comes first because piecesOf walks back from the end of a span; MAX keeps one
// salary for a date that has several rows.
constexpr std::string_view QrySueldos = R"(
    SELECT MAX(sue_basi) AS sue_basi, fec_nove FROM nm_hsuel
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND fec_nove <= :last
     GROUP BY fec_nove
     ORDER BY fec_nove DESC)";

enum class HoursFrom { novelties, paidRows };

/// Days that have one salary.
struct Piece {
    DateRange days;
    Extended salary = 0;
};

// Hours are rounded down to whole days, and a result of 0 becomes one day: 16 or 20 hours from the
// 10th cover the 10th and 11th, while 4 hours cover just the 10th.
DateRange spanOf(const Row& novelty) {
    const int days = wholePart(novelty.number("can_nove") / hoursPerDay);
    const Date first = novelty.date("fec_real");
    return {first, first + (days == 0 ? 1 : days) - 1};
}

Extended calendarHours(DayCounts days) {
    return (days.worked + days.notWorked) * hoursPerDay;
}

[[noreturn]] void refuseExcessHours(DayCounts days) {
    throw Error(
        fmt::format("El Empleado tiene novedades con mas de {} Horas !!!", Variant(calendarHours(days)).asText()));
}

class HourPaidSalary {
public:
    // Members are initialised in the order of their declaration, so employee_ has to stay declared
    // ahead of key_, which is computed from it.
    HourPaidSalary(Liquidation& engine, const ConceptArguments& call)
        : engine_(engine), call_(call), employee_(call.QryEmpleados),
          key_(engine.keyOf(employee_)), window_{call.pDtFecInic, call.PDtFecLiqu} {}

    void liquidate() {
        if (const std::optional<Extended> rate = engine_.exchangeRate(key_, window_))
            exchangeRate_ = engine_.gDoTrmValo = *rate;

        const Dataset novelties = engine_.select(QryNovedGe, key_, window_);
        refuseOverlaps(novelties);
        for (const Row& novelty : novelties)
            payAround(novelty);
        if (novelties.isEmpty())
            payWholePeriod();
        if (call_.isSettlement() || (!novelties.isEmpty() && lastPiece_.to.day() > midMonth))
            topUpMonth();
    }

private:
    void refuseOverlaps(const Dataset& novelties) const {
        Date previousEnd = window_.from - 1;
        for (const Row& novelty : novelties) {
            const DateRange span = spanOf(novelty);
            // Starting on the very day the previous span ended is already an overlap: 16 hours
            // from the 10th run to the 11th, so the next novelty may start on the 12th at the
            // earliest.
            if (span.from <= previousEnd)
                throw Error("El Empleado Presenta Cruces en el Registro de Novedades!!!");
            previousEnd = span.to;
        }
    }

    /// A span cut at its salary changes, newest piece first. Days older than the history are not valued.
    std::vector<Piece> piecesOf(DateRange span) {
        std::vector<Piece> pieces;
        Date end = span.to;
        // Within the window, a change on the 16th splits a span from the 1st to the 30th into
        // 16-30 at the new salary and 1-15 at the one before. The salary already in force on the
        // first day ends the walk.
        for (const Row& change : engine_.select(QrySueldos, key_, std::max(span.from, span.to))) {
            const Date since = change.date("fec_nove");
            pieces.push_back({{std::max(since, span.from), std::min(end, window_.to)}, change.number("sue_basi")});
            if (since <= span.from)
                break;
            end = since - 1;
        }
        // With no salary history up to the end of the span, the salary on the employee's own row
        // covers all of it.
        if (pieces.empty())
            pieces.push_back({{span.from, std::min(end, window_.to)}, employee_.number("sue_basi")});
        // The list is newest first, so this is the oldest piece of the span, and each call
        // replaces what the call before it left.
        lastPiece_ = pieces.back().days;
        return pieces;
    }

    DayCounts daysIn(DateRange stretch) {
        return engine_.PNmDiasTrabajados(employee_, call_.QryDiasNoTrab, stretch, call_.PChDiaToma, call_.PChIncTodo);
    }

    /// Hours of the salary concepts in a stretch.
    Extended NovedadesGeneradas(DateRange stretch, HoursFrom source) const {
        return source == HoursFrom::novelties ? sumOf(engine_.select(QryNovedGe, key_, stretch), "can_nove")
                                              : sumOf(engine_.select(QryNovPag, key_, stretch), "can_acum");
    }

    Extended hourlyRate(const Piece& piece) const { return piece.salary * exchangeRate_ / hoursPerMonth; }

    /// Pays the hours of a novelty's span that the novelty itself does not.
    void payAround(const Row& novelty) {
        DateRange span = spanOf(novelty);
        // A span that stops one day short of the month's end takes in that last day: 240 hours
        // from the 1st of a 31-day month run to the 30th and are stretched to the 31st.
        if ((span.to + 1) == UltimoDiaDelMes(span.to))
            ++span.to;

        Amount pay;
        Extended reported = 0;
        for (const Piece& piece : piecesOf(span)) {
            const DayCounts days = daysIn(piece.days);
            // The previous turn handled the later piece, so its hours must be saved before the
            // next line overwrites them; on the first turn they are 0.
            const Extended reportedInLaterPiece = reported;
            reported = NovedadesGeneradas(piece.days, HoursFrom::novelties);
            checkReportedHours(piece, days, reported, reportedInLaterPiece);

            // One worked day with 4 reported hours leaves 8 - 4 = 4 to pay. The check below looks
            // at the running total, so an older piece may come out negative as long as newer ones
            // make up for it.
            const Extended hours = days.worked * hoursPerDay - reported;
            pay.quantity += hours;
            if (pay.quantity < 0)
                throw Error("El Empleado tiene novedades que soprepasan las Horas Normales  !!!");
            pay.value += hourlyRate(piece) * hours;
        }
        // Both are tested because pieces at different salaries can cancel out in hours and still
        // leave a value to pay.
        if (pay.value != 0 || pay.quantity != 0)
            recordAndStore(pay, novelty.text("obs_erva"));
    }

    void checkReportedHours(const Piece& piece, DayCounts days, Extended reported, Extended reportedInLaterPiece) {
        // Reported hours may not share a piece with paid absences or vacation. payWholePeriod,
        // which runs only without novelties, takes paid absences off the hours instead of refusing
        // them.
        if (engine_.AusenciasRemuneradas(employee_, piece.days) != 0 ||
            engine_.VacacionesDisfrutadas(employee_, piece.days) != 0)
            throw Error("El Empleado Presenta Ausentismos Remunerados que se Cruzan con el Registro de Novedades!!!");
        // A settlement does not hold the hours reported on its last day against that one day.
        if (!engine_.GboLiqDefi || piece.days.from < window_.to)
            hoursToFit_ = reported;
        if (hoursToFit_ > calendarHours(days) || days.worked * hoursPerDay < reportedInLaterPiece)
            refuseExcessHours(days);
    }

    void payWholePeriod() {
        Amount pay;
        Extended vacationHours = engine_.gExDiaVafe * hoursPerDay;
        for (const Piece& piece : piecesOf(window_)) {
            DayCounts days = daysIn(piece.days);
            // In a 28-day February, 30 - 28 = 2 days come off the days worked, which lowers both
            // the hours paid and the limit checked below.
            if (engine_.gBoLiqVafe && days.notWorked > 0 && closesFebruary(piece.days))
                days.worked -= commercialMonth - piece.days.to.day();

            const Extended paid = NovedadesGeneradas(piece.days, HoursFrom::paidRows);
            const Extended hours =
                days.worked * hoursPerDay - engine_.AusenciasRemuneradas(employee_, piece.days) - paid;
            if (paid > calendarHours(days) || hours < 0)
                refuseExcessHours(days);
            pay.quantity += hours;
            // The vacation days are paid once, at the newest salary.
            pay.value += hourlyRate(piece) * (hours + std::exchange(vacationHours, 0));
        }
        recordAndStore(pay, {});
    }

    static bool closesFebruary(DateRange days) {
        return days.from.month() == february && days.to.month() == february && days.to.isLastOfMonth();
    }

    /// Brings what the month has paid up to the salary of its days worked.
    void topUpMonth() {
        const DateRange month{PrimerDiaDelMes(lastPiece_.from), lastPiece_.to};
        const Extended paidAbsence = std::max<Extended>(engine_.AusenciasRemuneradas(employee_, month), 0);
        const Extended days = daysIn(month).worked - paidAbsence / hoursPerDay;
        const Extended paid = engine_.pNmCalPromConc({.QryEmpleados = employee_,
                                                      .QryDiasNoTrab = call_.QryDiasNoTrab,
                                                      .PSiCodConc = call_.QryConceptos.integer("cod_conc"),
                                                      .window = {PrimerDiaDelMes(window_.from), window_.to},
                                                      .PChDiaToma = dayModeOf(employee_)});
        // With a salary of 3,000,000 and 20 days due, 3,000,000 / 30 * 20 = 2,000,000; if
        // 1,900,000 has been paid, the shortfall is 100,000. An excess is not taken back here.
        const Extended shortfall = roundHalfEven(employee_.number("sue_basi") / commercialMonth * days - paid);
        if (shortfall <= 0)
            return;
        // A missing readjustment concept is logged rather than thrown, so the rows stored before
        // it stand and only the top-up goes unpaid. The top-up row carries a value but no hours,
        // and it is stored without being recorded.
        if (const auto readjustment = companyConcept(engine_, call_.QryConceptos.integer("con_reaj")))
            store(lineFor(*readjustment, {.value = shortfall}, {}));
        else
            logConcept(engine_, employee_, engine_.gSmCodConc, missingReadjustment(engine_.gSmCodConc).what());
    }

    Line lineFor(const Row& conceptRow, Amount pay, std::string observation) const {
        const Extended days = pay.quantity / hoursPerDay;
        return {.conceptRow = conceptRow,
                .amount = pay,
                .daysWorked = days,
                .realDays = days,
                .start = window_.from,
                .sequence = hourPaidSequence,
                .observation = std::move(observation)};
    }

    void recordAndStore(Amount pay, std::string observation) {
        const Line line = lineFor(call_.QryConceptos, pay, std::move(observation));
        record(engine_, call_, line);
        store(line);
    }

    /// These rows end and accrue on the liquidation date, and count only as earnings.
    void store(const Line& line) {
        PrePayrollEntry entry = entryOf(engine_, call_, line);
        entry.PDtFecLiqu = entry.PDtFecFina = window_.to;
        RunningTotals totals;
        engine_.pNmInsPrenomina(std::move(entry), totals);
        call_.totals.PDeTotDeve += totals.PDeTotDeve;
    }

    Liquidation& engine_;
    const ConceptArguments& call_;
    const Row& employee_;
    const ContractKey key_;
    const DateRange window_;
    Extended exchangeRate_ = 1;
    // Kept across pieces and novelties: when a settlement's piece starts on the last day of the
    // window, checkReportedHours leaves the earlier figure here and tests that one.
    Extended hoursToFit_ = 0;
    DateRange lastPiece_;
};

} // namespace

void Liquidation::CalcularAjusteHorasTrabajadas(const ConceptArguments& call) {
    HourPaidSalary(*this, call).liquidate();
}

} // namespace nomina
