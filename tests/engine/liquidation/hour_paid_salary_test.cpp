/*
 * Checks how a salary is paid by hours: the hours of a period, what absences and earlier payments
 * take away, the hours reported as novelties, and the top-up of the month. The constructor sets a
 * salary of 2,400,000, which makes 10,000 an hour and eight hours a day, so 15 days are 120 hours.
 * Most tests call rowsOf, which clears the engine's own rows, runs a period and returns what was
 * written; conditions added between two calls therefore pile up. The salary's own row has sequence
 * 1, reported hours have 100 plus the day, and the top-up is concept 5.
 */
#include "tests/engine/fixture/absences.hpp"
#include "tests/engine/fixture/novelties.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The company pays by the hour, and this employee earns 10,000 for each.
class PayByTheHour : public NoveltyPayroll {
protected:
    static constexpr int leave = 40;
    static constexpr int topUp = 5;
    const DateRange firstHalf = inMarch(1, 15);

    PayByTheHour() {
        setFlag("Z0000005", "S");
        update("nm_contr", {{"sue_basi", 2'400'000}});
        // The 999 turns up in no expected row, since the hours replace the formula's value.
        addEarning(salaryConcept, {{"con_fijo", "S"}, {"fli_auto", "999"}, {"con_reaj", topUp}});
        addConcept(topUp);
        addConcept(leave);
    }

    /// Its own row has the day of the month, plus 100, as its sequence.
    void reportHours(Date first, int hours) {
        addNovelty(salaryConcept, 100 + first.day(), 'F', hours * 10'000,
                   {{"can_nove", hours}, {"fec_real", first}, {"obs_erva", "Turno"}});
    }
    void reportAbsence(Date day, std::string_view kind) {
        insert("nm_ausen", {{"cod_conc", leave},
                            {"tip_ause", kind},
                            {"fec_inic", day},
                            {"fec_desd", day},
                            {"fec_hast", day},
                            {"can_ause", 1}});
    }
    void doubleSalaryOn(Date day) {
        // The older entry keeps 10,000 an hour for the days before the change; from the given day
        // an hour is worth 20,000.
        insert("nm_hsuel", {{"rmt_hsue", 1}, {"fec_nove", on("2020-01-01")}, {"sue_basi", 2'400'000}});
        insert("nm_hsuel", {{"rmt_hsue", 2}, {"fec_nove", day}, {"sue_basi", 4'800'000}});
    }
    /// The rows of a period, once those that the engine wrote before are gone.
    Texts rowsOf(DateRange period, std::string_view columns = "cod_conc, sec_conc, val_acum, can_acum") {
        // Deletes by user, so that payments which a test entered itself survive and still count in
        // the next run.
        database->execute("DELETE FROM nm_preno WHERE act_usua = 'ANA'");
        logged.clear();
        liquidate(period);
        return written(columns);
    }
    void expectRefusal(std::string_view message) {
        // Rules out the salary's own row only; rows of the reported hours, such as 101, may still
        // be there. The count below stays at 1 however often a test calls this, because it covers
        // one run.
        EXPECT_THAT(rowsOf(firstHalf, "sec_conc"), testing::Not(testing::Contains("1")));
        EXPECT_THAT(logged, ElementsAre(fmt::format("Concepto(1) El Empleado {}", message)));
        EXPECT_EQ(engine.failures.concepts, 1);
    }
};

TEST_F(PayByTheHour, WithoutNoveltiesTheDaysUpToTheLiquidationArePaid) {
    prepare(march);
    RunArguments run = runFor(march);
    // The period runs to the 31st, but the liquidation date stops the count at 20 days: 20 * 8 =
    // 160 hours.
    run.PDtFecLiqu = on("2025-03-20");
    engine.PNmLiqEstandar(run);

    EXPECT_THAT(written("sec_conc, val_acum, can_acum, num_dias, fec_inic, fec_fina, fec_acum"),
                ElementsAre("1 1600000 160 20 2025-03-01 2025-03-20 2025-03-20"));
    EXPECT_EQ(totals.PDeTotDeve, 1'600'000);
    ASSERT_EQ(engine.GLsNomina.size(), 1U);
    EXPECT_EQ(engine.GLsNomina[0].LExCanConc, 160);
}

