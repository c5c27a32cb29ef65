/*
 * Drives the evaluation of a concept's formulas, from the choice of the formula to its value,
 * quantity and base. Formulas come either from the concept's own row in nm_conce or from the
 * guarded rows in nm_evcon, and guard() switches the test concept to the latter. A test writes its
 * formulas, calls stand(march) and then asks through value() or the engine directly. The engine
 * also leaves the formula text, its kind and the marks it found in public fields, which several
 * tests read after an evaluation.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/payroll.hpp"

#include <gmock/gmock.h>

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

constexpr int valued = 40;

class Formulas : public Payroll {
protected:
    // PAGADO is tied to concept code 1, which is why the test of marks fills its lists with that
    // code.
    Formulas() {
        addVariable("SUELDO", "E", "sue_basi");
        addVariable("TIPO", "E", "tip_sala", "S");
        addVariable("PAGADO", "C", "1");
        addVariable("INS_CERO");
        addConcept(valued);
        addToPrototype(payrollPrototype, valued);
    }

    /// Gives the concept guarded formulas, between those of two other concepts.
    void guard(const std::vector<Fields>& rows) {
        // With for_unic "N" the formulas come from nm_evcon. The VAL_RANG left here and the 999 +
        // POR_RANG given to the neighbouring concepts are decoys: reading the wrong row would show
        // up as a wrong value or a wrong mention.
        update("nm_conce", {{"for_unic", "N"}, {"fli_auto", "VAL_RANG"}});
        database->execute("DELETE FROM nm_evcon");
        for (const int other : {valued - 1, valued + 1})
            insert("nm_evcon", {{"cod_conc", other}, {"sec_eval", 1}, {"fli_auto", "999 + POR_RANG"}});
        // Rows are inserted last to first, so the walk has to follow sec_eval rather than the
        // order of insertion.
        for (std::size_t sequence = rows.size(); sequence > 0; --sequence) {
            Fields row = rows[sequence - 1];
            row.insert(row.end(), {{"cod_conc", valued}, {"sec_eval", sequence}});
            insert("nm_evcon", row);
        }
        stand(march);
    }

    ConceptValue value(FormulaKind kind = FormulaKind::automatic) {
        return engine.PNmValorConcepto(data.QryConceptos, nullptr, PayrollType::ordinary, kind);
    }
    bool mentions(std::string_view name) { return engine.FBoItemEnFormula(data.QryConceptos, name); }
};

TEST_F(Formulas, ASinglePairIsEvaluatedInCapitalsAndChosenByKind) {
    // The lower-case 'f' matches the salary type because the text is put in capitals, literals
    // included. The formula gives 3,000,000 / 30 * 2 = 200,000, and BASE and CANT hand over their
    // arguments as base and quantity.
    update("nm_conce", {{"eva_auto", "tipo = 'f'"},
                        {"fli_auto", " base(sueldo) / 30 *\r\n\tcant(2) "},
                        {"fli_nove", "7 + 0 * ins_cero"}});
    stand(march);
    const ConceptValue automatic = value();
    EXPECT_EQ(automatic.value, 200'000);
    EXPECT_EQ(automatic.quantity, 2);
    EXPECT_EQ(automatic.base, 3'000'000);
    EXPECT_EQ(engine.gStTipForm, "1");
    EXPECT_EQ(engine.gStFormula, "BASE(SUELDO) / 30 *CANT(2)");
    EXPECT_FALSE(engine.gBoInsCero);

    const ConceptValue novelty = value(FormulaKind::novelty);
    EXPECT_EQ(novelty.value, 7);
    // Without CANT or BASE in the formula the result carries the marker notGiven, which is
    // distinct from a quantity of 0.
    EXPECT_EQ(novelty.quantity, notGiven);
    EXPECT_EQ(novelty.base, notGiven);
    EXPECT_EQ(engine.gStTipForm, "2");
    EXPECT_EQ(engine.gStForLiqu, "7 + 0 * INS_CERO");
    EXPECT_TRUE(engine.gBoInsCero);
}

TEST_F(Formulas, TheFirstGuardThatHoldsDecides) {
    const Fields never{{"eva_auto", "SUELDO < 5"}, {"fli_auto", "1"}};
    // Lower-case cant(3) still evaluates to 3 but does not report a quantity, unlike the
    // capitalised CANT of a single pair.
    const Fields always{{"fli_auto", "cant(3)"}};
    guard({never, always, {{"fli_auto", "4"}}});
    EXPECT_EQ(value().value, 3);
    EXPECT_EQ(value().quantity, notGiven) << "guarded formulas keep their case";

    // Three ways to end without a formula: no rows, no condition that holds, and an empty row. The
    // empty row has no condition, so it is chosen and ends the walk with 0 before the 3 of the row
    // behind it.
    for (const std::vector<Fields>& rows : {std::vector<Fields>{}, {never, never}, {never, {}, always}}) {
        guard(rows);
        const ConceptValue nothing = value();
        EXPECT_EQ(nothing.value, 0);
        EXPECT_EQ(nothing.quantity, 0);
        EXPECT_FALSE(nothing.base);
    }
}

TEST_F(Formulas, AnErrorStopsTheWalkAndNamesTheKindOfFormula) {
    // The automatic kind fails in its condition, the novelty kind in its formula. In both cases
    // the valid second row must not be used as a fallback.
    guard({{{"eva_auto", "1 >"}, {"fli_auto", "1"}, {"fli_nove", "1 / 0"}}, {{"fli_auto", "2"}, {"fli_nove", "2"}}});
    EXPECT_THAT([&] { value(); }, ThrowsMessage<Error>(StrEq("Hay error en la formula de liquidación Automatica")));
    EXPECT_THAT([&] { value(FormulaKind::novelty); },
                ThrowsMessage<Error>(StrEq("Hay error en la formula de liquidación de novedad")));
    EXPECT_EQ(engine.gStForLiqu, "1 / 0");

    // A closed detail query is reported as such and is not taken for a concept without guarded
    // rows.
    engine.QryDeCon.close();
    EXPECT_THAT([&] { value(); }, ThrowsMessage<Error>(StrEq("Perdida conexión con Detalle de Conceptos")));
}

TEST_F(Formulas, AGuardedFormulasConceptCodeThatIsNoWholeNumberIsNamedInItsError) {
    if (engineBackend() != Backend::sqlite)
        GTEST_SKIP() << "only SQLite keeps such a code in a column of small integers";
    update("nm_conce", {{"for_unic", "N"}});
    // The first code ends in the letter O, not a zero. The second is a whole number but exceeds
    // 2,147,483,647, the largest 32-bit integer.
    for (const Variant& code : {Variant("4O"), Variant(std::int64_t{3'000'000'000})}) {
        SCOPED_TRACE(code.asText());
        database->execute("DELETE FROM nm_evcon");
        insert("nm_evcon", {{"cod_conc", code}, {"sec_eval", 1}, {"fli_auto", "1"}});
        stand(march);
        EXPECT_THAT([&] { value(); }, ThrowsMessage<ConversionError>(StartsWith("Campo cod_conc: ")));
    }
}

TEST_F(Formulas, AValueBelowATenThousandthIsZero) {
    // The limit applies to the magnitude, and 0.0001 itself is kept.
    for (const auto& [formula, expected] : {std::pair{"0.00009", 0.0}, {"-0.00009", 0.0}, {"-0.0001", -0.0001}}) {
        guard({{{"fli_auto", formula}}});
        EXPECT_DOUBLE_EQ(static_cast<double>(value().value), expected) << formula;
    }
}

TEST_F(Formulas, BenefitPayrollsTakeTheNoveltysOwnFormula) {
    update("nm_conce", {{"fli_auto", "8"}, {"fli_nove", "9"}});
    stand(march);
    // The four formulas give different values, so each result tells which column was read. The
    // concept's own 8 and 9 show when the novelty's row was passed over.
    const Dataset novelty =
        database->select("SELECT '1' AS for_pri1, '2' AS for_pri2, '3' AS for_vaca, NULL AS for_cesa");
    using enum PayrollType;
    // A bonus paid up to 30 June takes for_pri1 and from 1 July for_pri2. The NULL for_cesa gives
    // 0 and does not fall back to the concept's 9, whereas a settlement does use that 9.
    for (const auto& [type, paid, expected, formula] : {std::tuple{bonus, "2025-06-30", 1, "1"},
                                                        {bonus, "2025-07-01", 2, "2"},
                                                        {vacation, "2025-07-01", 3, "3"},
                                                        {severance, "2025-07-01", 0, ""},
                                                        {settlement, "2025-07-01", 9, ""}}) {
        engine.GDtfec_pago = on(paid);
        EXPECT_EQ(engine.PNmValorConcepto(data.QryConceptos, &novelty, type, FormulaKind::novelty).value, expected);
        EXPECT_EQ(engine.noveltyFormula(novelty, type), formula);
    }
    EXPECT_EQ(engine.PNmValorConcepto(data.QryConceptos, &novelty, bonus, FormulaKind::automatic).value, 8);
    EXPECT_THAT([&] { engine.PNmValorConcepto(data.QryConceptos, nullptr, bonus, FormulaKind::novelty); },
                ThrowsMessage<Error>(StrEq("Error interno, no ha sido recibido una consulta de novedades")));
}

TEST_F(Formulas, MarksAskForAQuantityOrABalanceInTheirOwnTextOnly) {
    stand(march);
    liquidated = {{.lSiCodConc = 1, .LExValLiqu = 500, .LExCanConc = 5, .LStIndConc = ""}};
    engine.GLsNomina = {{.lSiCodConc = 1, .LExSalConc = 70, .LStIndConc = ""}};

    // The colon asks for the quantity 5 in the condition, yet the unmarked name in the formula
    // reads the value 500. In the next call the dollar sign asks for the balance, so the result is
    // 70 + 1 = 71.
    EXPECT_EQ(engine.PNmEvaluarConcepto({":PAGADO = 5", "PAGADO"}).result.value, 500);
    EXPECT_THAT(engine.StlCantidConce, IsEmpty());
    EXPECT_EQ(engine.PNmEvaluarConcepto({"PAGADO = 500", "$PAGADO+1"}).result.value, 71);
    EXPECT_TRUE(engine.marksOf("pagado").balance);

    // The marks are gathered although the condition is false. A name ends at an operator or a
    // closing parenthesis, an opening parenthesis stays in it, and a mark at the end of the text
    // gives an empty name.
    engine.PNmEvaluarConcepto({"1 = 2", "$A_1*:b+$(C) + :"});
    EXPECT_THAT(engine.StlSaldosConce, ElementsAre("A_1", "(C"));
    EXPECT_THAT(engine.StlCantidConce, ElementsAre("b", ""));
}

TEST_F(Formulas, ALineBreakJoinsWhatItSeparatedAndATextIsNoNumber) {
    stand(march);
    // The line break is removed without leaving a blank, so the two halves become SUELDO.
    EXPECT_EQ(engine.PNmEvaluarConcepto({"", "SUEL\r\nDO"}).result.value, 3'000'000);
    EXPECT_THROW(engine.PNmEvaluarConcepto({"", "TIPO"}), ConversionError);
}

TEST_F(Formulas, ANameIsSoughtInTheFormulasAsTheyWillBeEvaluated) {
    update("nm_conce", {{"eva_nove", "val_base_2 > 0"}});
    stand(march);
    // The match is made in capitals and on part of a name: val_base_2 in the novelty's condition
    // counts as VAL_BASE.
    EXPECT_TRUE(mentions("VAL_BASE"));
    EXPECT_FALSE(mentions("VAL_RANG"));

    // Guarded text keeps its case, so val_base is not found. COD_BASE is found in the second row,
    // which shows that the search does not stop at the first.
    guard({{{"fli_auto", "val_base"}}, {{"fli_nove", "COD_BASE"}}});
    EXPECT_TRUE(mentions("COD_BASE"));
    for (const char* name : {"VAL_BASE", "VAL_RANG", "POR_RANG"})
        EXPECT_FALSE(mentions(name)) << name;

    // A novelty's own formula is evaluated as it was typed.
    EXPECT_TRUE(engine.FBoItemEnFormula(data.QryConceptos, "VAL_BASE", "VAL_BASE / 30"));
    EXPECT_FALSE(engine.FBoItemEnFormula(data.QryConceptos, "VAL_BASE", "val_base / 30"));
}

TEST_F(Formulas, AConditionIsCheckedAsItStands) {
    stand(march);
    for (const char* holds : {"", " ", "SUELDO > 5"})
        EXPECT_TRUE(engine.PNmValidarEvaluacion(holds)) << holds;
    // The mark is not stripped here as it is in PNmEvaluarConcepto, so the second condition does
    // not hold although SUELDO > 5 does.
    for (const char* fails : {"SUELDO < 5", "$SUELDO > 5"})
        EXPECT_FALSE(engine.PNmValidarEvaluacion(fails)) << fails;
}

} // namespace
} // namespace nomina
