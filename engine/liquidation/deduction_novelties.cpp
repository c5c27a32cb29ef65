#include "engine/liquidation/indebtedness.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

using Outcome = LimitedDeduction::Outcome;

// ABR_APLI.
constexpr std::string_view garnishmentOrigin = "EM";
constexpr std::string_view withoutPendingAmounts = "ND";
constexpr std::string_view unknownOrigin = "LL";
/// TIP_NOVE of a concept row that stands for nothing but the pending amounts of its novelty.
constexpr std::string_view arrears = "A";
constexpr std::string_view garnishmentsAreLegalDeductions = "Z0000017";

// Under whichever of the employee's contracts.
constexpr std::string_view deductedOfInstalment = R"(
    SELECT SUM(val_acum) AS val_acum FROM nm_preno
     WHERE cod_empr = :company AND cod_empl = :employee
       AND cod_conc = :concept AND sec_conc = :sequence AND fec_inic = :start)";

const std::string deductedBeforeSettlement = overPaidRows(R"(
    SELECT SUM(val_acum) AS val_acum, SUM(can_acum) AS can_acum FROM @paid
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND cod_conc = :concept AND sec_conc = :sequence
       AND tip_nomi <> 'D' AND (act_esta = 'P' OR fec_acum >= :settlement))");

constexpr std::string_view QryNmEmbar = R"(
    SELECT val_dley FROM nm_embar
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND cod_conc = :concept AND rmt_emba = :garnishment)";

/// Whether the concept is in the company's prototype of deductions that are never refunded.
bool isNeverRefunded(const Novelty& novelty) {
    Liquidation& engine = novelty.engine;
    return !prototypeLine(engine, engine.furtherParameters().integer("cod_prot"), novelty.conceptCode).isEmpty();
}

// Valuation

void noteIncapacity(const Novelty& novelty) {
    Liquidation& engine = novelty.engine;
    if (engine.gStLumDian != "S")
        return;
    const Dataset incapacity = incapacityOf(novelty);
    engine.gInRmtInca = incapacity.integer("rmt_inca");
    if (engine.gInRmtInca > 0 && engine.gInRmtInca == novelty.row.integer("sec_apli"))
        engine.gStNumInca = shortResolutionNumber(incapacity);
}

bool isLegalGarnishment(const Novelty& novelty) {
    Liquidation& engine = novelty.engine;
    return findConcept(engine.QryNmPaemb, novelty.conceptCode) &&
           engine.ObtValLumiFlag(garnishmentsAreLegalDeductions) == "S";
}

/// What the pre-payroll already holds of this very instalment; null when it holds nothing, or it does not matter.
Variant alreadyDeducted(const Novelty& novelty) {
    if (!novelty.isVariable() && !novelty.runsDownABalance())
        return {};
    const ContractKey& key = novelty.key;
    return novelty.engine
        .select(deductedOfInstalment, key.company, key.employee, novelty.conceptCode, novelty.sequence, novelty.start)
        .field("val_acum");
}

bool isFullyDeducted(const Novelty& novelty, const Variant& deducted) {
    if (deducted.isNull() || !novelty.isVariable())
        return false;
    // The pre-payroll keeps a thousandth above the cents of what it stores.
    return RedondearFloat(novelty.row.number("val_cuot") - deducted.asNumber(), -2) == 0 ||
           (novelty.row.number("can_nove") > 0 && (novelty.engine.GboLiqDefi || !isNeverRefunded(novelty)));
}

struct Due {
    Line line;
    Variant deducted; ///< What the pre-payroll already holds of the instalment, as `alreadyDeducted` tells.
};

