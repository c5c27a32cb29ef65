/*
 * Checks how absences recorded in nm_ausen become hours and days of a pay window. The fixture
 * writes one absence per call, and the engine then clips it to March and either converts it to
 * hours, at eight a day, or sorts its days with the calendar.
 */
#include "tests/engine/fixture/absences.hpp"

namespace nomina {
namespace {

class PaidAbsences : public PayrollWithAbsences {
protected:
    // The last day is inclusive: 5 days add int(4.5) = 4 to the first date, and half a day adds 0,
    // so it ends on the day it starts.
    void report(int conceptCode, std::string_view first, double days, std::string_view kind = "R") {
        insert("nm_ausen", {{"cod_conc", conceptCode},
                            {"tip_ause", kind},
                            {"fec_inic", on(first)},
                            {"can_ause", days},
                            {"fec_desd", on(first)},
                            {"fec_hast", on(first) + static_cast<int>(days - 0.5)}});
    }
};

TEST_F(PaidAbsences, HoursAreThoseInsideTheWindow) {
    stand(march);
    // An absence running past March loses the 31st: five days from the 29th give two days, 16
    // hours, and sixty days from 20 February give 30 days, 240 hours. One that ends on the 31st
    // keeps it, so two days from the 30th also give 16.
    for (const auto& [first, days, hours] : std::vector<std::tuple<const char*, double, int>>{{"2025-02-28", 5, 32},
                                                                                              {"2025-02-26", 3, 0},
                                                                                              {"2025-03-30", 2, 16},
                                                                                              {"2025-03-29", 5, 16},
                                                                                              {"2025-03-10", 0.5, 4},
                                                                                              {"2025-02-20", 60, 240},
                                                                                              {"2025-04-01", 2, 0}}) {
        clear("nm_ausen");
        report(paidLeave, first, days);
        EXPECT_EQ(engine.AusenciasRemuneradas(employee(), march), hours) << days << " from " << first;
    }
}

TEST_F(PaidAbsences, VacationsAndUnpaidAbsencesCountOnlyAmongAllAbsences) {
    report(paidLeave, "2025-03-03", 1);
    report(unpaidLeave, "2025-03-05", 2, "N");
    report(vacationConcept, "2025-03-10", 4);
    report(sickLeave, "2025-03-17", 8);
    stand(march);
    // Only the one day of paid leave counts here, 1 * 8. The second sum takes 1 + 2 + 4 days, 7 *
    // 8 = 56, so the eight days of sick leave are in neither.
    EXPECT_EQ(engine.AusenciasRemuneradas(employee(), march), 8);
    EXPECT_EQ(engine.VacacionesDisfrutadas(employee(), march), 56);
}

TEST_F(PaidAbsences, DaysAreSplitByTheirKind) {
    addCalendar(between("2025-02-25", "2025-03-31"), {on("2025-03-24")});
    // 22 March is a Saturday marked as not worked, so it falls into none of the three counts,
    // whereas Saturday the 1st is a business day.
    database->execute("UPDATE gn_calen SET ind_labo = 'N' WHERE fec_cale = :saturday", {on("2025-03-22")});
    report(paidLeave, "2025-02-27", 5);
    report(paidLeave, "2025-03-22", 4);
    stand(march);
    const PaidAbsenceDays days = engine.AusenciasRemuneCal(employee(), march);
    // The business days are 1, 3 and 25 March, the Sundays 2 and 23, and the holiday 24. The two
    // days of February are cut off.
    EXPECT_EQ(days.businessDays, 3);
    EXPECT_EQ(days.sundays, 2);
    EXPECT_EQ(days.holidays, 1);
}

} // namespace
} // namespace nomina
