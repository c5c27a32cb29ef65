/*
 * Checks how a run takes its concepts one after another: when a concept is due, what it may see of
 * the one before, which novelties it takes, and what happens when it is refused or wrongly
 * defined. Each test defines formulas and novelties, runs a period and compares the rows written
 * and the messages logged. Several run more than once on the same data, so rows of an earlier run
 * must not show up in a later one.
 */
#include "tests/engine/fixture/fixed_concepts.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ConceptDriver : public FixedConceptPayroll {};

TEST_F(ConceptDriver, AConceptOfOneDayOfTheYearWaitsForItsPeriod) {
    addFixed(bonus, "100", {{"per_espe", "S"}});
    addNovelty(bonus, 1, 'F', 5);
    // The period crosses the new year, so 15 January has to be read as 2026. Both ends count, the
    // days just outside do not, and a novelty waits together with its concept.
    for (const auto& [month, day, due] :
         {std::tuple{12, 16, true}, {1, 15, true}, {12, 15, false}, {1, 16, false}, {6, 20, false}}) {
        update("nm_conce", {{"mes_liqu", month}, {"dia_liqu", day}});
        run(between("2025-12-16", "2026-01-15"));
        EXPECT_EQ(written(), (due ? Texts{"50 0 100", "50 1 5"} : Texts{})) << day << '/' << month;
        EXPECT_THAT(logged, IsEmpty());
    }
}

TEST_F(ConceptDriver, ADayOfTheYearThatDoesNotExistFailsTheConcept) {
    // The first concept names a month but no day, the second 30 February. Each logs its own error,
    // and the first does not stop the second from being tried.
    addFixed(50, "100", {{"per_espe", "S"}, {"mes_liqu", 3}});
    addFixed(51, "100", {{"per_espe", "S"}, {"mes_liqu", 2}, {"dia_liqu", 30}});
    run(march);
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_THAT(logged, ElementsAre("Concepto(50) Error En La Definición De Los Parámetros de Periodo Específico.",
                                    testing::StartsWith("Concepto(51) ")));
}

TEST_F(ConceptDriver, AConceptSeesNothingOfTheOneBefore) {
    constexpr int basePrototype = 5;
    addFixed(salaryConcept, salaryFormula);
    addToPrototype(basePrototype, salaryConcept, {{"tip_prom", "A"}});
    addFixed(50, "VAL_BASE / 10", {{"man_base", "S"}, {"bas_unic", "S"}, {"cod_prot", basePrototype}});
    addNovelty(50, 1, 'F', 5, {{"can_nove", 3}});
    // Gives 1 only if both names are back at zero; anything left over from concept 50 would show
    // in the sum.
    addFixed(51, "1 + VAL_BASE + VAL_NOVE");
    // APL_NILE writes no row, yet the next deduction must still get its 40. INS_CERO, in contrast,
    // writes a row of zero, and an empty formula writes none.
    addFixedDeduction(500, "APL_NILE");
    addFixedDeduction(501, "40");
    addFixed(52, "INS_CERO");
    addFixed(53, "");
    run(march);

    EXPECT_THAT(written("cod_conc, sec_conc, val_acum, can_acum, val_tota"),
                ElementsAre("1 0 3000000 30 0", "50 0 300000 0 3000000", "50 1 5 3 3000000", "51 0 1 0 0", "52 0 0 0 0",
                            "501 0 40 0 0"));
    EXPECT_EQ(engine.gExValdley, 0);
}

TEST_F(ConceptDriver, AValueSettledToNothingDoesNotSpareTheNextItsSettlement) {
    // The 600 is already paid, so nothing remains. If that outcome stuck, the next concept would
    // keep all 30 of its days instead of 30 - 10 = 20.
    addFixed(50, "600");
    addPaid("nm_acumu", 50, on("2025-03-15"), {600, 0});
    // Its days were recorded but not paid, so it is the writer that takes them off.
    addFixed(51, "20 * CANT(30)");
    addPaid("nm_acumu", 51, on("2025-03-15"), {0, 10});
    run(march, asSettlement);

    EXPECT_THAT(rows(), ElementsAre("51 600 20"));
}

TEST_F(ConceptDriver, ALegalValueOfNothingDoesNotMakeItsNoveltyALegalOne) {
    addFixed(bonus, "APL_NILE");
    addNovelty(bonus, 1, 'V', 7);
    run(march);
    EXPECT_THAT(written(), ElementsAre("50 1 7"));
    EXPECT_EQ(engine.gExValdley, 0);
}

TEST_F(ConceptDriver, ASettlementMayTakeNoveltiesThatAreNotDueOrOnlyProjected) {
    constexpr int settledWhole = 7;
    for (const int code : {50, 51}) {
        addEarning(code);
        addNovelty(code, 1, 'F', 10);
        addNovelty(code, 2, 'F', 20);
    }
    database->execute("UPDATE nm_noved SET fec_pago = :later WHERE sec_conc = 2", {on("2025-05-15")});
    insert("nm_prnov",
           {{"cod_conc", 51}, {"sec_conc", 3}, {"val_cuot", 30}, {"est_nove", "D"}, {"fec_pago", march.to}});
    addToPrototype(settledWhole, 50);
    // A settlement pays the concepts of this prototype in full, so 50 also gets its novelty of 15
    // May, while 51 gets only the one that is due.
    engine.gSmZ0000034 = settledWhole;

    run(march, asSettlement);
    EXPECT_THAT(written(), ElementsAre("50 1 10", "50 2 20", "51 1 10"));
    // With this flag a settlement takes the projected novelties in place of the recorded ones. The
    // ordinary run at the end ignores it, though it is still set.
    engine.gBoProyLiqde = true;
    run(march, asSettlement);
    EXPECT_THAT(written(), ElementsAre("51 3 30"));
    run(march);
    EXPECT_THAT(written(), ElementsAre("50 1 10", "51 1 10"));
}

TEST_F(ConceptDriver, ARefusedDeductionEndsItsConceptButIsNoFailure) {
    earnAThousandAndKeepHalf();
    // Half of the 1,000 may be taken, so 600 is too much. The novelty of 10 would fit, but the
    // refusal ends the whole concept.
    addFixedDeduction(loan, "600", {{"afe_ende", "S"}});
    addNovelty(loan, 1, 'F', 10);
    run(march);
    EXPECT_THAT(written(), ElementsAre("50 1 1000"));
    EXPECT_THAT(logged, testing::Contains("Concepto(520) El empleado pasa el nivel de endeudamiento."));
    EXPECT_FALSE(engine.failures.any());
}

} // namespace
} // namespace nomina
