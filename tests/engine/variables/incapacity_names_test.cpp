/*
 * Checks the day counts for sick leave by kind and for paid absences, and the salary value of a
 * concept's absences. An incapacity is stored as an absence and a certificate joined by one
 * number, and the counts depend on the period stood on. Some names read what an earlier one left
 * in the engine, so they have to be asked in a set order.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class IncapacityNames : public PayrollWithNames {
protected:
    void addIncapacity(std::string_view kind, DateRange days) {
        // The number is raised here and reused in the certificate below; both rows need the same
        // one to be matched.
        addAbsence(sickLeave, days, {{"rmt_dias", ++certificates_}});
        insert("nm_incap", {{"rmt_dias", certificates_},
                            {"rmt_inca", certificates_},
                            {"tip_inca", kind},
                            {"fec_desd", days.from},
                            {"fec_hast", days.to},
                            {"num_dias", days.to - days.from + 1}});
    }

    void addPaidLeave(DateRange days, Extended quantity) {
        insert("nm_ausen", {{"cod_conc", paidLeave},
                            {"tip_ause", "R"},
                            {"fec_inic", days.from},
                            {"fec_desd", days.from},
                            {"fec_hast", days.to},
                            {"can_ause", quantity}});
    }

private:
    int certificates_ = 0;
};

TEST_F(IncapacityNames, EachKindHasItsName) {
    addIncapacity("IGE", inMarch(3, 3));
    addIncapacity("ATR", inMarch(5, 6));
    addIncapacity("EPR", inMarch(10, 13));
    addIncapacity("LMA", inMarch(20, 27));
    addAbsence(unpaidLeave, inMarch(28, 30), {{"rmt_dias", 9}});
    // The flag holds the concept whose days IGE_M180 counts, here the three of unpaid leave.
    setFlag("Z0000095", std::to_string(unpaidLeave));
    stand(march);
    expectAnswers({{"DIA_IGET", 1}, {"DIA_ATRT", 2}, {"DIA_EPRT", 4}, {"DIA_LMAT", 8}, {"IGE_M180", 3}});
    expectAnswers({{"DIA_INCA", 15}, {"DIA_INCP", 0}});

    stand(inMarch(23, 31));
    // Of the leave from the 20th to the 27th, 5 days fall in this period, whereas DIA_IMES still
    // counts the whole month: 1 + 2 + 4 + 8.
    expectAnswers({{"DIA_INGE", 5}, {"DIA_INTO", 8}, {"DIA_IMES", 15}});
}

TEST_F(IncapacityNames, DaysAlreadyPaidAreLeftOutExceptInASettlement) {
    addIncapacity("IGE", inMarch(5, 14));
    for (const auto& [settlement, days] : {std::pair{false, 4}, {true, 10}}) {
        stand(march);
        // Days before the 11th count as paid already, which leaves the 11th to the 14th; a
        // settlement takes all 10.
        engine.gDtFec_Cont = on("2025-03-11");
        engine.gBofec_cont = settlement;
        EXPECT_EQ(ask("DIA_INCA"), days);
    }
}

TEST_F(IncapacityNames, The31stIsThatOfTheLastCountMade) {
    addIncapacity("IGE", between("2025-03-30", "2025-04-02"));
    stand(march);
    // Nothing has been counted yet, so there is no 31st to report. DIA_INCA then leaves 1, and the
    // count for DIA_IGET overwrites it with 0.
    EXPECT_EQ(ask("DIA_IN31"), 0);
    ask("DIA_INCA");
    expectAnswers({{"DIA_IN31", 1}, {"DIA_IGET", 4}, {"DIA_IN31", 0}});
}

TEST_F(IncapacityNames, DaysInThePrePayrollAreCountedOnRequest) {
    update("nm_conce", {{"num_peri", 2}});
    insert("nm_painc", {{"cod_conc", 43}});
    addPaid("nm_preno", sickLeave, march.to, {0, 10});
    addPaid("nm_preno", 43, march.from, {0, 3});
    // Dated before March, this row is left out, as is the paid leave below, whose concept is not
    // one of those counted.
    addPaid("nm_preno", 43, march.from - 1, {0, 20});
    addPaid("nm_preno", paidLeave, march.to, {0, 40});
    stand(march);
    EXPECT_EQ(ask("DIA_INPA"), 0);

    engine.gBodia_inpa = true;
    database->execute("ALTER TABLE nm_painc RENAME TO away");
    EXPECT_THROW(ask("DIA_INPA"), DatabaseError);
    database->execute("ALTER TABLE away RENAME TO nm_painc");
    // The request outlived the failed question. The 10 days of sick leave are halved by the 2 in
    // num_peri, the 3 of concept 43 are taken whole, and answering clears the request.
    EXPECT_EQ(ask("DIA_INPA"), 5 + 3);
    EXPECT_FALSE(engine.gBodia_inpa);
}

TEST_F(IncapacityNames, PaidAbsencesCountOverTheMonthButAreSortedOverThePeriod) {
    addCalendar(march, {on("2025-03-24")});
    addPaidLeave(inMarch(3, 5), 2.5);
    addPaidLeave(inMarch(16, 24), 9);
    stand(inMarch(16, 31));
    // The month's 2.5 and 9 days give 11, without the half. In the period, the 16th and 23rd are
    // Sundays, the 24th is the holiday and the other 6 are working days, Saturday included.
    expectAnswers({{"DIA_AUSR", 11}, {"DIA_DAUR", 2}, {"DIA_HAUR", 6}, {"DIA_FAUR", 1}});
}

TEST_F(IncapacityNames, AConceptsAbsencesAreValuedAtTheSalaryOfEachDay) {
    addConcept(50, {{"cod_acum", paidLeave}});
    addPaidLeave(between("2025-02-25", "2025-03-02"), 6);
    addPaidLeave(inMarch(8, 12), 5);
    stand(march);
    engine.gSmCodConc = 50;
    // Two days of the first absence fall in March and five come from the second; without a salary
    // on record they are worth 0.
    expectAnswers({{"DIA_AUSC", 7}, {"SUE_AUSC", 0}});

    insert("nm_hsuel", {{"rmt_hsue", 3}, {"fec_nove", on("2025-03-11")}, {"sue_basi", 3'600'000}});
    // For two salaries of the same date the higher rmt_hsue prevails, so the 11th and 12th are
    // paid at 3,600,000 / 30 = 120,000.
    insert("nm_hsuel", {{"rmt_hsue", 2}, {"fec_nove", on("2025-03-11")}, {"sue_basi", 9'000'000}});
    EXPECT_EQ(ask("SUE_AUSC"), 2 * 120'000);
    insert("nm_hsuel", {{"rmt_hsue", 1}, {"fec_nove", on("2024-01-01")}, {"sue_basi", 3'000'000}});
    // The five days before the 11th take the salary of 2024, at 100,000 a day.
    EXPECT_EQ(ask("SUE_AUSC"), 5 * 100'000 + 2 * 120'000);

    // A concept that names itself in cod_acum counts no absences of its own.
    update("nm_conce", {{"cod_acum", paidLeave}});
    engine.gSmCodConc = paidLeave;
    EXPECT_EQ(ask("DIA_AUSC"), 0);
}

} // namespace
} // namespace nomina
