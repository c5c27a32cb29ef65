/*
 * Checks names whose answers come from salary history, designations, assignments, range tables,
 * bonus payments and work groups. The tests place rows just on and just beyond each date limit, so
 * that a shift of one day changes the answer. Many of them ask the same name again after adding a
 * better row, which shows how the candidates rank.
 */
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

/// A novelty of March 2025 refers to 31 December 2024.
class PublicSectorNames : public PayrollWithNames {
protected:
    static constexpr int bonus = 55;
    const Date semesterEnd = on("2024-12-31");

    PublicSectorNames() {
        // The bonus is looked up under 55, the concept that 50 accumulates into, and VAL_POID
        // searches range table 4.
        addConcept(50, {{"cod_acum", bonus}, {"cod_rang", 4}});
        addToPrototype(payrollPrototype, 50);
    }
    void standOnANovelty() {
        stand(march);
        engine.GDtFec_real = march.from;
    }
    /// The three pay columns hold `salary` and the next two numbers.
    void addHistory(std::string_view table, int salary, Fields fields) {
        fields.insert(fields.end(), {{"sue_rjef", salary}, {"sue_vjef", salary + 1}, {"sue_vpri", salary + 2}});
        insert(table, fields);
    }
};

TEST_F(PublicSectorNames, TheFiscalSalaryIsThatOfTheSemesterThatTheNoveltysMonthRefersTo) {
    update("nm_contr", {{"sue_ante", 2'800'000}});
    standOnANovelty();
    // With no history the contract's salary answers; sue_ante waits until GBoIndAume is set.
    EXPECT_EQ(ask("SUE_FISC"), 3'000'000);

    int record = 0;
    for (const auto& [since, salary] : Fields{
             {"2024-06-30", 100}, {"2024-07-01", 150}, {"2024-12-31", 200}, {"2025-06-30", 300}, {"2025-07-01", 400}})
        insert("nm_hsuel", {{"rmt_hsue", ++record}, {"fec_nove", on(since)}, {"sue_basi", salary}});
    // January 2025 still refers to 30 June 2024 and gives 100; February moves on to 31 December
    // and gives 200; August reaches 30 June 2025 and gives 300. Nothing is recorded for the 2019
    // day, so the 300 found just before stands, which is why that day comes last.
    for (const auto& [day, salary] : Fields{
             {"2025-01-31", 100}, {"2025-02-01", 200}, {"2025-07-31", 200}, {"2025-08-01", 300}, {"2019-12-31", 300}}) {
        engine.GDtFec_real = on(day);
        EXPECT_EQ(ask("SUE_FISC"), salary) << day;
    }

    // A recorded salary of zero counts as none, and the contract's previous salary is used because
    // GBoIndAume is set.
    update("nm_hsuel", {{"sue_basi", 0}});
    engine.GBoIndAume = true;
    EXPECT_EQ(ask("SUE_FISC"), 2'800'000);
}

TEST_F(PublicSectorNames, TheDesignationRequestedLastGivesThePostsPay) {
    standOnANovelty();
    // None of these three qualifies: the first ends on the semester's last day, the second is
    // processed one day after it, and the third already has a fec_incr by then.
    addHistory("nm_hpdje", 10, {{"est_desi", "C"}, {"fec_soli", on("2024-09-01")}, {"fec_term", semesterEnd}});
    addHistory("nm_hpdje", 20, {{"est_desi", "P"}, {"fec_soli", on("2024-10-01")}, {"fec_proc", semesterEnd + 1}});
    addHistory("nm_hpdje", 30, {{"est_desi", "P"}, {"fec_proc", semesterEnd}, {"fec_incr", semesterEnd}});
    EXPECT_EQ(ask("CAR_RJEF"), 0);

    addHistory("nm_hpdje", 40, {{"est_desi", "P"}, {"fec_proc", semesterEnd}});
    expectAnswers({{"CAR_RJEF", 40}, {"CAR_VJEF", 41}, {"CAR_VPRI", 42}});
    // Row 50 ends one day after the semester, so it still holds. Its request of 1 March is later
    // than that of row 60, and row 40, having no request date, ranks behind both.
    addHistory("nm_hpdje", 50, {{"est_desi", "C"}, {"fec_soli", on("2024-03-01")}, {"fec_term", semesterEnd + 1}});
    addHistory("nm_hpdje", 60, {{"est_desi", "P"}, {"fec_soli", on("2024-02-01")}, {"fec_proc", semesterEnd}});
    EXPECT_EQ(ask("CAR_RJEF"), 50);
}

