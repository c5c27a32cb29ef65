/*
 * Drives the nomina program through its command line against a demo company and checks its exit
 * codes, its two outputs and the rows it leaves. Each test, and each round of the one on negative
 * nets, makes its own company, because a payroll that has been written changes what the next run
 * does. Most tests adjust a few rows by SQL, settle March 2025 and compare exact amounts, so they
 * depend on the demo's figures.
 */
#include "demo_fixture.hpp"

#include <algorithm>
#include <filesystem>

namespace nomina {
namespace {

using testing::Contains;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST(CommandLine, WhatKeepsARunFromStartingGetsOneLineAndWritesNothing) {
    const DemoCompany demo;
    const TestDatabase empty(Backend::sqlite);
    const std::string missing = demo.name() + ".missing";
    // Replaces one word of a valid command, so that a case has a single thing wrong with it.
    // Position 1 is the database, 3 the company and 5 the prototype.
    const auto with = [&](std::size_t position, const std::string& word) {
        Words words = demo.command();
        words[position] = word;
        return words;
    };
    // The order of the checks matters to some cases: 2025-02-30 is no date at all, while
    // 2025-04-01 is one but falls after the end of the period. Oracle is refused for a simulation
    // whether it is named by --motor, in either case of letters, or by the input gStDrvZen.
    const std::vector<std::pair<Words, std::string>> cases{
        {{}, "«crear» o «liquidar»"},
        {{"liquidar", demo.name()}, "Falta la opción --empresa"},
        {{"crear"}, "Falta la base de datos"},
        {{"crear", demo.name()}, "ya tiene las tablas"},
        {{"crear", missing, "--contratos", "0"}, "--contratos debe ser"},
        {with(1, missing), ".missing"},
        {with(1, empty.name()), "nomina crear"},
        {with(3, "7"), "La empresa 7 no existe"},
        {with(5, "99"), "El prototipo 99 no existe"},
        {demo.command("2025-02-30"), "--desde debe ser una fecha"},
        {demo.command("2025-04-01"), "al revés"},
        {demo.command() + Words{"--pago"}, "le falta su valor"},
        {demo.command() + Words{"--rapido"}, "La opción --rapido no existe"},
        {demo.command() + Words{"--tipo", "AB"}, "--tipo debe ser una letra"},
        {demo.command() + Words{"--empleado", "9-3"}, "--empleado debe ser"},
        {demo.command() + Words{"--empleado", "5"}, "No hay contratos"},
        {demo.command() + Words{"--motor", "DB2"}, "El motor «DB2» no existe"},
        {demo.command() + Words{"--entrada", "gBoNada=S"}, "no tiene la entrada «gBoNada»"},
        {demo.command() + Words{"--entrada", "gBoInserta=1"}, "gBoInserta debe ser S o N"},
        {demo.command() + Words{"--simular", "--motor", "ora"}, "No se puede simular con ORA"},
        {demo.command() + Words{"--simular", "--entrada", "gStDrvZen=ORA"}, "No se puede simular con ORA"},
    };
    for (const auto& [words, complaint] : cases) {
        // Names the case in a failure, as the checks are the same for all.
        SCOPED_TRACE(complaint);
        const Printed printed = runNomina(words);
        EXPECT_EQ(printed.code, ExitCode::couldNotStart);
        EXPECT_THAT(printed.err, HasSubstr(complaint));
        EXPECT_EQ(std::ranges::count(printed.err, '\n'), 1);
        EXPECT_THAT(printed.out, IsEmpty());
    }
    // Checked once for all the cases, since none of them may write.
    EXPECT_THAT(demo.written(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(CommandLine, ASimulationShowsTheConceptsAndKeepsNothing) {
    const DemoCompany demo;
    // Employee 1007 alone, so that the concepts are itemised.
    const Printed printed = demo.liquidateMarch({"--empleado", "1007", "--simular"});
    EXPECT_EQ(printed.code, ExitCode::success);
    EXPECT_THAT(printed.out, ContainsRegex(" 1  × 30 +Sueldo básico +1.800.000\n"));
    EXPECT_THAT(printed.out, ContainsRegex("62 +Préstamo {30,}928.000\n"));
    EXPECT_THAT(printed.out, HasSubstr("no se guardó nada"));
    // The limit on simulating belongs to some engines and not to all: SYBASE goes through where
    // ORA is refused.
    EXPECT_EQ(demo.liquidateMarch({"--simular", "--motor", "SYBASE"}).code, ExitCode::success);
    EXPECT_THAT(demo.written(), IsEmpty());
}

/// Every line of a text, by the characters it shows, where none may be a control character.
std::vector<std::size_t> widthsOfLines(const std::string& text) {
    // Starts with one empty line, so a text that ends in a line break yields a last width of 0.
    std::vector<std::size_t> widths{0};
    for (const char byte : text) {
        EXPECT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= ' ') << static_cast<int>(byte);
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "ó", which
        // takes two bytes, adds one to the width.
        if (byte == '\n')
            widths.push_back(0);
        else if ((static_cast<unsigned char>(byte) & 0xC0U) != 0x80U)
            ++widths.back();
    }
    return widths;
}

TEST(CommandLine, ControlCharactersAndBrokenTextInTheDataReachTheTerminalEscaped) {
    const DemoCompany demo;
    // Puts an escape, a bell, a null and a byte that is not valid UTF-8 into one name, and an
    // escape into the name of the loan.
    demo->executeScript(R"(
        UPDATE bi_emple SET nom_empl = 'Ana' || char(27) || '[2J' || char(7) || char(0) || CAST(X'FF' AS TEXT) || 'Ruiz',
                            ape_empl = 'Lemos' WHERE cod_empl = 1007;
        UPDATE nm_conce SET nom_conc = 'Pr' || char(27) || '[31mstamo' WHERE cod_conc = 62)");
    const Printed itemised = demo.liquidateMarch({"--empleado", "1007", "--simular"});
    // The name is cut after it is escaped: each of the four bytes becomes four characters, and
    // "Lemos" stops at "Lem" to make 30. The amounts are 2.000.000 earned less 1.072.000 deducted,
    // which leaves 928.000.
    EXPECT_THAT(itemised.out,
                HasSubstr("\n         1007  1             Ana\\x1B[2J\\x07\\x00\\xFFRuiz Lem        2.000.000"
                          "        1.072.000          928.000\n"));
    EXPECT_THAT(itemised.out, HasSubstr("\n           62                Pr\\x1B[31mstamo  "));
    const std::vector<std::size_t> widths = widthsOfLines(itemised.out);
    // The fourth and fifth lines show the same width, so the escaped name does not push the
    // columns out of place.
    EXPECT_EQ(widths[3], 110);
    EXPECT_EQ(widths[4], 110);

    // BASE(TOT_INGR) is 14 characters long, so the escape is the 15th, which is the position that
    // the complaint below gives.
    demo->execute("UPDATE nm_conce SET fli_auto = 'BASE(TOT_INGR)' || char(27) || '* 0.04' WHERE cod_conc = 50");
    const Printed failed = demo.liquidateMarch({"--empleado", "1007", "--simular"});
    EXPECT_THAT(failed.out, HasSubstr("\n         1007  1             Ana\\x1B[2J\\x07\\x00\\xFFRuiz Lem"
                                      "                                          con error\n"));
    EXPECT_THAT(failed.out, HasSubstr(": Concepto(50) Fórmula: Se esperaba un operador y se encontró '\\x1B' en la "
                                      "posición 15\n"));
    // Called for its own check that no control character is left; the widths are not needed.
    widthsOfLines(failed.out);
    // The escaping is for display alone: the stored name still has its original bytes. It is read
    // as hexadecimal because the null and the invalid byte would not survive as text.
    EXPECT_THAT(demo.rows("SELECT hex(nom_empl) FROM bi_emple WHERE cod_empl = 1007"),
                ElementsAre("416E611B5B324A0700FF5275697A"));
}

TEST(CommandLine, InputsComeFromTheFlagsUnlessTheCommandLineSetsThem) {
    const DemoCompany demo;
    // Turns the flag on for everyone and makes the concept yield 1400 + 1200.5 = 2600.5 with the
    // input given below.
    demo->executeScript(R"(
        INSERT INTO gn_lumif (cod_vari, val_vari, pai_vari, emp_vari) VALUES ('Z0000195', '1', 0, 0);
        UPDATE nm_conce SET fli_auto = '1400 + VAL_UTIL' WHERE cod_conc = 1)");
    // The subsidy's concept is rounded to thousands while the measure lasts.
    const Words covid{"--entrada", "GBOLIQCOVID19=s",
                      "--entrada", "gDtFecFc19=2025-12-31",
                      "--entrada", "gDtFecInicPer=2025-03-01",
                      "--entrada", "gexval_util=1200.5",
                      "--entrada", "gBoInserta=N"};
    demo.liquidateMarch(covid + Words{"--empleado", "1001"});
    // The same inputs, but the flag's value of 1 is replaced by 0 from the command line.
    demo.liquidateMarch(covid + Words{"--empleado", "1002", "--entrada", "gSmZ0000195=0"});
    // 2600.5 becomes 3000 when rounded to thousands under the flag and 2601 when rounded to units
    // without it.
    EXPECT_THAT(demo.paid(1001), Contains("1 3000"));
    EXPECT_THAT(demo.paid(1002), Contains("1 2601"));
    // Empty because of gBoInserta=N, which went with both runs.
    EXPECT_THAT(demo.rows("SELECT cod_empl FROM nm_bases"), IsEmpty());
}

TEST(CommandLine, ThePeriodNumberComesFromItsRowOrElseFromTheDates) {
    const DemoCompany demo;
    // Values that the dates of March could not give, so a 4 and a 9 in the result can only come
    // from the row.
    demo->execute("UPDATE nm_perio SET per_mese = 4, num_mese = 9");
    demo.liquidateMarch({"--empleado", "1001"});
    // No row covers this period, so the numbers are worked out: the 16th to the 28th of February
    // is the second half of month 2.
    runNomina(demo.command("2026-02-16", "2026-02-28") + Words{"--empleado", "1001"});
    EXPECT_THAT(demo.rows("SELECT DISTINCT per_acum, mes_acum FROM nm_preno ORDER BY 1"), ElementsAre("2 2", "4 9"));
}

TEST(CommandLine, OnlyContractsInForceArePaidAndAnIncompleteOneIsReported) {
    const DemoCompany demo;
    // Takes five of the six contracts out, each in its own way: 1001 left before March, 1002 is
    // inactive, 1003 starts after March, 1004 lacks its related row and 1006 has no state. That
    // leaves 1005 to be paid.
    demo->executeScript(R"(
        UPDATE nm_contr SET ind_acti = 'R', fec_deja = '2025-02-28' WHERE cod_empl = 1001;
        UPDATE nm_contr SET ind_acti = 'I' WHERE cod_empl = 1002;
        UPDATE nm_contr SET fec_ingr = '2025-04-01' WHERE cod_empl = 1003;
        UPDATE nm_contr SET ind_acti = NULL WHERE cod_empl = 1006;
        DELETE FROM nm_disrf WHERE cod_empl = 1004)");
    const Printed printed = demo.liquidateMarch({"--empleado", "1001-1006"});
    // The two contracts with missing data make the run incomplete, yet 1005 is still paid.
    EXPECT_EQ(printed.code, ExitCode::incomplete);
    EXPECT_THAT(printed.out, HasSubstr("Empleado 1004, contrato 1: Al contrato le falta"));
    EXPECT_THAT(printed.out, HasSubstr("Empleado 1006, contrato 1: Al contrato le falta"));
    EXPECT_THAT(demo.rows("SELECT DISTINCT cod_empl FROM nm_preno"), ElementsAre("1005"));
}

TEST(CommandLine, ANegativeNetIsBalancedAndCarriedOverWhereTheCompanyAsksForIt) {
    // A partial payroll files its rows under another type.
    for (const Words& options : {Words{}, Words{"--motor", "SYBASE"}, Words{"--entrada", "gStTipParc=V"}}) {
        SCOPED_TRACE(testing::PrintToString(options));
        // Made anew for each set of options, so that no round meets the rows of the one before.
        const DemoCompany demo;
        // Names 45 as the concept that balances the net and 69 as the one that carries the debt,
        // and raises the loan's instalment to 2.000.000.
        demo->executeScript(R"(
            INSERT INTO nm_conce (cod_empr, cod_conc, tip_conc, red_valo) VALUES (1, 45, 'I', 'S');
            UPDATE nm_parco SET cod_rpoe = 45, cod_rpme = 69;
            UPDATE nm_pares SET tip_ende = 'N';
            UPDATE nm_noved SET val_cuot = 2000000)");
        EXPECT_EQ(demo.liquidateMarch(Words{"--empleado", "1007"} + options).code, ExitCode::success);
        // The employee earns 2.000.000 and has 144.000 of other deductions, so the larger
        // instalment brings the net to -144.000. Concept 45 adds that amount back.
        EXPECT_THAT(demo.paid(1007), Contains("45 144000"));
        // The same 144.000 is left as a deduction dated the day after the period ends, to be taken
        // from the next payroll.
        EXPECT_THAT(demo.rows("SELECT cod_empl, val_cuot, fec_pago FROM nm_noved WHERE cod_conc = 69"),
                    ElementsAre("1007 144000 01/04/2025"));
    }
}

// The rows of a payroll are its type and its date, whatever prototype wrote them.
TEST(CommandLine, SaysWhyContractsThatHoldAPayrollOfTheSameTypeAndDateAreSkipped) {
    const DemoCompany demo;
    // Pays all the contracts under type A. As nothing is skipped, the hint about --tipo must not
    // appear.
    const Printed first = demo.liquidateMarch();
    EXPECT_THAT(first.out, Not(HasSubstr("--tipo")));
    const std::string_view why = "Los ya liquidados antes tienen filas de una nómina A pagada el 31/03/2025, que se "
                                 "dejaron como estaban; otra nómina de esa fecha necesita su propio --tipo.\n";

    // Another prototype with the same type and date: all 12 contracts are skipped, and that still
    // counts as success.
    const Printed bonus = runNomina(demo.command("2025-03-01", "2025-03-31", "2"));
    EXPECT_EQ(bonus.code, ExitCode::success);
    EXPECT_THAT(bonus.out,
                HasSubstr(fmt::format("Contratos liquidados: 0. Ya liquidados antes: 12. Con error: 0.\n{}", why)));
    // A simulation would write nothing, but it skips the same contracts and gives the same reason.
    const Printed simulated = runNomina(demo.command("2025-03-01", "2025-03-31", "2") + Words{"--simular"});
    EXPECT_THAT(simulated.out, HasSubstr(fmt::format("Simulación: no se guardó nada.\n{}", why)));

    // With type P the rows no longer clash, so the same prototype and dates now pay all 12.
    const Printed ofItsOwnType = runNomina(demo.command("2025-03-01", "2025-03-31", "2") + Words{"--tipo", "P"});
    EXPECT_THAT(ofItsOwnType.out, HasSubstr("Contratos liquidados: 12. Ya liquidados antes: 0."));
    EXPECT_THAT(ofItsOwnType.out, Not(HasSubstr("--tipo")));
}

TEST(CommandLine, WarnsOfAPaymentDateThatTheBasesCannotSee) {
    const DemoCompany demo;
    // The day after the period ends brings the warning, while a date within March does not. Both
    // runs are simulations, so the first leaves no rows that could affect the second.
    EXPECT_THAT(demo.liquidateMarch({"--simular", "--pago", "2025-04-01"}).out, HasSubstr("Aviso:"));
    EXPECT_THAT(demo.liquidateMarch({"--simular", "--pago", "2025-03-28"}).out, Not(HasSubstr("Aviso:")));
}

} // namespace
} // namespace nomina
