#include "engine/liquidation/mid_period.hpp"
#include "platform/core/guards.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>

// A fixed concept whose amount changed inside the period is valued in parts: the period is cut at each change, the
// concept's formula is evaluated with each part's days and amounts, and the parts are added up into one row.
namespace nomina {
namespace {

/// The concept that gBoVerAume has split like the salary.
constexpr int conventionalSalaryConcept = 1;

/// The value that the call's concept pays, itself or through the concept it accumulates into.
std::optional<FixedValue> followedValue(const Liquidation& engine, const ConceptArguments& call) {
    const int code = engine.gSmCodConc;
    const int accumulator = call.QryConceptos.integer("cod_acum");
    const auto is = [&](std::string_view column, int candidate) {
        return isConfiguredAs(call.QryParametros, column, candidate);
    };
    // Each column read once, for the concept and for the one it accumulates into.
    const auto isEither = [&](std::string_view column) {
        if (code == 0 && accumulator == 0)
            return false;
        const int configured = call.QryParametros.integer(column);
        return (code != 0 && configured == code) || (accumulator != 0 && configured == accumulator);
    };
    if (is("cod_suel", code) || is("cod_inte", code) || (engine.gBoVerAume && code == conventionalSalaryConcept))
        return FixedValue::salary;
    if (isEither("cod_con1"))
        return FixedValue::first;
    if (isEither("cod_con2"))
        return FixedValue::second;
    if (is("cod_con3", code))
        return FixedValue::third;
    return std::nullopt;
}

/// The salary history up to a date, by the dates of one of its values. Of rows with one date the last one stands.
Dataset historyUpTo(const Liquidation& engine, const Row& employee, FixedValue followed, Date date) {
    const std::string QryValHsuel = fmt::format(R"(
        SELECT {0} AS fec_nove, sue_basi, con_fij1, con_fij2, con_fij3 FROM nm_hsuel
         WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND {0} <= :until
         ORDER BY {0}, rmt_hsue)",
                                                columnsOf(followed).historyDate);
    return engine.select(QryValHsuel, engine.keyOf(employee), date);
}

/// A stretch of the period, as the formula is to see it. Counts that are left out stay those of the whole run.
struct Part {
    DateRange span;
    Date countsFrom;
    DayCounts days;
    RestDays restDays;
    std::optional<Extended> publishedDaysNotWorked;
    std::optional<DayCounts> monthDays;
    bool beforeChange = true;
    std::optional<Row> historyRow; ///< Has the amounts then in force; without it, the contract row's previous ones.
};

struct SplitResult {
    Amount amount;
    Extended base = 0;
    Extended daysWorked = 0;
    Extended daysNotWorked = 0;
};

class Split {
public:
    Split(Liquidation& engine, ConceptArguments& call, FixedValue followed, Date change)
        : engine_(engine), call_(call), followed_(followed), change_(std::min(change, engine.GDtFec_fina + 1)) {}

    /// Moves the call's start to the last change that the history records.
    SplitResult value() {
        VerifVariacion();
        const Extended daysNotWorkedBefore = valueUpToChange();
        valueSinceChange(daysNotWorkedBefore);
        result_.base = engine_.GExval_base + std::max<Extended>(formulaBase_, 0);
        return result_;
    }

private:
    DayCounts daysIn(DateRange stretch) {
        return engine_.PNmDiasTrabajados(call_.QryEmpleados, call_.QryDiasNoTrab, stretch, call_.PChDiaToma,
                                         Absences::all);
    }

    /// Days before the hire are not the contract's to pay, whatever the calendar holds.
    void count(Part& part) {
        const DateRange counted{part.countsFrom, part.span.to};
        if (counted.isReversed())
            return;
        part.days = daysIn(counted);
        part.restDays =
            engine_.PNmDiasDomingos(calendarOf(call_.QryEmpleados), engine_.sinceHire(call_.QryEmpleados, counted));
    }

