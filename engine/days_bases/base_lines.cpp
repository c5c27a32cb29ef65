/*
 * Works out what each line of a base prototype contributes to the base. The line's kind picks the
 * path: one family starts from a fixed value, in force on a day or averaged when it changed, and
 * the other starts from what was paid and may divide it by days or by a quantity. Paid sums go
 * through one request, to which the prorated form adds the share of the pay periods at the
 * window's edges. Day counts and month windows that suit every line are kept after their first
 * use. Some paths also leave flags or a quantity on the engine, so the order in which lines are
 * valued can matter.
 */
#include "engine/days_bases/base_lines.hpp"

#include "engine/days_bases/concept_averages.hpp"
#include "platform/core/errors.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

/// This company looks for changes from before the hire date too.
constexpr int companyWithoutHireClip = 332;

constexpr std::string_view noveltyInstalments = R"(
    SELECT SUM(val_cuot) AS total FROM nm_noved
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept)";

// The quantity paid in the window for all the concepts of a prototype together; perQuantity()
// divides a single concept's amount by it.
const std::string quantityOfPrototype = overPaidRows(R"(
    SELECT SUM(paid.can_acum) AS can_acum
      FROM nm_proto line
      JOIN @paid paid ON paid.cod_empr = line.cod_empr AND paid.cod_conc = line.cod_conc
     WHERE line.cod_empr = :company AND paid.cod_empl = :employee AND paid.nro_cont = :contract
       AND line.cod_prot = :prototype AND paid.fec_acum BETWEEN :first AND :last)");

const std::string amountOfConcept = overPaidRows(R"(
    SELECT SUM(val_acum) AS val_acum FROM @paid
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
       AND fec_acum BETWEEN :first AND :last)");

/// The ordinary salary and fixed values 1 to 3; not the integral salary.
bool isOrdinaryFixedValue(const Row& parameters, int conceptCode) {
    constexpr std::array columns{"cod_suel", "cod_con1", "cod_con2", "cod_con3"};
    return std::ranges::any_of(
        columns, [&](std::string_view column) { return isConfiguredAs(parameters, column, conceptCode); });
}

// Moves only the start: 1 January to 30 June with a first day of 15 March becomes 15 March to 30
// June. The end is not compared, so a first day after it gives a range that starts after it ends.
DateRange notBefore(Date first, DateRange days) {
    return {std::max(first, days.from), days.to};
}

} // namespace

// A kind belongs here only if each of its paths sums the concept over the base's own window.
// Vacations may return 0 before any sum, novelties may be answered by their instalments, and whole
// months use a window of their own.
bool asksPaidSum(AverageKind kind) {
    // As valueOf() values them; the other kinds ask for it only on some paths, or over another window.
    switch (kind) {
    case AverageKind::sumWhenBrief:
    case AverageKind::averageWithQuantity:
    case AverageKind::sum:
    case AverageKind::average: return true;
    default: return false;
    }
}

DateRange windowOfBase(const DaysAndBases& engine, const Row& employee, WindowUnit unit, int count, Date end) {
    try {
        return engine.pNmCalFecPeriodo(unit, count, end, scheduleOf(employee));
    } catch (const Error&) {
        // The new message names the employee's schedule, and the first error's text is dropped.
        // Callers that go straight to pNmCalFecPeriodo() get that first error instead.
        throw Error(fmt::format("Error en el cálculo de las fechas del periodo, para el cálculo de la base. "
                                "Verificar parámetros específicos con código: {}",
                                employee.text("cod_pare")));
    }
}

// The edge periods depend on thisRunOnly_, and members are initialized in the order of their
// declaration, so thisRunOnly_ must stay declared before edges_. A prototype that averages zero
// pay periods while GInser_list is set takes the run's own period, which has no edges to prorate.
BaseLineValuer::BaseLineValuer(const BaseValuation& valuation)
    : BaseValuation(valuation), employee_(request.QryEmpleados), parameters_(request.QryParametros),
      thisRunOnly_(engine.GInser_list && WindowUnit{prototype.letter("uni_prom")} == WindowUnit::payPeriods &&
                   prototype.integer("ran_prom") == 0),
      edges_(prototype.is("tip_prot", "R") && !thisRunOnly_ ? edgePeriodsOf(valuation) : std::nullopt) {}