Due instalmentDue(const Novelty& novelty) {
    Liquidation& engine = novelty.engine;
    noteIncapacity(novelty);
    engine.gBoDesEmba = isLegalGarnishment(novelty);
    const Variant deducted = alreadyDeducted(novelty);
    const Extended balance = novelty.row.number("sal_nove") - deducted.asNumber();
    publish(novelty, balance);
    engine.gStabr_apli = novelty.row.isNull("abr_apli") ? std::string(unknownOrigin) : novelty.row.text("abr_apli");
    if (!publishCovidBase(engine, novelty.call, engine.gSmZ0000196, &novelty.row))
        publishBase(engine, novelty.call, &novelty.row);

    Line line = valuedLine(novelty, isFullyDeducted(novelty, deducted));
    if (novelty.runsDownABalance() && engine.gStTipLide != "S")
        line.amount.value = heldToBalances(novelty, line.amount.value, balance);
    engine.gBoDescLey = engine.gBoDesEmba || contains(engine.gStFormula, "APL_NILE");
    return {line, deducted};
}

/// An instalment that an earlier payroll of the period deducted in part, and that this one would deduct whole again, is
/// owed only for the rest; that rest may already be among the pending amounts that this payroll takes up. A value that
/// is not the instalment (a percentage, a quantity) is this payroll's own, and a settlement sets what was deducted
/// against the instalment on its own.
Extended restOfInstalment(const Novelty& novelty, Extended value, const Variant& deducted, Extended takenUp) {
    const Extended instalment = novelty.row.number("val_cuot");
    if (deducted.isNull() || !novelty.isVariable() || novelty.row.number("can_nove") > 0 ||
        novelty.call.isSettlement() || RedondearFloat(value - instalment, -2) != 0)
        return value;
    return std::min(value, std::max<Extended>(instalment - deducted.asNumber() - takenUp, 0));
}

/// As a rule pending amounts come on top of the instalment, but some novelties are there only to collect them.
Extended instalmentBesidePending(const Novelty& novelty, Extended value) {
    const bool collects =
        novelty.isVariable() && !novelty.comesFrom(withoutPendingAmounts) && novelty.row.number("can_nove") <= 0;
    const bool onlyPending = novelty.engine.gBoSecConc ? collects || novelty.call.QryConceptos.is("tip_nove", arrears)
                                                       : collects && value <= 0;
    return onlyPending ? 0 : value;
}

// Settlement

/// What payrolls other than a settlement deducted for the novelty, its quantity as the formulas count it.
Amount deductedSoFar(const Novelty& novelty) {
    const Liquidation& engine = novelty.engine;
    if (engine.gBoZ0000093)
        return {};
    const Amount stored = valuedAmount(engine.select(deductedBeforeSettlement, novelty.key, novelty.conceptCode,
                                                     novelty.sequence, engine.gDtFec_Defi));
    return {stored.value, withoutFactor(engine, novelty.conceptCode, stored.quantity)};
}

/// What is left to deduct in a settlement. That is taken into `due` too, unless the concept keeps a balance: then the
/// writer settles the row.
Amount settle(const Novelty& novelty, Amount& due) {
    if (due.value == 0)
        return due;
    if (novelty.call.QryConceptos.isYes("res_sald")) {
        if (due.value < 0)
            return due;
        const Amount left = leftToSettle(novelty.engine, novelty.call, due, novelty.sequence);
        // An excess is refunded as the balance left it.
        if (left.value < 0)
            novelty.engine.gBoEgreso = true;
        return left;
    }

    const Amount deducted = deductedSoFar(novelty);
    Amount left{.value = due.value - deducted.value, .quantity = due.quantity};
    if (left.value < 0 && isNeverRefunded(novelty))
        left.value = 0;
    due = {.value = left.value, .quantity = due.quantity - deducted.quantity};
    novelty.engine.gBoEgreso = true;
    return left;
}

// Rows

bool mayBeSetAside(const Novelty& novelty) {
    const Liquidation& engine = novelty.engine;
    return novelty.comesFrom(garnishmentOrigin) && engine.gBoOrdFech && engine.gBoRrepr &&
           engine.select(QryNmEmbar, novelty.key, novelty.conceptCode, novelty.sequence).isYes("val_dley") &&
           prototypeLine(engine, engine.gSmCodProEmb, novelty.conceptCode).isYes("inc_vari");
}

