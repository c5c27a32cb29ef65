/*
 * Runs the schema's stored procedures on SQLite and on PostgreSQL and compares the figures they
 * return with sums worked out by hand. The tests of amounts write rows with pay, adjust them with
 * plain updates where needed, and then add strangers' rows, whose large values would show in a
 * wrong total. That order matters: the updates pick no employee and could alter the strangers too.
 * Figures are compared exactly, so the fractions used are ones that a double holds exactly. The
 * last tests count dependants, first from a relative and then from declared ones.
 */
#include "schema_fixture.hpp"
#include "tests/support/values.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace nomina {
namespace {

using Figures = std::vector<double>;
using testing::UnorderedElementsAre;

// Too large for a 32-bit integer, and in single precision equal to the stranger's code, which is
// one higher. A procedure that narrows the code would therefore miss the rows or count the wrong
// ones.
constexpr double employee = 9'000'000'000'001;

class ServerProcedures : public OnEachProduct {
protected:
    /// The named outputs of each row that a procedure returns.
    std::vector<Figures> rowsOf(std::string_view procedure, std::initializer_list<Variant> inputs,
                                std::initializer_list<std::string_view> outputs) {
        std::vector<std::string> parameters;
        // The list's own size numbers the next placeholder: three inputs give ":p0, :p1, :p2", in
        // the order of the inputs.
        while (parameters.size() < inputs.size())
            parameters.push_back(fmt::format(":p{}", parameters.size()));

        std::vector<Figures> rows;
        const auto call = fmt::format("exec {} {}", procedure, fmt::join(parameters, ", "));
        for (const Row row : database->select(call, inputs)) {
            rows.emplace_back();
            for (const auto output : outputs) {
                // A null fails the test, so a procedure that finds no rows has to answer with
                // zeros.
                EXPECT_FALSE(row.isNull(output)) << output;
                rows.back().push_back(static_cast<double>(row.number(output)));
            }
        }
        return rows;
    }

    Figures figuresOf(std::string_view procedure, std::initializer_list<Variant> inputs,
                      std::initializer_list<std::string_view> outputs) {
        const auto rows = rowsOf(procedure, inputs, outputs);
        EXPECT_EQ(rows.size(), 1U);
        // With no row, at() throws and ends the test instead of reading past the end. With
        // several, the expectation above has already failed and the first row is returned.
        return rows.at(0);
    }

    /// Rows of contract, concept, date and value for the employee.
    void pay(std::string_view table, std::string_view rows) {
        // The rows go in without a company, and the update then claims those that still lack one,
        // which leaves strangers' rows alone. The employee's code is written out here and must
        // stay equal to the constant above.
        database->executeScript(fmt::format(R"(
            INSERT INTO {0} (nro_cont, cod_conc, fec_acum, val_acum) VALUES {1};
            UPDATE {0} SET cod_empr = 1, cod_empl = 9000000000001 WHERE cod_empr IS NULL;)",
                                            table, rows));
    }

    /// What no procedure may count: the same contract and concept of another company and of another employee.
    void payStrangers() {
        database->executeScript(R"(
            INSERT INTO nm_preno (cod_empr, cod_empl, nro_cont, cod_conc, fec_acum, val_acum, can_acum) VALUES
                (2, 9000000000001, 'A', 10, '2024-03-31', 7000000, 70),
                (1, 9000000000002, 'A', 10, '2024-03-31', 8000000, 80);)");
    }

    const Date march1 = on("2024-03-01");
    const Date march31 = on("2024-03-31");
};

INSTANTIATE_TEST_SUITE_P(, ServerProcedures, bothProducts, productName);

