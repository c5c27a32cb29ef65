/*
 * Checks the formula names behind withholding: voluntary contributions and the exchange rates of a
 * period, of a day and of a contract's currency. The tests write rows, place the engine in a
 * period with stand, then ask for names and compare the answers. The clock is held at 2 April
 * 2025, after the March period, so today's rate and the period's rate come from different days.
 */
#include "platform/core/clock.hpp"
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class WithholdingNames : public PayrollWithNames {
protected:
    void addRate(std::string_view day, Extended rate, std::string_view kind = "TRM",
                 std::string_view currency = "USD") {
        insert("bp_hiinc", {{"tip_incr", kind}, {"nro_reso", currency}, {"fec_incr", on(day)}, {"val_incr", rate}});
    }

    const FixedClock clock{on("2025-04-02 10:30:00")};
};

TEST_F(WithholdingNames, VoluntaryContributionsAreThoseOfTheMonthsPrePayroll) {
    // The amounts are powers of two, so the sum tells which rows counted: 3 is 1 + 2. Code 82, the
    // day before March and the row in nm_acumu stay out, while 1 March counts although the period
    // starts on the 16th.
    engine.gExValConcApvv = 80;
    engine.gExValConcAfcv = 81;
    addPaid("nm_preno", 80, march.from, {1});
    addPaid("nm_preno", 81, march.to, {2});
    addPaid("nm_preno", 82, march.to, {4});
    addPaid("nm_preno", 80, march.from - 1, {8});
    addPaid("nm_acumu", 80, march.to, {16});
    stand(inMarch(16, 31));

    expectAnswers({{"VAL_NOVV", 3}, {"TIP_LIRE", 2}});
    engine.gBoReterel = true;
    EXPECT_EQ(ask("TIP_LIRE"), 1);
}

TEST_F(WithholdingNames, ThePeriodsRateIsItsLatestOrElseOne) {
    addRate("2025-02-28", 3'900);
    // None of these three serves 1 to 15 March: the first is too early, the last too late, and the
    // middle one has its kind in small letters. The answer falls back to 1.
    addRate("2025-03-15", 4'300, "trm");
    addRate("2025-03-16", 4'400);
    stand(inMarch(1, 15));
    EXPECT_EQ(ask("TRM_VALO"), 1);

    addRate("2025-03-14", 4'200);
    // Inserted after the rate of the 14th but dated earlier, so the date decides and not the order
    // of insertion.
    addRate("2025-03-02", 4'250);
    EXPECT_EQ(ask("TRM_VALO"), 4'200);
    update("bp_hiinc", {{"val_incr", Variant()}});
    EXPECT_EQ(ask("TRM_VALO"), 1);
}

TEST_F(WithholdingNames, TodaysRateIsReadOnceForEachEmployeeButAgainAfterAFailure) {
    addRate("2025-03-31", 4'000);
    stand(march);
    EXPECT_EQ(ask("TRM_DIAR"), 0);
    // The rate of 31 March was not today's, hence 0. That 0 is kept, so this new row goes unseen
    // until the flags are reset; a reading that throws is not kept, and the next request gets
    // 4,100.
    addRate("2025-04-02", 4'100, "trm");
    EXPECT_EQ(ask("TRM_DIAR"), 0);

    engine.IniciarBanderasDeFormulacion();
    database->execute("ALTER TABLE bp_hiinc RENAME TO hidden");
    EXPECT_THROW(ask("TRM_DIAR"), DatabaseError);
    database->execute("ALTER TABLE hidden RENAME TO bp_hiinc");
    EXPECT_EQ(ask("TRM_DIAR"), 4'100);
}

TEST_F(WithholdingNames, AContractIsPaidAtTheRateOfItsOwnCurrency) {
    addRate("2025-03-05", 4'500, "TRM", "EUR");
    addRate("2025-03-10", 4'600, "TRM", "EUR");
    addRate("2025-03-20", 4'100);
    stand(march);
    EXPECT_EQ(engine.exchangeRate(contract, march), std::nullopt);

    insert("nm_varia", {{"cod_vari", "PAG_MEXT"}});
    insert("nm_decon", {{"cod_vari", "PAG_MEXT"}, {"val_vari", "EUR"}});
    EXPECT_EQ(engine.exchangeRate(contract, march), 4'600);
    // The euro rates are of the 5th and the 10th. From the 11th there is none, and neither the
    // dollar rate of the 20th nor 1 takes its place.
    EXPECT_EQ(engine.exchangeRate(contract, inMarch(11, 31)), std::nullopt);
}

} // namespace
} // namespace nomina
