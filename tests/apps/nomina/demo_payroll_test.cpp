/*
 * Runs the payroll of the demo company through the command line and compares the stored rows with
 * amounts worked out by hand or with those of another run. A test starts from a fresh DemoCompany,
 * changes its tables with SQL where the case needs it, liquidates one or more periods and reads
 * the result back with paid, rows or written. Employees are numbered from 1001. As paid does not
 * filter by period, the lines of several runs for one employee come back together.
 */
#include "demo_fixture.hpp"
#include "engine/variables/built_in.hpp"

namespace nomina {
namespace {

using testing::Contains;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;

TEST(DemoPayroll, MarchAgreesWithTheWorkingByHand) {
    const DemoCompany demo;
    const Printed printed = demo.liquidateMarch();
    ASSERT_EQ(printed.code, ExitCode::success) << printed.out;

    // The entry at index i belongs to employee 1001 + i, and its lines are ordered by concept and
    // then value, as paid sorts them. In the first, 50 and 51 are 4 % of the salary: 1,423,500 ×
    // 0.04 = 56,940. The 200,000 of concept 20 stays out of that base.
    const std::vector<Words> expected{
        {"1 1423500", "20 200000", "50 56940", "51 56940"},
        // The hour is 6,189.13; the contributions are on 1,611,031.
        {"1 1423500", "10 12378", "11 77364", "12 43324", "13 17330", "14 37135", "20 200000", "50 64441", "51 64441"},
        {"1 980000", "20 93333", "50 39200", "51 39200"},   // 14 days
        {"1 3300000", "50 132000", "51 132000"},            // half a month at each salary
        {"1 2000000", "20 166667", "50 80000", "51 80000"}, // 25 days
        // Contributions on 70 %. Tax on 14,055,000: 28 % of what exceeds 150 units, plus 10 units.
        {"2 20000000", "50 560000", "51 560000", "52 140000", "53 2342000"},
        {"1 1800000", "20 200000", "50 72000", "51 72000", "62 928000"}, // half of 1,856,000
        {"1 2500000", "20 200000", "50 100000", "51 100000", "60 215300"},
        {"1 2430000", "20 180000", "40 180000", "50 104400", "51 104400"}, // three days at two thirds
        {"1 4000000", "15 2400000", "50 256000", "51 256000", "52 64000"}, // 87.7 units: no tax
        {"1 12000000", "50 480000", "51 480000", "52 120000", "53 700000", "62 900000"},
        {"1 3200000", "50 128000", "51 128000", "61 800000"},
    };
    // The increment sits in the call to paid, after SCOPED_TRACE has taken the number, so a
    // failure names the employee whose lines are compared.
    for (int employee = 1001; const Words& lines : expected) {
        SCOPED_TRACE(employee);
        Words paid = demo.paid(employee++);
        std::erase_if(paid, [](const std::string& line) { return line.starts_with('7'); }); // the provisions
        EXPECT_EQ(paid, lines);
    }
    // The limit let 928,000 through, half of 2,000,000 less the two contributions of 72,000. The
    // 172,000 that did not fit is kept here, marked N until a later run takes it up.
    EXPECT_THAT(demo.rows("SELECT cod_empl, cod_conc, val_nove, nov_gene FROM nm_nosde"),
                ElementsAre("1007 62 172000 N"));
    // In these patterns a dot matches any character, so the thousands separator is not pinned
    // down, and " +" allows for columns of any width.
    EXPECT_THAT(printed.out, ContainsRegex("1007  1 +Gloria Mosquera Lemos +2.000.000 +1.072.000 +928.000\n"));
    EXPECT_THAT(printed.out, ContainsRegex("Total +59.064.531 +10.355.262 +48.709.269\n"));
    EXPECT_THAT(printed.out, HasSubstr("Empleado 1007, contrato 1: Concepto(62) El empleado pasa el nivel"));
}

TEST(DemoPayroll, ProvisionsAverageTheVariablePay) {
    const DemoCompany demo;
    demo.liquidateMarch();
    // One twelfth of salary plus concept 20: 1,623,500 / 12 = 135,292. Concept 72 is 12 % of 71,
    // and 73 is the salary alone over 24.
    EXPECT_THAT(demo.paid(1001), IsSupersetOf({"70 135292", "71 135292", "72 16235", "73 59313"}));
    // Commissions of 1,200,000 and, in March, 2,400,000: 1,600,000 over the semester and 1,300,000 over the year.
    EXPECT_THAT(demo.paid(1010), IsSupersetOf({"70 466667", "71 441667", "72 53000", "73 166667"}));
    // 75 days at 3,000,000 and 15 at 3,600,000; over the year, 345 and 15.
    EXPECT_THAT(demo.paid(1004), IsSupersetOf({"70 258333", "71 252083"}));
}

TEST(DemoPayroll, AgreesWithThePublishedResults) {
    const DemoCompany demo;
    runNomina(demo.command("2024-02-01", "2024-02-29") + Words{"--empleado", "1001"});
    EXPECT_THAT(demo.paid(1001), IsSupersetOf({"1 1300000", "20 162000", "50 52000", "51 52000"}));

    // Half a year on prototype 2 pays half of 1,423,500 + 200,000, which is 811,750.
    runNomina(demo.command("2025-01-01", "2025-06-30", "2") + Words{"--empleado", "1001", "--tipo", "P"});
    EXPECT_THAT(demo.paid(1001), Contains("30 811750"));

    // With a quantity of one, each line shows its hourly rate: 6,189.13 times 1, 1.25 and 1.75.
    demo->execute("UPDATE nm_noved SET can_nove = 1");
    demo.liquidateMarch({"--empleado", "1002"});
    EXPECT_THAT(demo.paid(1002), IsSupersetOf({"10 6189", "11 7736", "12 10831"}));

    // Concept 60 is a fifth of what the salary exceeds the minimum by: (2,000,000 - 1,000,000) / 5
    // = 200,000. In March it was (2,500,000 - 1,423,500) / 5 = 215,300.
    demo->executeScript("UPDATE nm_param SET sal_minl = 1000000; UPDATE nm_contr SET sue_basi = 2000000");
    demo.liquidateMarch({"--empleado", "1008"});
    EXPECT_THAT(demo.paid(1008), Contains("60 200000"));
}

TEST(DemoPayroll, WhatTheLimitCutIsTakenUpOnceThereIsRoom) {
    const DemoCompany demo;
    demo.liquidateMarch({"--empleado", "1007"});
    // A smaller instalment leaves room under the limit of 928,000: April deducts 500,000 + 172,000
    // = 672,000, and the pending row turns from N to S.
    demo->execute("UPDATE nm_noved SET val_cuot = 500000");
    runNomina(demo.command("2025-04-01", "2025-04-30") + Words{"--empleado", "1007"});
    EXPECT_THAT(demo.paid(1007), IsSupersetOf({"62 672000", "62 928000"}));
    EXPECT_THAT(demo.rows("SELECT nov_gene FROM nm_nosde"), ElementsAre("S"));
}

TEST(DemoPayroll, ASettlementDeductsWhatIsLeftOfALoanOnce) {
    const DemoCompany demo;
    demo->execute("UPDATE nm_noved SET sal_nove = 2000000");
    // The first half of March already takes one instalment of 900,000, so the settlement finds
    // 1,100,000 of the 2,000,000 left. It also pays just the days from the 16th to the 20th.
    runNomina(demo.command("2025-03-01", "2025-03-15") + Words{"--empleado", "1011"});
    const Printed settled =
        runNomina(demo.command("2025-03-01", "2025-03-20") + Words{"--empleado", "1011", "--tipo", "D"});
    ASSERT_EQ(settled.code, ExitCode::success) << settled.out;
    EXPECT_THAT(
        demo.rows("SELECT cod_conc, val_acum FROM nm_preno WHERE tip_nomi = 'D' AND cod_conc IN (1, 62) ORDER BY 1"),
        ElementsAre("1 2000000", "62 1100000")); // five more days; the balance less one instalment
}

TEST(DemoPayroll, CataloguesEveryBuiltInName) {
    // The comparison is by position, so builtInNames must give its names in the order in which the
    // database sorts them.
    const std::vector<std::string_view> builtIn = builtInNames();
    EXPECT_EQ(DemoCompany().rows("SELECT cod_vari FROM nm_forln WHERE tip_vari = 'N' ORDER BY cod_vari"),
              Words(builtIn.begin(), builtIn.end()));
}

TEST(DemoPayroll, EveryEngineNameAndDatabaseWritesTheSameRows) {
    const Words expected = unbrokenMarch();
    // Guards against a comparison of two empty or nearly empty results, which would pass without
    // showing anything.
    ASSERT_GT(expected.size(), 150U);
    const std::vector<std::pair<Backend, std::string>> cases{{Backend::sqlite, "SYBASE"},   {Backend::sqlite, "ORA"},
                                                             {Backend::sqlite, "INFORMIX"}, {Backend::sqlite, "PG"},
                                                             {Backend::postgresql, "PG"},   {Backend::odbc, "PG"}};
    for (const auto& [backend, engine] : cases) {
        const DemoCompany demo(backend);
        SCOPED_TRACE(demo.name() + " as " + engine);
        const Printed printed = demo.liquidateMarch({"--motor", engine});
        EXPECT_EQ(printed.code, ExitCode::success) << printed.out << printed.err;
        EXPECT_EQ(demo.written(), expected);
    }
}

TEST(DemoPayroll, AContractIsPaidTheSameAloneFirstOrLast) {
    const DemoCompany alone(Backend::sqlite, 24);
    // Runs from the last employee to the first, one at a time. The order of the runs does not show
    // in the comparison, because writtenIn sorts by employee.
    for (int employee = 1024; employee > 1000; --employee)
        alone.liquidateMarch({"--empleado", std::to_string(employee)});
    EXPECT_EQ(alone.written(), unbrokenMarch(24));
}

TEST(DemoPayroll, AQuoteInTheContractAndThirteenFiguresInTheCodeChangeNothing) {
    const DemoCompany plain;
    plain.liquidateMarch();
    for (const Backend backend : {Backend::sqlite, Backend::postgresql}) {
        const DemoCompany odd(backend);
        // Employee 1001 becomes 9999999991001. The tables below get the same shift, so that their
        // rows still belong to the same employees; the doubled quote in the SQL stores a single
        // one.
        odd->execute("UPDATE bi_emple SET cod_empl = cod_empl + 9999999990000");
        for (const std::string table :
             {"nm_contr", "nm_disrf", "nm_hsuel", "nm_noved", "nm_diasn", "nm_incap", "nm_acumu"})
            odd->execute("UPDATE " + table + " SET cod_empl = cod_empl + 9999999990000, nro_cont = 'O''Neil \"1'");
        EXPECT_EQ(odd.liquidateMarch({"--empleado", "9999999991001-9999999991012"}).code, ExitCode::success);
        for (int employee = 1001; employee <= 1012; ++employee)
            EXPECT_EQ(odd.paid(9'999'999'990'000 + employee), plain.paid(employee));
    }
}

} // namespace
} // namespace nomina
