/*
 * Walks the novelties of one concept and contract, and supplies the steps that liquidate each of
 * them. The steps share state through the engine: publish puts the novelty's amounts and balance
 * where the formula can see them, and valuedLine then evaluates the formula and reads the balance
 * back, so publish has to come first. The rest looks up incapacities, holds a value to what is
 * left of its balances, and builds the line of a readjustment concept.
 */
#include "engine/liquidation/novelty.hpp"

#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

constexpr std::string_view incapacityByRecord = R"(
    SELECT num_reso, rmt_inca FROM nm_incap
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND rmt_inca = :record
     ORDER BY fec_desd)";

// Matches on rmt_dias instead of rmt_inca, and puts rows without a rmt_inca first, since they sort
// as 0.
constexpr std::string_view incapacityByAbsence = R"(
    SELECT num_reso, rmt_inca FROM nm_incap
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND rmt_dias = :absence
     ORDER BY COALESCE(rmt_inca, 0))";

constexpr std::string_view QryNmMovco = R"(
    SELECT sal_cont, nro_cfal FROM nm_movco
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract)";

constexpr std::size_t shortResolutionLength = 6;

// The employee's code alone is not enough, because one employee can have several contracts.
bool isOfContract(const Row& novelty, const Row& employee) {
    return novelty.int64("cod_empl") == employee.int64("cod_empl") &&
           novelty.text("nro_cont") == employee.text("nro_cont");
}

/// Leaves nothing of the last value for the next novelty.
void startNovelty(Liquidation& engine) {
    // A value that came to nothing never reached the writer, which lowers these.
    engine.gBoDescLey = false;
    engine.gBoEgreso = false;
    engine.gStNumInca = "0";
    engine.gInRmtInca = 0;
}

// The first test is needed because instalmentCount gives nothing for zero total days, and the
// novelty's own number would then step in. With DIA_TOVT in the formula, GExdia_tovt at 0 and
// num_cuot at 5, the result is 0, not 5.
int instalmentNumber(const Novelty& novelty) {
    const Liquidation& engine = novelty.engine;
    if (engine.GExdia_tovt == 0 && contains(engine.gStFormula, "DIA_TOVT"))
        return 0;
    return instalmentCount(engine).value_or(novelty.row.integer("num_cuot"));
}

} // namespace

// A novelty without fec_real starts where the call does.
Novelty::Novelty(Liquidation& liquidation, const ConceptArguments& arguments, const Row& noveltyRow)
    : engine(liquidation), call(arguments), row(noveltyRow), key(engine.keyOf(call.QryEmpleados)),
      conceptCode(row.integer("cod_conc")), sequence(row.integer("sec_conc")),
      start(row.optionalDate("fec_real").value_or(call.pDtFecInic)) {}

void walkNovelties(Liquidation& engine, const ConceptArguments& call, Dataset& novelties,
                   void (*liquidate)(const Novelty&), bool (*only)(const Novelty&)) {
    // A filter left by an earlier reader could hide novelties of this concept.
    if (novelties.isFiltered())
        novelties.clearFilter();
    // Most concepts have no novelty, and a glance at one column tells so for far less than a filter would cost.
    // Found inline, for every concept; a missing column is looked for again, to be reported.
    const Columns& columns = novelties.columns();
    const std::size_t found = columns.positionOrAbsent("cod_conc");
    const std::size_t conceptColumn = found != Columns::absent ? found : columns.positionOf("cod_conc");
    const Variant& conceptCode = call.QryConceptos.field("cod_conc");
    for (const Row& row : novelties) {
        if (row.fieldAt(conceptColumn) != conceptCode || !isOfContract(row, call.QryEmpleados))
            continue;
        const Novelty novelty(engine, call, row);
        // The predicate runs before the reset and outside attempt: it still sees the flags of the
        // previous novelty, and an exception from it ends the walk instead of counting as one
        // failed novelty.
        if (only != nullptr && !only(novelty))
            continue;
        startNovelty(engine);
        attempt(engine, call, call.QryConceptos.integer("cod_conc"), engine.failures.novelties,
                [&] { liquidate(novelty); });
    }
}

Dataset incapacityOf(const Novelty& novelty) {
    const Liquidation& engine = novelty.engine;
    return engine.select(engine.gStLumFlag30 == "S" ? incapacityByAbsence : incapacityByRecord, novelty.key,
                         novelty.row.integer("sec_apli"));
}

