/*
 * Checks the averages of one concept's pay over a quarter, which join rows stored in nm_acumu and
 * nm_preno with the amounts the current run holds in memory. The constructor lays down both
 * sources and stands the engine; tests then vary the request, the engine's flags or the rows and
 * follow which amounts enter the sum and which days divide it. The last-value and special-concept
 * lookups are checked on the same data.
 */
#include "tests/engine/fixture/payroll.hpp"

namespace nomina {
namespace {

/// Overtime of 600 in January, closed, and of 300 in February; this run has liquidated 40 and 50 more.
class ConceptAverages : public Payroll {
protected:
    static constexpr int overtime = 40;
    const DateRange quarter = between("2025-01-01", "2025-03-31");

    ConceptAverages() {
        addPaid("nm_acumu", overtime, on("2025-01-31"), {600});
        addPaid("nm_preno", overtime, on("2025-02-28"), {300});
        liquidated = {{overtime, 40}, {overtime, 50}};
        stand(march);
    }

    AverageRequest average() { return {employee(), absences(), overtime, quarter, DayMode::commercial, true}; }
};

TEST_F(ConceptAverages, WhatIsStoredAndWhatTheRunLiquidatedAreAveragedOverTheDaysWorked) {
    AverageRequest request = average();
    // Stored 900 and the run's 90 make 990; over 90 commercial days, times 30, that is 330.
    EXPECT_NEAR(engine.pNmCalPromConc(request), 330, 1e-9);

    request.PChIndProm = false;
    // Without averaging, the sum itself comes back less this value: 990 - 200 = 790. The next flag
    // drops the run's 90 and gives 700.
    request.PDeValProm = 200;
    EXPECT_EQ(engine.pNmCalPromConc(request), 790);

    engine.gBoReliDefini = true;
    EXPECT_EQ(engine.pNmCalPromConc(request), 700);

    request.PBoIndPeri = true;
    EXPECT_EQ(engine.pNmCalPromConc(request), 90);
}

TEST_F(ConceptAverages, OnlyInterruptionsOfTheContractLowerTheDays) {
    addConcept(50, {{"int_cont", "S"}});
    addConcept(51);
    addAbsence(50, between("2025-01-01", "2025-01-30"));
    addAbsence(51, between("2025-03-01", "2025-03-10"));
    stand(march);
    // Only concept 50 is marked int_cont, so January's 30 days go and March's ten stay: 990 / 60 *
    // 30 = 495.
    EXPECT_NEAR(engine.pNmCalPromConc(average()), 495, 1e-9);

    update("nm_contr", {{"fec_ingr", on("2025-04-01")}});
    stand(march);
    EXPECT_EQ(engine.pNmCalPromConc(average()), 0);
}

TEST_F(ConceptAverages, StoredRowsCanBeTakenByPeriodEndOrOverAllContracts) {
    addPaid("nm_preno", overtime, on("2025-04-05"), {90}, {{"fec_fina", march.to}});
    addPaid("nm_acumu", overtime, on("2025-01-15"), {1800}, {{"nro_cont", "2"}});

    // Adding both this April row and the run's own 90 would give 1080 and an average of 360; 330
    // means one of them stays out.
    EXPECT_NEAR(engine.pNmCalPromConcFecPago(average()), 330, 1e-9);
    // The other contract's 1800 joins the stored 900, without the run's amounts: 2700 / 90 * 30.
    EXPECT_NEAR(engine.pNmCalPromConcSinCon(average()), 900, 1e-9);
    EXPECT_EQ(engine.GExdia_trab, 0);

    engine.gBoPrimaDefinitiva = true;
    // The settlement date shortens the days to 30 + 15 = 45 but leaves the sum at 2700, so the
    // average doubles.
    engine.GDtFec_liqu = on("2025-02-15");
    EXPECT_NEAR(engine.pNmCalPromConcSinCon(average()), 1800, 1e-9);
    EXPECT_EQ(engine.GExdia_trab, 45);
}

TEST_F(ConceptAverages, TheLastValueIsTheRunsBeforeTheStoredOne) {
    engine.gStDrvZen = "MSSQL"; // PostgreSQL's own family has no last-value procedure.
    EXPECT_EQ(engine.pNmCalUltimoValor(employee(), overtime, quarter, false), 50);

    liquidated.clear();
    EXPECT_EQ(engine.pNmCalUltimoValor(employee(), overtime, quarter, false), 300);
    EXPECT_EQ(engine.pNmCalUltimoValor(employee(), overtime, quarter, true), 0);
}

TEST_F(ConceptAverages, ASpecialConceptIsReadAtThePaymentOrAtTheEndOfASettlement) {
    engine.gDtFecPago = on("2025-04-05");
    insert("nm_tlesp", {{"cod_conc", 60}, {"fec_liqu", engine.gDtFecPago}, {"val_liqu", 700}});
    insert("nm_tlesp", {{"cod_conc", 60}, {"fec_liqu", march.to}, {"val_liqu", 800}});
    insert("nm_tlesp", {{"cod_conc", 61}, {"fec_liqu", march.to}, {"val_liqu", -5}});
    EXPECT_EQ(engine.ConceptoTempEspc(employee(), 60, march.to), 700);

    engine.gStTipLiqu = "D";
    EXPECT_EQ(engine.ConceptoTempEspc(employee(), 60, march.to), 800);
    // A negative stored value is returned as 0.
    EXPECT_EQ(engine.ConceptoTempEspc(employee(), 61, march.to), 0);
}

} // namespace
} // namespace nomina
