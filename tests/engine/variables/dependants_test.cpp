/*
 * Checks how many dependants the engine counts for an employee on a given day. The family records
 * in bi_famil are used until the employee has a row in bi_hdepe; from then on the declarations
 * alone decide, even when none of them counts.
 */
#include "tests/engine/fixture/payroll.hpp"

namespace nomina {
namespace {

class Dependants : public Payroll {
protected:
    const Date day = on("2024-05-10");

    int count() { return engine.ValidarDependientes(contract.company, contract.employee, day); }
    /// With one verified relative, a dependant from that very day.
    int countWithRelative(const Fields& fields) {
        // Earlier relatives are removed so that the count is 0 or 1 for this one alone; the given
        // fields then overwrite the defaults.
        database->execute("DELETE FROM bi_famil");
        insert("bi_famil", {{"ver_fica", "S"}, {"fam_depe", "S"}, {"fec_indr", day}, {"tip_rela", "H"}});
        update("bi_famil", fields);
        return count();
    }
};

TEST_F(Dependants, AChildCountsUpTo18OrAsAStudentUpTo23OrWithADisability) {
    // Born on 11 May 2005, the child is 18 until the end of this day; born a day earlier, it turns
    // 19 and drops out. The student's limit works alike at 24.
    EXPECT_EQ(countWithRelative({{"fec_naci", on("2005-05-11")}}), 1);
    EXPECT_EQ(countWithRelative({{"fec_naci", on("2005-05-10")}}), 0);
    EXPECT_EQ(countWithRelative({{"fec_naci", on("2000-05-11")}, {"tra_estu", "E"}}), 1);
    EXPECT_EQ(countWithRelative({{"fec_naci", on("2000-05-10")}, {"tra_estu", "E"}}), 0);
    // Without a birth date a student is not counted, while a disability needs no age.
    EXPECT_EQ(countWithRelative({{"tra_estu", "E"}}), 0);
    EXPECT_EQ(countWithRelative({{"est_disc", "S"}}), 1);
}

TEST_F(Dependants, AnotherRelativeCountsWhileVerifiedAndDependant) {
    EXPECT_EQ(countWithRelative({{"tip_rela", "C"}, {"fec_vncr", day}}), 1);
    // The verification holds through its last day, and once it has expired a disability still
    // makes the relative count.
    EXPECT_EQ(countWithRelative({{"tip_rela", "C"}, {"fec_vncr", day - 1}}), 0);
    EXPECT_EQ(countWithRelative({{"tip_rela", "C"}, {"fec_vncr", day - 1}, {"est_disc", "S"}}), 1);
    EXPECT_EQ(countWithRelative({{"tip_rela", "C"}, {"fec_indr", day + 1}}), 0);
    EXPECT_EQ(countWithRelative({{"tip_rela", "C"}, {"ver_fica", "N"}}), 0);
    EXPECT_EQ(countWithRelative({{"tip_rela", "C"}, {"fam_depe", "N"}}), 0);
}

TEST_F(Dependants, AnyDeclarationTakesThePlaceOfTheFamilyRecords) {
    EXPECT_EQ(countWithRelative({{"tip_rela", "C"}}), 1);
    // None of these counts: one starts tomorrow, one has no start, and one ended yesterday without
    // a disability. The relative who counted above is ignored all the same.
    insert("bi_hdepe", {{"fec_inic", day + 1}, {"dis_capa", "S"}});
    insert("bi_hdepe", {{"dis_capa", "S"}});
    insert("bi_hdepe", {{"fec_inic", day - 9}, {"fec_venc", day - 1}});
    EXPECT_EQ(count(), 0);

    // These three count: a start today, an end today, and an expired one kept by its disability.
    insert("bi_hdepe", {{"fec_inic", day}});
    insert("bi_hdepe", {{"fec_inic", day - 9}, {"fec_venc", day}});
    insert("bi_hdepe", {{"fec_inic", day - 9}, {"fec_venc", day - 1}, {"dis_capa", "S"}});
    EXPECT_EQ(count(), 3);
}

} // namespace
} // namespace nomina