TEST_F(PublicSectorNames, TheAssignmentThatStartedFirstGivesItsPay) {
    standOnANovelty();
    const Date start = on("2024-05-01");
    // Although it starts earliest, this one ends on the semester's last day and is out.
    addHistory("nm_heasi", 10, {{"est_regi", "T"}, {"fec_desd", start - 1}, {"fec_term", semesterEnd}});
    addHistory("nm_heasi", 20, {{"est_regi", "A"}, {"fec_desd", semesterEnd}, {"rmt_easi", 9}});
    expectAnswers({{"CAR_EASI", 20}, {"CAR_DASI", 21}, {"CAR_DPRI", 22}});

    // Rows 30 and 40 start on the same day, so the higher rmt_easi decides. The 9 of row 20 does
    // not help it, because the start date is compared first.
    addHistory("nm_heasi", 30, {{"est_regi", "A"}, {"fec_desd", start}, {"rmt_easi", 1}});
    addHistory("nm_heasi", 40,
               {{"est_regi", "T"}, {"fec_desd", start}, {"rmt_easi", 2}, {"fec_term", semesterEnd + 1}});
    EXPECT_EQ(ask("CAR_EASI"), 40);
}

TEST_F(PublicSectorNames, TheIncreaseInForceIsLookedUpInTheConceptsRangeTable) {
    insert("us_hpoid", {{"por_ince", 9}, {"fec_inic", march.from}, {"fec_fina", march.to}});
    insert("us_hpoid", {{"por_ince", 5.1}, {"fec_inic", on("2025-01-01")}, {"fec_fina", on("2025-12-31")}});
    insert("nm_rango", {{"cod_rang", 4}, {"inc_limi", "s"}, {"inc_lims", "N"}});
    // The increase of 5.1 sits exactly on the border of the two ranges, so the limit marks decide.
    // Lower limit included gives 50, neither included gives 0, upper included gives 35. An
    // increase of 9 would lie outside both ranges.
    insert("nm_deran", {{"cod_rang", 4}, {"val_inic", 0}, {"val_fina", 5.1}, {"por_rang", 35}});
    insert("nm_deran", {{"cod_rang", 4}, {"val_inic", 5.1}, {"val_fina", 8}, {"por_rang", 50}});
    // The flag must be a capital "S"; the lower-case mark in inc_limi above is accepted.
    setFlag("Z0000017", "s");
    stand(march);
    EXPECT_EQ(ask("VAL_POID"), 0);

    setFlag("Z0000017", "S");
    EXPECT_EQ(ask("VAL_POID"), 50);
    update("nm_rango", {{"inc_limi", Variant()}});
    EXPECT_EQ(ask("VAL_POID"), 0);
    update("nm_rango", {{"inc_lims", "S"}});
    EXPECT_EQ(ask("VAL_POID"), 35);
}

TEST_F(PublicSectorNames, TheBonusComesFromThePrePayrollThenItsNoveltiesThenTheClosedRowsAtEveryRequest) {
    // Paid one day before the period, the 999 must not show up in any answer.
    addPaid("nm_acumu", bonus, march.from - 1, {999});
    stand(march);
    engine.GExval_base = 1'000'000;
    EXPECT_EQ(ask("VAL_BONI"), 0);

    addPaid("nm_acumu", bonus, march.from, {100'000});
    EXPECT_EQ(ask("VAL_BONI"), 100'000);
    // The novelties add up to 35.4, but the answer is 35 per cent of the base of 1,000,000: the
    // fraction is dropped. They outrank the closed 100,000.
    insert("nm_noved", {{"cod_conc", bonus}, {"can_nove", 20}});
    insert("nm_noved", {{"cod_conc", bonus}, {"can_nove", 15.4}});
    EXPECT_EQ(ask("VAL_BONI"), 350'000);
    addPaid("nm_preno", bonus, march.to, {200'000});
    EXPECT_EQ(ask("VAL_BONI"), 200'000);

    // This query has no condition, so the contract is still read once it is inactive, and the 0
    // comes from its state.
    data.QryNmContr.setSql("SELECT * FROM nm_contr");
    update("nm_contr", {{"ind_acti", "I"}});
    data.QryNmContr.open();
    EXPECT_EQ(ask("VAL_BONI"), 0);
}

TEST_F(PublicSectorNames, TheWorkingDayIsEightHoursUnlessTheGroupSaysOtherwise) {
    // Standing again before each question makes the engine start afresh on the changed rows.
    const auto hours = [&] {
        stand(march);
        return ask("INT_HORA");
    };
    insert("nm_grutr", {{"cod_grut", 2}, {"int_hora", 6.5}});
    EXPECT_EQ(hours(), 8);
    // A group's hours count only once the employee is assigned to it.
    insert("nm_empgt", {{"cod_grut", 2}});
    EXPECT_EQ(hours(), 6.5);
    update("nm_grutr", {{"int_hora", 0}});
    EXPECT_EQ(hours(), 8);
}

TEST_F(PublicSectorNames, GroupsMayLackTheColumnOfTheirHours) {
    // Some databases lack this column; the name must then give its default of 8 instead of
    // failing.
    database->execute("ALTER TABLE nm_grutr DROP COLUMN int_hora");
    insert("nm_grutr", {{"cod_grut", 2}});
    insert("nm_empgt", {{"cod_grut", 2}});
    stand(march);
    EXPECT_EQ(ask("INT_HORA"), 8);
}

} // namespace
} // namespace nomina
