/*
 * Liquidates March payrolls of fixed concepts and novelties and checks what a run leaves behind:
 * the rows, the GLsNomina records, the totals and the engine's own counters. A test first sets up
 * concepts and parameter columns, then calls run, which drops the earlier rows and log, so it can
 * change a column and run again. Engine flags assigned before run have to outlast its preparation;
 * values that preparation clears are set in the callback, which comes between preparation and
 * liquidation.
 */
#include "tests/engine/fixture/fixed_concepts.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PrePayroll : public FixedConceptPayroll {};

// In whole units a half is added and the fraction cut off toward zero, so 10.49 becomes 10 and
// -2.7 becomes -2, not -3. Otherwise a positive value is rounded to cents and gains a thousandth:
// 0.125 goes to 0.13 and then to 0.131, while a negative value stays as it is. val_real keeps the
// result before rounding.
TEST_F(PrePayroll, RowsAndRecordsAreRoundedAsTheConceptAsks) {
    struct Case {
        const char *wholeUnits, *formula, *stored;
    };
    const Case cases[] = {{"S", "10.5", "11"},     {"S", "10.49", "10"},    {"S", "-2.7", "-2"},
                          {"N", "0.125", "0.131"}, {"N", "1.005", "1.011"}, {"N", "-5.678", "-5.678"},
                          {"N", "7", "7.001"}};
    addFixed(bonus, "");
    for (const auto& [wholeUnits, formula, stored] : cases) {
        SCOPED_TRACE(formula);
        update("nm_conce", {{"red_valo", wholeUnits}, {"fli_auto", formula}});
        run(march);
        EXPECT_THAT(written("val_acum, val_real"), ElementsAre(fmt::format("{} {}", stored, formula)));
        EXPECT_THAT(recorded(), ElementsAre(fmt::format("50 {} 0", stored)));
    }
}

// 10.496 becomes 10.50 and then 11; rounded straight to whole units it would be 10.
TEST_F(PrePayroll, OneCountryRoundsToCentsFirst) {
    update("gn_empre", {{"pai_empr", 3}});
    addFixed(bonus, "10.496");
    run(march);
    EXPECT_THAT(written("val_acum"), ElementsAre("11"));
}

TEST_F(PrePayroll, ARecordKeepsTheBaseInWholeUnitsAndTheDays) {
    addConcept(41, {{"int_cont", "S"}});
    addAbsence(41, between("2025-03-10", "2025-03-12"));
    addFixed(bonus, "BASE(7.5) * CANT(2)", {{"num_peri", 8}});
    update("nm_proto", {{"inc_vari", "V"}});
    run(march);
    // Three days of absence leave 27 of 30. The value is 7.5 * 2 = 15, the base 7.5 is kept as 8,
    // and the quantity 2 times num_peri 8 gives 16. The V comes from inc_vari of the prototype.
    EXPECT_THAT(engine.GLsNomina, ElementsAre(testing::FieldsAre(bonus, 15, 8, 27, 3, 16, 0, 0, "V")));
    EXPECT_THAT(written("val_tota, can_acum"), ElementsAre("7.5 16"));
}

TEST_F(PrePayroll, NothingGetsARowOnlyWhenItsFormulaAsksAndItIsNoWithholding) {
    update("nm_parco", {{"cod_rete", 600}});
    addFixed(50, "0");
    addFixed(51, "-1");
    addFixed(52, "INS_CERO");
    // 0.4 also rounds to zero, yet INS_CERO earns a row for 52 alone.
    addFixed(53, "INS_CERO + 0.4");
    addFixedDeduction(600, "INS_CERO");
    run(march);
    EXPECT_THAT(rows(), ElementsAre("52 0 0"));
    EXPECT_EQ(totals.PDeTotDeve, 0);
}

