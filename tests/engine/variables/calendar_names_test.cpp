#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

/// March 2025 has five Sundays, a holiday on Monday the 24th, and so 25 business days.
class CalendarNames : public PayrollWithNames {
protected:
    CalendarNames() { addCalendar(march, {on("2025-03-24")}); }
};

TEST_F(CalendarNames, TheRestDayAskedFirstDecidesTheWindowForAll) {
    addAbsence(paidLeave, inMarch(18, 18));
    stand(march);
    engine.gDtFec_Cont = on("2025-03-10");
    expectAnswers({{"DIA_DOMI", 3}, {"DIA_DOMR", 2}, {"DIA_FEST", 1}, {"DIA_DO31", 3}});
    EXPECT_TRUE(engine.gBoLiqConcDefi);

    stand(march);
    engine.gDtFec_Cont = on("2025-03-10");
    expectAnswers({{"DIA_DOMR", 4}, {"DIA_DOMI", 5}});
    EXPECT_FALSE(engine.gBoLiqConcDefi);

    engine.GBodia_domi = false;
    engine.gBofec_cont = true;
    EXPECT_EQ(ask("DIA_DOMI"), 5);
}

TEST_F(CalendarNames, NoDayBeforeTheHireCounts) {
    // Hired on Monday the 10th, three Sundays and the holiday are left; on Tuesday the 25th, Saturday 29 and Sunday 30.
    update("nm_contr", {{"fec_ingr", on("2025-03-10")}});
    stand(march);
    expectAnswers({{"DIA_DOMI", 3}, {"DIA_FEST", 1}, {"DIA_SABA", 3}});
    update("nm_contr", {{"fec_ingr", on("2025-03-25")}});
    stand(march);
    expectAnswers({{"DIA_DOMI", 1}, {"DIA_FEST", 0}, {"DIA_SABA", 1}});
    stand(march);
    expectAnswers({{"DIA_DOMR", 1}, {"DIA_DOMI", 1}});
    stand(march);
    engine.gBofec_cont = true;
    EXPECT_EQ(ask("DIA_FEST"), 0);
    // Nor are the business days before it worked: the 25th to the 29th and the 31st, five of them in commercial days.
    stand(march);
    expectAnswers({{"DIA_HTRA", 6}, {"DIA_HTRC", 5}, {"DIA_HTAP", 6}, {"DIA_HTRM", 6}, {"DIA_RTHA", 6}});
    // The client's window as well, here the whole month.
    stand(march);
    engine.GDtFec_Inth = march.from;
    engine.GDtFec_fith = march.to;
    EXPECT_EQ(ask("DIA_TRHA"), 6);

    // Sunday 31 August, a holiday too, comes before a hire on 1 September.
    const DateRange straddling = between("2025-08-16", "2025-09-15");
    addCalendar(straddling, {on("2025-08-31")});
    update("nm_contr", {{"fec_ingr", on("2025-09-01")}});
    stand(straddling);
    expectAnswers({{"DIA_DO31", 0}, {"DIA_FEST", 0}, {"DIA_DOMR", 0}});
}

TEST_F(CalendarNames, ASunday31stCountsAfterAnExtendedIncapacityLeftItOut) {
    const DateRange august = between("2025-08-01", "2025-08-31");
    addCalendar(august);
    stand(august);
    expectAnswers({{"DIA_DO31", 0}, {"DIA_DOMI", 0}});

    addAbsence(sickLeave, {august.to, august.to + 5});
    insert("nm_incap", {{"rmt_dias", 1}, {"ind_prga", "S"}});
    stand(august);
    EXPECT_EQ(ask("DIA_DO31"), 1);
}

TEST_F(CalendarNames, BusinessDaysLeaveOutAbsencesUnlessPaidOnesAreGivenBack) {
    addAbsence(unpaidLeave, inMarch(7, 10));
    addAbsence(paidLeave, inMarch(25, 26));
    insert("nm_ausen", {{"cod_conc", paidLeave}, {"tip_ause", "R"}, {"fec_inic", on("2025-03-25")}, {"can_ause", 1.5}});
    stand(inMarch(16, 31));
    engine.GDtFec_Inth = march.from;
    engine.GDtFec_fith = on("2025-03-09");

    expectAnswers({{"DIA_HARE", 25}, {"DIA_HTRM", 20}, {"DIA_RTHA", 21}});
    expectAnswers({{"DIA_HTRA", 10}, {"DIA_HTRC", 9}, {"DIA_HTAP", 10}});
    // The client's window has four days off, which then replace the period's six.
    expectAnswers({{"DIA_TRHA", 5}, {"DIA_HTRA", 12}});
}

TEST_F(CalendarNames, BusinessDaysAlreadyPaidAreTakenOff) {
    // A vacation payroll paid up to the 10th, with Sundays on the 2nd and the 9th.
    struct Case {
        const char* hired;
        int partialDays;
        Extended leftToPay;
    };
    for (const auto& [hired, partialDays, leftToPay] : {
             Case{"2020-01-01", 5, 21},  // the 6th to the 10th hold four business days of the 25
             Case{"2020-01-01", 10, 17}, // the 1st to the 10th hold eight, and February is none of this period's
             Case{"2025-03-05", 6, 17},  // the 5th to the 10th hold five of the 22 from the hire
             Case{"2025-03-07", 6, 17},  // of the 20 from the hire, the 7th, 8th and 10th were paid
         }) {
        SCOPED_TRACE(std::string(hired) + " " + std::to_string(partialDays));
        update("nm_contr", {{"fec_ingr", on(hired)}});
        stand(march);
        engine.gExDiaParc = partialDays;
        engine.gDtFeObAcu = on("2025-03-11");
        EXPECT_EQ(ask("DIA_HTAP"), leftToPay);
    }
}

TEST_F(CalendarNames, TheCalendarsOwnFacts) {
    stand(between("2024-02-01", "2024-02-15"));
    engine.GDtFec_IRea = on("2025-03-10");
    engine.GDtFec_FRea = march.to;
    expectAnswers({{"DIA_RMES", 29}, {"DIA_ANOS", 366}, {"DIA_MESE", 15}});
    expectAnswers({{"DIA_DORE", 3}, {"DIA_FERE", 1}, {"DIA_TRRE", 22}});
}

TEST_F(CalendarNames, CountingSaturdaysMakesTheVacationThePeriod) {
    stand(march);
    EXPECT_EQ(ask("DIA_SABA"), 5);
    EXPECT_EQ(engine.runPeriod(), march);

    engine.gDtFec_invp = on("2025-03-10");
    engine.gDtFecFiva = on("2025-03-23");
    engine.gBofec_cont = true;
    expectAnswers({{"DIA_SABA", 2}, {"DIA_HTRA", 12}});
}

TEST_F(CalendarNames, ClockedDaysNeedAnActingPostOnTheNoveltysDate) {
    stand(march);
    engine.GDtFec_real = on("2025-03-12");
    EXPECT_EQ(failureOf("DIA_HABM"), "No se Encuentra Registro en Encargos para la Novedad de Fecha 12/03/2025");
}

} // namespace
} // namespace nomina