    /// From the call's start to the day before `end`.
    Part partBefore(Date end) {
        const DateRange span{call_.pDtFecInic, end - 1};
        Part part{.span = span, .countsFrom = firstUnpaidDay(engine_, span)};
        count(part);
        return part;
    }

    /// One part for each change of the salary or fixed value that the history records, with the amounts before it.
    void VerifVariacion() {
        const Date periodStart = call_.pDtFecInic;
        const Dataset history = historyUpTo(engine_, call_.QryEmpleados, followed_, change_);
        std::optional<Row> previous;
        std::optional<Row> inForce;
        for (const Row& row : history) {
            const Date changed = row.date("fec_nove");
            if (previous && previous->date("fec_nove") < changed)
                inForce = previous;
            previous = row;
            if (changed >= periodStart && inForce)
                valueHistoryPart(*inForce, changed);
        }
        if (result_.amount.value <= 0)
            result_.daysWorked = 0;
    }

    void valueHistoryPart(const Row& amounts, Date end) {
        Part part = partBefore(end);
        part.historyRow = amounts;
        part.monthDays = part.span.contains(engine_.gDtFec_Cont)
                             ? daysIn({PrimerDiaDelMes(part.countsFrom), part.span.to})
                             : part.days;
        if (followed_ != FixedValue::salary)
            part.publishedDaysNotWorked = part.days.notWorked;

        const ConceptValue valued = evaluate(part);
        result_.amount.value += valued.value;
        if (valued.value > 0) {
            result_.amount.quantity += valued.quantity;
            result_.daysWorked += part.days.worked;
        }
        call_.pDtFecInic = end;
    }

    /// Returns the part's days not worked.
    Extended valueUpToChange() {
        const Part part = partBefore(change_);
        add(part);
        return part.days.notWorked;
    }

    void valueSinceChange(Extended daysNotWorkedBefore) {
        // The 31st adds no day: the commercial month has paid its thirty already.
        const bool onUnpaidDay = change_.day() == 31 && call_.PChDiaToma == DayMode::commercial;
        const DateRange span{change_, call_.PDtFecFina};
        Part part{.span = span,
                  .countsFrom = firstUnpaidDay(engine_, {onUnpaidDay ? change_ + 1 : change_, span.to}),
                  .beforeChange = false};
        count(part);
        part.monthDays = part.days;
        if (onUnpaidDay && part.countsFrom > part.span.to)
            part.days.notWorked = daysNotWorkedBefore;
        part.publishedDaysNotWorked = result_.daysNotWorked = part.days.notWorked;
        engine_.GBodia_domi = false;
        add(part);
    }

    void add(const Part& part) {
        result_.daysWorked += part.days.worked;
        if (part.days.worked == 0 && part.days.notWorked == 0)
            return;
        const ConceptValue valued = evaluate(part);
        result_.amount.value += valued.value;
        result_.amount.quantity += valued.quantity;
        formulaBase_ = valued.base.value_or(formulaBase_);
    }

    /// Without CANT() in the formula, a part that pays counts its days worked.
    ConceptValue evaluate(const Part& part) {
        const Restore saved{engine_.GDtFec_Inic, engine_.GDtFec_fina, engine_.gDtFec_Cont, engine_.GExdia_trab,
                            engine_.GExdia_ntra, engine_.GExdia_tmes, engine_.GExdia_ntme, engine_.GExdia_domi,
                            engine_.GExdia_fest, engine_.GBodia_domi, engine_.GBoIndAume,  engine_.gBoInAuhsu};
        publish(part);
        ConceptValue valued =
            engine_.PNmValorConcepto(call_.QryConceptos, &call_.QryNovedades, call_.PChTipNomi, FormulaKind::automatic);
        if (valued.quantity == notGiven)
            valued.quantity = valued.value > 0 ? part.days.worked : 0;
        return valued;
    }

