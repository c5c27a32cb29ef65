#include "engine/liquidation/indebtedness.hpp"

#include <algorithm>

namespace nomina {
namespace {

using Outcome = LimitedDeduction::Outcome;

// TIP_ENDE: what the employee's net pay must not fall below.
constexpr std::string_view noLimit = "N";
constexpr std::string_view percentageLimit = "P";
constexpr std::string_view valueLimit = "V";
constexpr std::string_view bothLimits = "A";

/// IND_ACTI of those whose percentage is taken of the earnings net of the deductions that come first.
constexpr std::array pensionerStates{"P", "B", "J"};
constexpr int daysOfWeeklyPeriod = 7;

/// Who asks for the limit: the fixed value of a concept, a novelty, or the engine's client.
enum class Site { fixedConcept, novelty, client };

struct Deduction {
    Site site;
    const Row& employee;
    const Row& conceptRow;
    Extended value = 0;
    Extended takenUp = 0; ///< The part of the value that earlier payrolls left pending.
    int sequence = 0;
    Date paymentDate;
    Date realDate;
    int periodDays = 0; ///< What the least net pay is scaled to when the engine has counted no days at all.
};

/// The share of the earnings that the employee keeps.
Extended leastNetByPercentage(Liquidation& engine, const Deduction& deduction) {
    const Row& employee = deduction.employee;
    const bool pensioner =
        std::ranges::any_of(pensionerStates, [&](const char* state) { return employee.is("ind_acti", state); });
    Extended base = pensioner ? engine.gDeTotDevpNiv_Ende : engine.gDeTotDeveNiv_Ende;
    if (const Row& company = engine.furtherParameters(); company.hasField("val_ddly") && company.isYes("val_ddly"))
        base -= engine.gExValdley + engine.gExValAcumDley;

    const Extended least = percentOf(base, employee.number("por_ende"));
    const bool unrounded =
        engine.gSmPaisEmpr == Country::unroundedLimit || (deduction.site != Site::client && engine.gStValLNR == "S");
    return unrounded ? least : roundHalfEven(least);
}

/// The monthly amount that the employee keeps, for the days of this period.
Extended leastNetByValue(const Liquidation& engine, const Deduction& deduction) {
    const Extended monthly = engine.gExValMini > 0 ? engine.gExValMini : deduction.employee.number("val_ende");
    const Extended daysAway = engine.gExDiaInca + engine.gExDiaVane + engine.gExDiaOtro;
    const bool byWeek =
        deduction.employee.number("dia_peri") == daysOfWeeklyPeriod && engine.GExdia_trab + daysAway > 0;
    const Extended days = (byWeek ? engine.GExdia_trab : engine.gDeDiaTrab) + daysAway;
    if (days == commercialMonth)
        return monthly;
    return roundHalfEven(monthly / commercialMonth * (days != 0 ? days : deduction.periodDays));
}

/// A deduction on its way through the two checks.
struct Trial {
    LimitedDeduction result;
    Extended net = 0;          ///< The pay left once it is deducted.
    bool proportional = false; ///< Its concept may be deducted in part.
    bool neverCut = false;     ///< It is deducted whole as long as some of it fits.

