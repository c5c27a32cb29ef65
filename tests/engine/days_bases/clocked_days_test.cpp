/*
 * Checks how the engine counts business days from clock entries, either as the best unbroken run
 * in a span or within the acting posts around a novelty's date. A day needs both an entry in
 * nm_ctrre and a shift in nm_srotf, so clockIn() writes the two together.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/absences.hpp"

namespace nomina {
namespace {

class ClockedDays : public PayrollWithAbsences {
protected:
    const Calendar calendar{.code = 1};

    ClockedDays() {
        addCalendar(march);
        stand(march);
    }

    void clockIn(std::initializer_list<int> days) {
        for (const int day : days) {
            insert("nm_ctrre", {{"fec_sist", Date(2025, 3, day)}});
            insert("nm_srotf", {{"fec_desd", Date(2025, 3, day)}});
        }
    }

    void addPost(DateRange days) { insert("nm_encar", {{"fec_ienc", days.from}, {"fec_fenc", days.to}}); }

    Extended daysAround(int day) {
        return engine.CalcDiasHabilesMarcaciones(contract, commercial, calendar, march, Date(2025, 3, day));
    }
};

TEST_F(ClockedDays, TheRunIsTheOneWithMostClockedDays) {
    clockIn({3, 4, 7, 8, 10, 12, 13});
    insert("nm_ctrre", {{"fec_sist", on("2025-03-11")}}); // Without a shift.
    // The runs are 3 to 4, 7 to 10 and 12 to 13. Sunday the 9th neither breaks the second nor
    // counts in it.
    const ClockedRun run = engine.DiasHabilesContinuosMarcacion(contract, calendar, inMarch(3, 13));
    EXPECT_EQ(run.businessDays, 3);
    EXPECT_EQ(run.span, inMarch(7, 10));
}

TEST_F(ClockedDays, AdjoiningPostsExtendTheRunWithTheirDaysOfRest) {
    clockIn({8, 10, 11, 12, 13, 14, 15, 17, 20, 21});
    addPost(inMarch(11, 13));
    addPost(inMarch(20, 21));
    EXPECT_EQ(daysAround(12), 3);
    // This adds the 8th, the 10th and the Sunday between them; the 5th to the 7th were not
    // clocked.
    addPost(inMarch(5, 10));
    EXPECT_EQ(daysAround(12), 3 + 3);
    // The 14th, 15th and 17th count with Sunday the 16th. No post covers the 19th, so the 20th and
    // 21st stay apart.
    addPost(inMarch(14, 18));
    EXPECT_EQ(daysAround(12), 3 + 3 + 4);
}

TEST_F(ClockedDays, ANoveltyOutsideEveryPostIsRefused) {
    addPost(inMarch(11, 13));
    try {
        daysAround(5);
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "No se Encuentra Registro en Encargos para la Novedad de Fecha 05/03/2025");
    }
}

} // namespace
} // namespace nomina
