/*
 * Checks how the engine publishes a concept's base and the bracket found for it in a range table.
 * PNmCalBaseRango looks at the concept's formula, its range variable and the novelty's formula to
 * decide what to work out, and leaves the results in engine fields that published() gathers. The
 * range variable is evaluated through OnGetVar, which reads the published base, so the base has to
 * be ready before the bracket is sought. Changes to the concept go through change(), which stands
 * the payroll again before the next publish().
 */
#include "tests/engine/fixture/base_prototype.hpp"

namespace nomina {
namespace {

/// Concept 60 works on a base of 540, and looks that up in a table with the brackets 0 to 540 and 540 to 1000.
class BaseAndRange : public BasePrototype {
protected:
    static constexpr int table = 7;
    const RunningTotals soFar{10, 20, 30};

    BaseAndRange() {
        addLine(overtime, 'G');
        pay(overtime, "2025-03-15", 540);
        // Variables belong to the layer above. Here every name is the base, whose quantity is 0.
        engine.MpsEvaluador.OnGetVar = [this](std::string_view name) {
            // A range variable of any name therefore yields the current base: 540 once that is
            // worked out, 0 if it is not.
            return engine.marksOf(name).quantity ? 0 : engine.GExval_base;
        };
        addConcept(60, {{"fli_auto", "VAL_BASE * POR_RANG"},
                        {"man_base", "S"},
                        {"bas_unic", "S"},
                        {"cod_prot", basePrototype},
                        {"man_rang", "S"},
                        {"ran_unic", "S"},
                        {"cod_rang", table},
                        {"var_rang", "VAL_BASE"}});
        addToPrototype(payrollPrototype, 60);
        // The lower bound belongs to its bracket and the upper one does not, so 540 falls in the
        // bracket that starts there, with value 2.
        insert("nm_rango", {{"cod_rang", table}, {"inc_limi", "S"}, {"inc_lims", "N"}});
        insert("nm_deran",
               {{"cod_rang", table}, {"val_inic", 540}, {"val_fina", 1000}, {"val_rang", 2}, {"por_rang", 19}});
        insert("nm_deran", {{"cod_rang", table}, {"val_inic", 0}, {"val_fina", 540}, {"val_rang", 1}});
    }

