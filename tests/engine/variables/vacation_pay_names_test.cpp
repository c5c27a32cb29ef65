/*
 * Tests the names for the days, value, base and first day of a paid vacation, read mainly from
 * pre-payroll rows and from nm_vacac. Values are read when a switch asks for them and are kept for
 * the contract and period, while startConcept clears what belongs to a single concept. The tests
 * change the period, the contract or the tables between requests to show when a kept value may
 * still be used.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class VacationPayNames : public PayrollWithNames {
protected:
    void addVacationRow(Amount amount, const Fields& fields = {}) {
        addPaid("nm_preno", vacationConcept, march.to, amount, fields);
    }

    /// As the run does before each concept.
    void startConcept() {
        // Assigning through the base reference resets only the ConceptState part of the engine;
        // what is remembered for the contract and period survives. The switches must be set
        // afterwards, or the reset could undo them.
        static_cast<ConceptState&>(engine) = {};
        engine.GBodia_vaca = engine.GBodia_tovt = true;
    }
};

TEST_F(VacationPayNames, DaysAndValueAreReadOnceForTheContractAndPeriod) {
    update("nm_conce", {{"num_peri", 2}});
    addVacationRow({1'000'000, 10});
    addVacationRow({500'000, 5});
    addPaid("nm_preno", vacationConcept, march.from - 1, {70, 7});
    addContract(contract.employee, "2");
    addVacationRow({400'000, 4}, {{"nro_cont", "2"}});
    stand(march);
    engine.gExDia_Va31 = 1;
    // No switch is on yet, so both are 0 in spite of the stored rows.
    expectAnswers({{"DIA_VA31", 0}, {"VAL_VACA", 0}});

    startConcept();
    // The concept's two periods share the days, (10 + 5) / 2 = 7.5, but the value below is not
    // divided.
    expectAnswers({{"DIA_VACA", 7.5}, {"DIA_VA31", 1}});
    const auto statements = database->statementCount();
    startConcept();
    engine.GBoval_vaca = true;
    expectAnswers({{"DIA_VACA", 7.5}, {"VAL_VACA", 1'500'000}, {"VAL_BAUV", 1'500'000}});
    EXPECT_EQ(database->statementCount(), statements);

    startConcept();
    engine.GDtFec_Inic = february2025.from;
    // The longer period takes in the 7 days of February: 22 / 2 = 11.
    EXPECT_EQ(ask("DIA_VACA"), 11);

    startConcept();
    Dataset second = database->select("SELECT cod_empl, nro_cont FROM nm_contr WHERE nro_cont = '2'");
    // The engine only points to this local dataset, so it must stay alive while names are asked.
    // The second contract has 4 / 2 = 2 days.
    engine.QryVarEmple = &second;
    EXPECT_EQ(ask("DIA_VACA"), 2);
}

TEST_F(VacationPayNames, AFailureLeavesNoStaleAnswer) {
    addVacationRow({1'000'000, 10}, {{"num_dias", 10}});
    insert("nm_perio", {{"cod_pare", 1}, {"fec_desd", march.from}, {"fec_hast", march.to}, {"per_mese", 1}});
    stand(march);
    startConcept();
    engine.GBoval_vaca = true;
    const Fields answers{{"DIA_VACA", 10}, {"VAL_VACA", 1'000'000}, {"DIA_TOVT", 10}, {"NUM_PER1", 1}, {"NUM_PER2", 0}};

    database->execute("ALTER TABLE nm_preno RENAME TO away");
    // Every name must throw, and then answer correctly without a new startConcept: a failed read
    // may neither use up the request nor be remembered as an empty result.
    for (const FieldValue& answer : answers)
        EXPECT_THROW(ask(answer.name), DatabaseError) << answer.name;
    database->execute("ALTER TABLE away RENAME TO nm_preno");
    expectAnswers(answers);
}

TEST_F(VacationPayNames, TheFirstDayComesFromTheBestSourceThereIs) {
    const auto firstDay = [&](int periodsInMonth) {
        stand(march);
        engine.GExnum_peri = periodsInMonth;
        return ask("FEC_INVA");
    };
    insert("nm_vacac", {{"fec_dis1", on("2025-03-20")}});
    // With two periods the record of 20 March is not taken and the hire date answers. One starting
    // on the last day is taken, and with a single period the earlier of the two.
    EXPECT_EQ(firstDay(2), on("2020-01-01"));
    insert("nm_vacac", {{"fec_dis1", march.to}});
    EXPECT_EQ(firstDay(2), march.to);
    EXPECT_EQ(firstDay(1), on("2025-03-20"));

    // Pre-payroll rows outrank the records of nm_vacac; the null is skipped and the earliest date
    // wins. A date set on the engine, as below, outranks them too.
    for (const Variant& start : {Variant(), Variant(on("2025-03-12")), Variant(on("2025-03-10"))})
        addVacationRow({}, {{"fec_inic", start}});
    EXPECT_EQ(firstDay(1), on("2025-03-10"));
    engine.GDtFec_Inva = on("2025-03-03");
    EXPECT_EQ(firstDay(1), on("2025-03-03"));
}

TEST_F(VacationPayNames, DaysToLiquidateFollowTheFirstDayOrTheYear) {
    stand(inMarch(1, 15));
    EXPECT_EQ(ask("DIA_LIVA"), 0);
    addPaid("nm_preno", vacationConcept, on("2025-03-15"), {}, {{"fec_inic", on("2025-03-10")}});
    // From the 10th to the 15th is 5, the first day not counted. With 'D' the count runs from 1
    // January: 30 + 30 + 15 = 75.
    EXPECT_EQ(ask("DIA_LIVA"), 5);
    engine.GStTip_Lvac = 'D';
    EXPECT_EQ(ask("DIA_LIVA"), 75);
}

TEST_F(VacationPayNames, TheBaseFoundForOneEmployeeIsNotLeftInTheClientsInput) {
    insert("nm_vacac",
           {{"sec_empl", 1}, {"dia_pagt", 15}, {"fec_pago", march.from}, {"ult_suel", 2'000'000}, {"pro_vari", 100}});
    stand(march);
    EXPECT_EQ(ask("VAL_BAUV"), 2'000'100);
    // The base found, 2,000,000 + 100, must not be written to the client's field, where it would
    // pass for an input when the next employee is processed.
    EXPECT_EQ(engine.gExValBauv, 0);

    stand(march);
    engine.gExValBauv = 900;
    EXPECT_EQ(ask("VAL_BAUV"), 900);
}

TEST_F(VacationPayNames, InstalmentsAreSummedWhateverTheirDate) {
    addVacationRow({}, {{"num_dias", 15}, {"num_cuot", 1}});
    addPaid("nm_preno", vacationConcept, on("2024-12-31"), {}, {{"num_dias", 6}, {"num_cuot", 1}});
    stand(march);

    startConcept();
    // 15 + 6 days, although the second row dates from the year before, and two instalments. The
    // repeated request still gives 21.
    expectAnswers({{"DIA_TOVT", 21}, {"DIA_DERE", 2}, {"DIA_TOVT", 21}});
    EXPECT_EQ(engine.GExdia_dere, 2);
    startConcept();
    // Asked first, DIA_DERE uses up the request, and DIA_TOVT is left with 0.
    expectAnswers({{"DIA_DERE", 2}, {"DIA_TOVT", 0}});
    startConcept();
    engine.gExDia_Cont = 3;
    expectAnswers({{"DIA_TOVT", 0}, {"DIA_DERE", 0}});
}

} // namespace
} // namespace nomina
