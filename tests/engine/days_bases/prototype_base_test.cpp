/*
 * Checks how the engine values a base from the lines of its prototype and the payments inside a
 * window. The tests add lines and payments through the fixture and compare the resulting base;
 * amounts are mostly chosen so that the total tells which payments were taken. They also cover
 * what the calculation leaves behind in the engine, such as the recorded base, the remembered
 * concepts and the withholding values, and the inputs that move the window.
 */
#include "tests/engine/fixture/base_prototype.hpp"

namespace nomina {
namespace {

using PrototypeBase = BasePrototype;

TEST_F(PrototypeBase, AddsEarningsTakesDeductionsAndRecordsTheResult) {
    addLine(salaryConcept, 'A');
    addLine(overtime, 'P');
    addLine(commission, 'G', {}, {{"tip_conc", "E"}});
    addLine(42, 'X');
    // The window covers January to March, so the 5,000 of 31 December stay out. The result is
    // 3,000,000 for the salary, 900 / 3 = 300 for the line averaged over three months, less 100
    // for the deduction; the line of type X adds nothing.
    pay(overtime, "2024-12-31", 5000);
    pay(overtime, "2025-01-01", 900);
    pay(commission, "2025-03-31", 100);
    pay(42, "2025-03-31", 7);

    EXPECT_NEAR(base(), 3'000'200, cent);
    // The check has to stop the test on failure, since the next lines read the first element.
    ASSERT_EQ(engine.LstBases.size(), 1U);
    EXPECT_EQ(engine.LstBases[0].LDeCodEmpl, contract.employee);
    EXPECT_EQ(engine.LstBases[0].LSiCodBase, basePrototype);
    EXPECT_NEAR(engine.LstBases[0].LDeValBase, 3'000'200, cent);
    // The extra condition narrows the lines to the averaged one, leaving 300.
    EXPECT_NEAR(engine.pNmCalBase(request(), basePrototype, "tip_prom = 'P'"), 300, cent);
}

TEST_F(PrototypeBase, PercentagesAlsoWriteDivisors) {
    addLine(overtime, 'G');
    pay(overtime, "2025-02-28", 1200);
    // A line percentage below one is read as a divisor, 0.25 giving 1,200 / 25 = 48, while 1 is an
    // ordinary 1 %, giving 12. A negative percentage of the base is a divisor too, 1,200 / 12 =
    // 100, but a negative one of the line only turns the sign.
    const std::vector<std::array<double, 3>> cases{{50, 100, 600},  {0.25, 100, 48},    {1, 100, 12},
                                                   {0, 100, 0},     {-100, 100, -1200}, {100, 0, 0},
                                                   {100, -12, 100}, {100, 70, 840}};
    for (const auto& [ofLine, ofBase, expected] : cases) {
        update("nm_proto", {{"por_prom", ofLine}});
        update("nm_tprot", {{"por_base", ofBase}});
        EXPECT_NEAR(base(), expected, cent) << ofLine << " and " << ofBase;
    }
}

TEST_F(PrototypeBase, ANullPercentageIsThatOfTheLineValuedBefore) {
    addLine(overtime, 'G', {{"por_prom", 50}});
    addLine(commission, 'G', {{"por_prom", 10}});
    addLine(42, 'G', {{"por_prom", {}}});
    pay(overtime, "2025-02-28", 1000);
    pay(42, "2025-02-28", 200);

    // The commission has no payments and is not valued, so the null takes the 50 of the overtime
    // line and not the 10: 500 + 100.
    EXPECT_NEAR(base(), 600, cent);
}

TEST_F(PrototypeBase, SaysWhatIsWrongWithItsDefinition) {
    EXPECT_EQ(failureOf([&] { base(); }),
              "Código de base = 5 No encontrado\rVerifique Información General del Empleado\r en Conceptos, "
              "Prototipos, Tipos de Prototipos.\rPosiblemente No Existe Relación Conceptos/Prototipo!!!");

    addLine(overtime, '\0');
    EXPECT_EQ(failureOf([&] { base(); }), "Error en definicion de base: Falta definir tipo promedio");

    // The line still lacks its average type, yet the error is about the dates, so the window is
    // worked out before the lines are valued.
    update("nm_tprot", {{"uni_prom", "P"}, {"ran_prom", 0}});
    EXPECT_EQ(failureOf([&] { base(); }), "Error en el cálculo de las fechas del periodo, para el cálculo de la "
                                          "base. Verificar parámetros específicos con código: 1");
}

TEST_F(PrototypeBase, TheClientCanMoveEitherEndOfTheWindow) {
    addLine(overtime, 'G');
    // Each payment has its own decimal place, so the digits of a base show which dates the window
    // reached.
    pay(overtime, "2024-12-20", 1);
    pay(overtime, "2025-01-20", 10);
    pay(overtime, "2025-02-20", 100);
    pay(overtime, "2025-03-10", 1000);
    pay(overtime, "2025-03-20", 10000);
    stand(march);
    // This copies only the Inputs part of the engine. The lambda puts it back after each check,
    // which is why a flag needed twice is set again.
    const Inputs usual = engine;
    const auto expectBase = [&](double expected) {
        EXPECT_NEAR(
            engine.pNmCalBase({parameters(), employee(), data.QryPrototipos, absences(), march.to}, basePrototype),
            expected, cent);
        static_cast<Inputs&>(engine) = usual;
    };
    expectBase(11110);

    engine.gBoUsaFechaIniMboni = true;
    engine.GDtFec_Mbon = on("2025-02-01");
    expectBase(11100);

    // On its own this flag drops the payments of January and February. With GDtFec_Fibp on 15
    // March the window also ends before the payment of the 20th.
    engine.gBoUsaFechaIniPlipr = true;
    expectBase(11000);
    engine.gBoUsaFechaIniPlipr = true;
    engine.GDtFec_Fibp = on("2025-03-15");
    expectBase(1000);

    engine.gBoUsaFechaCausacion = true;
    engine.GDtFec_Cau1 = on("2025-03-15");
    expectBase(10000);

    engine.GDtFec_liqu = on("2025-03-15");
    engine.gBoPrimaDefinitiva = true;
    // The start now reaches back to the payment of 20 December, while the end stays where it was.
    expectBase(11111);
    engine.gBoPrimaDefinitiva = engine.gBoExisteIniDef = true;
    engine.gStIndProceso = "P";
    engine.gDtFechaIniPrimaDef = on("2025-02-01");
    expectBase(11100);
}

TEST_F(PrototypeBase, ABaseOfTheCurrentPeriodReadsOnlyTheRunsList) {
    insert("nm_perio", {{"cod_pare", 1}, {"fec_desd", march.from}, {"fec_hast", march.to}});
    update("nm_tprot", {{"uni_prom", "P"}, {"ran_prom", 0}});
    addLine(overtime, 'G');
    addLine(commission, 'G');
    pay(overtime, "2025-03-15", 1000);
    // This concept has no payment in the tables; its 30 come from the run's own list, beside the
    // 1,000 paid. With GInser_list set the tables are no longer read for it.
    liquidated = {{commission, 30}};
    EXPECT_NEAR(base(), 1030, cent);

    engine.GInser_list = true;
    EXPECT_NEAR(base(), 30, cent);
}

TEST_F(PrototypeBase, OnceAnythingIsPaidLinesWithoutPaymentsArePassedOver) {
    addLine(salaryConcept, 'V', {{"uni_vari", "M"}, {"ran_vari", 3}});
    EXPECT_NEAR(base(), 3'000'000, cent);

    // The overtime has no line in this prototype, but its payment alone is enough for the salary
    // line, unpaid itself, to fall from 3,000,000 to 0.
    pay(overtime, "2025-02-28", 1);
    EXPECT_NEAR(base(), 0, cent);

    // A concept of a large code is told apart from the others as well.
    for (const int code : {1'024, 25'000})
        addLine(code, 'G');
    pay(1'024, "2025-02-28", 20);
    pay(25'000, "2025-03-31", 300);
    EXPECT_NEAR(base(), 320, cent);
}

TEST_F(PrototypeBase, ConceptsWithValuesAreLookedUpOnceForEachConceptButWithholding) {
    update("nm_parco", {{"cod_rete", 70}});
    addLine(overtime, 'G');
    addLine(commission, 'G');
    pay(overtime, "2025-02-28", 1);
    stand(march);
    engine.gExCodConc = engine.gSmCodConc = 60;
    EXPECT_NEAR(baseAgain(), 1, cent);

    pay(commission, "2025-03-31", 10);
    const auto before = database->statementCount();
    // The set of paid concepts was remembered for concept 60, so the new commission goes unseen.
    // Concept 70, the withholding one, has the set looked up afresh and gets 1 + 10.
    EXPECT_NEAR(baseAgain(), 1, cent);
    EXPECT_EQ(database->statementCount() - before, 1U) << "the sum of the one concept";

    engine.gExCodConc = 70;
    EXPECT_NEAR(baseAgain(), 11, cent);
}

TEST_F(PrototypeBase, FeedsTheWithholdingValuesOnRequest) {
    update("nm_eparc", {{"cod_fcp3", commission}});
    update("nm_parco", {{"cod_volu", 42}});
    addLine(overtime, 'G');
    pay(overtime, "2025-02-28", 1000);
    for (const int deduction : {commission, 42, 43}) {
        addLine(deduction, 'G', {}, {{"tip_conc", "E"}});
        // Each deduction is paid an amount equal to its code, so 41 + 42 below shows that the two
        // configured concepts were summed and 43 was not.
        pay(deduction, "2025-02-28", deduction);
    }
    base();
    EXPECT_EQ(engine.ValoresRetencion.VAL_INGR, 0);

    engine.gBoRetPrim = true;
    base();
    EXPECT_EQ(engine.ValoresRetencion.VAL_INGR, 1000);
    EXPECT_EQ(engine.ValoresRetencion.APO_VOLU, 41 + 42);
}

} // namespace
} // namespace nomina