TEST_F(PayByTheHour, VacationDaysArePaidOnceAtTheNewestSalary) {
    // Two vacation days add 16 hours to the value but not to the quantity: 136 * 10,000 =
    // 1,360,000, with 120 hours in the row.
    engine.gExDiaVafe = 2;
    EXPECT_THAT(rowsOf(firstHalf), ElementsAre("1 1 1360000 120"));

    doubleSalaryOn(on("2025-03-11"));
    // 80 hours at 10,000; then 40, and 16 of vacation, at 20,000.
    EXPECT_THAT(rowsOf(firstHalf), ElementsAre("1 1 1920000 120"));
}

TEST_F(PayByTheHour, PaidAbsencesAndHoursAlreadyPaidAreLeftOut) {
    // The 120 hours lose 8 for the absence, 40 from the pre-payroll and 16 paid under the integral
    // salary, which leaves 56. The February payment lies outside the period and takes nothing.
    reportAbsence(on("2025-03-04"), "R");
    addPaid("nm_preno", salaryConcept, on("2025-03-05"), {1, 40});
    addPaid("nm_acumu", integralSalaryConcept, on("2025-03-07"), {1, 16});
    addPaid("nm_acumu", salaryConcept, on("2025-02-28"), {1, 120});
    EXPECT_THAT(rowsOf(firstHalf), ElementsAre("1 1 560000 56"));

    // One hour more than the 56 that are left, so the concept is refused instead of paying a
    // negative amount.
    addPaid("nm_preno", salaryConcept, on("2025-03-10"), {1, 57});
    expectRefusal("tiene novedades con mas de 120 Horas !!!");
}

TEST_F(PayByTheHour, ASalaryInAnotherCurrencyTakesItsLatestRateOfThePeriod) {
    insert("nm_varia", {{"cod_vari", "PAG_MEXT"}, {"tip_dato", "S"}});
    insert("nm_decon", {{"cod_vari", "PAG_MEXT"}, {"val_vari", "USD"}});
    // The rate of 3 applies: the 2 is older, the 4 is for another currency and the 5 falls after
    // the 15th. That gives 120 * 10,000 * 3 = 3,600,000.
    for (const auto& [currency, day, rate] : {std::tuple{"USD", 3, 2}, {"USD", 10, 3}, {"EUR", 12, 4}, {"USD", 16, 5}})
        insert("bp_hiinc",
               {{"tip_incr", "TRM"}, {"nro_reso", currency}, {"fec_incr", Date(2025, 3, day)}, {"val_incr", rate}});

    EXPECT_THAT(rowsOf(firstHalf), ElementsAre("1 1 3600000 120"));
    EXPECT_EQ(engine.gDoTrmValo, 3);
}

TEST_F(PayByTheHour, AFebruaryWithAbsencesMayCountOnlyItsCalendarDays) {
    const DateRange shortMonth = between("2025-02-01", "2025-02-28");
    // The flag matters only together with an absence. Without one, February counts 30 days; with
    // three days of absence it counts 28 - 3 = 25, and 30 - 3 = 27 once the flag is off.
    engine.gBoLiqVafe = true;
    EXPECT_THAT(rowsOf(shortMonth, "num_dias"), ElementsAre("30"));

    addAbsence(leave, between("2025-02-10", "2025-02-12"));
    EXPECT_THAT(rowsOf(shortMonth, "num_dias"), ElementsAre("25"));

    engine.gBoLiqVafe = false;
    EXPECT_THAT(rowsOf(shortMonth, "num_dias"), ElementsAre("27"));
}

