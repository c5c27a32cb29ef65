/*
 * Checks the names for contribution rates, contribution bases, the integrated salary and the work
 * centre. The tests store accounts, rates and returns with validity dates, stand on March 2025 and
 * compare the answers, often moving the liquidation date alone to cross a validity limit. Rows
 * changed after an answer may go unnoticed until the engine stands again or its flags are reset,
 * and several tests rely on this.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class ContributionNames : public PayrollWithNames {
protected:
    // The row carries two sets of figures with their own validity: por_apor, por_prim and val_topr
    // until the end of March, and por_coms, por_prse and val_tope from 1 April. As the two never
    // overlap, a figure taken with the wrong dates shows up as 0.
    void addPensionFund(std::string_view type) {
        insert("nm_cuent", {{"tip_enti", type}, {"cod_enti", 7}, {"cla_cuen", "C"}});
        insert("nm_entid", {{"tip_enti", type},
                            {"cod_enti", 7},
                            {"cod_sucu", 0},
                            {"fec_inic", on("2025-01-01")},
                            {"fec_fina", march.to},
                            {"por_apor", 16},
                            {"por_prim", 3},
                            {"val_topr", 25},
                            {"fec_invi", on("2025-04-01")},
                            {"fec_fivi", on("2025-12-31")},
                            {"por_coms", 1.5},
                            {"por_prse", 2},
                            {"val_tope", 20}});
    }
    void addReturn(std::string_view day, Extended base) {
        insert("nm_autol", {{"fec_proc", on(day)}, {"tip_plan", "E"}, {"ing_salu", base}, {"dia_aeps", 30}});
    }
    // Asks the engine directly, because a missing answer has to be told apart from an answer of 0.
    bool isAnswered(const std::string& name) {
        addVariable(name);
        stand(march);
        return engine.PNmAsignarVariables(name).has_value();
    }
};

TEST_F(ContributionNames, ThePensionFundsFiguresFollowTheAccountsClassWhileTheyAreInForce) {
    addPensionFund("AFP");
    stand(march);
    expectAnswers({{"POR_APOR", 16}, {"POR_PRIM", 3}, {"VAL_TOPR", 25}});
    // One day past fec_fina the figures of class C are out of force, although those of the other
    // set have begun.
    engine.GDtFec_liqu = on("2025-04-01");
    EXPECT_EQ(ask("POR_APOR"), 0);

    update("nm_cuent", {{"cla_cuen", "M"}});
    expectAnswers({{"POR_APOR", 1.5}, {"POR_PRIM", 2}, {"VAL_TOPR", 20}});
    // An empty end date does not mean open-ended here: the figure is then not in force.
    update("nm_entid", {{"fec_fivi", Variant()}});
    EXPECT_EQ(ask("POR_APOR"), 0);

    engine.GDtFec_liqu = march.to;
    // The date is back inside the first validity, so the 0 is due to the class, which is neither C
    // nor M.
    update("nm_cuent", {{"cla_cuen", "X"}});
    EXPECT_EQ(ask("POR_APOR"), 0);
}

TEST_F(ContributionNames, NextYearsRatesDoNotHideThoseInForce) {
    addPensionFund("AFP");
    insert("nm_entid", {{"tip_enti", "AFP"},
                        {"cod_enti", 7},
                        {"cod_sucu", 0},
                        {"fec_inic", on("2026-01-01")},
                        {"fec_fina", on("2026-12-31")},
                        {"por_apor", 17},
                        {"fec_invi", on("2026-01-01")},
                        {"fec_fivi", on("2026-12-31")},
                        {"por_coms", 2.5}});
    stand(march);
    EXPECT_EQ(ask("POR_APOR"), 16);
    // The limits are inclusive on both sides: the new rate holds from its first day, and below the
    // old one still holds on 31 December.
    engine.GDtFec_liqu = on("2026-01-01");
    EXPECT_EQ(ask("POR_APOR"), 17);

    update("nm_cuent", {{"cla_cuen", "M"}});
    EXPECT_EQ(ask("POR_APOR"), 2.5);
    engine.GDtFec_liqu = on("2025-12-31");
    EXPECT_EQ(ask("POR_APOR"), 1.5);
}

TEST_F(ContributionNames, WithoutAPensionFundThereIsNoAnswer) {
    EXPECT_FALSE(isAnswered("VAL_TOPR"));

    addPensionFund("afp");
    EXPECT_FALSE(isAnswered("POR_APOR"));
    EXPECT_EQ(ask("POR_PRIM"), 3);
}

TEST_F(ContributionNames, TheFamilyFundsRateStartsTheDayAfterItsDateAndItsShareHasAFloor) {
    engine.gExTopIngre = 6;
    stand(march);
    // Without a family fund account the floor of 6 is not applied, and both names answer 0.
    expectAnswers({{"POR_CAJA", 0}, {"POR_BSSC", 0}});

    insert("nm_cuent", {{"tip_enti", "CCF"}, {"por_tccf", 4}, {"fec_tccf", march.to}, {"por_bssc", 5}});
    stand(march);
    // The rate dated 31 March is not yet in force that day, and the share of 5 is raised to the
    // floor of 6.
    expectAnswers({{"POR_CAJA", 0}, {"POR_BSSC", 6}});

    // The new date would bring the rate into force and the floor of 0 would let the 5 through, but
    // both answers are kept until the flags are reset.
    update("nm_cuent", {{"fec_tccf", march.to - 1}});
    engine.gExTopIngre = 0;
    expectAnswers({{"POR_CAJA", 0}, {"POR_BSSC", 6}});
    engine.IniciarBanderasDeFormulacion();
    expectAnswers({{"POR_CAJA", 4}, {"POR_BSSC", 5}});
}

TEST_F(ContributionNames, TheFamilyFundsFiguresAreThoseOfTheValidityInForceAtThePeriodEnd) {
    insert("nm_cuent", {{"tip_enti", "CCF"}, {"por_tccf", 4}, {"fec_tccf", on("2020-01-01")}, {"por_bssc", 5}});
    // This validity starts after March, so neither its rate nor its share may replace those of
    // 2020.
    insert("nm_cuent", {{"tip_enti", "CCF"}, {"por_tccf", 4.5}, {"fec_tccf", on("2025-06-01")}, {"por_bssc", 7}});
    stand(march);
    expectAnswers({{"POR_CAJA", 4}, {"POR_BSSC", 5}});
}

TEST_F(ContributionNames, TheChosenMonthFallsBackOnThePeriodsWhenItIsNoMonth) {
    addReturn("2024-12-31", 1'200'000);
    addReturn("2025-01-31", 1'000'000);
    addReturn("2025-02-28", 2'000'000);
    insert("nm_varig", {{"cod_vari", "IBC_MESE"}});
    // The base is that of the month before the chosen one: 2 reads the return of 31 January, and 1
    // goes back to December of the previous year. Values that are not a whole month from 1 to 12
    // give the base for March, which is February's 2,000,000. IBC_MANS ignores the choice.
    const Fields cases{{"2", 1'000'000}, {"1", 1'200'000}, {"13", 2'000'000},
                       {"0", 2'000'000}, {"", 2'000'000},  {"2.5", 2'000'000}};
    for (const auto& [month, base] : cases) {
        SCOPED_TRACE(month);
        update("nm_varig", {{"val_vari", month}});
        stand(march);
        expectAnswers({{"IBC_MESG", base}, {"IBC_MANS", 2'000'000}});
    }

    // A missing table counts as no choice made, unlike the failed read in the next test.
    database->execute("DROP TABLE nm_varig");
    stand(march);
    EXPECT_EQ(ask("IBC_MESG"), 2'000'000);
}

TEST_F(ContributionNames, AFailureToReadTheChosenMonthIsNotTakenForItsAbsence) {
    insert("nm_varig", {{"cod_vari", "IBC_MESE"}, {"val_vari", "2"}});
    makeUnreadable("nm_varig");
    stand(march);
    EXPECT_THROW(ask("IBC_MESG"), DatabaseError);
}

TEST_F(ContributionNames, TheIntegratedSalaryIsThatOfExactlyThePreviousTwoMonths) {
    // For March the row must run from 1 January to 28 February; one that covers January alone is
    // not accepted in its place.
    insert("nm_sadin", {{"fec_inic", on("2025-01-01")}, {"fec_fina", on("2025-01-31")}, {"val_sdis", 90}});
    EXPECT_FALSE(isAnswered("SDI_VALO"));

    insert("nm_sadin", {{"fec_inic", on("2025-01-01")}, {"fec_fina", on("2025-02-28")}, {"val_sdis", 105.5}});
    EXPECT_EQ(ask("SDI_VALO"), 105.5);
}

TEST_F(ContributionNames, TheWorkCentreIsReadOnceForItsRateAndClass) {
    insert("nm_centp", {{"cod_cenp", 3}, {"tar_atep", 2.436}, {"cla_ries", 3}});
    stand(march);
    expectAnswers({{"TAR_ATEP", 0}, {"CLA_RIES", 0}});

    update("nm_contr", {{"cod_cenp", 3}});
    stand(march);
    EXPECT_EQ(ask("TAR_ATEP"), 2.436);
    // With the table emptied, the class can only come from the row read when the rate was asked.
    clear("nm_centp");
    EXPECT_EQ(ask("CLA_RIES"), 3);
}

} // namespace
} // namespace nomina
