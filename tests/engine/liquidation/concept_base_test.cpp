#include "tests/engine/fixture/fixed_concepts.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Base prototype 8 is the net pay: the salary less health and pension, 4 % each. Base prototype 9 is the salary in
/// force.
class ConceptBase : public FixedConceptPayroll {
protected:
    static constexpr int health = 60;
    static constexpr int pension = 61;
    static constexpr int netPay = 8;
    static constexpr int salaryInForce = 9;
    const DateRange april = between("2025-04-01", "2025-04-30");

    ConceptBase() {
        for (const int code : {salaryConcept, health, pension})
            addToPrototype(netPay, code);
        addToPrototype(salaryInForce, salaryConcept, {{"tip_prom", "A"}});
        // As a client does, so that each base keeps its shares.
        engine.gBoInserta = true;
    }

    static Fields onBase(int prototype) { return {{"man_base", "S"}, {"bas_unic", "S"}, {"cod_prot", prototype}}; }
    void payTheSalaryLessHealthAndPension() {
        addFixed(salaryConcept, salaryFormula);
        addFixedDeduction(health, "SUE_BASI * 0.04");
        addFixedDeduction(pension, "SUE_BASI * 0.04");
    }
    /// The rows of NM_BASES, by the concept that they were worked out for.
    Texts bases() { return linesOf("SELECT con_liqu, cod_prot, cod_conc, val_base FROM nm_bases ORDER BY con_liqu"); }
};

TEST_F(ConceptBase, ADeductionOfHalfTheNetPayReadsTheNetOfItsBasePrototype) {
    payTheSalaryLessHealthAndPension();
    addFixedDeduction(520, "VAL_NETO * 0.5", onBase(netPay));
    addFixedDeduction(521, "BAS_SINC", onBase(netPay));
    for (const auto& [salary, net] : {std::pair{3'000'000, 2'760'000}, {2'000'000, 1'840'000}}) {
        SCOPED_TRACE(salary);
        update("nm_contr", {{"sue_basi", salary}});
        run(april);

        EXPECT_THAT(written("cod_conc, val_acum, val_tota"),
                    ElementsAre(fmt::format("1 {} 0", salary), fmt::format("60 {} 0", salary * 0.04),
                                fmt::format("61 {} 0", salary * 0.04), fmt::format("520 {} 0", net / 2),
                                fmt::format("521 {} 0", net)));
        EXPECT_THAT(logged, IsEmpty());
    }
    // They need only the prototype's code, so its value is not worked out.
    EXPECT_THAT(bases(), IsEmpty());
}

TEST_F(ConceptBase, ANoveltysOwnFormulaInAPayrollOfBenefitsGetsTheBaseThatItNames) {
    addConcept(salaryConcept);
    addEarning(21, onBase(salaryInForce));
    addNovelty(21, 1, 'V', 0,
               {{"for_vaca", "VAL_BASE/30*CAN_NOVE"},
                {"for_pri1", "VAL_BASE*CAN_NOVE/360"},
                {"for_cesa", "VAL_BASE*CAN_NOVE/360"}});
    // The same base, and formulas that do not name it.
    addEarning(22, onBase(salaryInForce));
    addNovelty(22, 1, 'V', 0, {{"for_vaca", "CAN_NOVE"}, {"for_pri1", "CAN_NOVE"}, {"for_cesa", "CAN_NOVE"}});
    using enum PayrollType;
    for (const auto& [type, period, days, paid] : {std::tuple{vacation, april, 15, "1500000"},
                                                   {bonus, between("2025-06-01", "2025-06-30"), 180, "1500000"},
                                                   {severance, between("2025-12-01", "2025-12-31"), 360, "3000000"}}) {
        SCOPED_TRACE(period.to.iso());
        database->execute("DELETE FROM nm_bases");
        update("nm_noved", {{"can_nove", days}});
        run(period, [type](RunArguments& arguments) { arguments.PChTipNomi = type; });

        EXPECT_THAT(written("cod_conc, val_acum, can_acum, val_tota"),
                    ElementsAre(fmt::format("21 {} {} 3000000", paid, days), fmt::format("22 {0} {0} 0", days)));
        EXPECT_THAT(bases(), ElementsAre("21 9 1 3000000"));
        EXPECT_THAT(logged, IsEmpty());
    }
}

TEST_F(ConceptBase, AVacationPayrollDeductsOnTheBaseThatTheNoveltysFormulaNames) {
    addConcept(salaryConcept);
    addEarning(21, onBase(salaryInForce));
    addNovelty(21, 1, 'V', 0, {{"can_nove", 15}, {"for_vaca", "VAL_BASE/30*CAN_NOVE"}});
    // Health on the vacation pay: 4 % of 15 days of the salary in force.
    addDeduction(530, onBase(salaryInForce));
    addNovelty(530, 1, 'V', 0, {{"can_nove", 15}, {"for_vaca", "VAL_BASE/30*CAN_NOVE*0.04"}});
    run(april, [](RunArguments& arguments) { arguments.PChTipNomi = PayrollType::vacation; });

    EXPECT_THAT(written("cod_conc, val_acum, can_acum, val_tota"),
                ElementsAre("21 1500000 15 3000000", "530 60000 15 3000000"));
    EXPECT_THAT(bases(), ElementsAre("21 9 1 3000000", "530 9 1 3000000"));
    EXPECT_THAT(logged, IsEmpty());
}

// Half of March is paid: the relief's base is the month, 3,000,000, of which the share earned is half.
TEST_F(ConceptBase, ARelievedDeductionInAVacationPayrollTakesTheCovidBaseThatTheNoveltysFormulaNames) {
    constexpr int relief = 540;
    constexpr int monthSoFar = 5;
    addConcept(salaryConcept);
    addToPrototype(monthSoFar, salaryConcept, {{"tip_prom", "A"}, {"inc_vari", "S"}});
    addPaid("nm_acumu", salaryConcept, on("2025-03-15"), {1'500'000, 15});
    engine.gDeDiaPen = 15;
    engine.gSmZ0000196 = relief;
    engine.gBoLiqCovid19 = true;
    engine.gDtFecIc19 = engine.gDtFecInicPer = march.from;
    engine.gDtFecFc19 = march.to;
    addDeduction(relief, onBase(monthSoFar));
    addNovelty(relief, 1, 'V', 0, {{"for_vaca", "7000 + BAS_CO19 / 10"}});
    run(march, [](RunArguments& arguments) { arguments.PChTipNomi = PayrollType::vacation; });

    // 307,000 of the month, of which half is 153,500, and a half rounds down to thousands.
    EXPECT_THAT(written(), ElementsAre("540 1 153000"));
    EXPECT_THAT(logged, IsEmpty());
}

} // namespace
} // namespace nomina
