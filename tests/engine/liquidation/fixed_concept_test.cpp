/*
 * Checks concepts whose value comes from their own formula instead of a novelty, including
 * withholding, refunds of excess payments, vacation instalments and the Covid subsidy. A test
 * stores a formula, runs a payroll and compares the rows and totals. The optional callback of run
 * adjusts the engine or its arguments for that run. A negative result recurs throughout: depending
 * on the concept and the flags it is kept, dropped to zero, turned into a positive row of another
 * concept, or reported as a failure.
 */
#include "tests/engine/fixture/fixed_concepts.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FixedConcepts : public FixedConceptPayroll {
protected:
    static constexpr int withholding = 600;

    // Takes no concept code, so it suits tests that have a single formula concept.
    void setFormula(std::string_view formula) { update("nm_conce", {{"fli_auto", formula}}); }
};

TEST_F(FixedConcepts, FormulasCountFromTheHireDate) {
    addFixed(50, "FEC_LIQU - FEC_INIC");
    // Fails after the start date has been moved to the hire date, so the last check also covers a
    // concept that ends in an error.
    addFixed(51, "1 / 0");
    update("nm_contr", {{"fec_ingr", on("2025-03-11")}});
    run(march);
    // The formula counts from the hire date, 31 - 11 = 20, while the row and the engine keep the
    // first day of the period.
    EXPECT_THAT(written("val_acum, fec_inic"), ElementsAre("20 2025-03-01"));
    EXPECT_EQ(engine.GDtFec_Inic, march.from);
}

TEST_F(FixedConcepts, TheBalanceConceptPaysWhatTheNetPayFallsShortOfZero) {
    update("nm_parco", {{"cod_rpoe", 70}});
    addFixed(70, "");
    // The formula stands for the net pay. A net of -250 is made up with 250, and a net of zero or
    // more pays nothing.
    for (const auto& [net, paid] : {std::pair{"-250", 250}, {"0", 0}, {"40", 0}}) {
        SCOPED_TRACE(net);
        setFormula(net);
        engine.gBoCalFinProc = true;
        // Starts with 250 so that the cases paying nothing show that an old value is overwritten
        // with zero.
        run(march, [&](RunArguments&) { engine.gExValorNeto = 250; });
        EXPECT_EQ(totals.PDeTotDeve, paid);
        EXPECT_EQ(engine.gExValorNeto, paid);
        EXPECT_FALSE(engine.gBoCalFinProc);
    }
}

