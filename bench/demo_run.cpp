/*
 * Fills a demo payroll database, pays company 1 its March 2025 and condenses the written tables
 * into one line of text. The steps share only the database, so order matters: the run needs the
 * company's rows, and the sums take whatever the tables hold by then.
 */
#include "demo_run.hpp"

#include "apps/nomina/payroll_report.hpp"
#include "db/demo.hpp"
#include "db/schema.hpp"
#include "platform/core/errors.hpp"
#include "platform/drivers/connect.hpp"

#include <fmt/format.h>

#include <fstream>
#include <iostream>

namespace nomina {

void createDemo(const std::string& name, int contracts) {
    const auto database = connectTo(name, {.createIfMissing = true});
    createSchema(*database);
    createDemoCompany(*database, contracts);
}

void liquidateMarch(SDatabase& database, EmployeeRange employees) {
    const DateRange march{Date(2025, 3, 1), Date(2025, 3, 31)};
    // Type and simulation keep their defaults, so this is an ordinary payroll that commits
    // contract by contract.
    const PayrollRequest request{.company = 1,
                                 .prototype = 1,
                                 .period = march,
                                 .liquidation = march.to,
                                 .payment = march.to,
                                 .employees = employees};
    // Declared before the report, which keeps a reference to the console built on it.
    std::ofstream discarded("/dev/null");
    const Console console{.out = discarded, .err = std::cerr};
    PayrollRun run(database, request);
    PayrollReport report(console, request, run);
    for (const Contract& contract : run.contracts())
        report.add(run.liquidate(contract));
    report.finish();
    // Contracts skipped as already paid count too: 8 liquidated and 2 skipped of 10 pass, while
    // one failure throws.
    if (!report.isComplete())
        throw Error("Some contracts were not liquidated.");
}

std::string writtenRows(SDatabase& database) {
    // Separate subqueries, since joining the tables would repeat rows and inflate the sums.
    // Nothing filters by company or date, so earlier payrolls count as well.
    const Dataset sums = database.select(R"(
        SELECT (SELECT COUNT(*) FROM nm_preno) AS preno, (SELECT SUM(val_acum) FROM nm_preno) AS paid,
               (SELECT SUM(can_acum) FROM nm_preno) AS quantity, (SELECT COUNT(*) FROM nm_bases) AS bases,
               (SELECT SUM(val_base) FROM nm_bases) AS base, (SELECT COUNT(*) FROM nm_nosde) AS nosde,
               (SELECT SUM(val_nove) FROM nm_nosde) AS refused)");
    return fmt::format("NM_PRENO {} rows, VAL_ACUM {:.2f}, CAN_ACUM {:.4f}; NM_BASES {} rows, VAL_BASE {:.2f}; "
                       "NM_NOSDE {} rows, VAL_NOVE {:.2f}",
                       sums.integer("preno"), double(sums.number("paid")), double(sums.number("quantity")),
                       sums.integer("bases"), double(sums.number("base")), sums.integer("nosde"),
                       double(sums.number("refused")));
}

} // namespace nomina
