/*
 * Checks how the payroll engine asks a database server for paid sums, last values, bases and
 * dependants, across five kinds of server. One fixture pays a small March; the tests connect as
 * one server after another, ask the engine, and compare either the figures or the recorded calls,
 * in which > marks an output parameter. Later tests cover when a sum is kept instead of asked for
 * again, which server names are accepted, which calls get a second attempt, and the plain query
 * that must agree with the procedure. The expected call lists are exact, so each connection has to
 * start with an empty record.
 */
#include "tests/engine/fixture/watched_server.hpp"

#include <gmock/gmock.h>

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StrEq;
using testing::ThrowsMessage;

constexpr int overtime = 40;
constexpr int loan = 50;
constexpr int basePrototype = 5;

// Puts the four sums in a fixed order, so that one comparison covers them: net base, earnings,
// deductions, fixed part.
std::vector<Extended> figuresOf(const PrototypeSums& sums) {
    return {sums.PDeValBase, sums.PExValIngr, sums.PExValEgre, sums.PExPorBase};
}

/// In March the contract was paid 3,000 of salary, 800 of overtime and 200 of a loan.
class ServerCalls : public WatchedPayroll {
protected:
    ServerCalls() {
        addConcept(salaryConcept);
        addConcept(overtime);
        addConcept(loan, {{"tip_conc", "E"}});
        addToPrototype(basePrototype, salaryConcept);
        // Only half of the overtime counts: 50 % of 800 is 400. The inc_vari mark keeps it out of
        // the fixed part and brings its quantity into gExCanHola.
        addToPrototype(basePrototype, overtime, {{"por_prom", 50}, {"inc_vari", "S"}});
        addToPrototype(basePrototype, loan, {{"inc_vari", "S"}});
        // One day before the window: if it leaked in, the salary would come to 12,000 instead of
        // 3,000.
        addPaid("nm_acumu", salaryConcept, on("2025-02-28"), {9'000, 30});
        addPaid("nm_acumu", salaryConcept, on("2025-03-01"), {1'000, 10});
        // Accrued in March, but its period ends on 15 April, so it counts by accrual date and
        // drops out by period end.
        addPaid("nm_preno", salaryConcept, on("2025-03-31"), {2'000, 20}, {{"fec_fina", on("2025-04-15")}});
        // Belongs to contract 2, so it adds its 500 only where every contract is summed.
        addPaid("nm_preno", salaryConcept, on("2025-03-31"), {500, 5}, {{"nro_cont", "2"}});
        addPaid("nm_preno", overtime, on("2025-03-15"), {800, 8});
        addPaid("nm_acumu", loan, on("2025-03-15"), {200, 1});
        insert("bi_hdepe", {{"fec_inic", on("2024-01-01")}});
    }

    Extended salaryPaid() { return engine.ProcStpPromConc(contract, salaryConcept, plainSum, march); }
    Extended lastSalary() { return engine.ProcStpUltValor(contract, salaryConcept, march); }
    std::vector<Extended> base() { return figuresOf(engine.ProcStpCalBase(contract, basePrototype, march)); }
    int dependants() { return engine.ProcStpValDepe(contract.company, contract.employee, march.to); }

    // Earnings are 3,000 + 400 = 3,400; less the 200 of the loan that is 3,200. The salary, the
    // one concept without the mark, makes up the last 3,000.
    const std::vector<Extended> marchBase{3'200, 3'400, 200, 3'000};
};

TEST_F(ServerCalls, EveryEngineGivesTheSameFigures) {
    for (const std::string name : {"MSSQL", "SYBASE", "ORA", "INFORMIX", "PG"}) {
        SCOPED_TRACE(name);
        connectAs(name);
        prepare(march);
        EXPECT_EQ(salaryPaid(), 3'000);
        EXPECT_EQ(base(), marchBase);
        EXPECT_EQ(dependants(), 1);
        EXPECT_EQ(engine.ProcStpCanConc(contract, salaryConcept, march), 30);
        // A concept without paid rows gives zero, not an error.
        EXPECT_EQ(engine.ProcStpPromConc(contract, transportConcept, plainSum, march), 0);
        // Asking for the last value throws on PG, so that figure is compared on the other four
        // only.
        if (name != "PG") {
            EXPECT_EQ(lastSalary(), 2'000);
        }
    }
}

TEST_F(ServerCalls, EachFamilyHasItsOwnCallForm) {
    const Texts sqlServer{
        "SpNmCalPromConcepto(@PSiCodEmpr:small, @PDeCodEmpl:float, @PStNroCont:text, @PDtFecInic:date, "
        "@PDtFecFina:date, @PSiCodConc:small, @PStTipProm:text, >@PDeValProm)",
        "SpNmCalUltimoValor(@PSiCodEmpr:small, @PDeCodEmpl:float, @PStNroCont:text, @PDtFecInic:date, "
        "@PDtFecFina:date, @PSiCodConc:small, >@PDeValProm)"};
    // Oracle has two spellings: the sum takes names with P_ and sends texts as char, while the
    // last value takes names without the underscore and sends the contract as text.
    const Texts oracle{
        "ZENTAV.SPNMCALPROMCONCEPTO(P_SICODEMPR:small, P_DECODEMPL:float, P_STNROCONT:char, P_DTFECINIC:date, "
        "P_DTFECFINA:date, P_SICODCONC:small, P_STTIPPROM:char, >P_DEVALPROM)",
        "ZENTAV.SpNmCalUltimoValor(PSICODEMPR:small, PDECODEMPL:float, PSTNROCONT:text, PDTFECINIC:date, "
        "PDTFECFINA:date, PSICODCONC:small, >PDEVALPROM)"};
    // Informix gets its arguments without names, and the count leaves out the result: 7 inputs for
    // the sum, 6 for the last value.
    const Texts informix{"spnmcalpromconcept(7 by position)", "spnmcalUltimoValor(6 by position)"};
    for (const auto& [name, calls] : std::map<std::string, Texts>{
             {"MSSQL", sqlServer}, {"SYBASE", sqlServer}, {"ORA", oracle}, {"INFORMIX", informix}}) {
        SCOPED_TRACE(name);
        connectAs(name);
        salaryPaid();
        lastSalary();
        EXPECT_EQ(server.calls, calls);
    }
}

/// A paid sum is asked of the server again only when something written since could have changed it.
TEST_F(ServerCalls, APaidSumIsReadAgainAfterAWriteThatCouldChangeIt) {
    constexpr std::string_view paidRow = R"(
        INSERT INTO nm_preno (cod_empr, cod_empl, nro_cont, cod_conc, sec_conc, tip_nomi, fec_acum, fec_fina, val_acum)
        VALUES (:company, :employee, :contract, :concept, 0, 'A', :accrued, :accrued, :paid))";
    constexpr std::string_view baseRow =
        "INSERT INTO nm_bases (cod_empr, cod_empl, nro_cont, cod_conc, val_base) VALUES (:company, :employee, "
        ":contract, :concept, 1)";
    // The first argument is the concept that the engine is told about, the second the one in the
    // row; nullopt reports no concept.
    const auto writePaid = [&](std::optional<int> reported, int conceptCode, Extended paid) {
        engine.executeWrite(reported, paidRow, contract, conceptCode, on("2025-03-20"), paid);
    };
    const auto asked = [&] { return server.calls.size(); };
    for (const std::string name : {"MSSQL", "PG"}) {
        SCOPED_TRACE(name);
        connectAs(name);
        prepare(march);
        const Extended before = salaryPaid(); // Not the same on both: PG's procedure counts only the contract's rows.
        const std::size_t first = asked();
        EXPECT_EQ(salaryPaid(), before);
        // Neither write touches a paid salary: one is reported under overtime, the other goes to
        // nm_bases. The count of calls must therefore stand still.
        writePaid(overtime, overtime, 100);
        engine.executeWrite(std::nullopt, baseRow, contract, salaryConcept);
        EXPECT_EQ(salaryPaid(), before) << "the writes of other rows change no salary";
        EXPECT_EQ(asked(), first);

        writePaid(salaryConcept, salaryConcept, 250);
        EXPECT_EQ(salaryPaid(), before + 250);
        // Goes past executeWrite, so nothing names the concept, and still the kept sum must not
        // survive.
        engine.database().execute(paidRow, parameterValues(contract, salaryConcept, on("2025-03-21"), 5));
        EXPECT_EQ(salaryPaid(), before + 255) << "a write that the engine did not report is seen as well";
        {
            // The block ends without a commit, which undoes the 25. The sum read inside it, 255 +
            // 25 = 280 above the start, must not be kept afterwards.
            Transaction undone(engine.database());
            writePaid(salaryConcept, salaryConcept, 25);
            EXPECT_EQ(salaryPaid(), before + 280);
        }
        EXPECT_EQ(salaryPaid(), before + 255) << "a rollback takes the row away again";
        // Takes in the 1,000 of 1 March and the 250 of the 20th, but neither the 5 of the 21st nor
        // the 2,000 of the 31st.
        const Extended toThe20th =
            engine.ProcStpPromConc(contract, salaryConcept, plainSum, {march.from, on("2025-03-20")});
        EXPECT_EQ(toThe20th, 1'000 + 250) << "another window is another sum";
        // Removes what this pass added, the overtime row included, so that the next server starts
        // from the same data.
        engine.database().execute("DELETE FROM nm_preno WHERE fec_acum BETWEEN :from AND :to",
                                  {on("2025-03-20"), on("2025-03-21")});
        EXPECT_EQ(salaryPaid(), before);
    }
}

TEST_F(ServerCalls, SetUpPreparesProceduresOnlyOnSqlServerAndOracle) {
    for (const auto& [name, prepared] : std::map<std::string, Texts>{
             {"MSSQL",
              {"SpNmCalPromConcepto", "SpNmCalCanConcepto", "SpNmCalBaseEspecial", "SPNMCALBASELEY1393",
               "SPNMVALDEPE"}},
             {"ORA", {"ZENTAV.SPNMCALBASEESPECIAL", "ZENTAV.SPNMCALCANCONCEPTO", "ZENTAV.SPNMCALPROMCONCEPTO"}},
             {"SYBASE", {}},
             {"INFORMIX", {}},
             {"PG", {}}}) {
        SCOPED_TRACE(name);
        connectAs(name);
        engine.InicializarDtmLibnomina();
        EXPECT_EQ(server.prepared, prepared);
    }
}

TEST_F(ServerCalls, OnlyPgMayBeSpeltInLowerCaseAndItHasNoLastValue) {
    const auto isUnknown = ThrowsMessage<Error>(StrEq("Driver de Base de Datos Desconocido."));
    engine.gStDrvZen = "pg";
    EXPECT_EQ(salaryPaid(), 3'000);
    EXPECT_THAT([&] { lastSalary(); }, isUnknown);
    for (const char* name : {"mssql", "Ora", ""}) {
        SCOPED_TRACE(name);
        engine.gStDrvZen = name;
        EXPECT_THAT([&] { salaryPaid(); }, isUnknown);
        EXPECT_THAT([&] { base(); }, isUnknown);
        EXPECT_THAT([&] { dependants(); }, isUnknown);
    }
}

TEST_F(ServerCalls, OracleIsAskedOnceMoreWithTheOtherKindOfText) {
    connectAs("ORA");
    // With char refused, the first attempt of each question fails and the second, with text,
    // succeeds: two questions leave four calls.
    server.refusedTypes = {ParameterType::fixedText};
    EXPECT_EQ(salaryPaid(), 3'000);
    EXPECT_EQ(base(), marchBase);
    EXPECT_THAT(server.calls, ElementsAre(HasSubstr("P_STNROCONT:char"), HasSubstr("P_STNROCONT:text"),
                                          HasSubstr("PSTNROCONT:char"), HasSubstr("PSTNROCONT:text")));

    // Now the opposite kind is refused. This call begins with text, and its second attempt also
    // turns the small whole numbers into floats.
    server = {.prepared = {}, .calls = {}, .refusedTypes = {ParameterType::text}};
    const Amount paid = engine.paidDaysOnOracle(contract, salaryConcept, march);
    EXPECT_EQ(paid.value, 3'000);
    EXPECT_EQ(paid.quantity, 30);
    EXPECT_THAT(server.calls, ElementsAre(HasSubstr("CODEMPR:small, CODEMPL:float, NROCONT:text, CODCONC:small"),
                                          HasSubstr("CODEMPR:float, CODEMPL:float, NROCONT:char, CODCONC:float")));
}

TEST_F(ServerCalls, ASecondFailureReachesTheCallerAndNothingElseIsTriedTwice) {
    // On Oracle the sum is tried twice and the last value once, which makes 3; on SQL Server each
    // is tried once, which makes 2. A refused date fails whichever kind of text goes with it.
    for (const auto& [name, calls] : {std::pair{"ORA", 3U}, {"MSSQL", 2U}}) {
        connectAs(name);
        server.refusedTypes = {ParameterType::date};
        EXPECT_THROW(salaryPaid(), DatabaseError);
        EXPECT_THROW(lastSalary(), DatabaseError);
        EXPECT_EQ(server.calls.size(), calls) << name;
    }
}

TEST_F(ServerCalls, ATotalWithholdingRunAddsEveryContractAndFeeEarnersMayGoByPeriodEnd) {
    engine.gBoLiqRete = true;
    // The withholding flag alone still counts a single contract.
    EXPECT_EQ(salaryPaid(), 3'000);
    engine.gBoLiqTota = true;
    engine.gBoCLiqHon = true;
    EXPECT_EQ(salaryPaid(), 3'500);
    engine.gBoZ0000082 = true;
    // By period end the 2,000 belongs to April, which leaves 1,000 + 500 of the other contract.
    EXPECT_EQ(salaryPaid(), 1'500);
}

TEST_F(ServerCalls, TheQueryGivesTheServersBaseAndTheNetQuantityOfMarkedConcepts) {
    const auto byQuery = [&](DateRange window, PaidBy dating) {
        return figuresOf(engine.ProcStpCalBaseSQL(contract, basePrototype, window, dating));
    };
    EXPECT_EQ(byQuery(march, PaidBy::accrual), marchBase);
    // The 8 of overtime less the 1 of the loan: a deduction's quantity is subtracted.
    EXPECT_EQ(engine.gExCanHola, 8 - 1);
    // Without the 2,000 the salary is 1,000, so earnings are 1,000 + 400 and the base is 1,400 -
    // 200.
    EXPECT_THAT(byQuery(march, PaidBy::periodEnd), ElementsAre(1'200, 1'400, 200, 1'000));
    EXPECT_THAT(byQuery(monthOf(on("2025-06-01")), PaidBy::accrual), ElementsAre(0, 0, 0, 0));
    // An empty window has to reset the quantity, not leave the 7 of an earlier query.
    EXPECT_EQ(engine.gExCanHola, 0);

    // Of the incapacity concepts, only the first is part of the fixed base. They are the company's, read at set-up.
    insert("nm_painc", {{"cod_conc", loan}});
    // Overtime goes in second but has the lower code, and it is the one that counts: its 400 lifts
    // the fixed part from 3,000 to 3,400, while the loan changes nothing.
    insert("nm_painc", {{"cod_conc", overtime}});
    engine.InicializarDtmLibnomina();
    EXPECT_THAT(byQuery(march, PaidBy::accrual), ElementsAre(3'200, 3'400, 200, 3'400));
    EXPECT_THAT(base(), ElementsAre(3'200, 3'400, 200, 3'400));
}

} // namespace
} // namespace nomina