TEST_P(ServerProcedures, SumsTakeBothTablesAndBothEndsOfTheWindow) {
    // Contract A's concept 10 adds up to 200 + 400 + 400 + 850 = 1850. The 400 stands in both
    // tables on the same day and counts twice: merging equal values would give 1450. The rows a
    // day outside the window, of contract B and of concept 11 stay out.
    pay("nm_acumu", "('A', 10, '2024-02-29', 100), ('A', 10, '2024-03-01', 200), ('A', 10, '2024-03-15', 400)");
    pay("nm_preno", "('A', 10, '2024-03-15', 400), ('A', 10, '2024-03-31', 850), ('A', 10, '2024-04-01', 1600), "
                    "('B', 10, '2024-03-15', 3200), ('A', 11, '2024-03-15', 6400)");
    // Two rows of each table count, so the quantity is 2 x 1 + 2 x 2.25 = 6.5.
    database->executeScript("UPDATE nm_acumu SET can_acum = 1; UPDATE nm_preno SET can_acum = 2.25;");
    payStrangers();

    // Concept 12 has no rows.
    for (const auto& [code, quantity, value] : {std::tuple(10, 6.5, 1850.0), std::tuple(12, 0.0, 0.0)}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(figuresOf("spNmCalPromConcepto", {1, employee, "A", march1, march31, code, "P"}, {"PDeValProm"}),
                  Figures{value});
        EXPECT_EQ(figuresOf("spNmCalCanConcepto", {1, employee, "A", march1, march31, code}, {"PDeCanConc"}),
                  Figures{quantity});
        // This procedure takes the concept before the dates, unlike the two above.
        EXPECT_EQ(figuresOf("SPNMPRENODIAS", {1, employee, "A", code, march1, march31}, {"DIAVACA", "PAGVACA"}),
                  (Figures{quantity, value}));
    }
}

TEST_P(ServerProcedures, LastValueGoesByDateThenByTableThenBySequence) {
    pay("nm_preno", "('A', 10, '2024-03-05', 900), ('A', 10, '2024-03-20', 300), ('A', 10, '2024-03-20', 200), "
                    "('B', 10, '2024-03-25', 600), ('A', 11, '2024-03-25', 700)");
    pay("nm_acumu", "('A', 10, '2024-03-10', 500), ('A', 10, '2024-03-20', 400)");
    // Three rows share March 20. The one in nm_preno beats the 400 in nm_acumu in spite of the
    // latter's sequence of 9, and within nm_preno sequence 1 beats the 300 that was given none, so
    // the answer is 200. Up to March 19 the latest row is the 500 of March 10, and up to March 4
    // there is none.
    database->executeScript("UPDATE nm_preno SET sec_conc = 1 WHERE val_acum = 200; UPDATE nm_acumu SET sec_conc = 9;");
    payStrangers();

    for (const auto& [to, value] : {std::pair("2024-03-04", 0.0), std::pair("2024-03-05", 900.0),
                                    std::pair("2024-03-19", 500.0), std::pair("2024-03-31", 200.0)}) {
        SCOPED_TRACE(to);
        EXPECT_EQ(figuresOf("spNmCalUltimoValor", {1, employee, "A", march1, on(to), 10}, {"PDeValProm"}),
                  Figures{value});
    }
}