Extended BaseLineValuer::valueOf(const BaseLine& line) {
    const int code = line.conceptCode;
    switch (line.kind) {
    case AverageKind::fixedValue: return fixedValue(code);
    case AverageKind::withActingPosts: return withActingPosts(line);
    case AverageKind::sumWhenBrief:
        // In a definitive liquidation that ends within the first month, the sum stands as it was
        // paid instead of being related to the days worked.
        return endsWithinFirstMonth() ? proratedSum(code) : perDaysWorked(proratedSum(code));
    case AverageKind::averageWithQuantity: return averageWithQuantity(line);
    case AverageKind::sum: return proratedSum(code);
    case AverageKind::history: return fixedValueOf(parameters_, code) ? fromHistory(line) : fromSlotHistory(line);
    case AverageKind::wholeMonths: return overWholeMonths(code);
    case AverageKind::average: return perDaysWorked(proratedSum(code));
    case AverageKind::vacationTaken: return vacationTaken(code);
    case AverageKind::perQuantity: return perQuantity(code);
    case AverageKind::specialConcept: return engine.ConceptoTempEspc(employee_, line.variationLength, window.to);
    case AverageKind::novelties: return fromNovelties(line);
    case AverageKind::averageWhenChanged: return averageWhenChanged(line);
    }
    return 0;
}

void BaseLineValuer::readSumsAhead(std::span<const int> concepts) const {
    // Within the run's own period the run's list answers, as pNmCalPromConc() does.
    if (!thisRunOnly_)
        engine.readPaidSumsAhead(contract, concepts, window);
}

// The kinds that start from a fixed value.

Extended BaseLineValuer::fixedValue(int conceptCode) const {
    const Date day = engine.GDtFec_liqu;
    // A concept with a slot is answered from it alone, before any acting post or salary history is
    // looked at.
    if (const std::optional<int> slot = fixedSlotOf(engine.fixedConceptSlots(), conceptCode))
        return engine.CalcularHocof(employee_, *slot, day);
    if (fixedValueOf(parameters_, conceptCode)) {
        // An acting value of zero counts as no post, and the value in force answers instead.
        const auto acting = engine.pNmEncargo(parameters_, employee_, conceptCode, day, ActingPosts::active);
        if (acting && *acting != 0)
            return *acting;
    }
    return valueInForce(conceptCode, day);
}

// Changes are looked for in the variation window, while the average runs over the base's window. A
// change that involves acting posts comes first, then a single post that covers the whole
// variation window, then a change in the employee's own history. If none of these applies, the
// value in force on the cut-off date stands.
Extended BaseLineValuer::withActingPosts(const BaseLine& line) const {
    const int code = line.conceptCode;
    if (!isOrdinaryFixedValue(parameters_, code))
        return 0;
    DateRange variation =
        engine.pNmCalFecPeriodo(line.variationUnit, line.variationLength, request.PDtFecCont, scheduleOf(employee_));
    // Any one of the three exceptions leaves the variation window whole, so a change from before
    // the hire date still counts.
    if (!employee_.isYes("sus_patr") && parameters_.integer("cod_empr") != companyWithoutHireClip && !engine.gBoVarCont)
        variation = sinceHiring(variation);
    // With "S" the average starts no earlier than the search for changes: a window from 1 January
    // and a variation from 1 October average from 1 October.
    const DateRange averaged = engine.gStRanConc == "S" ? notBefore(variation.from, window) : window;

    const ActingChange acting = engine.FNmCambioCuotaEncargo(parameters_, employee_, code, variation);
    if (acting.changed)
        return engine.CalculaPromedioEncargo(parameters_, employee_, code, averaged);
    if (acting.gDoSueEncar > 0)
        return acting.gDoSueEncar;
    if (engine.FNmCambioCuota(parameters_, employee_, code, variation))
        return historyAverage(code, averaged);
    return valueInForce(code, request.PDtFecCont);
}

