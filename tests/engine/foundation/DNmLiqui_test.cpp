/*
 * Seeds payroll tables through the fixture's helpers, opens the payroll queries and compares the
 * rows that come back. Some tests bind the parameters themselves with open(), others let
 * prepare(march) do the opening, so the rows have to be in the tables before either call. The
 * column() helper turns a result into a list of integers, which lets one matcher check both the
 * choice of rows and their order.
 */
#include "tests/engine/fixture/payroll.hpp"

#include <gmock/gmock.h>

namespace nomina {
namespace {

using testing::ElementsAre;

std::vector<int> column(const Dataset& rows, std::string_view name) {
    std::vector<int> values;
    for (const Row& row : rows)
        values.push_back(row.integer(name));
    return values;
}

class LiquidationData : public Payroll {};

// 101 is out for its state "I", 102 has group 9 and 104 loses its nm_disrf row. 103 stays although
// its state is "R", so the filter does not ask for one active state.
TEST_F(LiquidationData, ContractsCanBeReadInPagesAndLeaveOutTheInactiveAndIncomplete) {
    addContract(101, "1", {{"ind_acti", "I"}});
    addContract(102, "1", {{"cod_gpro", 9}});
    addContract(103, "1", {{"ind_acti", "R"}});
    addContract(104, "1");
    addContract(105, "1");
    database->execute("DELETE FROM nm_disrf WHERE cod_empl = 104");
    // The added text starts with AND, so the query's own SQL must end inside a WHERE clause and
    // use the alias b. The values 1 and 100 fill :company and :after, which makes the page start
    // behind contract 100.
    data.QryNmContr.setSql(data.QryNmContr.sql() +
                           " AND b.cod_empr = :company AND b.cod_empl > :after ORDER BY b.cod_empl");
    data.QryNmContr.open({1, 100});
    EXPECT_THAT(column(data.QryNmContr, "cod_empl"), ElementsAre(103, 105));
}

TEST_F(LiquidationData, ConceptsComeByPriorityThenCode) {
    update("nm_parco", {{"cod_rete", 4}, {"cod_salu", 2}});
    for (const auto& [code, priority] : {std::pair{1, 2}, {2, 2}, {3, 1}, {4, 3}, {5, 1}}) {
        // Concept 5 accumulates in 4, the others in themselves. That is the one tie concept 5 has
        // to the special concepts expected below.
        addConcept(code, {{"cod_acum", code == 5 ? 4 : code}});
        addToPrototype(payrollPrototype, code, {{"pri_prot", priority}});
    }
    addToPrototype(9, 3);
    prepare(march);
    EXPECT_THAT(column(data.QryConceptos, "cod_conc"), ElementsAre(3, 5, 1, 2, 4));
    EXPECT_THAT(column(data.QryPrototipos, "cod_conc"), ElementsAre(1, 2, 3, 4, 5));
    // 3 belongs to prototype 9, 2 and 4 are named in nm_parco, and 5 accumulates in 4. Concept 1
    // has none of these ties and is missing from the result.
    data.QryConEspec.open({1, 9, payrollPrototype});
    EXPECT_THAT(column(data.QryConEspec, "cod_conc"), ElementsAre(3, 5, 2, 4));
}

TEST_F(LiquidationData, NoveltiesAreThoseNotProcessedAndDueButASettlementTakesAnyDate) {
    for (const char* table : {"nm_noved", "nm_prnov"}) {
        // The rows go in from 4 down to 1, so the ascending results cannot come from insertion
        // order. Row 4 falls due on the last day of March and still counts, while row 3 is one day
        // late.
        for (const auto& [sequence, state, due] :
             {std::tuple{4, "A", "2025-03-31"}, {3, "A", "2025-04-01"}, {2, "P", "2025-03-01"}, {1, "A", "2025-01-01"}})
            insert(table, {{"sec_conc", sequence}, {"est_nove", state}, {"fec_pago", on(due)}});
    }
    prepare(march);
    EXPECT_THAT(column(data.QryNovedades, "sec_conc"), ElementsAre(1, 4));
    EXPECT_THAT(column(engine.QryNmNoved, "sec_conc"), ElementsAre(1, 3, 4));
    EXPECT_THAT(column(engine.QryNmNovedPry, "sec_conc"), ElementsAre(1, 4));
    EXPECT_EQ(engine.QryNmNovedPry.text("obs_erva"), "Proyección");
}

TEST_F(LiquidationData, PeriodsAreTheOneAroundTheWindowAndThoseOfTheMonth) {
    for (const auto& [number, from, to] : {std::tuple{6, "2025-03-16", "2025-03-31"},
                                           {5, "2025-03-01", "2025-03-15"},
                                           {4, "2025-02-16", "2025-02-28"},
                                           {3, "2025-02-01", "2025-02-15"}})
        insert("nm_perio", {{"cod_pare", 1}, {"num_peri", number}, {"fec_desd", on(from)}, {"fec_hast", on(to)}});
    // Period 4 contains the window of 20 to 28 February, and 5 and 6 lie in March. Period 3 ends
    // on 15 February and touches neither range.
    data.QryPeriodos.open({1, 1, on("2025-02-20"), on("2025-02-28"), march.from, march.to});
    EXPECT_THAT(column(data.QryPeriodos, "num_peri"), ElementsAre(4, 5, 6));
}

TEST_F(LiquidationData, TheOtherDatasetsHoldTheirOwnCompanysRows) {
    const FieldValue conceptCode{"cod_conc", 5};
    // Both companies get the same concept code, so a query that did not filter by company would
    // return two rows instead of one.
    for (const FieldValue& company : {FieldValue{"cod_empr", 1}, FieldValue{"cod_empr", 2}}) {
        addConcept(5, {company});
        addAbsence(5, march, {company});
        addPaid("nm_preno", 5, march.to, {}, {company});
        insert("nm_benes", {company, conceptCode, {"cod_gpro", 1}});
        insert("nm_evcon", {company, conceptCode, {"sec_eval", 1}});
        insert("nm_stpro", {company, conceptCode, {"sec_eval", 1}});
        insert("nm_forln", {company});
        insert("nm_vacac", {company});
    }
    data.QryVacaciones.open({1, 100, "1"});
    data.QryConsulPreno.open({1, 100, "1", 5, march.from, march.to});
    EXPECT_EQ(data.QryVacaciones.rowCount(), 1U);
    EXPECT_EQ(data.QryConsulPreno.rowCount(), 1U);
    for (SQuery* query :
         {&data.QryNmBenes, &data.QryVariables, &data.QryDeCon, &data.QryNmStPro, &data.QryDiasNotrab}) {
        query->open({1});
        EXPECT_EQ(query->rowCount(), 1U) << query->sql();
    }
}

TEST_F(LiquidationData, ThePrePayrollBufferStoresNothingUntilApplied) {
    data.QryNmPreno.open();
    data.QryNmPreno.append();
    data.QryNmPreno.set("cod_empr", 1);
    data.QryNmPreno.post();
    // The posted row is still in the dataset's buffer here; a separate select on the table finds
    // it after applyUpdates().
    EXPECT_TRUE(database->select("SELECT cod_empr FROM nm_preno").isEmpty());
    data.QryNmPreno.applyUpdates();
    EXPECT_EQ(database->select("SELECT cod_empr FROM nm_preno").rowCount(), 1U);
}

} // namespace
} // namespace nomina
