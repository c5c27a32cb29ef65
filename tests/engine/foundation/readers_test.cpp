/*
 * Checks the functions that read back what a concept was worth, from the engine's lists in memory
 * and from the stored tables nm_preno and nm_acumu. A concept may appear in several slices, and
 * marks choose between value, quantity and balance. The amounts are picked so that each sum shows
 * which sources went into it.
 */
#include "tests/engine/fixture/payroll.hpp"

namespace nomina {
namespace {

constexpr int loan = 50;

TDatosLiq record(int conceptCode, Extended value, Extended quantity, Extended balance) {
    return {.lSiCodConc = conceptCode,
            .LExValLiqu = value,
            .LExCanConc = quantity,
            .LExSalConc = balance,
            .LStIndConc = ""};
}

class Readers : public Payroll {
protected:
    Extended read(Marks marks, DateRange window) {
        return engine.LeerConceptoPrenoAndLiqui(contract, loan, window, marks);
    }

    // The last record belongs to another concept, and its 9s would spoil any sum that failed to
    // filter by code.
    const ConceptList twoSlices{record(loan, 100, 1, 20), record(loan, 50, 2, 40), record(salaryConcept, 9, 9, 9)};
};

TEST_F(Readers, ListsAreSummedOverEverySliceOfAConcept) {
    EXPECT_EQ(engine.PNmLeerLiqConcepto(loan), 0);
    EXPECT_EQ(engine.PNmLeerLiqUltConc(loan), 0);

    engine.LstConceptos = &liquidated;
    liquidated = engine.GLsNomina = engine.GlsConcLiq = twoSlices;
    EXPECT_EQ(engine.PNmLeerLiqUltConc(loan), 50);
    // With both marks set the balance wins: 20 + 40 = 60, not the quantity 3.
    EXPECT_EQ(engine.PNmLeerLiqConcepto(loan, {.balance = true, .quantity = true}), 60);
    EXPECT_EQ(engine.PNmLeerValoConcepto(loan), 150);
    EXPECT_EQ(engine.PNmLeerCantConcepto(loan), 3);
    // The third argument is a percentage: 10% of 150 is 15, and kind "E" turns the sign.
    EXPECT_EQ(engine.FnNmValorConcepto(loan, "I", 10), 15);
    EXPECT_EQ(engine.FnNmValorConcepto(loan, "E", 10), -15);
}

TEST_F(Readers, WhatIsStoredIsAddedToTheRunExceptForABalanceOfTheEnginesOwnList) {
    // The stored rows lie on the last and first day of the window, so both ends must be included:
    // 1,000 + 2,000 + 150 = 3,150.
    addPaid("nm_preno", loan, march.to, {1'000, 10});
    addPaid("nm_acumu", loan, march.from, {2'000, 20});
    stand(march);
    liquidated = twoSlices;
    engine.GLsNomina = {record(loan, 0, 0, 7)};

    EXPECT_EQ(read({}, march), 3'150);
    EXPECT_EQ(read({.quantity = true}, march), 33);
    // The balance comes from GLsNomina alone. With GInser_list set it becomes 1,000 + 2,000 plus
    // the 60 of the run's list.
    EXPECT_EQ(read({.balance = true}, march), 7);
    engine.GInser_list = true;
    EXPECT_EQ(read({.balance = true}, march), 3'060);
}

TEST_F(Readers, OnOracleThePartsOfASplitPeriodShareThePrePayrollByStartDate) {
    // Quantities 1, 2 and 4 make every sum of rows distinct. All three are paid on the same day
    // and differ in their start date.
    for (const auto& [start, quantity] : {std::pair{"2025-02-20", 1}, {"2025-03-15", 2}, {"2025-03-16", 4}})
        addPaid("nm_preno", loan, march.to, {0, static_cast<Extended>(quantity)}, {{"fec_inic", on(start)}});
    stand(march);
    liquidated = twoSlices;
    engine.gDtFecInip = march.from;
    engine.gDtFecFinp = march.to;
    engine.GBoIndAump = true;
    const DateRange secondPart = between("2025-03-16", "2025-03-31");
    EXPECT_EQ(read({.quantity = true}, secondPart), 7 + 3);

    engine.gStDrvZen = "ORA";
    // The first part takes the rows that start up to 15 March, 1 + 2 = 3, and the second the one
    // from the 16th, 4. The 3 of the run's list is not added until GboLiqDefi restores the full
    // sum.
    EXPECT_EQ(read({.quantity = true}, between("2025-03-01", "2025-03-15")), 3);
    EXPECT_EQ(read({.quantity = true}, secondPart), 4);
    engine.GboLiqDefi = true;
    EXPECT_EQ(read({.quantity = true}, secondPart), 7 + 3);
}

TEST_F(Readers, AConceptLiquidatedEarlierCountsTowardsIndebtednessByItsKind) {
    for (const auto& [code, kind] : {std::pair{1, "I"}, {2, "E"}, {3, "X"}, {4, "I"}}) {
        addConcept(code, {{"tip_conc", kind}});
        // Concept 4 has no stored row and must add nothing. Concept 3 has 300 stored, but its kind
        // belongs to neither total.
        if (code != 4)
            addPaid("nm_preno", code, march.to, {code * 100.0L, 0});
    }
    Dataset existing = database->select("SELECT cod_conc, val_acum FROM nm_preno");
    for (const Row& conceptRow : database->select("SELECT * FROM nm_conce"))
        engine.NivelDeEnde_ConcPreLiquidados(conceptRow, existing);
    EXPECT_EQ(engine.gDeTotDeveNiv_Ende, 100);
    EXPECT_EQ(engine.gDeTotDeduNiv_Ende, 200);
}

} // namespace
} // namespace nomina
