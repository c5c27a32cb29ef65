/*
 * Fills an empty schema with the demo company inside one transaction, so that a failure commits
 * nothing. The calendar days and monthly periods are computed here and inserted row by row.
 * Embedded scripts supply the rest; the contracts script runs last, after a temporary table has
 * been filled with the employee codes and their profiles.
 */
#include "db/demo.hpp"

#include "embedded/demo_company_sql.hpp"
#include "embedded/demo_contracts_sql.hpp"
#include "embedded/demo_variables_sql.hpp"
#include "platform/core/calendar.hpp"

namespace nomina {
namespace {

constexpr int firstYear = 2024;
constexpr int lastYear = 2025;

constexpr std::string_view addDay = R"(
    INSERT INTO gn_calen (cod_empr, ini_tipc, cod_tipc, fec_cale, tip_dias, ind_labo) VALUES (1, 'BI', 1, :day, :kind, :works))";

constexpr std::string_view addPeriod = R"(
    INSERT INTO nm_perio (cod_empr, cod_pare, fec_desd, fec_hast, num_peri, num_mese, per_mese, per_cier)
    VALUES (1, 1, :first, :last, :month, :month, 1, 'N'))";

// The profiles repeat in a cycle: with 12 of them, n = 12 gives code 1013 and profile 1 + 12 % 12
// = 1 again. The recursion starts from a fixed row, so even zero contracts yield one employee.
constexpr std::string_view addEmployees = R"(
    WITH RECURSIVE counted (n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM counted WHERE n + 1 < :contracts)
    INSERT INTO demo_employees SELECT :first + n, 1 + n % :profiles FROM counted)";

/// The two databases share no date arithmetic, so the days and months are counted here. The scripts mark the holidays.
void addCalendarAndPeriods(SDatabase& database) {
    for (Date day(firstYear, january, 1); day.year() <= lastYear; ++day) {
        const bool sunday = day.weekday() == Weekday::sunday;
        database.execute(addDay, {day, sunday ? "D" : "H", sunday ? "N" : "S"});
        if (day.day() == 1)
            database.execute(addPeriod, {day, UltimoDiaDelMes(day), day.month()});
    }
}

} // namespace

void createDemoCompany(SDatabase& database, int contracts) {
    Transaction transaction(database);
    addCalendarAndPeriods(database);
    database.executeScript(embedded::demo_company_sql);
    database.executeScript(embedded::demo_variables_sql);
    database.executeScript("CREATE TEMPORARY TABLE demo_employees (cod_empl BIGINT PRIMARY KEY, profile INTEGER)");
    database.execute(addEmployees, {contracts, firstDemoEmployee, demoProfiles});
    database.executeScript(embedded::demo_contracts_sql);
    transaction.commit();
}

} // namespace nomina