// Keeps the last six characters of the resolution by dropping one from the front until it fits.
// Record 45 with resolution 20231234 gives 45-231234. Each step erases the full size of the first
// character, so one of several bytes is not cut in half.
std::string shortResolutionNumber(const Row& incapacity) {
    std::string resolution = incapacity.text("num_reso");
    while (leftmost(resolution, shortResolutionLength) != resolution)
        resolution.erase(0, leftmost(resolution, 1).size());
    return fmt::format("{}-{}", incapacity.integer("rmt_inca"), resolution);
}

// The balance comes from the caller and not from the row, so that the formula sees the one the
// caller settled on.
void publish(const Novelty& novelty, Extended balance) {
    Liquidation& engine = novelty.engine;
    const Row& row = novelty.row;
    engine.gBoDescLiquPreno = novelty.isFixed();
    engine.gSmSecConc = novelty.sequence;
    engine.GExcan_nove = row.number("can_nove");
    engine.GExval_nove = engine.gExval_enca = row.number("val_cuot");
    engine.GExval_tota = engine.GExval_ntot = row.number("val_tota");
    engine.GExsal_nove = balance;
    engine.GChtip_nove = row.letter("tip_nove");
    engine.GChest_nove = row.letter("est_nove");
    engine.GSinum_cuot = row.integer("num_cuot");
    engine.GSicod_ncco = row.integer("cod_ccos");
    engine.GExcod_terc = row.number("cod_terc");
    engine.GDtFec_nove = row.date("fec_pago");
    engine.GDtFec_real = novelty.start;
    engine.gExDia_Nove = DiasEntre(novelty.start, novelty.call.PDtFecLiqu, DayMode::commercial);
    // Repeated for each novelty, because write() hands these same totals to the writer and they
    // can move between novelties.
    engine.publishTotals(novelty.call.totals);
}

// A novelty already paid skips the formula and gets a value of zero, but it still yields a full
// line with its own quantity.
Line valuedLine(const Novelty& novelty, bool alreadyPaid) {
    Liquidation& engine = novelty.engine;
    const ConceptArguments& call = novelty.call;
    const Row& row = novelty.row;
    const ConceptValue valued =
        alreadyPaid ? ConceptValue{.value = 0, .quantity = notGiven, .base = std::nullopt}
                    : engine.PNmValorConcepto(call.QryConceptos, &row, call.PChTipNomi, FormulaKind::novelty);
    // A zero quantity from the formula stands; a negative one gives way to can_nove.
    const Extended quantity = valued.quantity >= 0 ? valued.quantity : row.number("can_nove");

    Line line = lineOf(engine, call, call.QryConceptos, {valued.value, quantity}, baseOf(engine, valued));
    line.start = novelty.start;
    line.sequence = novelty.sequence;
    line.instalment = instalmentNumber(novelty);
    line.balance = engine.GExsal_nove;
    line.thirdParty = row.number("cod_terc");
    // With gBoReliDefini set, the engine's observation that lineOf put in stays.
    if (!engine.gBoReliDefini)
        line.observation = row.text("obs_erva");
    if (const auto definition = companyConcept(engine, novelty.conceptCode);
        definition && definition->isYes("exi_ccos"))
        line.costCentre = row.integer("cod_ccos");
    return line;
}

// Applies the contract's balance first, if GBoCntrtas asks for it, and then the novelty's. A value
// of 500 against a contract balance of 300 (nro_cfal 2) and a novelty balance of 200 becomes 300,
// then 200. In a settlement the balance replaces the value even when it is larger: 100 against 800
// gives 800. A novelty balance under 1 counts as nothing left.
Extended heldToBalances(const Novelty& novelty, Extended value, Extended balance) {
    const Liquidation& engine = novelty.engine;
    if (engine.GBoCntrtas) {
        const Dataset contract = engine.select(QryNmMovco, novelty.key);
        if (engine.GboLiqDefi || value > contract.number("sal_cont"))
            value = contract.number("nro_cfal") < 1 ? 0 : contract.number("sal_cont");
    }
    if (engine.GboLiqDefi || value > balance)
        value = balance < 1 ? 0 : balance;
    return value;
}

// Only the start and the third party carry over from the novelty's own line. Its sequence, balance
// and cost centre do not, and a negative base becomes zero.
Line readjustmentLine(const Novelty& novelty, const Line& own, const Row& conceptRow, Amount amount) {
    Line line = lineOf(novelty.engine, novelty.call, conceptRow, amount, std::max<Extended>(own.base, 0));
    line.start = own.start;
    line.thirdParty = own.thirdParty;
    return line;
}

} // namespace nomina
