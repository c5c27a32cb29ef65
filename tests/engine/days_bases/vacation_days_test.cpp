/*
 * Checks the engine's handling of vacations: partial days noted on the contract, days enjoyed in a
 * window, the 31sts among them, the split of a paid vacation and the base of the last one. The
 * fixture adds PayrollWithAbsences rows for vacations and a helper that reads the split of March.
 * Most tests write rows, call stand to load them for a period and then ask the engine, so a change
 * to a loaded table needs another stand first. Some results are also left in the engine's own
 * fields and are checked there.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/absences.hpp"

namespace nomina {
namespace {

class VacationDays : public PayrollWithAbsences {
protected:
    // Fields given by the caller replace the default as a whole, so aut_mint is written only if
    // they include it.
    void addVacation(DateRange days, Date paid, Fields fields = {{"aut_mint", "N"}}) {
        fields.insert(fields.end(), {{"fec_dis1", days.from}, {"fec_dis2", days.to}, {"fec_pago", paid}});
        insert("nm_vacac", fields);
    }

    std::array<Extended, 3> splitOfMarch() {
        // Standing again on each call lets the test change the contract between two splits.
        stand(march);
        const VacationSplit split = engine.CalcularDiasVacaPeriodo(employee(), march);
        return {split.firstHalf, split.secondHalf, split.nonBusiness};
    }
};

TEST_F(VacationDays, PartialDaysStandWhenTheyEndInsideThePeriod) {
    // The mark is one hexadecimal digit, B being 11, and the date is read from the first eight
    // characters of the remark. Counting goes on the day after it, the 15th for the 14th, but does
    // not leave the period: the 31st stays the 31st. A date before March gives no days and the
    // first of the month.
    for (const auto& [mark, remark, days, from] :
         std::vector<std::tuple<const char*, const char*, int, int>>{{"3", "20250314", 3, 15},
                                                                     {"B", "20250331 vacaciones", 11, 31},
                                                                     {"3", "20250228", 0, 1},
                                                                     {" ", "20250314", 0, 15},
                                                                     {"3", "", 0, 1}}) {
        SCOPED_TRACE(remark);
        update("nm_contr", {{"mar_tarj", mark}, {"obs_erva", remark}});
        stand(march);
        const PartialDays partial = engine.AjustarDiasPorVacaciones(employee(), march, {});
        EXPECT_EQ(partial.days, days);
        EXPECT_EQ(partial.countsFrom, Date(2025, 3, from));
        // The method also leaves both results in the engine, where they must agree with what it
        // returns.
        EXPECT_EQ(engine.gExDiaParc, days);
        EXPECT_EQ(engine.gDtFeObAcu, partial.countsFrom);
        EXPECT_EQ(engine.CalcDiasParciales(employee(), march), days);
    }
}

TEST_F(VacationDays, ARemarkThatIsNoDateGivesTheHireDateOrFails) {
    update("nm_contr", {{"obs_erva", "2025xx14"}, {"fec_ingr", on("2025-03-05")}});
    stand(march);
    // The hire date wins over the date passed in, unless gBoValFech is set. CalcDiasParciales has
    // no such fallback and lets the conversion error through.
    EXPECT_EQ(engine.AjustarDiasPorVacaciones(employee(), march, on("2025-03-09")).countsFrom, on("2025-03-05"));
    EXPECT_THROW(engine.CalcDiasParciales(employee(), march), ConversionError);
    engine.gBoValFech = true;
    EXPECT_EQ(engine.AjustarDiasPorVacaciones(employee(), march, on("2025-03-09")).countsFrom, on("2025-03-09"));
}

TEST_F(VacationDays, TheEndOfAVacationInsideThePeriodIsNoted) {
    // Both vacations are paid in March, but only the first also ends there, so it is the one
    // noted, and only while Gvadia_ntra is set.
    addVacation(inMarch(3, 14), march.from);
    addVacation(between("2025-06-02", "2025-06-13"), march.to);
    stand(march);
    engine.AjustarDiasPorVacaciones(employee(), march, {});
    EXPECT_EQ(engine.gDtFecFDisVac, Date());
    engine.Gvadia_ntra = true;
    engine.AjustarDiasPorVacaciones(employee(), march, {});
    EXPECT_EQ(engine.gDtFecFDisVac, on("2025-03-14"));
}

TEST_F(VacationDays, DatabaseErrorsReachTheCaller) {
    stand(march);
    database->execute("DROP TABLE nm_vacac");
    EXPECT_THROW(engine.CalUltimoValorBaseVacac(employee(), march.to), DatabaseError);
    // The flag makes the method read nm_vacac, which no longer exists; without it there would be
    // no failure to report.
    engine.Gvadia_ntra = true;
    try {
        engine.AjustarDiasPorVacaciones(employee(), march, {});
        FAIL();
    } catch (const Error& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with("Error En Calculo De Fecha de Contratos. "));
    }
}

TEST_F(VacationDays, AVacationProcessCountsFromTheLastAccrual) {
    SQuery accrued(*database, R"(SELECT cod_empl, nro_cont, fec_cau2 AS fecha FROM nm_vacac
                                  WHERE cod_empr = :P_COD_EMPR AND cod_empl = :P_COD_EMPL AND nro_cont = :P_NRO_CONT)");
    stand(march);
    engine.GExdia_trab = 30;
    // Outside a vacation process the engine's own count, GExdia_trab, is handed back as it is.
    EXPECT_EQ(engine.CalcularDiasVacaciones(employee(), march.to), 30);
    engine.gStIndProceso = "V";
    EXPECT_THROW(engine.CalcularDiasVacaciones(employee(), march.to), Error);
    // The engine holds the address of this query, so the query has to outlive the calls. While it
    // finds no row, the days run from gDtFec_Inpv to gDtFec_fnpv, 3 to 14 March, 12 in all.
    engine.QryVarVacaciones = &accrued;
    engine.gDtFec_Inpv = on("2025-03-03");
    engine.gDtFec_fnpv = on("2025-03-14");
    EXPECT_EQ(engine.CalcularDiasVacaciones(employee(), march.to), 12);
    insert("nm_vacac", {{"fec_cau2", on("2024-12-30")}});
    // The query now finds an accrual. From 30 December to the end of March there are three months
    // of 30 days.
    EXPECT_EQ(engine.CalcularDiasVacaciones(employee(), march.to), 90);
}

TEST_F(VacationDays, VacationAbsencesInAWindow) {
    addAbsence(vacationConcept, february2025);
    addAbsence(vacationConcept, inMarch(31, 31));
    addAbsence(paidLeave, inMarch(3, 4));
    stand(march);
    // February alone counts its 28 real days. In the longer window it makes a full month of 30 and
    // the 31st of March adds nothing, while real days count 28 February and 31 March as 2. The
    // paid leave is in none of them.
    EXPECT_EQ(engine.CalcDiasVacaciones(contract, commercial, february2025), 28);
    EXPECT_EQ(engine.CalcDiasVacaciones(contract, commercial, between("2025-01-01", "2025-03-31")), 30);
    EXPECT_EQ(engine.CalcDiasVacaciones(contract, realDays, between("2025-02-28", "2025-03-31")), 2);

    // Without a vacation concept in the parameters the rows cannot be told apart, and the method
    // throws.
    update("nm_parco", {{"cod_vact", {}}});
    stand(march);
    EXPECT_THROW(engine.PNmDiasVacaciones(employee(), absences(), parameters()), Error);
}

TEST_F(VacationDays, The31stsOfVacationsPaidInAWindow) {
    addVacation(between("2025-07-20", "2025-08-20"), march.to);
    addVacation(between("2025-07-20", "2025-08-31"), march.to, {{"aut_mint", "RELVAC"}});
    addVacation(between("2025-12-20", "2026-01-05"), march.to + 1);
    stand(march);
    // Payment dates choose the vacations. The first holds one 31st, that of July; the second is
    // left out for its RELVAC, and the third was paid a day after the window.
    EXPECT_EQ(engine.DiasAjusteVacaciones(employee(), march), 1);
}

TEST_F(VacationDays, AChainEndsAtAGapAndPassesOverReversedRecords) {
    for (const DateRange days : {between("2025-05-20", "2025-06-29"), between("2025-07-01", "2025-08-09"),
                                 between("2025-08-10", "2025-08-31"), between("2025-09-01", "2025-08-31")}) {
        addVacation(days, march.to);
        addAbsence(vacationConcept, days);
    }
    addAbsence(paidLeave, between("2025-06-30", "2025-06-30"));
    stand(march);
    // Going back from 1 September, the chain passes 31 August and 31 July. It breaks at 30 June,
    // which the paid leave does not bridge, so 31 May is not counted; the record that ends before
    // it starts does not break it.
    EXPECT_EQ(engine.CalcularDiasAjustes(contract, on("2025-09-01")), 2);
    EXPECT_EQ(engine.CalcularDiasNAjustes(contract, on("2025-09-01")), 2);
}

TEST_F(VacationDays, ThePaidVacationIsSplitByHalvesOfTheMonth) {
    using Split = std::array<Extended, 3>;
    addCalendar(march, {on("2025-03-24")});
    addPaid("nm_acumu", vacationConcept, on("2025-03-07"), {.value = 2'100'000, .quantity = 21});
    EXPECT_EQ(splitOfMarch(), (Split{0, 0, 0})) << "no vacation is on record";
    addVacation(between("2025-05-01", "2025-05-05"), on("2025-03-20"));
    addVacation(inMarch(10, 31), on("2025-03-07"));
    // The 10th to the 15th make 6 days and the second half 15, together the 21 paid. The four
    // others are the Sundays 16, 23 and 30 and the holiday of the 24th.
    EXPECT_EQ(splitOfMarch(), (Split{6, 15, 4}));
    if (engineBackend() == Backend::sqlite) {
        engine.gStDrvZen = "ORA";
        EXPECT_EQ(splitOfMarch(), (Split{6, 15, 4}));
    }
    update("nm_contr", {{"mar_tarj", "7"}, {"obs_erva", "20250307"}});
    EXPECT_EQ(splitOfMarch(), (Split{0, 0, 0})) << "it was paid within the partial days";
}

TEST_F(VacationDays, TheBaseIsThatOfTheLastVacationWithDaysPaid) {
    for (const auto& [sequence, days, paid] :
         {std::tuple{1, 15, "2023-03-01"}, {2, 15, "2024-03-01"}, {3, 0, "2025-03-01"}, {4, 15, "2025-04-01"}})
        addVacation(march, on(paid),
                    {{"sec_empl", sequence}, {"dia_pagt", days}, {"ult_suel", sequence * 1000}, {"pro_vari", 50}});
    stand(march);
    // Record 3 has no days paid and record 4 is paid after March, so record 2 gives 2,000 + 50.
    // Before the first payment the base is 0.
    EXPECT_EQ(engine.CalUltimoValorBaseVacac(employee(), march.to), 2050);
    EXPECT_EQ(engine.CalUltimoValorBaseVacac(employee(), on("2022-12-31")), 0);
}

} // namespace
} // namespace nomina
