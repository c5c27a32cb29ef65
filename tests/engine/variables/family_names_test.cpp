/*
 * Checks the names on the employee's age, relatives, contracts and contract details, and whether a
 * contractor is paid. Rows are written for the fixture's employee and the names are asked after
 * standing on March 2025 or part of it. Children's ages and ended contracts are judged over the
 * whole month even when the period is half of it. The age limit for children comes from the
 * variable's own catalogue entry.
 */
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class FamilyNames : public PayrollWithNames {
protected:
    void addRelative(std::string_view relation, Fields fields = {}, std::string_view alive = "S") {
        fields.insert(fields.end(), {{"tip_rela", relation}, {"est_vida", alive}});
        insert("bi_famil", fields);
    }
};

TEST_F(FamilyNames, TheAgeRisesOnTheBirthday) {
    stand(march);
    // No birth date has been entered yet, which gives 0, as does a day before the birth in the
    // last case below.
    EXPECT_EQ(ask("EDA_EMPL"), 0);

    update("bi_emple", {{"fec_naci", on("1980-02-29")}});
    stand(march);
    // Born on 29 February, the employee turns 45 on 1 March in a common year, not on 28 February.
    for (const auto& [day, age] : Fields{{"2024-02-28", 43},
                                         {"2024-02-29", 44},
                                         {"2025-01-31", 44},
                                         {"2025-02-28", 44},
                                         {"2025-03-01", 45},
                                         {"1979-01-01", 0}}) {
        engine.GDtFec_fina = on(day);
        EXPECT_EQ(ask("EDA_EMPL"), age) << day;
    }
}

TEST_F(FamilyNames, LivingChildrenCountBelowTheCataloguesAgeAtTheEndOfTheMonth) {
    // By 31 March 2025 the first has lived 18 commercial years, and the second one day less.
    addRelative("H", {{"fec_naci", on("2007-04-01")}, {"tra_estu", "E"}});
    addRelative("H", {{"fec_naci", on("2007-04-02")}});
    addRelative("H", {{"fec_naci", on("1995-01-01")}, {"tra_estu", "E"}});
    addRelative("H", {{"tra_estu", "E"}});
    addRelative("H", {{"fec_naci", on("2020-01-01")}}, "N");
    addRelative("P", {{"fec_naci", on("2020-01-01")}});
    addVariable("NUM_HIJO", "N", "25");
    // An age that is not a number sets no limit, so students of any age count, even the one
    // without a birth date.
    addVariable("NUM_HIES", "N", "X");
    stand(inMarch(1, 15));
    // Below 18 there is only the second child; below 25, the first two. The three students are the
    // first, third and fourth. The dead child and the relative of type P never count.
    expectAnswers({{"HIJ_ME18", 1}, {"NUM_HIJO", 2}, {"NUM_HIES", 3}});

    clear("nm_forln");
    addVariable("NUM_HIES", "N", "25");
    stand(march);
    // With its entry cleared, NUM_HIJO takes in all four living children. NUM_HIES now keeps only
    // the first student: one is 30 and the other has no birth date.
    expectAnswers({{"NUM_HIJO", 4}, {"NUM_HIES", 1}});
}

TEST_F(FamilyNames, SpousesAndDisabilitiesCountAmongTheLiving) {
    addRelative("C", {{"est_disc", "S"}}, "N");
    addRelative("C");
    addRelative("O");
    stand(march);
    // Types C and O both count as spouses. The dead one is left out of that count and her
    // disability out of the indicator.
    expectAnswers({{"NUM_CONY", 2}, {"IND_DISC", "N"}});

    update("bi_emple", {{"ind_disc", "S"}});
    // The employee's own disability is enough; below, that of a living relative is too.
    EXPECT_EQ(ask("IND_DISC"), "S");
    update("bi_emple", {{"ind_disc", "N"}});
    addRelative("P", {{"est_disc", "S"}});
    expectAnswers({{"NUM_CONY", 2}, {"IND_DISC", "S"}});
}

TEST_F(FamilyNames, AnEndedContractCountsInTheMonthOfItsEnd) {
    addContract(contract.employee, "2", {{"ind_acti", "R"}});
    addContract(contract.employee, "3", {{"ind_acti", "I"}, {"fec_deja", march.from}});
    addContract(contract.employee, "4", {{"ind_acti", "I"}, {"fec_deja", march.from - 1}});
    addContract(200, "1");
    // Contract 3 ended on 1 March, before this half of the month, but still counts; contract 4
    // ended the day before the month began. With the fixture's own contract and number 2 that
    // makes 3.
    stand(inMarch(16, 31));
    EXPECT_EQ(ask("NUM_CONT"), 3);
}

TEST_F(FamilyNames, TheContractGivesItsAreaFormAndBankBranch) {
    // A pension fund's branch must not be taken for the bank's, so COD_SUBA stays at 0 until a BAN
    // account exists.
    insert("nm_cuent", {{"tip_enti", "AFP"}, {"cod_sucu", 1}});
    stand(march);
    expectAnswers({{"COD_AREA", 0}, {"TIP_CONF", ""}, {"COD_SUBA", 0}});

    update("nm_contr", {{"cod_area", 12}, {"tip_cnfj", "J"}});
    insert("nm_cuent", {{"tip_enti", "BAN"}, {"cod_sucu", 450}});
    stand(march);
    expectAnswers({{"COD_AREA", 12}, {"TIP_CONF", "J"}, {"COD_SUBA", 450}});
}

TEST_F(FamilyNames, AContractorIsPaidWhenApprovedWorkMeetsThePeriod) {
    const auto answerFor = [&](DateRange work, std::string_view approved) {
        clear("nm_dmocp");
        insert("nm_dmocp", {{"fec_inic", work.from}, {"fec_fina", work.to}, {"val_apri", approved}});
        stand(march);
        return ask("LIQ_CONT");
    };
    EXPECT_EQ(answerFor(between("2025-01-01", "2025-12-31"), "S"), "S");
    // One shared day is enough for the work to meet the period.
    EXPECT_EQ(answerFor(between("2025-01-01", "2025-03-01"), "S"), "S");
    EXPECT_EQ(answerFor(between("2025-01-01", "2025-02-28"), "S"), "N");
    EXPECT_EQ(answerFor(march, "N"), "N");

    database->execute("DROP TABLE nm_dmocp");
    stand(march);
    expectAnswers({{"LIQ_CONT", "N"}, {"LIQ_CONT", "N"}});
    // Asked twice, the missing table is reported once.
    EXPECT_EQ(logged, std::vector<std::string>{" Verificar creación de la tabla NM_DMOCP "});
}

} // namespace
} // namespace nomina
