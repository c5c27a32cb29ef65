/*
 * Checks how the engine stores the result rows of a run in nm_preno: by SQL, or for Sybase through
 * a client dataset that is sent with applyUpdates. Rows that cannot be stored must be logged and
 * counted without stopping the run. The second fixture covers a withholding shared by an
 * employee's contracts: at an earlier contract the row is held in CtDtsNmpreno, and at the last
 * one it is written together with each contract's share, taken from nm_basre less what is already
 * recorded.
 */
#include "platform/core/clock.hpp"
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/fixed_concepts.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// The start of the message for any row that cannot be stored or held back; the cause follows it.
constexpr const char* storeFailure = "Error En Inserción Prenomina. \r";

class StoredRows : public FixedConceptPayroll {};

TEST_F(StoredRows, EveryColumnGetsItsValueBySqlOrThroughTheClientsDataset) {
    const FixedClock clock(on("2025-04-01"));
    update("nm_contr", {{"cod_tnom", 2}, {"cod_cenp", 3}, {"cod_ccos", 4}, {"cod_carg", "JEFE"}, {"rmt_nive", 18}});
    // Every level gets a number of its own, 11 to 17, so that two swapped columns would show in
    // the row.
    for (int level = 1; level <= 7; ++level)
        update("nm_contr", {{fmt::format("cod_niv{}", level), 10 + level}});
    addEarning(bonus, {{"cod_acum", 5}, {"fli_nove", "BASE(200) * 0.5 + 0.25"}});
    addNovelty(bonus, 6, 'F', 0, {{"num_cuot", 7}, {"can_nove", 8}, {"cod_terc", 9'000'000'001}, {"obs_erva", "Bono"}});
    engine.gStGasPers = "GP";
    engine.gDtFecPago = on("2025-04-03");
    // The run's payment date differs from the engine's gDtFecPago and from the clock's date, as
    // each of the three ends up in a different column.
    const auto paidLater = [](RunArguments& arguments) { arguments.PDtFecPago = on("2025-04-02"); };
    const auto rowWith = [](std::string_view tree, std::string_view lastTwo) {
        return fmt::format(
            "1 0 100 1 F 2 3 50 6 5 7 A 1 3 30 2025-04-02 2025-03-01 2025-04-03 8 100 200 30 100.25 {} 4 "
            "11 12 13 14 15 16 17 18 Bono ANA 2025-04-01 A JEFE 1 9000000001 {}",
            tree, lastTwo);
    };
    run(march, paidLater);
    EXPECT_THAT(written("*"), ElementsAre(rowWith("0 BI", "GP ")));

    engine.gStDrvZen = "Sybase";
    run(march, paidLater);
    // The row waits in the client's dataset, so the table shows nothing until applyUpdates.
    EXPECT_THAT(rows(), IsEmpty());
    data.QryNmPreno.applyUpdates();
    EXPECT_THAT(written("*"), ElementsAre(rowWith("- ", "- -")));
    // Rows that go through the dataset are counted in gInContRegiPreno, those written by SQL in
    // gSmConteoPreno.
    EXPECT_EQ(engine.gSmConteoPreno, 0);
    EXPECT_EQ(engine.gInContRegiPreno, 1);
}

TEST_F(StoredRows, ARowThatCannotBeStoredIsAFailureAndTheRunGoesOn) {
    addFixed(50, "10");
    addFixed(51, "20");
    breakThePrePayroll();
    run(march);
    // Two messages show that the second concept was still tried after the first had failed.
    EXPECT_THAT(logged, ElementsAre(StartsWith(storeFailure), StartsWith(storeFailure)));
    EXPECT_THAT(engine.failures, testing::FieldsAre(0, 0, 2));
    EXPECT_EQ(engine.gSmConteoPreno + engine.gInContRegiPreno + engine.Gvanum_inse, 0);
}

TEST_F(StoredRows, AFailedPostKeepsTheClientsOtherRows) {
    for (const int code : {50, 51, 52})
        addFixed(code, "10");
    engine.gStDrvZen = "SYBASE";
    // Throwing while the row of 51 is calculated makes its post fail; 50 and 52 must stay in the
    // dataset and reach the table.
    data.QryNmPreno.addCalculatedField({"checked", ValueType::integer}, [](const Row& row) {
        if (row.integer("cod_conc") == 51)
            throw Error("rechazada");
        return Variant(1);
    });
    run(march);
    data.QryNmPreno.applyUpdates();
    EXPECT_THAT(written("cod_conc"), ElementsAre("50", "52"));
    EXPECT_EQ(engine.failures.writes, 1);
}

TEST_F(StoredRows, OracleCommitsEachRowAtOnce) {
    addFixed(bonus, "10");
    for (const auto& [engineName, rowsLeft] : {std::pair{"MSSQL", 0U}, {"ORA", 1U}, {"Ora", 1U}}) {
        // Declared outside the run so that it is still open when the run ends; reset() then rolls
        // back whatever the engine did not commit. Both spellings of ORA count as Oracle.
        std::optional<Transaction> abandoned;
        run(march, [&, name = engineName](RunArguments&) {
            engine.gStDrvZen = name;
            abandoned.emplace(*database);
        });
        abandoned.reset();
        engine.gStDrvZen = database->engineName();
        EXPECT_EQ(rows().size(), rowsLeft) << engineName;
    }
}

/// Contract "1" is the last of the employee's two, and withholds 500.
class SharedWithholding : public FixedConceptPayroll {
protected:
    SharedWithholding() {
        update("nm_parco", {{"cod_rete", 600}, {"cod_remi", 601}, {"cod_rcrc", 602}, {"cod_hrmi", 603}});
        addFixedDeduction(600, "500");
        addContract(contract.employee, "2");
        // gInNumCoto is the position among gInNumCont contracts, so equal values mean the last
        // one. Tests set it to 1 to stand at an earlier contract.
        engine.gInNumCont = engine.gInNumCoto = 2;
        engine.gBoLiqTota = engine.gBoZ0000083 = true;
    }

    // The kind selects the amount that is due: O takes val_rete with its rate and base, M the
    // minimum of 50 on 9,000.
    void addBase(const std::string& number, std::string_view kind, Extended ordinary, Date accrued) {
        insert("nm_basre", {{"nro_cont", number},
                            {"fec_acum", accrued},
                            {"tip_nomi", "A"},
                            {"tip_lito", kind},
                            {"por_rete", 3},
                            {"val_rete", ordinary},
                            {"val_base", 10'000},
                            {"vlr_minr", 50},
                            {"bas_minr", 9'000}});
    }
    // A share repeats its concept in cod_acum, while the contract's own row has 0 there. Shares
    // carry the rate in can_acum and the base in val_tota.
    Texts byContract() {
        return linesOf("SELECT nro_cont, cod_conc, cod_acum, val_acum, can_acum, val_tota FROM nm_preno "
                       "WHERE act_usua = 'ANA' ORDER BY nro_cont, val_acum");
    }
};

TEST_F(SharedWithholding, IsHeldBackUntilTheLastContractEvenWhenItIsNothing) {
    engine.gInNumCoto = 1;
    addBase("2", "O", 300, march.to);
    run(march);
    // The amount counts as deducted although its row is only held back.
    EXPECT_EQ(totals.PDeTotDedu, 500);
    update("nm_conce", {{"fli_auto", "0"}});
    run(march);

    EXPECT_THAT(rows(), IsEmpty());
    const Dataset& held = engine.CtDtsNmpreno;
    // The second run adds its row to the first one's, and a value of 0 is held back too.
    ASSERT_EQ(held.rowCount(), 2U);
    const Fields first{{"cod_conc", 600}, {"fec_liqu", march.to}, {"val_resu", 500},
                       {"num_drea", 30},  {"cod_usua", "ANA"},    {"act_esta", "A"}};
    for (const auto& [name, value] : first)
        EXPECT_EQ(held.rowAt(0).field(name), value) << name;
    EXPECT_EQ(held.rowAt(1).number("val_resu"), 0);
}

TEST_F(SharedWithholding, ARowThatCannotBeHeldBackIsAFailure) {
    engine.gInNumCoto = 1;
    // A closed dataset takes no rows, which makes holding back fail.
    engine.CtDtsNmpreno.close();
    run(march);
    EXPECT_THAT(logged, ElementsAre(StartsWith(storeFailure)));
    EXPECT_EQ(engine.failures.writes, 1);
}

TEST_F(SharedWithholding, EachContractGetsWhatIsNotRecordedYet) {
    addContract(contract.employee, "3", {{"tip_cont", "F"}, {"tip_cnfj", "J"}});
    addContract(contract.employee, "4");
    // Contract 1 is due 520 and has just had 500 withheld, so 20 is left. Contract 2 gets 300 -
    // 100 - 20 = 180: both tables and the minimum's concept count, but February's 70 does not.
    // Contract 4 has 80 recorded against a minimum of 50 and gets no row.
    addBase("1", "O", 520, march.to);
    addBase("2", "O", 300, march.to);
    addBase("3", "OV", 300, march.to);
    addBase("4", "M", 300, march.to);
    addPaid("nm_preno", 600, on("2025-03-15"), {100}, {{"nro_cont", "2"}});
    addPaid("nm_acumu", 601, on("2025-03-15"), {20}, {{"nro_cont", "2"}});
    addPaid("nm_acumu", 600, on("2025-02-28"), {70}, {{"nro_cont", "2"}});
    addPaid("nm_acumu", 600, on("2025-03-15"), {80}, {{"nro_cont", "4"}});
    run(march);
    EXPECT_THAT(byContract(),
                ElementsAre("1 600 600 20 3 10000", "1 600 0 500 0 0", "2 600 600 180 3 10000", "3 603 603 50 0 9000"));
    EXPECT_EQ(totals.PDeTotDedu, 500);
    // Only the contract's own row is counted, not the shares.
    EXPECT_EQ(engine.gSmConteoPreno, 1);

    engine.gBoZ0000083 = false;
    run(march);
    EXPECT_THAT(byContract(), ElementsAre("1 600 0 500 0 0"));
}

TEST_F(SharedWithholding, APaymentAfterThePeriodDoesNotWithholdTwice) {
    const Date payment = on("2025-04-05");
    // The base is dated after the period, yet the 500 just written must still be found and
    // subtracted, or the share would withhold it again.
    addBase("1", "O", 500, payment);
    run(march, [&](RunArguments& arguments) { arguments.PDtFecPago = payment; });
    EXPECT_THAT(byContract(), ElementsAre("1 600 0 500 0 0"));
}

TEST_F(SharedWithholding, ANegativeValueOrAnEarlierContractWritesOnlyTheShares) {
    addBase("2", "O", 300, march.to);
    // Neither case writes or holds back a row of its own. A plain 500 at position 1 would be held
    // back without shares; with INS_CERO in the formula the shares are written there too.
    for (const auto& [formula, position] : {std::pair{"-500", 2}, {"INS_CERO + 500", 1}}) {
        update("nm_conce", {{"fli_auto", formula}});
        engine.gInNumCoto = position;
        run(march);
        EXPECT_THAT(byContract(), ElementsAre("2 600 600 300 3 10000")) << formula;
    }
    EXPECT_TRUE(engine.CtDtsNmpreno.isEmpty());
}

TEST_F(SharedWithholding, NothingAtTheLastContractWritesNoShareEither) {
    addBase("2", "O", 300, march.to);
    // Unlike a negative value, 0 at the last contract stops the shares as well.
    update("nm_conce", {{"fli_auto", "0"}});
    run(march);
    EXPECT_THAT(byContract(), IsEmpty());
}

TEST_F(SharedWithholding, SybaseNeitherHoldsItBackNorSharesIt) {
    addBase("2", "O", 300, march.to);
    engine.gStDrvZen = "SYBASE";
    // The position makes no difference here: the whole 500 goes to the contract being settled, and
    // the base of contract 2 is left unused.
    for (const int position : {1, 2}) {
        engine.gInNumCoto = position;
        run(march);
        data.QryNmPreno.applyUpdates();
        EXPECT_THAT(byContract(), ElementsAre("1 600 0 500 0 0")) << position;
    }
    EXPECT_TRUE(engine.CtDtsNmpreno.isEmpty());
}

TEST_F(SharedWithholding, AShareIsNeverWrittenUnderConceptZero) {
    // Kind M needs this concept for its share. At 0 the share is refused and counted as a failed
    // write, while the contract's own row stays.
    update("nm_parco", {{"cod_remi", 0}});
    addBase("2", "M", 300, march.to);
    run(march);
    EXPECT_THAT(byContract(), ElementsAre("1 600 0 500 0 0"));
    EXPECT_THAT(logged,
                ElementsAre(fmt::format("{}No existe parametrizado el concepto de Retención Mínima!!!", storeFailure)));
    EXPECT_EQ(engine.failures.writes, 1);
}

} // namespace
} // namespace nomina
