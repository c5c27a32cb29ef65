/*
 * Runs the engine's withholding and deduction calculations on small parameter tables and compares
 * the tax, the percentage and the granted deductions with amounts worked out by hand. A typical
 * test writes its rows, lets prepare or stand set the period, sets the engine fields that select a
 * rule, and then calls the calculation. The deduction methods return a result and also leave
 * amounts in engine.ValoresRetencion, which the tests read through granted. That record outlives a
 * call: some runs replace its amounts and others add to them, so the order of calls matters.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/payroll.hpp"

namespace nomina {
namespace {

/// One tax unit is worth 1,000: health is capped at 150,000 a month, and dependants at 10 % of pay up to 300,400.
class WithholdingTax : public Payroll {
protected:
    static constexpr int table = 1;

    WithholdingTax() {
        // The fraction in top_depe keeps the rounding visible: the cap is 300,400 as it stands and
        // 300,000 in thousands.
        insert("nm_epard", {{"fec_inic", on("2025-01-01")},
                            {"uvt_valo", 1000},
                            {"top_salu", 150},
                            {"top_depe", 300.4},
                            {"por_medu", 10}});
        insert("nm_rango", {{"cod_rang", table}, {"inc_limi", "N"}, {"inc_lims", "S"}});
        insert("nm_deran",
               {{"cod_rang", table}, {"val_inic", 1500}, {"val_fina", 3000}, {"val_rang", 70}, {"por_rang", 5}});
        insert("nm_deran",
               {{"cod_rang", table}, {"val_inic", 3000}, {"val_fina", 4000}, {"val_rang", 400}, {"por_rang", 10}});
    }

    void certify(std::string_view kind, Extended monthly, std::string_view received, std::string_view expires) {
        insert("nm_ddisr",
               {{"tip_dedu", kind}, {"val_mese", monthly}, {"fec_reci", on(received)}, {"fec_venc", on(expires)}});
    }

    void claimDependant() {
        update("nm_disrf", {{"man_depe", "S"}});
        insert("bi_hdepe", {{"fec_inic", on("2020-01-01")}});
    }

    // PDeSalRetf is read in two ways by the housing test: as a plain 2,000, and as 2,000 tax
    // units, which make 2,000,000. PDePorMaxd and PDeSalMaxd are the education percentage and the
    // income at which that deduction stops.
    DeductionRequest request(std::string_view date = "2025-03-31") const {
        return {.key = contract,
                .PDeSalMaxd = 50'000,
                .PDeSalRetf = 2000,
                .PDtFecAcum = on(date),
                .PDeValBase = 10'000,
                .PDePorMaxd = 15};
    }

    // A reference and not a copy: it shows what the latest call left, so a value must be checked
    // before the next call changes it.
    const TValoresRetencion& granted = engine.ValoresRetencion;
};

TEST_F(WithholdingTax, TheTableIsSearchedWithAMonthsBase) {
    struct Case {
        Extended base, days;
        char takes;
        double tax, rate;
    };
    prepare(march);
    // The base is projected to 30 days only to find the bracket. With 'P' the percentage found is
    // applied to the base as given, so 1,000 over 15 days is searched as 2,000 and taxed 5 % of
    // 1,000. Past the last limit of 4,000, PDePorExet taxes the excess: 5,000 owes 400 + 350 =
    // 750, which is 15 %, and 15 % of the real 2,500 is 375.
    for (const auto& [base, days, takes, tax, rate] : std::vector<Case>{
             {1000, 15, 'P', 50, 5},  // searched as 2,000
             {1000, 15, 'V', 70, 5},  // the bracket's value is not prorated
             {1000, 30, 'P', 0, 0},   // below the table
             {2000, 0, 'P', 100, 5},  // no days to project over
             {2500, 15, 'P', 375, 15} // 400 plus 35 % of 1,000 is 15 % of 5,000
         }) {
        SCOPED_TRACE(testing::Message() << base << " over " << days);
        const Withholding result = engine.pNmCalRetefuente({.key = contract,
                                                            .PSiCodRang = table,
                                                            .PDePorExet = 35,
                                                            .PDeValBase = base,
                                                            .PDeDiaBase = days,
                                                            .PChTipValo = takes});
        EXPECT_NEAR(result.PDeValRete, tax, 1e-9);
        EXPECT_NEAR(result.PDePorRete, rate, 1e-9);
        EXPECT_EQ(result.PDeBaseRet, base);
    }
    // A table code without rows is an error, unlike a base below the first bracket, which simply
    // owes nothing.
    EXPECT_THROW(engine.pNmCalRetefuente({.key = contract, .PSiCodRang = 9}), Error);
}

TEST_F(WithholdingTax, TheSemesterPercentageIsThatOfTheContractAskedFor) {
    update("nm_disrf", {{"por_sem1", 10}, {"val_salu", 600}, {"vig_salu", on("2025-12-31")}});
    addContract(200, "1");
    stand(march);
    WithholdingRequest asked{.key = contract,
                             .PChTipRete = '2',
                             .PDtFecAcum = march.to,
                             .PChDisCert = true,
                             .PDeValBase = 800,
                             .PDeDiaBase = 15};
    // Half of the 600 declared for health is 300, which leaves 500 of the 800, and por_sem1 takes
    // 10 % of that.
    const Withholding own = engine.pNmCalRetefuente(asked);
    EXPECT_EQ(own.PDeBaseRet, 500); // less half a month's health
    EXPECT_EQ(own.PDeValRete, 50);

    // Both employees have a contract numbered "1". A lookup by number alone would give the
    // colleague the first one's 10 % and health figure, and so 500 and 50 again.
    asked.key.employee = 200;
    const Withholding colleague = engine.pNmCalRetefuente(asked);
    EXPECT_EQ(colleague.PDeBaseRet, 800);
    EXPECT_EQ(colleague.PDeValRete, 0);
    EXPECT_EQ(colleague.PDePorRete, 0);
}

TEST_F(WithholdingTax, AContractsShareIsRoundedByItsSizeWithHalvesDown) {
    // The share is 300 x income / 3,000, a tenth of the income; the 7 added to pingtemp is taken
    // off again through pvaltoan. Then 99 stays as it is, 251 goes to the nearest hundred, 300,
    // and 10,500 lies halfway between thousands and goes down to 10,000, while 10,501 goes up to
    // 11,000.
    for (const auto& [income, share] :
         std::vector<std::pair<int, int>>{{990, 99}, {1000, 100}, {2510, 300}, {105'000, 10'000}, {105'010, 11'000}})
        EXPECT_EQ(
            engine.CalPorcReteMultContr({.ptotrete = 300, .pingtota = 3000, .pingtemp = income + 7.0L, .pvaltoan = 7}),
            share);
    EXPECT_EQ(engine.CalPorcReteMultContr({.ptotrete = 300, .pingtemp = 40, .ptiprete = "M"}), 0);
    // The last ordinary call leaves its income net of pvaltoan here, 105,017 - 7. The call with
    // "M" records its 40 in the other field and does not disturb this one.
    EXPECT_EQ(engine.gEXValTAnOr, 105'010);
    EXPECT_EQ(engine.gExValTAnMi, 40);
    EXPECT_EQ(engine.CalSemestreProc(on("2025-06-30")), 1);
    EXPECT_EQ(engine.CalSemestreProc(on("2025-07-01")), 2);
}

TEST_F(WithholdingTax, HealthCertificatesAreProratedAndCapped) {
    certify("S", 180'000, "2025-03-11", "2025-12-31");
    certify("S", 30'000, "2024-01-01", "2025-03-01");
    certify("S", 99'000, "2024-01-01", "2025-02-28");
    prepare(march);
    EXPECT_EQ(engine.pNmDisRetefuente(request()).PDeDisRete, 181'000); // the one that expires on the 1st counts a day
    // The returned total of 180,000 + 1,000 is not capped; the amount granted is, at 150 units of
    // 1,000.
    EXPECT_EQ(granted.VAL_PREP, 150'000);

    // With this flag a certificate also counts only from the day it was received: the 11th to the
    // 30th are 20 days, so 180,000 x 20 / 30 = 120,000, and the 1,000 of the second one brings it
    // to 121,000, below the cap.
    engine.gBoZ0000117 = true;
    engine.pNmDisRetefuente(request());
    EXPECT_EQ(granted.VAL_PREP, 121'000);
    EXPECT_EQ(engine.gSmDiaDisa, 20);
}

TEST_F(WithholdingTax, TheDeclaredHealthFigureCountsItsOwnDays) {
    update("nm_disrf", {{"val_salu", 30'000}, {"vig_salu", on("2025-03-10")}});
    prepare(march);
    // These 30 days must not be used: they would grant the whole 30,000 instead of the ten days up
    // to the 10th.
    engine.gSmDiaDisa = 30;
    engine.pNmDisRetefuente(request());
    EXPECT_EQ(granted.VAL_PREP, 10'000);
}

TEST_F(WithholdingTax, HousingInterestIsProratedUpToItsValidity) {
    update("nm_disrf", {{"tip_dirf", "V"}, {"val_dirf", 9000}, {"fec_vige", on("2025-03-10")}});
    prepare(march);
    engine.pNmDisRetefuente(request());
    EXPECT_EQ(engine.gExValRealDism, 2000); // 3,000 for ten days, held to the cap read as an amount
    EXPECT_EQ(granted.VAL_VIVI, 3000);

    engine.gBoRetRedo = true;
    engine.pNmDisRetefuente(request());
    EXPECT_EQ(granted.VAL_VIVI, 1000);

    // For a certificate the limit of 2,000 is counted in tax units, so 2,500,000 is held to
    // 2,000,000. The amount that the declared figure left in gExValRealDism goes back to 0.
    certify("V", 2'500'000, "2024-01-01", "2025-12-31");
    engine.pNmDisRetefuente(request());
    EXPECT_EQ(granted.VAL_VIVI, 2'000'000);
    EXPECT_EQ(engine.gExValRealDism, 0);
}

TEST_F(WithholdingTax, EducationIsAShareOfIncomeBelowItsCeiling) {
    update("nm_disrf", {{"tip_dirf", "E"},
                        {"val_dirf", 1200},
                        {"fec_vige", on("2025-12-31")},
                        {"ing_gra1", 39'000},
                        {"dia_sem1", 360},
                        {"ing_gra2", 50'000},
                        {"por_sem2", 7}});
    update("nm_contr", {{"tip_rete", "2"}});
    update("nm_eparc", {{"bas_seme", "S"}});
    prepare(march);
    DeductionRequest asked = request();
    EXPECT_EQ(engine.pNmDisRetefuenteHono(asked, 30).PDeDisRete, 1200); // 15 % of the base is more than was declared
    // With the employee's row at hand the base is no longer the 10,000 of the request but ing_gra1
    // / 13: 39,000 / 13 = 3,000, of which 15 % is 450, now less than the 1,200 declared.
    asked.QryEmplead = &employee();
    EXPECT_EQ(engine.pNmDisRetefuenteHono(asked, 30).PDeDisRete, 450); // 15 % of a thirteenth of the year's income
    EXPECT_TRUE(engine.pNmDisRetefuente(asked).pBoDisEduc);

    // The second semester reads ing_gra2 and por_sem2. Its income equals PDeSalMaxd, and being
    // equal is enough to lose the deduction.
    asked.PSiNumSeme = 2;
    const Deductions atTheCeiling = engine.pNmDisRetefuente(asked);
    EXPECT_FALSE(atTheCeiling.pBoDisEduc);
    EXPECT_EQ(atTheCeiling.PDePorRete, 7);
    EXPECT_EQ(granted.ING_GRA2, 50'000);
}

TEST_F(WithholdingTax, TheDependantsCapFollowsTheRoundingAndTheDaysPaid) {
    struct Case {
        bool rounds, flag112;
        const char* date;
        Extended worked, vacation;
        double pay, deduction;
    };
    claimDependant();
    prepare(march);
    // A pay of 2,000,000 claims 200,000, but 15 days halve the cap to 150,200, or 150,000 in
    // thousands; a run dated the 15th keeps the whole cap for the same 15 days. Vacation days
    // raise it before it is rounded: 300,400 x 45 / 30 = 450,600, then 451,000. The second flag
    // works in opposite directions: with rounding it withholds that raised cap, without rounding
    // it grants it.
    for (const auto& [rounds, flag112, date, worked, vacation, pay, deduction] : std::vector<Case>{
             {true, false, "2025-03-15", 15, 0, 4'000'000, 300'000},
             {true, false, "2025-03-20", 15, 0, 1'000'000, 100'000},
             {true, false, "2025-03-20", 15, 0, 2'000'000, 150'000},
             {true, false, "2025-03-31", 30, 0, 4'000'000, 300'000},
             {true, false, "2025-03-31", 30, 15, 9'000'000, 451'000},
             {true, true, "2025-03-31", 30, 15, 9'000'000, 300'000},
             {false, false, "2025-03-15", 15, 0, 4'000'000, 300'400},
             {false, false, "2025-03-31", 30, 15, 9'000'000, 300'000},
             {false, true, "2025-03-31", 30, 15, 9'000'000, 450'600},
             {false, false, "2025-03-31", 30, 0, 3'001'000, 300'400},
             {false, false, "2025-03-31", 0, 0, 4'000'000, 400'000},
         }) {
        SCOPED_TRACE(testing::Message() << rounds << flag112 << ' ' << date << ' ' << worked << '+' << vacation);
        engine.gBoRetRedo = rounds;
        engine.gBoZ0000112 = flag112;
        engine.gExDiaTraR = worked;
        engine.gExDiapava = vacation;
        engine.ValoresRetencion.VAL_INGR = pay;
        engine.pNmDisRetefuente(request(date));
        EXPECT_NEAR(granted.VAL_DEPE, deduction, 1e-6);
    }
}

TEST_F(WithholdingTax, TenDayPayrollsAndFlaggedSettlementsGetTheWholeDependantsCap) {
    claimDependant();
    // Prepares the run again for each answer, so that a change to nm_pares made between two
    // answers comes before the preparation. The pay is set after that, since the claim is a tenth
    // of it.
    const auto grantedForTenDays = [&](bool settlement) {
        prepare(march);
        engine.GboLiqDefi = settlement;
        engine.ValoresRetencion.VAL_INGR = 2'000'000;
        engine.pNmDisRetefuente(request("2025-03-20"));
        return granted.VAL_DEPE;
    };
    engine.gBoRetRedo = true;
    engine.gExDiaTraR = 10;
    EXPECT_EQ(grantedForTenDays(true), 100'000); // a third of the cap

    // The flag alone is not enough: only a settlement gets the whole cap, under which the claim of
    // 200,000 stands in full. The same payroll without settlement keeps a third.
    engine.gBoZ0000146 = true;
    EXPECT_EQ(grantedForTenDays(true), 200'000);
    EXPECT_EQ(grantedForTenDays(false), 100'000);

    update("nm_pares", {{"dia_peri", 10}});
    EXPECT_EQ(grantedForTenDays(false), 300'000);
}

TEST_F(WithholdingTax, ARetroactivePayGrantsDependantsOnlyWhereTheMonthDid) {
    prepare(march);
    engine.gBoRtract = true;
    // The two 99s stand for amounts left from earlier; the call has to clear them and not merely
    // skip them.
    engine.ValoresRetencion = {.VAL_INGR = 4'000'000, .VAL_DEPE = 99, .VAL_VIVI = 99};
    engine.pNmDisRetefuente(request());
    EXPECT_EQ(granted.VAL_DEPE, 0);
    EXPECT_EQ(granted.VAL_VIVI, 0);

    // claimDependant is not called in this test: a row of the same month with ded_depe set is what
    // brings the deduction back.
    insert("nm_basre", {{"fec_acum", on("2025-03-15")}, {"ded_depe", 1}});
    engine.pNmDisRetefuente(request());
    EXPECT_EQ(granted.VAL_DEPE, 300'000);
}

TEST_F(WithholdingTax, ATotalLiquidationAddsUpTheContracts) {
    addContract(contract.employee, "2");
    certify("S", 60, "2024-01-01", "2025-12-31");
    insert("nm_ddisr", {{"nro_cont", "2"}, {"tip_dedu", "S"}, {"val_mese", 90}, {"fec_venc", on("2025-12-31")}});
    prepare(march);
    engine.gBoLiqTota = true;
    DeductionRequest asked = request();
    // Under gBoLiqTota each call adds to VAL_PREP, 60 + 90, where the second call of the health
    // test replaced the first. A contract without rows adds nothing and does not reset the sum.
    for (const char* number : {"1", "2", "undeclared"}) {
        asked.key.contract = number;
        engine.pNmDisRetefuente(asked);
    }
    EXPECT_EQ(granted.VAL_PREP, 150);
}

TEST_F(WithholdingTax, FeeContractsAddTheirProratedDeductionsAtTheCapsOfEachDate) {
    claimDependant();
    certify("S", 600'000, "2024-01-01", "2026-12-31");
    certify("V", 90'000, "2024-01-01", "2026-12-31");
    insert("nm_epard", {{"fec_inic", on("2026-01-01")}, {"uvt_valo", 2000}, {"top_depe", 300}, {"por_medu", 10}});
    prepare(march);
    engine.ValoresRetencion.VAL_INGR = 2'500'000;
    engine.pNmDisRetefuenteHono(request(), 15);
    EXPECT_NEAR(granted.VAL_DEPE, 150'200, 1e-6); // half the cap is less than the 250,000 claimed
    // In 2026 the cap is 300 x 2,000 = 600,000, and half of it exceeds the 250,000 claimed, so the
    // claim is added whole: 150,200 + 250,000. Health and housing add half a month at each call,
    // 300,000 and 45,000 twice over.
    engine.pNmDisRetefuenteHono(request("2026-01-31"), 15);
    EXPECT_NEAR(granted.VAL_DEPE, 400'200, 1e-6);
    EXPECT_EQ(granted.VAL_PREP, 600'000);
    EXPECT_EQ(granted.VAL_VIVI, 90'000);
}

// A tenth of 2,500,000 is claimed for the dependants of a contract that worked 15 days: the cap for those days is
// 300,400 / 30 x 15 = 150,200, or 150,000 in thousands. Adding the claim and then the prorated cap on top, as a rule
// that looks at the month's days worked would, gives 400,200: more than the cap and than the claim.
TEST_F(WithholdingTax, AFeeContractsDependantsAreHeldToTheCapOfItsDays) {
    claimDependant();
    for (const auto& [rounded, expected] : {std::pair{false, 150'200.0}, {true, 150'000.0}}) {
        prepare(march);
        engine.gBoRetRedo = rounded;
        engine.gExDiaTraR = 15;
        // Fee contracts add to this amount, so 150,200 left from the first pass would turn the
        // second result into 300,200.
        engine.ValoresRetencion.VAL_DEPE = 0;
        engine.ValoresRetencion.VAL_INGR = 2'500'000;
        engine.pNmDisRetefuenteHono(request(), 15);
        EXPECT_NEAR(granted.VAL_DEPE, expected, 1e-6) << rounded;
    }
}

} // namespace
} // namespace nomina