Extended BaseLineValuer::fromHistory(const BaseLine& line) const {
    const DateRange variation = sinceHiring(variationWindow(line));
    if (!noteChange(line.conceptCode, variation))
        return valueInForce(line.conceptCode, engine.GDtFec_liqu);
    // The flag is raised only after a change and is not lowered here, so it also narrows the lines
    // that follow. If it was already up, it narrows this average whatever gStRanConc holds.
    if (engine.gStRanConc == "S")
        engine.gBoRanConc = true;
    return historyAverage(line.conceptCode, engine.gBoRanConc ? notBefore(variation.from, window) : window);
}

Extended BaseLineValuer::fromSlotHistory(const BaseLine& line) const {
    if (engine.fixedConceptSlots().isEmpty())
        return 0;
    // Unlike fromHistory(), this variation window is not cut at the hire date.
    const DateRange variation =
        engine.pNmCalFecPeriodo(line.variationUnit, line.variationLength, request.PDtFecCont, scheduleOf(employee_));
    return engine.CalcularHocofPromedio(employee_, line.conceptCode, window, variation.from);
}

Extended BaseLineValuer::averageWhenChanged(const BaseLine& line) {
    const int code = line.conceptCode;
    if (noteChange(code, sinceHiring(variationWindow(line))))
        return perDaysWorked(proratedSum(code));
    return valueInForce(code, engine.GDtFec_liqu);
}

DateRange BaseLineValuer::variationWindow(const BaseLine& line) const {
    return windowOfBase(engine, employee_, line.variationUnit, line.variationLength, request.PDtFecCont);
}

DateRange BaseLineValuer::sinceHiring(DateRange days) const {
    return notBefore(employee_.date("fec_ingr"), days);
}

/// Whether the value changed. A change also admits the lines that count only after one.
bool BaseLineValuer::noteChange(int conceptCode, DateRange variation) const {
    const bool changed = engine.FNmCambioCuota(parameters_, employee_, conceptCode, variation);
    // Other concepts report their change to the caller but leave the flag alone. It is never
    // lowered here, so one changed line is enough for those valued after it.
    if (changed && isOrdinaryFixedValue(parameters_, conceptCode))
        engine.gBoVariaConcepto = true;
    return changed;
}

Extended BaseLineValuer::valueInForce(int conceptCode, Date day) const {
    return engine.pNmValorCuota(parameters_, employee_, conceptCode, day);
}

Extended BaseLineValuer::historyAverage(int conceptCode, DateRange days) const {
    if (fixedValueOf(parameters_, conceptCode) == FixedValue::salary)
        return engine.CalcularSueldoPromedio(parameters_, employee_, conceptCode, days);
    return engine.CalcularConFijosPromedio(parameters_, employee_, conceptCode, days);
}

// The kinds that start from what was paid.

Extended BaseLineValuer::averageWithQuantity(const BaseLine& line) {
    // Takes the plain sum, without the share of the edge periods. The quantity covers the line's
    // variation window, not the base's, and replaces the one that an earlier line left on the
    // engine.
    const Extended average = perDaysWorked(sum(line.conceptCode));
    engine.specialQuantity = engine.ProcStpCanConc(contract, line.conceptCode, variationWindow(line));
    return average;
}

Extended BaseLineValuer::overWholeMonths(int conceptCode) {
    // The months depend on the prototype and the base's window, not on the line, so one
    // calculation serves every concept.
    if (!wholeMonths_) {
        // A single month is always the one before, even when the window ends with its own.
        const int length = prototype.integer("ran_prom");
        // With a length of 3, a window that ends on 31 August keeps that end, and one that ends on
        // 15 August goes back to 31 July. With a length of 1, both end on 31 July.
        const Date end = window.to.isLastOfMonth() && length != 1 ? window.to : PrimerDiaDelMes(window.to) - 1;
        wholeMonths_ =
            engine.pNmCalFecPeriodo(WindowUnit{prototype.letter("uni_prom")}, length, end, scheduleOf(employee_));
    }
    AverageRequest average = proratedRequestFor(conceptCode);
    average.window = *wholeMonths_;
    average.PChIndProm = true;
    return engine.pNmCalPromConc(average, contract);
}

