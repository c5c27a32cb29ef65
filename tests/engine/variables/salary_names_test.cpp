/*
 * Verifies the names that give a salary or fixed value as of a novelty's date, the daily salary
 * and the salary regime. The salary history is searched first, then the contract's figures, which
 * the engine's switches can exchange for earlier ones or for those the client supplies. Switches
 * are set after standing on March and add up within a test.
 */
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class SalaryNames : public PayrollWithNames {
protected:
    void addSalary(int record, std::string_view since, Extended salary) {
        insert("nm_hsuel", {{"rmt_hsue", record}, {"fec_nove", on(since)}, {"sue_basi", salary}});
    }
    Variant askOn(std::string_view day, std::string_view name) {
        engine.GDtFec_real = on(day);
        return ask(name);
    }
};

TEST_F(SalaryNames, ANoveltyTakesTheLastSalaryRecordedByItsDate) {
    addSalary(1, "2024-01-01", 2'000'000);
    // Records 3 and 2 share a date and are stored in reverse order, so only the higher record
    // number can make 2,600,000 win.
    addSalary(3, "2025-01-01", 2'600'000);
    addSalary(2, "2025-01-01", 2'500'000);
    stand(march);

    // This must be asked first: nothing has been found yet, so the contract's own salary answers.
    // The same question below gets another answer.
    EXPECT_EQ(askOn("2023-12-31", "SUE_NOVE"), 3'000'000);
    EXPECT_EQ(askOn("2024-12-31", "SUE_NOVE"), 2'000'000);
    EXPECT_EQ(askOn("2025-01-01", "SUE_NOVE"), 2'600'000);
    // Within one concept, what the history last gave stands in for what it lacks.
    EXPECT_EQ(askOn("2023-12-31", "SUE_NOVE"), 2'600'000);

    // Without an end date for the vacation there is nothing to look up, and the answer is 0.
    EXPECT_EQ(ask("SUE_VAPC"), 0);
    engine.gDtFec_fnpv = on("2025-01-01");
    EXPECT_EQ(ask("SUE_VAPC"), 2'600'000);
}

TEST_F(SalaryNames, EachFixedValueHasItsOwnDatesAndFallsBackOnTheRuns) {
    update("nm_contr", {{"sue_ante", 2'800'000},
                        {"con_fij1", 11},
                        {"con_fij2", 12},
                        {"con_fij3", 13},
                        {"ant_fij1", 21},
                        {"ant_fij2", 22},
                        {"ant_fij3", 23}});
    insert("nm_hsuel", {{"rmt_hsue", 1},
                        {"con_fij1", 1},
                        {"fec_fij1", on("2025-01-01")},
                        {"con_fij2", 2},
                        {"fec_fij2", on("2025-02-01")},
                        {"con_fij3", 3},
                        {"fec_fij3", on("2025-03-01")}});
    stand(march);

    engine.GDtFec_real = on("2025-03-01");
    expectAnswers({{"FI1_NOVE", 1}, {"FI2_NOVE", 2}, {"FI3_NOVE", 3}});
    engine.GDtFec_real = on("2025-01-31");
    // By 31 January only the first value has begun. The others return to the contract's 12 and 13,
    // although the history gave 2 and 3 a moment ago: unlike SUE_NOVE, they do not hold on to an
    // earlier find.
    expectAnswers({{"FI1_NOVE", 1}, {"FI2_NOVE", 12}, {"FI3_NOVE", 13}});

    engine.GDtFec_real = on("2024-12-31");
    engine.GBoIndAume = true;
    // The stored row has no sue_basi, so SUE_NOVE also comes from the contract's previous figures.
    expectAnswers({{"SUE_NOVE", 2'800'000}, {"FI1_NOVE", 21}, {"FI2_NOVE", 22}, {"FI3_NOVE", 23}});

    engine.gBoCalFijos = true;
    engine.GExsue_basi_r = 30;
    engine.GExcon_fij1_r = 31;
    engine.GExcon_fij2_r = 32;
    engine.GExcon_fij3_r = 33;
    expectAnswers({{"SUE_NOVE", 30}, {"FI1_NOVE", 31}, {"FI2_NOVE", 32}, {"FI3_NOVE", 33}});
}

TEST_F(SalaryNames, TheDailySalaryKeepsFourDecimalsOfAnAverageMonth) {
    update("nm_contr", {{"sue_basi", 1'000'000}, {"sue_ante", 304'000}});
    stand(march);
    const auto daily = [&] { return static_cast<double>(ask("SUE_BARE").asNumber()); };

    // 1,000,000 / 30.4 is 32,894.73684...; four decimals are kept and 0.00000001 is added. The
    // same addition shows in the round results below, 304,000 / 30.4 = 10,000 and 608 / 30.4 = 20.
    EXPECT_DOUBLE_EQ(daily(), 32'894.73680001);
    engine.GBoIndAume = true;
    EXPECT_DOUBLE_EQ(daily(), 10'000.00000001);
    engine.gBoNmLiqRe = true;
    EXPECT_DOUBLE_EQ(daily(), 32'894.73680001);
    engine.gBoCalFijos = true;
    engine.GExsue_basi_r = 608;
    EXPECT_DOUBLE_EQ(daily(), 20.00000001);
}

TEST_F(SalaryNames, TheRegimeHasADefaultOnlyForAContractThatIsNotStored) {
    stand(march);
    EXPECT_EQ(ask("REG_SALA"), "");
    update("nm_contr", {{"reg_sala", "E"}});
    EXPECT_EQ(ask("REG_SALA"), "E");
    // An empty regime on a stored contract stays empty; only when the row itself is gone does "O"
    // appear.
    clear("nm_contr");
    EXPECT_EQ(ask("REG_SALA"), "O");
}

} // namespace
} // namespace nomina
