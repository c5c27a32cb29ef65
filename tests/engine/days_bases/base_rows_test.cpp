/*
 * Checks the rows that working out a base leaves behind: shares in nm_bases and, when asked for,
 * in nm_basld. The asking concept, the payment date and the process type come from engine fields
 * that the constructor sets, so these must be in place before baseAgain() runs. Repeating the call
 * with one fact changed shows which facts make a new row and which find the one already stored.
 */
#include "tests/engine/fixture/base_prototype.hpp"

namespace nomina {
namespace {

/// The base of concept 60 holds half of 1000 of overtime, and a commission that adds nothing.
class BaseRows : public BasePrototype {
protected:
    BaseRows() {
        // The share is what remains after the percentage: 1000 at 50 gives 500.
        addLine(overtime, 'G', {{"por_prom", 50}});
        addLine(commission, 'G');
        pay(overtime, "2025-03-10", 1000);
        pay(commission, "2025-03-10", 0);
        stand(march);
        engine.gBoInserta = true;
        engine.gExCodConc = 60;
        engine.GDtfec_pago = on("2025-04-05");
        engine.gStTipProceso = "C";
    }

    Dataset rowsOf(const std::string& table) { return database->select("SELECT * FROM " + table); }
};

TEST_F(BaseRows, EachPositiveShareIsStoredOnceAndNeverUpdated) {
    engine.gStObserva = std::string(60, 'x');
    baseAgain();
    pay(overtime, "2025-03-11", 1000);
    // The share is now 1000, but the row already stored keeps its 500.
    baseAgain();

    const Dataset rows = rowsOf("nm_bases");
    ASSERT_EQ(rows.rowCount(), 1U);
    EXPECT_EQ(engine.keyOf(rows), contract);
    EXPECT_EQ(rows.integer("con_liqu"), 60);
    EXPECT_EQ(rows.integer("cod_prot"), basePrototype);
    EXPECT_EQ(rows.integer("cod_conc"), overtime);
    EXPECT_EQ(rows.number("val_base"), 500);
    EXPECT_EQ(rows.date("fec_base"), on("2025-04-05"));
    EXPECT_EQ(rows.date("fec_liqu"), march.to);
    EXPECT_EQ(rows.text("act_usua") + rows.text("act_esta") + rows.text("pro_ceso"), "ANAAN");
    // The remark of 60 characters is cut to 50.
    EXPECT_EQ(rows.text("obs_erva").size(), 50U);
    EXPECT_TRUE(rowsOf("nm_basld").isEmpty());
}

TEST_F(BaseRows, AShareThatAppearsLaterJoinsThoseStored) {
    baseAgain();
    pay(commission, "2025-03-11", 300);
    baseAgain();
    EXPECT_EQ(database->select("SELECT SUM(val_base) AS total FROM nm_bases").number("total"), 800);
}

TEST_F(BaseRows, AnotherWindowIsAnotherRowOnlyUnderAccrualDates) {
    baseAgain();
    // While accrual dates are off, a new liquidation date still finds the old row.
    engine.GDtFec_liqu = on("2025-03-20");
    baseAgain();
    EXPECT_EQ(rowsOf("nm_bases").rowCount(), 1U);

    engine.gBoUsaFechaCausacion = true;
    baseAgain();
    // The second call finds the row that the first one added under the new date.
    baseAgain();
    EXPECT_EQ(rowsOf("nm_bases").rowCount(), 2U);
}

TEST_F(BaseRows, ASettlementsBaseIsStoredOnceWhateverConceptAsksForIt) {
    engine.gBoInsertaBasld = true;
    baseAgain();
    engine.gExCodConc = 61;
    baseAgain();

    // nm_bases holds a row for each asking concept, 60 and 61, while nm_basld does not tell them
    // apart.
    EXPECT_EQ(rowsOf("nm_bases").rowCount(), 2U);
    const Dataset rows = rowsOf("nm_basld");
    ASSERT_EQ(rows.rowCount(), 1U);
    EXPECT_EQ(rows.text("tip_base"), "C");
    EXPECT_EQ(rows.date("fec_liqu"), march.to);
    for (const std::string_view column : {"val_base", "val_conc", "val_doce"})
        EXPECT_EQ(rows.number(column), 500) << column;
}

TEST_F(BaseRows, OnlyOracleIgnoresThePaddingOfAContractNumber) {
    insert("nm_basld", {{"nro_cont", "1   "}, {"tip_base", "C"}, {"cod_conc", overtime}, {"fec_liqu", march.to}});
    EXPECT_FALSE(engine.fBoBuscarBaseLD(contract, "C", march.to, overtime));

    // Only the engine's driver setting changes, not the database, so the match depends on how the
    // engine compares nro_cont.
    engine.gStDrvZen = "ORA";
    EXPECT_TRUE(engine.fBoBuscarBaseLD(contract, "C", march.to, overtime));
}

} // namespace
} // namespace nomina