// Company 2's rows are there to be ignored: read by mistake, they would make overtime part of the
// fixed base. Concept 50 has no type and counts as a deduction.
TEST_P(ServerProcedures, BasesWeighAndSignEachConceptAndLeaveThePercentageUnapplied) {
    // 10 is the salary, 20 overtime, 30 an incapacity, 40 a fixed deduction, 50 another one; 60 is not in prototype 5.
    database->executeScript(R"(
        INSERT INTO nm_parco (cod_empr, cod_suel, cod_con2) VALUES (1, 10, 40);
        INSERT INTO nm_painc (cod_empr, cod_conc) VALUES (1, 30), (2, 20);
        INSERT INTO nm_eparc (cod_empr, cod_ingr) VALUES (1, NULL), (2, 1);
        INSERT INTO nm_conce (cod_empr, cod_conc, tip_conc) VALUES
            (1, 10, 'I'), (1, 20, 'I'), (1, 30, 'I'), (1, 40, 'E'), (1, 50, NULL), (1, 60, 'I'), (2, 10, 'I');
        INSERT INTO nm_tprot (cod_empr, cod_prot, por_base) VALUES (1, 5, 70), (1, 6, 100), (2, 5, 100);
        INSERT INTO nm_proto (cod_empr, cod_prot, cod_conc, por_prom) VALUES
            (1, 5, 10, 100), (1, 5, 20, 50), (1, 5, 30, 100), (1, 5, 40, 100), (1, 5, 50, 25),
            (1, 6, 10, 100), (1, 6, 60, 100), (2, 5, 10, 100);)");
    pay("nm_acumu", "('A', 10, '2024-02-29', 999), ('A', 10, '2024-03-01', 1000), ('A', 20, '2024-03-15', 301)");
    pay("nm_preno", "('A', 10, '2024-03-31', 1000), ('A', 30, '2024-03-31', 400), ('A', 40, '2024-03-31', 60), "
                    "('A', 50, '2024-03-31', 80), ('A', 60, '2024-03-31', 999), ('B', 10, '2024-03-31', 5000)");
    payStrangers();
    const auto base = [&](std::string_view procedure, const char* contract, int prototype) {
        return figuresOf(procedure, {1, employee, contract, march1, march31, prototype},
                         {"PDePorBase", "PDeValBase", "PDeValIngr", "PDeValEgre", "PDeBasFija"});
    };

    // Earnings 1000 + 1000 + 150.5 + 400, deductions 60 + 20, fixed part 2000 + 400 - 60.
    const Figures contractA{70, 2470.5, 2550.5, 80, 2340};
    for (const auto* procedure : {"spNmCalBaseEspecial", "SPNMCALBASELEY1393"}) {
        SCOPED_TRACE(procedure);
        EXPECT_EQ(base(procedure, "A", 5), contractA);
        // A contract without rows still gets its prototype's percentage. Prototype 7 does not
        // exist, so there even the percentage is zero.
        EXPECT_EQ(base(procedure, "C", 5), (Figures{70, 0, 0, 0, 0}));
        EXPECT_EQ(base(procedure, "A", 7), (Figures{0, 0, 0, 0, 0}));
    }

    // With the flag set, the second procedure also takes contract B's 5000, which raises its base,
    // earnings and fixed part by that much. The first ignores the flag.
    database->execute("UPDATE nm_eparc SET cod_ingr = 1");
    EXPECT_EQ(base("spNmCalBaseEspecial", "A", 5), contractA);
    EXPECT_EQ(base("SPNMCALBASELEY1393", "A", 5), (Figures{70, 7470.5, 7550.5, 80, 7340}));
}

TEST_P(ServerProcedures, SettlementIsSetAgainstOtherPayrollsOfTheSameSequenceFromTheDateOn) {
    pay("nm_acumu", "('A', 10, '2024-02-29', 1), ('A', 10, '2024-03-01', 2), ('A', 10, '2024-03-15', 3)");
    pay("nm_preno", "('A', 10, '2025-01-31', 4), ('A', 10, '2024-03-15', 5), ('A', 10, '2024-03-15', 6), "
                    "('B', 10, '2024-03-15', 7), ('A', 11, '2024-03-15', 8)");
    database->executeScript(R"(
        UPDATE nm_acumu SET can_acum = 15, sec_conc = 0, tip_nomi = CASE val_acum WHEN 3 THEN 'D' ELSE 'A' END;
        UPDATE nm_preno SET can_acum = 30;
        UPDATE nm_preno SET tip_nomi = 'D' WHERE val_acum = 5;
        UPDATE nm_preno SET sec_conc = 2 WHERE val_acum = 6;)");
    payStrangers();
    const auto paid = [&](int sequence) {
        return rowsOf("spNMAjusteDefinitivo", {1, employee, "A", 10, march1, sequence}, {"val_acum", "can_acum"});
    };

    // The row of 4 counts although it is dated the next year and was given neither payroll type
    // nor sequence: there is no upper date, and a missing sequence matches 0. The values 3 and 5
    // belong to type D and stay out, 1 is too early, and 6 appears just for sequence 2.
    EXPECT_THAT(paid(0), UnorderedElementsAre(Figures{2, 15}, Figures{4, 30}));
    EXPECT_THAT(paid(2), UnorderedElementsAre(Figures{6, 30}));
}

class Dependants : public ServerProcedures {
protected:
    double countOn(std::string_view day) { return figuresOf("SPNMVALDEPE", {1, 7, on(day)}, {"PSICANDEPE"}).at(0); }