Extended BaseLineValuer::vacationTaken(int conceptCode) const {
    if (!isConfiguredAs(parameters_, "cod_vact", conceptCode))
        return 0;
    const std::optional<Extended> adjustment = vacationAdjustment(*this);
    if (!adjustment)
        return 0;
    const Extended amount = sum(conceptCode) + *adjustment;
    // The days run to the liquidation date, not to the window's end, while the amount is summed
    // over the window and then adjusted.
    const DayCounts days = engine.PNmDiasTrabajados(employee_, request.QryDiasNoTrab, {window.from, engine.GDtFec_liqu},
                                                    request.PChDiaToma, Absences::interrupting);
    return perMonth(amount, days.worked);
}

Extended BaseLineValuer::perQuantity(int conceptCode) const {
    if (engine.gSmZ0000110 <= 0)
        return 0;
    const Extended quantity =
        sumOf(engine.select(quantityOfPrototype, contract, engine.gSmZ0000110, window), "can_acum");
    // Returns before the division when nothing, or a negative net quantity, was paid.
    if (quantity <= 0)
        return 0;
    return perMonth(sumOf(engine.select(amountOfConcept, contract, conceptCode, window), "val_acum"), quantity);
}

Extended BaseLineValuer::fromNovelties(const BaseLine& line) const {
    const Dataset instalments = engine.select(noveltyInstalments, contract, line.conceptCode);
    // A sum over no rows is null, so null sends the line on to what was paid, while a total of
    // zero is an answer and is returned.
    if (!instalments.isNull("total"))
        return instalments.number("total");
    return line.takesLastValue ? engine.pNmCalUltimoValor(employee_, line.conceptCode, window, thisRunOnly_)
                               : sum(line.conceptCode);
}

// Both end days count: a start on 1 March and an end on 30 March make 30 days. The start is
// fec_anti instead of the hire date when sus_patr is set.
bool BaseLineValuer::endsWithinFirstMonth() const {
    const Date start = employee_.date(employee_.isYes("sus_patr") ? "fec_anti" : "fec_ingr");
    return engine.isDefinitiveLiquidation() && window.to - start + 1 <= commercialMonth;
}

AverageRequest BaseLineValuer::requestFor(int conceptCode) const {
    return {.QryEmpleados = employee_,
            .QryDiasNoTrab = request.QryDiasNoTrab,
            .PSiCodConc = conceptCode,
            .window = window,
            .PChDiaToma = request.PChDiaToma,
            .PBoIndPeri = thisRunOnly_};
}

AverageRequest BaseLineValuer::proratedRequestFor(int conceptCode) const {
    AverageRequest prorated = requestFor(conceptCode);
    // The share is worked out anew for each concept, because a fixed value is spread over days
    // worked and others over all days. Without edge periods the request is the same as that of
    // sum().
    if (edges_)
        prorated.PDeValProm = shareOutsideWindow(*this, *edges_, conceptCode);
    return prorated;
}

Extended BaseLineValuer::sum(int conceptCode) const {
    return engine.pNmCalPromConc(requestFor(conceptCode), contract);
}

Extended BaseLineValuer::proratedSum(int conceptCode) const {
    return engine.pNmCalPromConc(proratedRequestFor(conceptCode), contract);
}

Extended BaseLineValuer::perDaysWorked(Extended amount) {
    // Counted when a line first needs it and then reused, which holds because the employee, window
    // and day mode are the same for all lines of this base.
    if (!daysWorked_)
        daysWorked_ = daysAveraged(engine, employee_, request.QryDiasNoTrab, window, request.PChDiaToma);
    return perMonth(amount, *daysWorked_);
}

} // namespace nomina
