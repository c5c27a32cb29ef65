/*
 * Checks which salary, fixed value or acting post is in force on a day, whether it changed within
 * a window, and what it averages over that window. The contract row holds the current value and
 * the date it began; earlier values come from history rows, ordered by date and then by record
 * number. Helpers write those rows with a growing number, so the order of insertion decides
 * between equal dates.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/payroll.hpp"

namespace nomina {
namespace {

class FixedValues : public Payroll {
protected:
    static constexpr int fourthFixedConcept = 14;
    const DateRange spring = between("2025-03-01", "2025-05-31");

    void addSalary(std::string_view from, double salary, Fields fields = {}) {
        // The number grows across the whole test, not per date, so a row inserted last can still
        // be older by date.
        fields.insert(fields.end(), {{"rmt_hsue", ++records_}, {"fec_nove", on(from)}, {"sue_basi", salary}});
        insert("nm_hsuel", fields);
    }
    void addFourthValue(std::string_view from, char state, Fields fields) {
        fields.insert(fields.end(),
                      {{"num_conc", 4}, {"rmt_hoco", ++records_}, {"fec_nove", on(from)}, {"est_nove", state}});
        insert("nm_hocof", fields);
    }
    void addPost(DateRange days, char kind, char state, double salary) {
        insert("nm_encar", {{"fec_ienc", days.from},
                            {"fec_fenc", days.to},
                            {"tip_enca", kind},
                            {"ind_esta", state},
                            {"sue_basr", salary},
                            {"con_fi2r", 70}});
    }
    // Reads the parameters and the employee anew at each call, leaving a test to name just concept
    // and day.
    Extended inForce(int conceptCode, std::string_view day) {
        return engine.pNmValorCuota(parameters(), employee(), conceptCode, on(day));
    }

private:
    int records_ = 0;
};

TEST_F(FixedValues, TheSalaryBeforeARaiseIsTheLastRecordOfTheLatestChange) {
    update("nm_contr", {{"fec_suel", on("2025-03-16")}});
    addSalary("2025-01-01", 2'000'000);
    addSalary("2025-01-01", 2'100'000);
    addSalary("2024-01-01", 1'000'000);
    stand(march);

    EXPECT_EQ(inForce(salaryConcept, "2025-03-16"), 3'000'000);
    // One day before the contract's raise the history answers: the latest date wins, then the
    // later record, hence 2,100,000 and not the 2024 row, though that was inserted last.
    EXPECT_EQ(inForce(salaryConcept, "2025-03-15"), 2'100'000);
    EXPECT_EQ(inForce(salaryConcept, "2023-12-31"), 0);

    // With this flag gDtFecLipr replaces the day asked for, so March 2025 gets the salary of June
    // 2024.
    engine.gBoConFech = true;
    engine.gDtFecLipr = on("2024-06-30");
    EXPECT_EQ(inForce(salaryConcept, "2025-03-31"), 1'000'000);
}

TEST_F(FixedValues, EachConceptPaysItsOwnValue) {
    update("nm_contr", {{"tip_sala", "I"}, {"con_fij3", 300}});
    stand(march);

    EXPECT_EQ(inForce(salaryConcept, "2025-03-31"), 0);
    EXPECT_EQ(inForce(integralSalaryConcept, "2025-03-31"), 3'000'000);
    // The first fixed concept raises an error where the second, equally unset by this test, gives
    // 0.
    EXPECT_THROW(inForce(firstFixedConcept, "2025-03-31"), Error);
    EXPECT_EQ(inForce(firstFixedConcept + 1, "2025-03-31"), 0);
    EXPECT_EQ(inForce(firstFixedConcept + 2, "2025-03-31"), 300);
    EXPECT_EQ(inForce(transportConcept, "2025-03-31"), 200'000);
    EXPECT_EQ(inForce(99, "2025-03-31"), 0);
}

TEST_F(FixedValues, TheActingPostThatStartedLastDecides) {
    addPost(between("2025-01-01", "2025-03-31"), 'L', 'I', 4000);
    addPost(between("2025-02-01", "2025-03-31"), 'T', 'A', 5000);
    addPost(between("2025-03-20", "2025-03-25"), 'D', 'A', 6000);
    stand(march);
    const auto acting = [&](int conceptCode, std::string_view day, ActingPosts which = ActingPosts::active) {
        return engine.pNmEncargo(parameters(), employee(), conceptCode, on(day), which);
    };

    EXPECT_EQ(acting(salaryConcept, "2025-03-31"), 5000);
    EXPECT_EQ(acting(firstFixedConcept + 1, "2025-03-31"), 70);
    // 0 means that a post was found but pays nothing for this concept; nullopt below means that no
    // post decides.
    EXPECT_EQ(acting(transportConcept, "2025-03-31"), 0);
    EXPECT_EQ(acting(salaryConcept, "2025-03-31", ActingPosts::ofKindL), 4000);
    // The post of kind D started last and covers this day, so it gives nothing and the T post
    // beneath it is not used instead.
    EXPECT_EQ(acting(salaryConcept, "2025-03-22"), std::nullopt);
    EXPECT_EQ(acting(salaryConcept, "2025-01-15"), std::nullopt);
}

TEST_F(FixedValues, AChangeCountsOnAWindowsLastDayButNotOnItsFirst) {
    update("nm_contr", {{"fec_suel", on("2025-06-01")}, {"fec_fij1", on("2025-04-10")}});
    addSalary("2025-03-01", 1000, {{"fec_fij1", on("2025-04-10")}});
    stand(march);
    const auto changed = [&](int conceptCode, DateRange window) {
        return engine.FNmCambioCuota(parameters(), employee(), conceptCode, window);
    };

    // The history row dates from 1 March: on the window's first day it is the starting value, on
    // its last day a change.
    EXPECT_FALSE(changed(salaryConcept, spring));
    EXPECT_TRUE(changed(salaryConcept, between("2025-02-01", "2025-03-01")));
    EXPECT_TRUE(changed(firstFixedConcept, spring));
    EXPECT_FALSE(changed(firstFixedConcept + 1, spring));
    // The day must come before fec_suel, 1 June; on that date itself there is no longer a change
    // ahead.
    EXPECT_TRUE(engine.FNmCambioSueldo(employee(), on("2025-05-31")));
    EXPECT_FALSE(engine.FNmCambioSueldo(employee(), on("2025-06-01")));
}

TEST_F(FixedValues, EachSalaryWeighsItsCommercialDays) {
    struct Case {
        std::vector<std::pair<std::string_view, double>> history;
        double average;
    };
    const std::vector<Case> cases{
        {{{"2025-01-01", 1000}, {"2025-04-16", 1300}}, 1150},
        {{{"2025-01-01", 1000}, {"2025-02-01", 1100}, {"2025-04-01", 1400}}, 1300},
        {{{"2025-04-01", 1000}, {"2025-05-01", 9000}, {"2025-05-01", 2000}}, 1500},
        {{{"2025-03-10", 999.5}, {"2025-06-01", 5000}}, 1000},
        {{}, 0},
    };
    stand(march);
    for (const auto& [history, average] : cases) {
        // Each case needs an empty history, or rows of the previous one would still be in force.
        database->execute("DELETE FROM nm_hsuel");
        for (const auto& [from, salary] : history)
            addSalary(from, salary);
        EXPECT_EQ(engine.CalcularSueldoPromedio(parameters(), employee(), salaryConcept, spring), average);
    }
}

TEST_F(FixedValues, AnAverageOverNoDaysIsZero) {
    addSalary("2025-01-01", 1000);
    stand(march);

    // A window that ends the day before it starts has no days to divide by.
    EXPECT_EQ(engine.CalcularSueldoPromedio(parameters(), employee(), salaryConcept, {march.to + 1, march.to}), 0);
}

TEST_F(FixedValues, AFixedValueIsAveragedByItsOwnDates) {
    addSalary("2025-01-01", 1000, {{"con_fij2", 300}, {"fec_fij2", on("2025-01-01")}});
    addSalary("2024-12-01", 1000, {{"con_fij2", 600}, {"fec_fij2", on("2025-05-01")}});
    stand(march);

    // Ordered by fec_fij2, not fec_nove: 300 for 60 days and 600 for 30 give 400, though the
    // second row carries the earlier fec_nove.
    EXPECT_EQ(engine.CalcularConFijosPromedio(parameters(), employee(), firstFixedConcept + 1, spring), 400);
}

TEST_F(FixedValues, AFurtherFixedValueIsAnAmountOrAPercentageOfTheSalary) {
    insert("nm_pocof", {{"con_fij4", fourthFixedConcept}});
    const std::vector<std::pair<Fields, double>> cases{
        {{{"val_conc", 100}, {"sue_basi", 5000}}, 5000},
        {{{"val_conc", 100.5}, {"sue_basi", 5000}}, 101},
        {{{"val_conc", 10}, {"sue_basi", 25}}, 2},
        {{{"val_conc", 0}, {"can_conc", 20}, {"sue_basi", 5000}}, 1000},
        {{{"val_conc", 20}}, 0},
    };
    stand(march);
    for (const auto& [fields, amount] : cases) {
        // Rows pile up on the same date; the highest record number wins, so nothing is deleted
        // between cases.
        addFourthValue("2025-01-01", 'A', fields);
        EXPECT_EQ(engine.CalcularHocofPromedio(employee(), fourthFixedConcept, spring, spring.from), amount);
    }
    // This call takes the value's number, not its concept code, and returns the last val_conc as
    // stored.
    EXPECT_EQ(engine.CalcularHocof(employee(), 4, spring.to), 20);
    EXPECT_EQ(engine.CalcularHocof(employee(), 5, spring.to), 0);
}

TEST_F(FixedValues, AFurtherFixedValueIsAveragedOnlyWhenItChanged) {
    insert("nm_pocof", {{"con_fij4", fourthFixedConcept}});
    addFourthValue("2025-01-01", 'I', {{"val_conc", 300}, {"fec_fina", spring.to}});
    addFourthValue("2025-04-01", 'I', {{"val_conc", 9000}, {"fec_fina", on("2025-04-30")}});
    addFourthValue("2025-05-01", 'A', {{"val_conc", 600}});
    stand(march);
    const auto changedAfter = [&](std::string_view day) {
        return engine.CalcularHocofPromedio(employee(), fourthFixedConcept, spring, on(day));
    };

    // The change of 1 May comes after this day, so the average is taken: 300 * 60 + 600 * 30 over
    // 90. The inactive 9000, ended on 30 April, stays out. Asked from 1 May on, the current 600
    // comes back unaveraged.
    EXPECT_EQ(changedAfter("2025-04-30"), 400);
    EXPECT_EQ(changedAfter("2025-05-01"), 600);
    EXPECT_EQ(changedAfter("2025-06-01"), 0);
}

} // namespace
} // namespace nomina