    void publish(const Part& part) {
        engine_.GDtFec_Inic = part.span.from;
        engine_.GDtFec_fina = part.span.to;
        engine_.gDtFec_Cont = part.countsFrom;
        engine_.GExdia_trab = part.days.worked;
        engine_.GExdia_ntra = part.publishedDaysNotWorked.value_or(engine_.GExdia_ntra);
        engine_.GExdia_domi = part.restDays.sundays;
        engine_.GExdia_fest = part.restDays.holidays;
        engine_.gBoDia_Tren = false;
        if (part.monthDays) {
            engine_.GExdia_tmes = part.monthDays->worked;
            engine_.GExdia_ntme = part.monthDays->notWorked;
        }
        engine_.GBoIndAume = part.beforeChange;
        engine_.gBoInAuhsu = part.historyRow.has_value();
        if (part.historyRow) {
            engine_.gExHSueBas = part.historyRow->number("sue_basi");
            engine_.gExHConfi1 = part.historyRow->number("con_fij1");
            engine_.gExHConfi2 = part.historyRow->number("con_fij2");
            engine_.gExHConfi3 = part.historyRow->number("con_fij3");
        }
    }

    Liquidation& engine_;
    ConceptArguments& call_;
    const FixedValue followed_;
    const Date change_;
    SplitResult result_;
    Extended formulaBase_ = 0;
};

/// What was overpaid goes under the readjustment concept, and the concept itself gets no row.
void writeRefund(Liquidation& engine, const ConceptArguments& call, Line line, Amount overpaid) {
    const Amount refund = asRefund(overpaid);
    const std::optional<Row> readjustment = fixedValueReadjustmentConcept(engine, call);
    if (!readjustment) {
        if (refund.value == 0)
            return;
        throw missingReadjustment(engine.gSmCodConc);
    }
    line.conceptRow = *readjustment;
    line.amount = call.isSettlement() ? refund : overpaid;
    record(engine, call, line);
    engine.GboLiqDefi = false;
    line.amount = refund;
    write(engine, call, line);
}

void settle(Liquidation& engine, const ConceptArguments& call, const Line& line) {
    Line left = line;
    left.amount = {};
    if (line.amount.value > 0) {
        engine.GboLiqDefi = true;
        left.amount = leftToSettle(engine, call, line.amount);
    }
    if (left.amount.value <= 0) {
        // The excess is what the payments already set against the amount left over: settling it again would shrink it.
        engine.gBoEgreso = line.amount.value > 0;
        writeRefund(engine, call, line, left.amount);
        return;
    }
    // The writer takes the whole value, and settles it itself.
    record(engine, call, left);
    write(engine, call, line);
}

void writeRows(Liquidation& engine, const ConceptArguments& call, const SplitResult& split) {
    Line line = lineOf(engine, call, call.QryConceptos, split.amount, split.base);
    line.daysNotWorked = split.daysNotWorked;
    if (call.isSettlement()) {
        settle(engine, call, line);
    } else if (call.PChTipNomi == PayrollType::ordinary && split.amount.value < 0 &&
               contains(engine.gStFormula, "VAL_PASE")) {
        writeRefund(engine, call, line, {split.amount.value, split.amount.quantity - engine.gExCan_Pase});
    } else {
        line.daysWorked = line.realDays = split.daysWorked;
        recordAndWrite(engine, call, line);
    }
}

} // namespace

bool liquidateAcrossChange(Liquidation& engine, ConceptArguments& call) {
    const std::optional<FixedValue> followed = followedValue(engine, call);
    if (!followed) {
        if (liquidateRestDays(engine, call))
            return true;
        weighSalary(engine, call);
        return false;
    }
    const Date change = call.QryEmpleados.date(columnsOf(*followed).changed);
    if (change <= call.hired || change <= call.pDtFecInic)
        return false;

    engine.GBoIndAump = engine.furtherParameters().isYes("ord_fech");
    // Whatever the parts counted is not the period's.
    const OnExit forgetParts([&] { engine.GBoIndAump = engine.gBoDia_Tren = engine.GBodia_domi = false; });
    const SplitResult split = Split(engine, call, *followed, change).value();
    engine.gDoSueCambio = split.amount.value;
    writeRows(engine, call, split);
    return true;
}

} // namespace nomina
