/*
 * Checks two steps that follow a payroll run. The first balances a negative net: it writes the
 * shortfall as a row of its own and carries it over as a novelty that recovers it from the next
 * day. The two belong together, so a failure of either must leave neither behind. The second moves
 * benefits marked as an employer substitution to their replacement concepts. Both are called
 * directly on prepared rows, without a run before them.
 */
#include "tests/engine/fixture/novelties.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class NetBalance : public NoveltyPayroll {
protected:
    static constexpr int balanceConcept = 70;
    static constexpr int recoveryConcept = 71;

    /// Earnings of 1,000 against deductions of 1,250.
    NetBalance() {
        addConcept(bonus);
        addConcept(loan, {{"tip_conc", "E"}});
        addConcept(balanceConcept);
        addPaid("nm_preno", bonus, march.to, {1'000, 0});
        addPaid("nm_preno", loan, march.to, {1'250, 0});
        // These two rows must not count: one has another date, the other another payroll type.
        // Either 5,000 would turn the net positive and leave nothing to balance.
        addPaid("nm_preno", bonus, on("2025-03-15"), {5'000, 0});
        addPaid("nm_preno", bonus, march.to, {5'000, 0}, {{"tip_nomi", "P"}});
        stand(march);
        // With this flag the net is worked out from the rows and the balance row is written here;
        // without it, gExValorNeto is taken and only the novelty is made.
        engine.gBoCalFinProc = true;
    }
    void balance(int under = balanceConcept, int recoveredUnder = recoveryConcept,
                 PayrollType type = PayrollType::ordinary) {
        engine.ConceReajNet({.pQryEmpleado = employee(),
                             .pQryNmPreno = &data.QryNmPreno,
                             .pDtFecAcum = march.to,
                             .pStTipNomi = type,
                             .pStActEsta = "A",
                             .pStCodUsua = "ANA",
                             .pSiNumPeri = 1,
                             .pSiMesPeri = 3,
                             .pSiCodRpoe = under,
                             .pSiCodRpme = recoveredUnder});
    }
    Texts carriedOver() { return linesOf("SELECT cod_conc, tip_nove, val_cuot, fec_pago, fec_real FROM nm_noved"); }
};

TEST_F(NetBalance, ANegativeNetIsBalancedOnceAndRecoveredFromTheNextDay) {
    engine.gBoLiqConEspDnmL = true; // As a run leaves it when its last concept is a special one.
    balance();
    // A repeated call must add neither a second row nor a second novelty.
    balance();

    EXPECT_THAT(written("cod_conc, sec_conc, val_acum, obs_erva"),
                ElementsAre("70 1 250 Concepto Balance Descuento de Nómina "));
    EXPECT_THAT(carriedOver(), ElementsAre("71 V 250 2025-04-01 2025-04-01"));
}

TEST_F(NetBalance, WithoutARecoveryConceptOnlyTheRowIsWritten) {
    // A recovery code of 0 means that nothing is to be recovered later.
    balance(balanceConcept, 0);

    EXPECT_THAT(written(), ElementsAre("70 1 250"));
    EXPECT_THAT(carriedOver(), IsEmpty());
}

TEST_F(NetBalance, ABalanceThatTheRunWroteIsOnlyCarriedOverAndNotInASettlement) {
    engine.gBoCalFinProc = false;
    engine.gExValorNeto = 300;
    balance();
    // In a settlement the same call does nothing, so the single novelty of 300 below comes from
    // the first call.
    engine.GboLiqDefi = true;
    balance();

    EXPECT_THAT(written(), IsEmpty());
    EXPECT_THAT(carriedOver(), ElementsAre("71 V 300 2025-04-01 2025-04-01"));
}

// The settlement's own rows: 1,300,000 of deductions against 1,000,000 of earnings. They are settled already, so what
// the balance concept paid before does not come off the 300,000.
TEST_F(NetBalance, ASettlementIsBalancedByWhatItsOwnRowsFallShort) {
    addPaid("nm_preno", bonus, march.to, {1'000'000, 0}, {{"tip_nomi", "D"}});
    addPaid("nm_preno", loan, march.to, {1'300'000, 0}, {{"tip_nomi", "D"}});
    // Taking this off would give 200,000 instead of 300,000. The fixture's ordinary rows must stay
    // out as well, or their 1,000 and 1,250 would shift the result.
    addPaid("nm_acumu", balanceConcept, on("2025-03-15"), {100'000, 0}, {{"sec_conc", 1}});
    engine.gDtFec_Defi = march.from;
    engine.gBoDescLiquPreno = true; // As a run leaves it when its last concept is a fixed one.
    balance(balanceConcept, recoveryConcept, PayrollType::settlement);

    EXPECT_THAT(written(), ElementsAre("70 1 300000"));
    EXPECT_THAT(carriedOver(), IsEmpty());
}

TEST_F(NetBalance, NothingIsCarriedOverWithoutItsRow) {
    // Code 999 was not added as a concept, so the row cannot be written; the failure is logged and
    // the novelty is not attempted on its own.
    balance(999);
    EXPECT_THAT(logged, ElementsAre(StartsWith("Error Insertando Concepto de Balance de Noto ")));
    breakThePrePayroll();
    balance();

    EXPECT_THAT(written(), IsEmpty());
    EXPECT_THAT(carriedOver(), IsEmpty());
    // One failure for the unknown concept and one for the broken table.
    EXPECT_EQ(engine.failures.writes, 2);
}

TEST_F(NetBalance, NoEngineWritesTheRowWithoutItsNovelty) {
    // Now it is the second write that fails, so the balance row has to be taken back, both from
    // the table and from the updates waiting in the dataset.
    database->execute("DROP TABLE nm_noved");
    for (const char* engineName : {"MSSQL", "ORA", "SYBASE"}) {
        engine.gStDrvZen = engineName;
        balance();
    }

    EXPECT_THAT(written(), IsEmpty());
    EXPECT_FALSE(data.QryNmPreno.hasPendingUpdates());
    EXPECT_EQ(engine.failures.writes, 3);
}

class EmployerSubstitution : public NoveltyPayroll {};

TEST_F(EmployerSubstitution, OnlyTheMarkedBenefitsOfTheDateMove) {
    update("nm_parco", {{"cod_cesa", 40}, {"cod_intc", 41}, {"cod_pri2", 42}});
    // There is no replacement for 41, the one benefit here that has to stay as it is and be
    // logged.
    insert("nm_pasup", {{"ces_supa", 140}, {"pri_supa", 142}, {"vac_supa", 130}});
    const Fields marked{{"obs_erva", "Pago SUST. PATRONAL 2025"}};
    // The values 1 to 7 only tell the rows apart. Rows 1, 5 and 6 move; 2 lacks the mark, 3 has
    // another date, 4 has no replacement and 7 is salary, not a benefit.
    addPaid("nm_preno", 40, march.to, {1, 0}, marked);
    addPaid("nm_preno", 40, march.to, {2, 0});
    addPaid("nm_preno", 40, march.from, {3, 0}, marked);
    addPaid("nm_preno", 41, march.to, {4, 0}, marked);
    addPaid("nm_preno", 42, march.to, {5, 0}, marked);
    addPaid("nm_preno", vacationConcept, march.to, {6, 0}, marked);
    addPaid("nm_preno", salaryConcept, march.to, {7, 0}, marked);
    engine.HomologaConceptoSustitucionPatronal(contract, march.to);

    EXPECT_THAT(linesOf("SELECT cod_conc FROM nm_preno ORDER BY val_acum"),
                ElementsAre("140", "40", "40", "41", "142", "130", "1"));
    EXPECT_THAT(logged, ElementsAre("Concepto(41) No Se Encuentra Definido Concepto de Sustitución Patronal"));
}

} // namespace
} // namespace nomina
