/*
 * Values earning novelties one at a time and writes their pre-payroll rows. pNmLiqConcIngreso
 * passes liquidateEarning to walkNovelties as the step for a novelty. That step first puts the
 * novelty's figures on the shared engine, then values the line, holds it to its balance where it
 * runs one down and, in a settlement, checks what is left to pay. A negative remainder goes
 * through writeReadjustment instead of the ordinary row.
 */
#include "engine/liquidation/novelty.hpp"

#include <algorithm>

namespace nomina {
namespace {

constexpr std::string_view incapacityOrigin = "IC";

constexpr std::string_view paidInPrePayroll = R"(
    SELECT SUM(val_acum) AS val_acum FROM nm_preno
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND cod_conc = :concept AND sec_conc = :sequence)";

/// Whether a concept is an incapacity, or pays the salary or a fixed value during one.
bool paysIncapacity(Liquidation& engine, int conceptCode) {
    constexpr std::array columns{"cod_conc", "con_suel", "con_fij1", "con_fij2", "con_fij3"};
    for (const Row& kind : engine.incapacityConcepts()) {
        if (std::ranges::any_of(columns, [&](const char* column) { return isConfiguredAs(kind, column, conceptCode); }))
            return true;
    }
    return false;
}

void noteIncapacity(const Novelty& novelty) {
    Liquidation& engine = novelty.engine;
    if (!novelty.comesFrom(incapacityOrigin) && !paysIncapacity(engine, novelty.conceptCode))
        return;
    const Dataset incapacity = incapacityOf(novelty);
    if (engine.gStLumDian == "S") {
        engine.gInRmtInca = incapacity.integer("rmt_inca");
        engine.gStNumInca = shortResolutionNumber(incapacity);
    } else {
        // gInRmtInca is set only in the other branch, so here it keeps the value it already had.
        engine.gStNumInca = incapacity.text("num_reso");
    }
}

// A SUM without GROUP BY returns one row even when nothing matches, and its value is then null, so
// the null test detects that nothing was paid. Rows that add up to 0 still count as paid.
bool isAlreadyPaid(const Novelty& novelty) {
    return novelty.isVariable() &&
           !novelty.engine.select(paidInPrePayroll, novelty.key, novelty.conceptCode, novelty.sequence)
                .isNull("val_acum");
}

/// Takes an overpayment back under the concept's readjustment concept or, without one, as a negative row of its own.
void writeReadjustment(const Novelty& novelty, const Line& own, Amount overpaid) {
    Liquidation& engine = novelty.engine;
    std::optional<Row> target = ownReadjustmentConcept(engine, novelty.call);
    // The sign must be decided before the fallback below fills target: only a readjustment concept
    // takes the amount through asRefund, while the concept itself keeps it negative.
    const Amount amount = target ? asRefund(overpaid) : overpaid;
    if (!target)
        target = companyConcept(engine, novelty.conceptCode);
    if (!target)
        throw Error("No Se Encuentra Definido Concepto de Reajuste ");
    // What was paid has been set against this amount already.
    engine.gBoEgreso = true;
    recordAndWrite(engine, novelty.call, readjustmentLine(novelty, own, *target, amount));
}

void liquidateEarning(const Novelty& novelty) {
    Liquidation& engine = novelty.engine;
    const ConceptArguments& call = novelty.call;
    const Extended balance = novelty.row.number("sal_nove");
    noteIncapacity(novelty);
    publish(novelty, balance);
    engine.GExsal_desc = balance;
    publishBase(engine, call, &novelty.row);

    Line line = valuedLine(novelty, isAlreadyPaid(novelty));
    if (novelty.runsDownABalance())
        line.amount.value = heldToBalances(novelty, line.amount.value, balance);

    if (call.isSettlement()) {
        // An amount of 100 against 130 already paid leaves -30, which is taken back. An amount of
        // 0 or less skips leftToSettle and is judged as it stands, so 0 gets an ordinary row.
        const Amount left =
            line.amount.value > 0 ? leftToSettle(engine, call, line.amount, novelty.sequence) : line.amount;
        if (left.value < 0) {
            writeReadjustment(novelty, line, left);
            return;
        }
    }
    // In a settlement the writer takes off what was paid.
    recordAndWrite(engine, call, line);
}

} // namespace

void Liquidation::pNmLiqConcIngreso(const ConceptArguments& call, Dataset& novelties) {
    walkNovelties(*this, call, novelties, liquidateEarning);
}

} // namespace nomina
