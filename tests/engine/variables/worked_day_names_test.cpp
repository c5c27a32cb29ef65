/*
 * Checks the names that count days worked, absent, acting or spent with a previous employer. Each
 * test shapes the contract and its absences, calls stand to enter a period and compares the
 * answers. Some counts are kept between requests, so the order of requests, of changes to the
 * engine's dates and of the flag reset matters.
 */
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

using WorkedDayNames = PayrollWithNames;

TEST_F(WorkedDayNames, EachNameHasItsOwnWindowModeAndAbsences) {
    update("nm_pares", {{"dia_toma", "A"}});
    update("nm_contr", {{"fec_ingr", on("2025-01-11")}});
    // Unpaid leave is 4 days in January and 2 in March, paid leave 3 in March. So DIA_NATR is 4 +
    // 2, DIA_ATRA 69 - 6, DIA_TRAC 70 - 6, DIA_TRAJ 31 - 2 and DIA_NTRJ 2 + 3.
    addAbsence(unpaidLeave, between("2025-01-20", "2025-01-23"));
    addAbsence(unpaidLeave, inMarch(3, 4));
    addAbsence(paidLeave, inMarch(10, 12));
    stand(march);
    engine.GDtFec_liqu = on("2025-03-20");

    // From 11 January to 20 March there are 69 calendar days and 70 commercial ones.
    expectAnswers({{"DIA_NATR", 6}, {"DIA_ATRA", 63}, {"DIA_TRAC", 64}, {"DIA_TRAJ", 29}, {"DIA_NTRJ", 5}});
    // DIA_TRPE is the 20 days to 20 March less 2. Asked after it, DIA_NATR gives the March leave
    // alone, not the earlier 6.
    expectAnswers({{"DIA_TRPE", 18}, {"DIA_NATR", 2}});
}

TEST_F(WorkedDayNames, ACountStandsForTheEmployeeButPartialDaysAreTakenOffAtEachRequest) {
    stand(march);
    EXPECT_EQ(ask("DIA_TRAJ"), 31);
    // The new end date is not noticed, since the 31 is kept, but the 4 partial days are taken off
    // at once: 27. After the reset the count is 15 and not 11, so the partial days are gone too.
    engine.GDtFec_fina = on("2025-03-15");
    engine.gExDia_Cont = 4;
    EXPECT_EQ(ask("DIA_TRAJ"), 27);

    engine.IniciarBanderasDeFormulacion();
    EXPECT_EQ(ask("DIA_TRAJ"), 15);
}

TEST_F(WorkedDayNames, CalendarDaysWorkedStartAtTheHire) {
    update("nm_contr", {{"fec_ingr", on("2025-03-10")}});
    stand(march);
    EXPECT_EQ(ask("DIA_TRAJ"), 22); // the 10th to the 31st
}

TEST_F(WorkedDayNames, BothCountsOf31stsAnswerEveryTime) {
    addAbsence(unpaidLeave, inMarch(30, 31));
    stand(march);
    expectAnswers({{"D31_INNT", 0}, {"DIA_NT31", 1}, {"DIA_NT31", 1}});

    update("nm_diasn", {{"fec_desd", march.to}});
    stand(march);
    expectAnswers({{"DIA_NT31", 1}, {"D31_INNT", 1}});
}

TEST_F(WorkedDayNames, ActingDaysStartAfterThePartialDays) {
    insert("nm_escar", {{"cod_esca", "7"}, {"div_pafe", "S"}});
    insert("nm_encar", {{"fec_ienc", march.from}, {"fec_fenc", on("2025-03-20")}, {"cod_escr", "7"}});
    update("nm_contr", {{"mar_tarj", "5"}, {"obs_erva", "20250305"}});
    stand(march);
    // The partial days are 1 to 5 March. The acting period runs to the 20th but is counted from
    // the 6th, which gives 15 days and not 20.
    engine.gDtFec_Cont = on("2025-03-06");

    expectAnswers({{"DIA_PARC", 5}, {"DIA_TREN", 15}});
}

TEST_F(WorkedDayNames, ASubstitutionCountsTheMonthsDaysWithThePreviousEmployer) {
    update("nm_contr", {{"sus_patr", "S"}, {"fec_ingr", on("2025-03-16")}});
    // Replaces the contract with employer 2 and asks again; the answers below change from call to
    // call without a reset.
    const auto daysWith = [&](Variant expiry, Variant leaving) {
        database->execute("DELETE FROM nm_contr WHERE cod_empr = 2");
        insert("nm_contr",
               {{"cod_empr", 2}, {"fec_ingr", on("2025-02-01")}, {"fec_venc", expiry}, {"fec_deja", leaving}});
        return ask("DIA_SUSP");
    };
    stand(inMarch(16, 31));
    EXPECT_EQ(daysWith({}, on("2025-03-15")), 0);

    insert("nm_suspg", {{"cod_empr", 2}, {"cod_emde", 1}});
    EXPECT_EQ(daysWith({}, on("2025-03-15")), 15);
    EXPECT_EQ(daysWith({}, {}), 0);
    // With an expiry in June beside the same leaving date, the answer is 30, the commercial length
    // of March, and not 15.
    EXPECT_EQ(daysWith(on("2025-06-30"), on("2025-03-15")), 30);
    // The start is now one day past the hire of the 16th, and the count drops to 0.
    engine.GDtFec_Inic = on("2025-03-17");
    EXPECT_EQ(ask("DIA_SUSP"), 0);
}

} // namespace
} // namespace nomina