/// Leaves a garnishment instalment to the client. Later deductions must still leave room for it.
void setAside(const Novelty& novelty, Extended value) {
    Liquidation& engine = novelty.engine;
    const auto& [company, employee, contract] = novelty.key;
    const std::string name = fmt::format("{}-{}-{}-{}", employee, contract, novelty.conceptCode, novelty.sequence);
    const TEmbarNvl instalment{.COD_EMPR = company,
                               .COD_EMPL = employee,
                               .NRO_CONT = contract,
                               .COD_CONC = novelty.conceptCode,
                               .SEC_NOVE = novelty.sequence,
                               .VAL_NOVE = static_cast<double>(value)};
    if (!engine.gDcEmbargNvl.emplace(name, instalment).second)
        throw Error(fmt::format("La cuota de embargo {} ya fue apartada.", name));
    if (!engine.gBoDesEmba && isUnderLimit(engine, novelty.call.QryEmpleados, novelty.call.QryConceptos))
        engine.gDeTotDeduNiv_Ende += value;
}

/// Gives back what was deducted in excess. False when the row could not be stored.
bool refund(const Novelty& novelty, const Line& own, Amount excess) {
    const Row refundConcept = requiredReadjustmentConcept(novelty.engine, novelty.call);
    return recordAndWrite(novelty.engine, novelty.call,
                          readjustmentLine(novelty, own, refundConcept, asRefund(excess)));
}

/// Records and writes what the limit let through. False when the row could not be stored.
bool deduct(const Novelty& novelty, Line line, Outcome outcome, Extended covidExcess) {
    Liquidation& engine = novelty.engine;
    const ConceptArguments& call = novelty.call;
    Line recorded = line;
    Amount excess{.value = covidExcess, .quantity = line.amount.quantity};
    if (call.isSettlement())
        excess = recorded.amount = settle(novelty, line.amount);
    if (excess.value < 0)
        return refund(novelty, line, excess);

    record(engine, call, recorded);
    if (outcome == Outcome::passed && mayBeSetAside(novelty)) {
        setAside(novelty, line.amount.value);
        return true;
    }
    // A row without a base of its own shows the balance that it pays off.
    if (novelty.conceptCode != engine.gSmZ0000196 && !contains(engine.gStFormula, "BASE"))
        line.base = novelty.row.number("sal_nove");
    return write(engine, call, line);
}

void liquidateDeduction(const Novelty& novelty) {
    Liquidation& engine = novelty.engine;
    auto [line, deducted] = instalmentDue(novelty);
    Extended& value = line.amount.value;

    PendingAmounts pending(novelty);
    const Extended takenUp = novelty.comesFrom(withoutPendingAmounts) ? 0 : pending.sum().value_or(0);
    value = restOfInstalment(novelty, value, deducted, takenUp);
    if (pending.sum())
        value = instalmentBesidePending(novelty, value) + takenUp;

    Extended covidExcess = 0;
    if (const auto relief = adjustForCovid(engine, novelty.call, engine.gSmZ0000196, value)) {
        value = relief->value;
        covidExcess = value < 0 ? value : relief->alreadyPaid;
    }

    const LimitedDeduction limited = limitNoveltyDeduction(novelty, value, takenUp);
    value = limited.value;
    const bool refused = limited.outcome == Outcome::refused;
    // The pending amounts are spent only once they are in a row, or pending anew under this payment.
    if (refused ? limited.restKept : deduct(novelty, line, limited.outcome, covidExcess)) {
        pending.confirm();
        if (limited.restKept)
            engine.commitOnOracle();
    }
    if (refused)
        throw DeductionRefused();
}

bool isTheOneOfTheConceptRow(const Novelty& novelty) {
    const Row& conceptRow = novelty.call.QryConceptos;
    return novelty.sequence == conceptRow.integer("sec_conc") &&
           novelty.row.date("fec_real") == conceptRow.date("fec_nove");
}

} // namespace

void Liquidation::pNmLiqConcEgreso(const ConceptArguments& call, Dataset& novelties) {
    gSmCodConc = call.QryConceptos.integer("cod_conc");
    walkNovelties(*this, call, novelties, liquidateDeduction, gBoSecConc ? isTheOneOfTheConceptRow : nullptr);
}

} // namespace nomina