// The limit of 99999 applies twice. Above it, the quantity of the formula itself fails the
// concept, as 99999.5 does. The product with num_peri does not: 8000 * 12 = 96000 is stored, but
// 9000 * 12 = 108000 would not fit, so 53 keeps its plain 9000.
TEST_F(PrePayroll, AQuantityMustFitItsColumn) {
    addFixed(50, "CANT(99999)");
    addFixed(51, "CANT(99999.5)");
    addFixed(52, "CANT(8000)", {{"num_peri", 12}});
    addFixed(53, "CANT(9000)", {{"num_peri", 12}});
    run(march);
    EXPECT_THAT(rows(), ElementsAre("50 99999 99999", "52 8000 96000", "53 9000 9000"));
    EXPECT_THAT(logged,
                ElementsAre("Concepto(51) Cantidad del Concepto es muy grande,Verifique Información del Concepto"));
    // 99999 + 8000 + 9000: the failed concept adds nothing.
    EXPECT_EQ(totals.PDeTotDeve, 116'999);
}

// Each amount has digits of its own, so a sum shows which concepts are in it. The loan is a
// novelty, hence part of the 4,321 deducted but not of the 321 from fixed deductions.
TEST_F(PrePayroll, TotalsTakeEachValueByItsKindEvenWhenNoRowIsWritten) {
    addFixed(50, "10000", {{"afe_ende", "S"}});
    addFixed(51, "2000", {{"afe_ende", "S"}, {"pri_ende", 1}});
    addFixed(52, "40000");
    addFixedDeduction(500, "1", {{"afe_ende", "S"}});
    addFixedDeduction(501, "20", {{"afe_ende", "S"}, {"pri_ende", 1}});
    addFixedDeduction(502, "300", {{"afe_dian", "S"}});
    addDeduction(loan);
    addNovelty(loan, 1, 'F', 4'000);
    run(march, [](RunArguments& arguments) { arguments.PChGraPren = false; });

    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_THAT(totals, testing::FieldsAre(52'000, 4'321, 321));
    EXPECT_EQ(engine.gExIngreso - engine.gExEgreso, 47'679);
    EXPECT_EQ(engine.gDeTotDeveNiv_Ende, 12'000);
    EXPECT_EQ(engine.gDeTotDeduNiv_Ende, 321);
    // 10,000 - 1: the concepts with pri_ende 1, worth 2,000 and 20, are left out.
    EXPECT_EQ(engine.gDeTotDevpNiv_Ende, 9'999);
}

// The quantities are 1, 2, 4, 8, 16 and 100, so each counter tells which concept reached it. 42 is
// not marked afe_dian and 45 is listed in nm_painc as IGE; neither is counted. Concept 40 counts 1
// and not 8, since the day is taken before num_peri multiplies it.
TEST_F(PrePayroll, DaysAreCountedByTheKindOfAbsence) {
    addFixed(40, "CANT(1)", {{"afe_dian", "S"}, {"int_cont", "S"}, {"num_peri", 8}});
    addFixed(41, "CANT(2)", {{"afe_dian", "S"}});
    addFixed(42, "CANT(100)");
    for (const auto& [code, days] : {std::pair{43, 4}, {44, 8}, {45, 16}}) {
        addEarning(code, {{"afe_dian", "S"}, {"con_fijo", "N"}});
        addNovelty(code, 1, 'F', 10, {{"can_nove", days}});
    }
    addAbsence(44, between("2025-03-03", "2025-03-10"));
    insert("nm_painc", {{"cod_conc", 45}, {"tip_inca", "IGE"}});
    run(march);

    EXPECT_EQ(engine.gExDia_Anre, 1);
    EXPECT_EQ(engine.gExDia_Aref, 2);
    EXPECT_EQ(engine.gExDia_Arem, 4);
    EXPECT_EQ(engine.gExDiaOtro, 8);
}

TEST_F(PrePayroll, LegalDeductionsAreSummedNetOfLegalEarnings) {
    addFixedDeduction(500, "APL_NILE + 120");
    addFixedDeduction(501, "1000");
    addFixed(bonus, "APL_NILE + 20");
    run(march);
    // 120 deducted less the 20 earned; 501 does not name APL_NILE and stays out of both figures.
    EXPECT_EQ(engine.gExValdley, 100);
    EXPECT_EQ(engine.gExValdrle, 120);
}

// With gBoReterel set, the 250 of the first deduction goes to VAL_DRET instead of a row, and the
// next formula reads it: 250 + 1 = 251. The total still includes both, 250 + 251 = 501.
TEST_F(PrePayroll, TheClientMayTakeOneValueInsteadOfItsRow) {
    addFixedDeduction(500, "250");
    addFixedDeduction(501, "VAL_DRET + 1");
    engine.gBoReterel = true;
    run(march);
    EXPECT_THAT(rows(), ElementsAre("501 251 0"));
    EXPECT_EQ(totals.PDeTotDedu, 501);
}

TEST_F(PrePayroll, APartialPayrollMarksAndDatesItsRows) {
    addEarning(bonus);
    addNovelty(bonus, 1, 'F', 10, {{"obs_erva", "LIQUIDACION DE NOMINA PARCIAL"}});
    addNovelty(bonus, 2, 'F', 10, {{"obs_erva", "Bono"}});
    engine.gStTipParc = "V";
    run(march, [&](RunArguments& arguments) {
        arguments.PDtFecLiqu = on("2025-03-20");
        engine.gStObserva = "Parcial";
    });
    // The standard text of the first novelty gives way to gStObserva alone; any other text, such
    // as Bono, is appended to it after a hyphen.
    EXPECT_THAT(written("tip_nomi, fec_acum, obs_erva"),
                ElementsAre("V 2025-03-20 Parcial", "V 2025-03-20 Parcial-Bono"));
}

TEST_F(PrePayroll, AWithholdingGoesUnderTheConceptOfItsContractAndKind) {
    struct Case {
        const char *fees, *kind, *column, *row, *whenMissing;
    };
    const Case cases[] = {{"N", "M", "cod_remi", "601 77", "Mínima"},
                          {"J", "OV", "cod_rcrc", "602 77", "Ordinaria Para Honoraios"},
                          {"J", "M", "cod_hrmi", "603 77", "Mínima Para Honoraios"}};
    update("nm_parco", {{"cod_rete", 600}, {"cod_remi", 601}, {"cod_rcrc", 602}, {"cod_hrmi", 603}});
    addFixedDeduction(600, "100", {{"cod_acum", 77}});
    insert("nm_basre", {{"fec_acum", march.to}, {"tip_nomi", "A"}});
    for (const auto& [fees, kind, column, row, whenMissing] : cases) {
        SCOPED_TRACE(column);
        update("nm_contr", {{"tip_cont", "F"}, {"tip_cnfj", fees}});
        update("nm_basre", {{"tip_lito", kind}});
        run(march);
        EXPECT_THAT(written("cod_conc, cod_acum"), ElementsAre(row));

        // Clearing the column just used makes the same case fail, and the withholding is then left
        // out of the total too. The later cases read other columns, so this does not disturb them.
        update("nm_parco", {{column, 0}});
        run(march);
        EXPECT_THAT(logged, ElementsAre(fmt::format(
                                "Concepto(600) No existe parametrizado el concepto de Retención {}!!!", whenMissing)));
        EXPECT_EQ(totals.PDeTotDedu, 0);
    }
    // The last case is still in force with its column at zero, which would fail elsewhere; in
    // country 2 the withholding stays under 600 without looking for another concept.
    update("gn_empre", {{"pai_empr", 2}});
    run(march);
    EXPECT_THAT(written("cod_conc"), ElementsAre("600"));
}

} // namespace
} // namespace nomina
