/*
 * Checks how the engine derives the start of a window from its end, a unit and a count, and how it
 * looks up pay periods. The fixture shortens the call to the start date and can list three
 * fortnights for the tests that need them. Starts are inclusive, and much of the table below
 * concerns ends of months, where a plain subtraction would land on a 31st or in the last days of
 * February.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/absences.hpp"

namespace nomina {
namespace {

class Windows : public Payroll {
protected:
    Date startOf(char unit, int count, std::string_view end, const PaySchedule& schedule = {'P', 1, 0}) {
        return engine.pNmCalFecPeriodo(WindowUnit{unit}, count, on(end), schedule).from;
    }

    /// From 1 March to 15 April.
    void addFortnights() {
        // The periods are written out of order, so a lookup that trusted the order of insertion
        // would show up.
        for (const DateRange days : {between("2025-04-01", "2025-04-15"), between("2025-03-01", "2025-03-15"),
                                     between("2025-03-16", "2025-03-31")})
            insert("nm_perio", {{"cod_pare", 1},
                                {"fec_desd", days.from},
                                {"fec_hast", days.to},
                                {"per_mese", days.from.day() == 1 ? 1 : 2}});
    }
};

TEST_F(Windows, StartSoManyUnitsBeforeTheirEnd) {
    struct Case {
        char unit;
        int count;
        const char* end;
        const char* start;
    };
    for (const auto& [unit, count, end, start] :
         std::vector<Case>{{'D', 10, "2025-03-15", "2025-03-06"}, {'D', 0, "2025-03-15", "2025-03-16"},
                           {'S', 2, "2025-03-15", "2025-03-02"},  {'S', 1, "2025-04-06", "2025-04-01"},
                           {'S', 0, "2025-04-06", "2025-03-31"},  {'M', 1, "2025-04-30", "2025-04-01"},
                           {'M', 1, "2025-02-28", "2025-02-01"},  {'M', 1, "2025-03-15", "2025-02-16"},
                           {'M', 1, "2024-03-28", "2024-03-01"},  {'M', 0, "2025-03-17", "2025-03-01"},
                           {'A', 1, "2024-02-29", "2023-03-01"},  {'A', 4, "2024-02-29", "2020-02-29"},
                           {'A', 1, "2025-07-30", "2024-08-01"},  {'A', 0, "2025-07-30", "2025-01-01"},
                           {'E', 1, "2025-12-31", "2025-07-01"},  {'E', 1, "2025-03-31", "2024-10-01"},
                           {'E', 1, "2023-08-31", "2023-03-01"},  {'E', 1, "2024-08-31", "2024-02-29"},
                           {'E', 1, "2023-08-29", "2023-03-01"},  {'E', 1, "2024-08-30", "2024-03-01"},
                           {'E', 0, "2025-06-30", "2025-01-01"},  {'E', 0, "2025-08-10", "2025-07-01"}})
        EXPECT_EQ(startOf(unit, count, end), on(start)) << count << unit << " to " << end;
}

TEST_F(Windows, ASettlementKeepsAStartOnThe31stForOtherDatesThanItsOwn) {
    engine.gStTipLiqu = "D";
    engine.GDtFec_liqu = on("2025-05-10");
    // A month back from 30 April gives 30 March, and the next day is the 31st. It is kept while
    // the settlement has another date and moved to 1 April once the dates agree.
    EXPECT_EQ(startOf('M', 1, "2025-04-30"), on("2025-03-31"));
    engine.GDtFec_liqu = on("2025-04-30");
    EXPECT_EQ(startOf('M', 1, "2025-04-30"), on("2025-04-01"));
}

TEST_F(Windows, PayPeriodsAreListedOrOfFixedLength) {
    addFortnights();
    // The running period counts as the first, so two periods to 10 April start on 16 March. Asking
    // for more than are listed stops at the earliest one.
    EXPECT_EQ(startOf('P', 0, "2025-03-20"), on("2025-03-16"));
    EXPECT_EQ(startOf('P', 2, "2025-04-10"), on("2025-03-16"));
    EXPECT_EQ(startOf('P', 5, "2025-04-10"), on("2025-03-01"));
    // A schedule of type D ignores the list and uses its length: 2 * 14 days to the 28th start on
    // the 1st. A count of 0 gives one length, from the 15th.
    EXPECT_EQ(startOf('P', 2, "2025-03-28", {'D', 0, 14}), on("2025-03-01"));
    EXPECT_EQ(startOf('P', 0, "2025-03-28", {'D', 0, 14}), on("2025-03-15"));
    EXPECT_EQ(engine.UltimoDiaDelPeriodo(1, on("2025-03-16")), march.to);
    EXPECT_EQ(engine.UltimoDiaDelPeriodo(1, on("2025-04-16")), Date());

    // A date outside the listed periods is an error here, while UltimoDiaDelPeriodo answers it
    // with an empty date.
    EXPECT_THROW(startOf('P', 0, "2025-04-16"), Error);
    EXPECT_THROW(startOf('P', 1, "2025-02-28"), Error);
    EXPECT_THROW(startOf('P', 1, "2025-03-20", {'X', 1, 0}), Error);
    EXPECT_THROW(startOf('X', 1, "2025-03-20"), Error);
}

TEST_F(Windows, AVacationTouchesFirstAndSecondPeriods) {
    addFortnights();
    stand(march);
    EXPECT_EQ(engine.PNmPeriodos(contract, 1).first, 0);
    addPaid("nm_preno", vacationConcept, march.to, {},
            {{"fec_inic", on("2025-03-15")}, {"fec_fina", on("2025-04-01")}});
    const PeriodCounts counts = engine.PNmPeriodos(contract, 1);
    // One day is enough to touch a period: the vacation has only the 15th in the first fortnight
    // of March and only 1 April in the next month's, which makes two first periods and one second.
    EXPECT_EQ(counts.first, 2);
    EXPECT_EQ(counts.second, 1);
}

TEST_F(Windows, ThePreviousTwoMonthBlock) {
    // Blocks begin in odd months, and the one holding the date is skipped. February therefore goes
    // back to November and December of the year before, and the last day of a leap February is
    // kept.
    EXPECT_EQ(engine.FechasBimestreAnterior(on("2025-02-10")), between("2024-11-01", "2024-12-31"));
    EXPECT_EQ(engine.FechasBimestreAnterior(on("2024-03-01")), between("2024-01-01", "2024-02-29"));
    EXPECT_EQ(engine.FechasBimestreAnterior(on("2025-12-31")), between("2025-09-01", "2025-10-31"));
}

} // namespace
} // namespace nomina
