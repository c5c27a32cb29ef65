/*
 * Covers how a name becomes a value: its catalogue entry is found first, and the entry's kind then
 * selects a contract column, a legal parameter, a concept's payments or a concept's own formula.
 * The tests catalogue names with addVariable, stand on March and ask, and also check what the
 * engine publishes or resets along the way. Client inputs are set on the engine after standing.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

using Resolver = PayrollWithNames;

TEST_F(Resolver, EvenABuiltInNameMustBeCataloguedInItsOwnLetterCase) {
    addVariable("dia_trab");
    stand(march);
    // A leftover value, to show that resolving clears it even when the name is not found.
    engine.gSmNumCuot = 4;

    try {
        engine.PNmAsignarVariables("DIA_TRAB");
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Variable DIA_TRAB No Existe en la Base de Datos!!!");
    }
    EXPECT_EQ(engine.gSmNumCuot, 0);
    // The catalogue has this spelling, but the built-in name is in capitals, so the lookup
    // succeeds without giving a value.
    EXPECT_EQ(engine.PNmAsignarVariables("dia_trab"), std::nullopt);
}

TEST_F(Resolver, PublishesTheTypeOfTheNameResolvedLast) {
    addVariable("COD_EMPR");
    addVariable("FEC_LIQU", "N", "", "D");
    // Both entries now carry "I", yet the date must publish an empty numeric type and not the "I"
    // of the name before it.
    update("nm_forln", {{"tip_dnum", "I"}});
    stand(march);

    ask("COD_EMPR");
    EXPECT_EQ(engine.gStTipoDato + engine.gStTipDnum, "NI");
    EXPECT_EQ(ask("FEC_LIQU"), march.to);
    EXPECT_EQ(engine.gStTipoDato + engine.gStTipDnum, "D");
}

TEST_F(Resolver, ReadsColumnsOfTheContract) {
    update("nm_contr", {{"fec_ingr", on("2024-03-15")}, {"cod_carg", "012"}, {"tip_rete", ""}});
    addVariable("INGRESO", "E", "FEC_INGR", "D");
    addVariable("EN_TEXTO", "E", "FEC_INGR", "S");
    addVariable("CARGO", "E", "COD_CARG");
    addVariable("VACIO", "E", "TIP_RETE");
    addVariable("NULO", "E", "FEC_DEJA", "E");
    // DIA_TRAB is also a built-in name; here its catalogue entry wins and the contract's salary is
    // returned.
    addVariable("DIA_TRAB", "E", "SUE_BASI", "s");
    addVariable("ERRADO", "E", "NO_EXIST");
    stand(march);

    // The literal 2024'03'15 is the integer 20240315, the form a date takes as a number. The post
    // keeps its leading zero, empty text becomes 0, and the null column of type "E" becomes the
    // text "0".
    expectAnswers({{"INGRESO", 2024'03'15},
                   {"EN_TEXTO", "20240315"},
                   {"CARGO", "012"},
                   {"VACIO", 0},
                   {"NULO", "0"},
                   {"DIA_TRAB", 3'000'000}});
    EXPECT_THROW(ask("ERRADO"), MissingObjectError);
}

TEST_F(Resolver, EachSourceOfTheSalaryOutranksTheOneBefore) {
    update("nm_contr", {{"sue_ante", 2'800'000}, {"con_fij2", 200}, {"ant_fij2", 180}});
    addVariable("SUE_BASI", "E", "SUE_BASI");
    addVariable("CON_FIJ2", "E", "CON_FIJ2");
    addVariable("FEC_INGR", "E", "FEC_INGR", "D");
    addVariable("SAL_MINL", "P", "SAL_MINL");
    stand(march);
    engine.gExHSueBas = 2'500'000;
    engine.gExHConfi2 = 150;
    engine.GExsue_basi_r = 4'000'000;
    engine.GExcon_fij2_r = 400;

    expectAnswers({{"SUE_BASI", 3'000'000}, {"CON_FIJ2", 200}});
    // The switches are not turned off between steps, so each expectation shows the newest one
    // beating all those set before. gBoNmLiqRe leads back to the contract's present values.
    engine.GBoIndAume = true;
    expectAnswers({{"SUE_BASI", 2'800'000}, {"CON_FIJ2", 180}});
    engine.gBoInAuhsu = true;
    expectAnswers({{"SUE_BASI", 2'500'000}, {"CON_FIJ2", 150}});
    engine.gBoNmLiqRe = true;
    expectAnswers({{"SUE_BASI", 3'000'000}, {"CON_FIJ2", 200}});
    engine.gBoCalFijos = true;
    expectAnswers({{"SUE_BASI", 4'000'000}, {"CON_FIJ2", 400}});
    // A changed salary replaces whatever contract column is asked for, even the hire date, but
    // leaves the legal parameter SAL_MINL alone.
    engine.gDoSueCambio = 2'900'000;
    expectAnswers({{"SUE_BASI", 2'900'000}, {"FEC_INGR", 2'900'000}, {"SAL_MINL", 1'423'500}});
}

TEST_F(Resolver, ALegalAmountAppliesFromItsOwnDate) {
    // On 31 March the minimum is already in force, since its date is that very day, while the
    // transport amount starts on 1 April and still gives its earlier 162,000. Moving the
    // liquidation date by one day either way reverses each case.
    update("nm_param",
           {{"fec_vtra", march.to + 1}, {"sub_traa", 162'000}, {"fec_vmin", march.to}, {"sal_mina", 1'300'000}});
    addVariable("AUXILIO", "P", "sub_tran");
    addVariable("MINIMO", "P", "SAL_MINL");
    addVariable("VIGENCIA", "P", "FEC_VMIN", "D");
    stand(march);

    expectAnswers({{"AUXILIO", 162'000}, {"MINIMO", 1'423'500}, {"VIGENCIA", 2025'03'31}});
    engine.GDtFec_liqu = march.to - 1;
    EXPECT_EQ(ask("MINIMO"), 1'300'000);
    engine.GDtFec_liqu = march.to + 1;
    EXPECT_EQ(ask("AUXILIO"), 200'000);
}

TEST_F(Resolver, ATextParameterIsAWholeNumberWhenItSpellsOne) {
    addVariable("PLANTA", "P", "TIP_PLAN");
    // Null counts as 0, and text that is no number is passed on as it is.
    for (const auto& [stored, value] : {std::pair<Variant, Variant>{"7", 7}, {"A", "A"}, {Variant(), 0}}) {
        update("nm_param", {{"tip_plan", stored}});
        stand(march);
        EXPECT_EQ(ask("PLANTA"), value);
    }
}

TEST_F(Resolver, AConceptGivesWhatItsMarkAsksForSinceTheContractDate) {
    addConcept(50);
    addVariable("EXTRAS", "C", "50");
    addPaid("nm_preno", 50, on("2025-03-05"), {1000, 2});
    addPaid("nm_acumu", 50, on("2025-03-20"), {300, 5});
    addPaid("nm_acumu", 50, on("2025-02-20"), {9000, 9});
    stand(march);
    const auto valueOf = [&](const char* formula) { return engine.PNmEvaluarConcepto({"", formula}).result.value; };

    engine.gDtFec_Cont = {};
    // 1000 from the pre-payroll plus 300 from the closed rows; February lies outside the period.
    // The colon asks for the quantity instead, 2 + 5.
    EXPECT_EQ(valueOf("EXTRAS"), 1300);
    EXPECT_EQ(valueOf(":EXTRAS"), 7);
    // The contract date cuts off the payment of 5 March, leaving only the 300 of the 20th.
    engine.gDtFec_Cont = on("2025-03-16");
    EXPECT_EQ(valueOf("EXTRAS"), 300);
}

TEST_F(Resolver, AConceptsOwnFormulaMayNameNoVariableAndYieldsToABuiltIn) {
    addConcept(50);
    addToPrototype(payrollPrototype, 50);
    addVariable("FACTOR", "F");
    addVariable("COD_EMPR", "F");
    // Only a purely arithmetic formula yields a value. One that names a variable, or a null one,
    // gives none. COD_EMPR stays 1 throughout because the built-in value outranks the formula.
    for (const auto& [formula, value] :
         {std::pair<Variant, std::optional<Variant>>{"2 * (3 + 4)", 14}, {"COD_EMPR + 1", {}}, {Variant(), {}}}) {
        update("nm_conce", {{"eva_auto", formula}});
        stand(march);
        EXPECT_EQ(engine.PNmAsignarVariables("FACTOR"), value);
        EXPECT_EQ(ask("COD_EMPR"), 1);
    }
}

TEST(IsNumero, AcceptsNothingButFigures) {
    // Empty text passes because it holds no character other than a figure, so a true result does
    // not promise that there is a number to convert.
    for (const char* text : {"", "0123"})
        EXPECT_TRUE(Variables::IsNumero(text)) << text;
    for (const char* text : {"12a", "-1", "1.5", " 1"})
        EXPECT_FALSE(Variables::IsNumero(text)) << text;
}

} // namespace
} // namespace nomina