TEST_F(FixedConcepts, WithholdingIsRoundedByItsSize) {
    addFixedDeduction(withholding, "");
    // Negative values become zero, 99.4 goes to the unit, 149 and 9949 to the hundred, and from
    // ten thousand on the value goes to the nearest thousand. Here a half goes up, 10500 to
    // 11,000, unlike in RedondearRete.
    for (const auto& [formula, rounded] :
         {std::pair{"-5", 0}, {"99.4", 99}, {"149", 100}, {"9949", 9'900}, {"10499", 10'000}, {"10500", 11'000}}) {
        setFormula(formula);
        run(march, [&](RunArguments&) { engine.gBoRedRete = true; });
        EXPECT_EQ(totals.PDeTotDedu, rounded) << formula;
    }
}

TEST_F(FixedConcepts, TheKindOfWithholdingIsThatOfThisPayrollsBase) {
    update("nm_parco", {{"cod_rete", withholding}, {"cod_remi", 601}});
    addFixedDeduction(withholding, "100");
    // Neither base belongs to the ordinary run: this one has another payroll type and another
    // date, and the next one has the right date but another type. The run therefore falls back to
    // the ordinary kind instead of taking the M of either.
    insert("nm_basre", {{"fec_acum", on("2025-04-05")}, {"tip_nomi", "D"}, {"tip_lito", "M"}});
    insert("nm_basre", {{"fec_acum", march.to}, {"tip_nomi", "P"}, {"tip_lito", "M"}});
    engine.gDtFecPago = on("2025-04-05");
    run(march);
    EXPECT_THAT(written("cod_conc, obs_erva"), ElementsAre("600 LIQUIDACION DE NOMINA RTE. FTE: Ordinaria."));

    // A settlement's base may be dated by its payment.
    run(march, [&](RunArguments& arguments) {
        asSettlement(arguments);
        engine.GboLiqDefi = true;
    });
    EXPECT_THAT(written("cod_conc, obs_erva"), ElementsAre("601 LIQUIDACION DE NOMINA RTE. FTE: Minima."));
}

TEST_F(FixedConcepts, ANegativeWithholdingIsRefundedUnderTheConceptOfItsKind) {
    update("nm_parco", {{"cod_rtre", 80}, {"cod_rmre", 81}});
    // CANT gives the quantity 4, and the value is 4 - 304 = -300.
    addFixedDeduction(withholding, "CANT(4) - 304");
    addConcept(80);
    addConcept(81);
    insert("nm_basre", {{"fec_acum", march.to}, {"tip_nomi", "A"}});
    run(march);
    EXPECT_THAT(rows(), ElementsAre("600 -300 4"));

    // Until this flag is set, the negative value stays on the withholding concept. Afterwards the
    // sign is turned and the 300 counts as an earning, under concept 80 for the kinds O and OV and
    // under 81 for M.
    engine.gBoLiqRete = true;
    for (const auto& [kind, refund] : {std::pair{"O", "80 300 4"}, {"OV", "80 300 4"}, {"M", "81 300 4"}}) {
        update("nm_basre", {{"tip_lito", kind}});
        run(march);
        EXPECT_THAT(rows(), ElementsAre(refund)) << kind;
        EXPECT_THAT(recorded(), ElementsAre(refund)) << kind;
        EXPECT_EQ(totals.PDeTotDeve, 300);
    }

    // The base still has kind M from the last case, so this removes exactly the code that the
    // refund needs.
    update("nm_parco", {{"cod_rmre", 0}});
    run(march);
    EXPECT_THAT(logged,
                ElementsAre("Concepto(600) No Se Encuentra Definido Concepto de Reajuste para el Concepto(600)"));
}

TEST_F(FixedConcepts, AConceptThatPaysNothingDropsItsUnprocessedBases) {
    addFixed(50, "0", {{"man_base", "S"}});
    addFixed(51, "1", {{"man_base", "S"}});
    for (const auto& [code, process] : {std::pair{50, "N"}, {50, "P"}, {51, "N"}})
        insert("nm_bases", {{"con_liqu", code}, {"pro_ceso", process}, {"fec_base", march.to}});
    const auto bases = [&] { return linesOf("SELECT con_liqu, pro_ceso FROM nm_bases ORDER BY con_liqu, pro_ceso"); };
    run(march);
    EXPECT_THAT(bases(), ElementsAre("50 N", "50 P", "51 N"));

    // Without the flag the run leaves all bases alone. With it, concept 50, which pays nothing,
    // loses its N row but keeps the processed one, and concept 51 keeps its row because it pays 1.
    engine.gBoInserta = true;
    run(march);
    EXPECT_THAT(bases(), ElementsAre("50 P", "51 N"));
}

TEST_F(FixedConcepts, WhatWasPaidInExcessGoesToTheReadjustmentConcept) {
    // The value is 10 * 10,000 - 180,000 = -80,000 and the quantity 10 - 12 = -2. Both appear
    // under concept 905 with the sign turned.
    addFixed(bonus, "CANT(10) * 10000 - VAL_PASE", {{"dia_cont", readjustment}});
    addConcept(readjustment, {{"tip_conc", "E"}});
    addPaid("nm_acumu", bonus, on("2025-03-15"), {180'000, 12});
    run(march);
    EXPECT_THAT(rows(), ElementsAre("905 80000 2"));
    EXPECT_THAT(recorded(), ElementsAre("905 80000 2"));
    EXPECT_THAT(logged, IsEmpty());

    // With 9.5 paid of 10 there is no excess quantity, so the row gets 0 while the 80,000 stays.
    // The differing num_peri is logged but does not count as a failure.
    update("nm_acumu", {{"can_acum", 9.5}});
    database->execute("UPDATE nm_conce SET num_peri = 8 WHERE tip_conc = 'E'");
    run(march);
    EXPECT_THAT(rows(), ElementsAre("905 80000 0"));
    EXPECT_THAT(logged,
                ElementsAre("Concepto(905) (Reintegro) El Factor de Conversion es diferente al del Concepto(50)"));
    EXPECT_FALSE(engine.failures.any());
}

// Nothing has been paid, so both formulas give -10. Concept 50 names no readjustment concept, and
// 51 names one that was never added; the messages tell the two apart.
TEST_F(FixedConcepts, AnExcessWithNowhereToGoFailsItsConcept) {
    addFixed(50, "VAL_PASE - 10");
    addFixed(51, "VAL_PASE - 10", {{"dia_cont", readjustment}});
    run(march);
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_THAT(
        logged,
        ElementsAre(
            "Concepto(50) No Se Encuentra Definido Concepto de Devolución y no Insertara Registro en Prenomina ",
            "Concepto(51) No Se Encuentra Definido Concepto de Reajuste para el Concepto(51)"));
    EXPECT_EQ(engine.failures.concepts, 2);
}

TEST_F(FixedConcepts, AVacationInstalmentIsNumberedByTheDaysPaid) {
    addPaid("nm_preno", vacationConcept, on("2025-01-31"), {1}, {{"num_dias", 100}, {"num_cuot", 30}});
    addFixed(bonus, "");
    // With 100 days at 30 each the quotient is 3.33, cut to instalment 3, and adding one gives 4.
    // The last formula has no division by DIA_DERE and leaves the number at 0.
    for (const auto& [formula, number] :
         {std::pair{"DIA_TOVT / DIA_DERE", "3"}, {"DIA_TOVT / DIA_DERE + 1", "4"}, {"DIA_TOVT +1", "0"}}) {
        setFormula(formula);
        run(march);
        EXPECT_THAT(written("num_cuot"), ElementsAre(number)) << formula;
    }
}

/// A tenth of the salary for the month, of which the first half has been paid.
class CovidSubsidy : public FixedConceptPayroll {
protected:
    static constexpr int subsidy = 90;
    static constexpr int basePrototype = 5;

    CovidSubsidy() {
        addConcept(salaryConcept);
        addConcept(readjustment, {{"tip_conc", "E"}});
        addToPrototype(basePrototype, salaryConcept, {{"tip_prom", "A"}, {"inc_vari", "S"}});
        addFixed(subsidy, "7000 + BAS_CO19 / 10",
                 {{"man_base", "S"}, {"bas_unic", "S"}, {"cod_prot", basePrototype}, {"dia_cont", readjustment}});
        // These 1,500,000 for 15 days, with 15 more days pending, stand for a month of 3,000,000.
        // A tenth of it plus 7000 is the 307,000 on which the tests build.
        addPaid("nm_acumu", salaryConcept, on("2025-03-15"), {1'500'000, 15});
        engine.gSmZ0000195 = subsidy;
        engine.gBoLiqCovid19 = true;
        engine.gDtFecIc19 = engine.gDtFecInicPer = march.from;
        engine.gDtFecFc19 = march.to;
        engine.gDeDiaPen = 15;
    }
};

TEST_F(CovidSubsidy, IsTheShareEarnedInThousandsLessWhatWasPaid) {
    run(march);
    EXPECT_THAT(written(), ElementsAre("90 0 153000")); // Half of 307,000 is 153,500, and a half rounds down.

    addPaid("nm_acumu", subsidy, on("2025-03-15"), {100'000});
    run(march);
    EXPECT_THAT(written(), ElementsAre("90 0 53000"));

    // The payments now add up to 160,000 against the 153,000 due, so the 7,000 in excess moves to
    // concept 905.
    addPaid("nm_acumu", subsidy, on("2025-03-20"), {60'000});
    run(march);
    EXPECT_THAT(written(), ElementsAre("905 0 7000"));
}

TEST_F(CovidSubsidy, HasNoBaseOnceTheMeasureHasEnded) {
    addPaid("nm_acumu", subsidy, on("2025-03-15"), {100'000});
    // The measure ends one day before the period does, which is enough to make BAS_CO19 zero. The
    // 7000 of the formula remains, and the 100,000 paid earlier is not taken off it.
    engine.gDtFecFc19 = march.to - 1;
    run(march);
    EXPECT_THAT(written(), ElementsAre("90 0 7000"));
}

// The power is the number of zeros to round to. Up to 3 a half is dropped (1,500 gives 1,000) and
// anything above it goes up; at 4 a remainder of 1 is enough to reach 20,000. Negative values are
// cut towards zero, so -1,600 gives -1,000.
TEST(WithholdingRounding, HalvesGoDownUpToThousandsAndAnyRemainderUpBeyond) {
    for (const auto& [value, power, rounded] : {std::tuple{2.5, 0, 2},
                                                {2.51, 0, 3},
                                                {1'500, 3, 1'000},
                                                {1'500.01, 3, 2'000},
                                                {-1'600, 3, -1'000},
                                                {10'000, 4, 10'000},
                                                {10'001, 4, 20'000}})
        EXPECT_EQ(Liquidation::RedondearRete(value, power), rounded) << value;
}

} // namespace
} // namespace nomina