TEST_F(PayByTheHour, OnlyTheHoursThatANoveltyLeavesOfItsSpanAreAdded) {
    reportHours(on("2025-03-01"), 80);
    // Three hours occupy a whole day of eight and leave 5 to add, while the 80 hours fill their
    // ten days exactly. Days that no novelty covers add nothing, although the period is the whole
    // month.
    reportHours(on("2025-03-15"), 3);

    EXPECT_THAT(rowsOf(march, "sec_conc, val_acum, can_acum, obs_erva"),
                ElementsAre("1 50000 5 Turno", "101 800000 80 Turno", "115 30000 3 Turno"));
}

TEST_F(PayByTheHour, ASpanIsStretchedToTheMonthsLastDayAndTheMonthToppedUp) {
    const DateRange april = between("2025-04-16", "2025-04-30");
    addPaid("nm_acumu", salaryConcept, on("2025-04-15"), {1'120'000, 112});
    reportAbsence(on("2025-04-02"), "R");
    // From the 20th to the 30th there are 11 days or 88 hours, so 8 are added to the 80 reported.
    // The absence takes one of the 30 days, and the top-up is 2,320,000 - (1,120,000 + 800,000 +
    // 80,000) = 320,000.
    reportHours(on("2025-04-20"), 80);
    // 29 days are worth 2,320,000, of which 2,000,000 are paid.
    EXPECT_THAT(rowsOf(april), ElementsAre("1 1 80000 8", "1 120 800000 80", "5 1 320000 0"));
    EXPECT_EQ(totals.PDeTotDeve, 1'200'000);

    update("nm_conce", {{"con_reaj", 0}});
    EXPECT_THAT(rowsOf(april), ElementsAre("1 1 80000 8", "1 120 800000 80"));
    EXPECT_THAT(logged, ElementsAre("Concepto(1) No Se Encuentra Definido Concepto de Reajuste para el Concepto(1)"));
}

TEST_F(PayByTheHour, ASettlementTopsTheMonthUpWithoutNovelties) {
    const DateRange lastDays = inMarch(6, 10);
    // Ten days of March are worth 800,000. With 250,000 paid before and 400,000 for these five
    // days, 150,000 are missing.
    addPaid("nm_acumu", salaryConcept, on("2025-03-05"), {250'000, 25});
    prepare(lastDays);
    RunArguments run = runFor(lastDays);
    run.PChTipNomi = PayrollType::settlement;
    run.PBoLiqDefi = true;
    engine.PNmLiqEstandar(run);

    EXPECT_THAT(written("cod_conc, val_acum"), ElementsAre("1 400000", "5 150000"));
    EXPECT_THAT(logged, IsEmpty());
}

TEST_F(PayByTheHour, NoveltiesMayNotOverlap) {
    // At eight hours a day, 36 hours reach into the fifth day and so cover the 4th, where the next
    // novelty starts.
    reportHours(on("2025-03-01"), 36);
    reportHours(on("2025-03-04"), 4);
    expectRefusal("Presenta Cruces en el Registro de Novedades!!!");
}

TEST_F(PayByTheHour, ANoveltyMustFitTheHoursThatCouldBeWorked) {
    reportHours(on("2025-03-01"), 80);
    // The novelty spans ten days, and one day of absence leaves 72 hours for its 80.
    addAbsence(leave, inMarch(4, 4));
    expectRefusal("tiene novedades que soprepasan las Horas Normales  !!!");

    // The salary now changes within the span, and the five days before the change hold 40 hours.
    // The earlier condition still applies, but this message is logged in its place, as the next
    // one is in turn.
    doubleSalaryOn(on("2025-03-06"));
    expectRefusal("tiene novedades con mas de 40 Horas !!!");

    reportAbsence(on("2025-03-04"), "N");
    expectRefusal("Presenta Ausentismos Remunerados que se Cruzan con el Registro de Novedades!!!");
}

} // namespace
} // namespace nomina