    void change(const Fields& conceptFields) {
        // Fields that are not named keep what earlier calls gave them, so the changes within a
        // test add up.
        update("nm_conce", conceptFields);
        stand(march);
    }
    void publish(std::string_view noveltyFormula = {}) {
        engine.PNmCalBaseRango(request(), data.QryConceptos, soFar, noveltyFormula);
    }
    /// The base, its prototype, and the bracket's value, percentage and bounds.
    using Published = std::vector<Extended>;
    Published published() const {
        return {engine.GExval_base, static_cast<Extended>(engine.GExcod_base),
                engine.GExval_rang, engine.GExpor_rang,
                engine.GExval_inic, engine.GExval_fina};
    }
};

TEST_F(BaseAndRange, OnlyWhatTheFormulasNameIsWorkedOut) {
    const Published all{540, basePrototype, 2, 19, 540, 1000};
    // The prototype is known but the amount is not, so the range variable reads 0 and lands in the
    // bracket from 0 to 540.
    const Published withoutValue{0, basePrototype, 1, 0, 0, 540};
    const Published nothing{0, 0, 0, 0, 0, 0};
    // The concept's formula, the range variable, and the novelty's own formula.
    const std::vector<std::tuple<std::string, std::string, std::string, Published>> cases{
        {"VAL_BASE", "VAL_BASE", "", all},
        {"val_base", "VAL_BASE", "", all},
        {"VAL_BONI", "VAL_BASE", "", all},
        {"100", "VAL_BASE", "VAL_BASE / 30", all},
        {"100", "VAL_BASE", "val_base / 30", nothing},
        {"FIN_RANG", "VAL_BASE", "", all},
        {"FIN_RANG", "DIA_TRAB", "", withoutValue},
        {"COD_BASE", "DIA_TRAB", "", withoutValue},
        {"VAL_NETO * 0.5", "DIA_TRAB", "", withoutValue},
        {"BAS_SINC", "DIA_TRAB", "", withoutValue},
        {"100", "DIA_TRAB", "DIA_FACT * 5", withoutValue},
        {"100", "VAL_BASE", "", nothing},
    };
    // A range variable that names VAL_BASE asks for nothing by itself: with the formula 100
    // everything stays 0. It brings in the amount once FIN_RANG asks for the bracket. Case matters
    // in the novelty's formula but not in the concept's: "val_base / 30" gives nothing there,
    // while "val_base" here gives all.
    for (const auto& [formula, rangeVariable, noveltyFormula, expected] : cases) {
        SCOPED_TRACE(formula + ", " + rangeVariable + ", " + noveltyFormula);
        change({{"fli_auto", formula}, {"var_rang", rangeVariable}});
        publish(noveltyFormula);
        EXPECT_EQ(published(), expected);
        // The running totals are published even when neither base nor bracket is.
        EXPECT_EQ(engine.GExtot_egre, 20);
    }
}

TEST_F(BaseAndRange, TheRangeVariableAsksOnlyForWhatTheConceptManages) {
    // With no range to manage, the VAL_BASE in the range variable no longer asks for the amount.
    change({{"fli_auto", "COD_BASE"}, {"man_rang", "N"}});
    publish();
    EXPECT_EQ(published(), (Published{0, basePrototype, 0, 0, 0, 0}));

    change({{"fli_auto", "FIN_RANG"}, {"man_rang", "S"}, {"man_base", "N"}});
    publish();
    EXPECT_EQ(published(), (Published{0, 0, 1, 0, 0, 540}));
}

TEST_F(BaseAndRange, YearsAreLookedUpAsDays) {
    // 1.5 itself lies in the bracket of value 1. As years of 360 days it is 540, where the bracket
    // of value 2 starts.
    change({{"var_rang", "1.5"}, {"uni_rang", "D"}});
    publish();

    EXPECT_EQ(engine.GExval_rang, 2);
}

TEST_F(BaseAndRange, TheMarksOfTheLastFormulaDoNotReachTheRangeVariable) {
    stand(march);
    // If this mark were still there when VAL_BASE is evaluated, OnGetVar would return 0 and the
    // bracket would be the one of value 1.
    engine.StlCantidConce = {"VAL_BASE"};
    publish();

    EXPECT_EQ(engine.GExval_rang, 2);
}

TEST_F(BaseAndRange, AGroupOfEmployeesCanHaveItsOwnBaseAndTable) {
    insert("nm_benes", {{"cod_gpro", 2}, {"cod_conc", 60}, {"cod_prot", basePrototype}, {"cod_rang", table}});
    // The concept now points at 99 for both, so the base and table 7 can only come from the
    // nm_benes row of group 2.
    change({{"bas_unic", "N"}, {"cod_prot", 99}, {"ran_unic", "N"}, {"cod_rang", 99}});
    const auto publishFor = [&](int group) { engine.PNmCalBaseRangoInt(request(), data.QryConceptos, soFar, group); };

    EXPECT_EQ(failureOf([&] { publish(); }), "No existe un registro en beneficiarios especiales");
    EXPECT_EQ(failureOf([&] { publishFor(3); }), "No existe un registro en beneficios especiales");
    publishFor(2);
    EXPECT_EQ(published(), (Published{540, basePrototype, 2, 19, 540, 1000}));

    // The bonus for services is a share of the base, for a group too.
    change({{"fli_auto", "VAL_BONI"}, {"var_rang", "DIA_TRAB"}});
    publishFor(2);
    EXPECT_EQ(engine.GExval_base, 540);
}

TEST_F(BaseAndRange, TheCovidBaseIsPublishedApartWhateverTheFormulas) {
    // With this formula PNmCalBaseRango publishes nothing. Here the amount goes to GExbas_Co19
    // while GExval_base stays 0, so the range variable picks the first bracket.
    change({{"fli_auto", "100"}});
    engine.PNmCalBaseRangoCo19(request(), data.QryConceptos, soFar, march.from);

    EXPECT_EQ(engine.GExbas_Co19, 540);
    EXPECT_EQ(published(), (Published{0, basePrototype, 1, 0, 0, 540}));
}

TEST_F(BaseAndRange, SaysWhatTheConceptLacks) {
    const std::vector<std::pair<FieldValue, std::string>> eachFoundEarlier{
        {{"cod_rang", 99}, "Error rango no existente. Verifique"},
        {{"var_rang", "1 +"}, "Existe error en la variable del rango"},
        {{"var_rang", {}}, "No Existe Variable de Rango Definida En El Concepto 60"},
        {{"cod_rang", {}}, "Rango Para El Concepto No Definido."},
        {{"cod_prot", {}}, "No Existe Còdigo de Prototipo de Base Para Conceptos 60"},
    };
    // No fault is undone before the next, so each must be detected ahead of all those above it.
    // Another order would hide messages: once cod_prot is empty, the faults in the range are no
    // longer reached.
    for (const auto& [fault, message] : eachFoundEarlier) {
        change({fault});
        EXPECT_EQ(failureOf([&] { publish(); }), message);
    }
}

TEST_F(BaseAndRange, ThePrototypeDatasetKeepsItsFilterAndConceptThroughAFailure) {
    addLine(commission, '\0');
    pay(commission, "2025-03-15", 1);
    stand(march);
    data.QryPrototipos.open({contract.company, basePrototype});
    data.QryPrototipos.filterBy("cod_conc > 0");
    // On the first row, a position lost during the failure could pass for one that was kept.
    data.QryPrototipos.last();

    EXPECT_THROW(publish(), Error);
    EXPECT_EQ(data.QryPrototipos.filter(), "cod_conc > 0");
    EXPECT_EQ(data.QryPrototipos.integer("cod_conc"), commission);
}

TEST_F(BaseAndRange, TheRowsOfAnotherPrototypeAreLeftUnderTheFilterThatTheDatasetHadEvenWhenUnread) {
    addLine(commission, 'G');
    stand(march);
    data.QryPrototipos.open({contract.company, payrollPrototype});
    // This filter hides overtime, yet the base of 540 needs that line. The engine therefore has to
    // read past the filter and put it back afterwards.
    data.QryPrototipos.filterBy("cod_conc > 40");

    publish();
    EXPECT_EQ(engine.GExval_base, 540);
    EXPECT_EQ(data.QryPrototipos.filter(), "cod_conc > 40");
    // The dataset now holds the two lines of the base prototype, of which the filter lets only
    // commission through.
    ASSERT_EQ(data.QryPrototipos.rowCount(), 1U);
    EXPECT_EQ(data.QryPrototipos.integer("cod_conc"), commission);

    data.QryPrototipos.open({contract.company, payrollPrototype});
    database->execute("ALTER TABLE nm_tprot RENAME TO hidden");
    EXPECT_THROW(baseAgain(), Error);
    EXPECT_FALSE(data.QryPrototipos.isOpen());
    EXPECT_EQ(data.QryPrototipos.filter(), "cod_conc > 40");
    EXPECT_TRUE(data.QryPrototipos.isFiltered());
}

TEST_F(BaseAndRange, TheTableSaysWhichBracketABoundBelongsTo) {
    const std::vector<std::tuple<char, char, Extended, std::optional<Extended>>> cases{
        {'S', 'N', 540, 2}, {'N', 'S', 540, 1},   {'S', 'S', 540, 1},  {'N', 'N', 540, {}},
        {'N', 'N', 541, 2}, {'S', 'S', 1001, {}}, {'S', '\0', 540, 0},
    };
    // 540 touches both brackets. With both bounds included the lower bracket wins, with neither
    // there is none, and an empty mark for the upper bound gives a bracket of value 0 rather than
    // no bracket.
    for (const auto& [lower, upper, sought, expected] : cases) {
        update("nm_rango", {{"inc_limi", lower}, {"inc_lims", upper}});
        // No run changes a range table, so the engine reads it again only at the next set-up.
        engine.InicializarDtmLibnomina();
        const std::optional<Bracket> found = engine.PNmCalRango(table, sought);
        EXPECT_EQ(found ? std::optional(found->value) : std::nullopt, expected) << lower << upper << sought;
        // The bound goes back to 0 when nothing is found: 1001 follows a hit on the bracket from
        // 540, and that 540 must not linger.
        EXPECT_EQ(engine.GExval_ini1, expected == 2 ? 540 : 0);
    }
}

TEST_F(BaseAndRange, TheTopBracketReachesHighest) {
    const Bracket top = engine.CalcularValorFinalRango(table);
    EXPECT_EQ(top.to, 1000);
    EXPECT_EQ(top.value, 2);
    EXPECT_EQ(engine.GExpor_mran, 19);

    // An unknown table yields zeros and clears the 19 left by the call before.
    EXPECT_EQ(engine.CalcularValorFinalRango(99).to, 0);
    EXPECT_EQ(engine.GExpor_mran, 0);
}

} // namespace
} // namespace nomina