    /// Deals with a deduction that leaves less than `leastNet`.
    void makeRoomFor(Extended leastNet) {
        const Extended room = net + result.value - leastNet;
        if (!proportional || room <= 0) {
            refuse();
        } else if (!neverCut) {
            result = {.outcome = Outcome::cut, .value = room};
            net = leastNet;
        }
    }
    void refuse() { result = {.outcome = Outcome::refused, .value = 0}; }
};

LimitedDeduction judge(Liquidation& engine, const Deduction& deduction) {
    const LimitedDeduction whole{.value = deduction.value};
    if (!isUnderLimit(engine, deduction.employee, deduction.conceptRow))
        return whole;
    const auto definition = companyConcept(engine, deduction.conceptRow.integer("cod_conc"));
    if (definition && definition->isYes("afe_dian"))
        return whole;

    const bool ofNovelty = deduction.site == Site::novelty;
    // A garnishment is held to the limit only when the net pay is below it without the garnishment.
    const Extended counted = ofNovelty && engine.gBoDesEmba ? 0 : deduction.value;
    Trial trial{.result = whole,
                .net = engine.gDeTotDeveNiv_Ende - (engine.gDeTotDeduNiv_Ende + counted),
                .proportional = deduction.conceptRow.isYes("liq_prop"),
                .neverCut = ofNovelty && definition && definition->isYes("tfe_cont")};

    const std::string kind = deduction.employee.text("tip_ende");
    if (kind == percentageLimit || kind == bothLimits) {
        if (const Extended least = leastNetByPercentage(engine, deduction); least > trial.net)
            trial.makeRoomFor(least);
    }
    if (trial.result.outcome != Outcome::refused && (kind == valueLimit || kind == bothLimits)) {
        const Extended least = leastNetByValue(engine, deduction);
        const bool broken = deduction.site == Site::fixedConcept ? least - trial.net >= 1 : least > trial.net;
        if (broken && trial.net + trial.result.value <= 0)
            trial.refuse();
        else if (broken)
            trial.makeRoomFor(least);
    }
    return trial.result;
}

/// Judges a deduction and, where the company asks for it, keeps what does not fit for a later payroll.
LimitedDeduction applyLimit(Liquidation& engine, const Deduction& deduction) {
    LimitedDeduction limited = judge(engine, deduction);
    if (limited.outcome == Outcome::passed || !engine.furtherParameters().isYes("gen_nove"))
        return limited;

    const UndeductedAmount rest{.key = engine.keyOf(deduction.employee),
                                .pSmCodConc = deduction.conceptRow.integer("cod_conc"),
                                .pSmSecConc = deduction.sequence,
                                .PDtFecPago = deduction.paymentDate,
                                .pDtFecReal = deduction.realDate,
                                .pExValNove = deduction.value - limited.value,
                                .pStRedValo = deduction.conceptRow.isYes("red_valo")};
    // A novelty's rest may hold amounts just taken up, and so must not be committed ahead of the novelty's row.
    if (deduction.site == Site::novelty)
        limited.restKept = keepUndeducted(engine, rest, deduction.takenUp);
    else
        engine.InsertaNovNoDesc(rest);
    if (limited.outcome == Outcome::cut && roundAsStored(rest.pExValNove, rest.pStRedValo) > 0)
        logConcept(engine, deduction.employee, rest.pSmCodConc,
                   "El empleado pasa el nivel de endeudamiento, se liquida proporcional.");
    return limited;
}

} // namespace

bool isUnderLimit(const Liquidation& engine, const Row& employee, const Row& conceptRow) {
    return !engine.GboLiqDefi && !employee.is("tip_ende", noLimit) && conceptRow.isYes("afe_ende");
}

Extended limitFixedDeduction(Liquidation& engine, const ConceptArguments& call, Extended value) {
    if (value <= 0 || !isDeduction(call.QryConceptos))
        return value;
    const LimitedDeduction limited = applyLimit(engine, {.site = Site::fixedConcept,
                                                         .employee = call.QryEmpleados,
                                                         .conceptRow = call.QryConceptos,
                                                         .value = value,
                                                         .paymentDate = call.PDtFecPago,
                                                         .realDate = call.PDtFecPago,
                                                         .periodDays = DiasEntre(call.period(), DayMode::commercial)});
    if (limited.outcome == Outcome::refused)
        throw DeductionRefused();
    return limited.value;
}

LimitedDeduction limitNoveltyDeduction(const Novelty& novelty, Extended value, Extended takenUp) {
    if (value <= 0)
        return {.value = value};
    const ConceptArguments& call = novelty.call;
    const Date firstDay = std::max(novelty.engine.GDtFec_Inic, novelty.start);
    return applyLimit(novelty.engine, {.site = Site::novelty,
                                       .employee = call.QryEmpleados,
                                       .conceptRow = call.QryConceptos,
                                       .value = value,
                                       .takenUp = takenUp,
                                       .sequence = novelty.sequence,
                                       .paymentDate = call.PDtFecPago,
                                       .realDate = novelty.start,
                                       .periodDays = DiasEntre(firstDay, call.PDtFecFina, DayMode::commercial)});
}

Extended Liquidation::ValidaNivelEndeu(const Row& employee, const Row& conceptRow, Date PDtFecPago,
                                       Extended pExValresu) {
    const LimitedDeduction limited = applyLimit(*this, {.site = Site::client,
                                                        .employee = employee,
                                                        .conceptRow = conceptRow,
                                                        .value = pExValresu,
                                                        .paymentDate = PDtFecPago,
                                                        .realDate = PDtFecPago});
    if (limited.outcome == Outcome::refused)
        logConcept(*this, employee, conceptRow.integer("cod_conc"), DeductionRefused().what());
    return limited.value;
}

} // namespace nomina