    /// Leaves the employee one relative: a verified, dependent child of ten, but for the changes given.
    void haveRelative(std::string_view changes) {
        // The update needs no condition because the table holds a single row. A change may move
        // that row to another employee or company, so the delete clears the whole table before the
        // next case.
        database->executeScript(fmt::format(R"(
            DELETE FROM bi_famil;
            INSERT INTO bi_famil (cod_empr, cod_empl, tip_rela, fec_naci, ver_fica, fam_depe, fec_indr)
                VALUES (1, 7, 'H', '2014-01-01', 'S', 'S', '2014-01-01');
            UPDATE bi_famil SET {};)",
                                            changes));
    }

    using Cases = std::vector<std::pair<std::string_view, double>>;
};

// A derived fixture does not inherit its base's instantiation, so these tests need their own.
INSTANTIATE_TEST_SUITE_P(, Dependants, bothProducts, productName);

TEST_P(Dependants, RelativesCountByAgeStudiesAndDisability) {
    // On 2024-05-10 a child born on 2005-05-11 is still eighteen and counts, while one born a day
    // earlier turns nineteen and does not. For a student the limit is twenty-four. Disability
    // lifts the age limit and the expiry date, but not the starting date. The starting and expiry
    // dates themselves still count.
    for (const auto& [changes, count] : Cases{
             {"fec_naci = '2005-05-11'", 1},
             {"fec_naci = '2005-05-10'", 0},
             {"fec_naci = '2000-05-11', tra_estu = 'E'", 1},
             {"fec_naci = '2000-05-10', tra_estu = 'E'", 0},
             {"fec_naci = NULL, tra_estu = 'E'", 0},
             {"fec_naci = '1980-01-01', est_disc = 'S'", 1},
             {"fec_naci = '1980-01-01', tip_rela = 'C'", 1},
             {"fec_vncr = '2024-05-10'", 1},
             {"fec_vncr = '2024-05-09'", 0},
             {"fec_vncr = '2024-05-09', est_disc = 'S'", 1},
             {"fec_indr = '2024-05-10'", 1},
             {"fec_indr = '2024-05-11', est_disc = 'S'", 0},
             {"ver_fica = 'N'", 0},
             {"fam_depe = 'N'", 0},
             {"cod_empl = 8", 0},
             {"cod_empr = 2", 0},
         }) {
        haveRelative(changes);
        EXPECT_EQ(countOn("2024-05-10"), count) << changes;
    }
}

TEST_P(Dependants, AChildBornOnLeapDayTurnsNineteenOnTheFirstOfMarch) {
    // Adding nineteen years to this date gives February 28 in PostgreSQL and March 1 in SQLite, so
    // a check built on that sum would differ between the products.
    haveRelative("fec_naci = '2004-02-29'");
    EXPECT_EQ(countOn("2023-02-28"), 1);
    EXPECT_EQ(countOn("2023-03-01"), 0);
}

TEST_P(Dependants, DeclaredOnesShutOutTheRelatives) {
    haveRelative("tip_rela = 'C'");
    // Declared rows of employee 7 replace the relative even when none of them counts, hence the
    // zeros. Both dates are inclusive, a missing start does not count, and a disability outlives
    // the expiry. In the last case the declaration is another employee's, so the relative counts
    // again.
    for (const auto& [declared, count] : Cases{
             {"(7, '2024-05-10', NULL, 'N'), (7, '2020-01-01', '2024-05-10', 'N')", 2},
             {"(7, '2024-05-11', NULL, 'S'), (7, NULL, NULL, 'S')", 0},
             {"(7, '2020-01-01', '2024-05-09', 'N')", 0},
             {"(7, '2020-01-01', '2024-05-09', 'S')", 1},
             {"(8, '2024-05-11', NULL, 'N')", 1},
         }) {
        database->executeScript(fmt::format(R"(
            DELETE FROM bi_hdepe;
            INSERT INTO bi_hdepe (cod_empl, fec_inic, fec_venc, dis_capa) VALUES {};
            UPDATE bi_hdepe SET cod_empr = 1;)",
                                            declared));
        EXPECT_EQ(countOn("2024-05-10"), count) << declared;
    }
}

} // namespace
} // namespace nomina
