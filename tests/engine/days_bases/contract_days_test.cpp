/*
 * Checks days worked when an employee has had several contracts. The constructor leaves two
 * stretches in March, each with unpaid leave of its own, and tests add further contracts or change
 * their terms to see which days enter the totals. The same ended contracts then serve to decide
 * whether a new hiring continues the previous one.
 */
#include "tests/engine/fixture/absences.hpp"

namespace nomina {
namespace {

/// The current contract began on 21 March; an earlier one ran from 1 January to 10 March.
class ContractDays : public PayrollWithAbsences {
protected:
    ContractDays() {
        update("nm_contr", {{"fec_ingr", on("2025-03-21")}});
        addEnded("0", between("2025-01-01", "2025-03-10"));
        addAbsence(unpaidLeave, between("2025-02-25", "2025-03-01"), {{"nro_cont", "0"}});
        addAbsence(unpaidLeave, inMarch(24, 25));
        // Paid leave lowers none of the counts below; it is here to show that only the unpaid days
        // come off.
        addAbsence(paidLeave, inMarch(27, 27));
    }

    void addEnded(const std::string& number, DateRange days) {
        addContract(contract.employee, number, {{"ind_acti", "I"}, {"fec_ingr", days.from}, {"fec_deja", days.to}});
    }
};

TEST_F(ContractDays, OpenEndedAndFutureContractsAddNothing) {
    addEnded("old", between("2024-06-01", "2024-06-30"));
    addEnded("future", between("2025-05-01", "2025-05-31"));
    addContract(contract.employee, "open");
    stand(march);
    // The total over all contracts ignores absences: June 2024 gives 30, January to 10 March 70,
    // and 21 to 31 March 10 commercial days. The count for March takes off 1 March from one
    // contract and the 24th and 25th from the other.
    EXPECT_EQ(engine.DiasTrabajadosTodosContratos(employee(), march.to, commercial), 30 + 70 + 10);
    EXPECT_EQ(engine.DiasTrabajadosContratos(employee(), absences(), march, commercial), (10 - 1) + (10 - 2));
}

TEST_F(ContractDays, EachContractSettlesItsOwnStretch) {
    const DayCounts counts = engine.CalDiasLiqu(contract.employee, march, commercial);
    EXPECT_EQ(counts.worked, 17);
    EXPECT_EQ(counts.notWorked, 3);

    update("nm_contr", {{"tip_cont", "F"}});
    EXPECT_EQ(engine.CalDiasLiqu(contract.employee, march, commercial).worked, 17);
    // Up to the 26th the current contract has six days less two of leave; with the earlier
    // contract's nine that makes 13. While fec_venc was empty, type F changed nothing.
    database->execute("UPDATE nm_contr SET fec_venc = :day WHERE nro_cont = '1'", {on("2025-03-26")});
    EXPECT_EQ(engine.CalDiasLiqu(contract.employee, march, commercial).worked, 13);
}

TEST_F(ContractDays, AContractContinuesThePreviousOneWithinTheAllowedGap) {
    const auto continues = [&](std::string_view hired) {
        return engine.ValidaContinuidadContr(contract, between("2024-01-01", "2025-12-31"), on(hired));
    };
    setFlag("Z0000018", "1");
    setFlag("Z0000019", "12");
    stand(march);
    EXPECT_FALSE(continues("2025-03-21")) << "only one contract has ended";
    addEnded("old", between("2024-06-01", "2024-06-30"));
    // From 10 to 21 March is 11 days, under the limit of 12; the 22nd reaches the limit and breaks
    // the continuity.
    EXPECT_TRUE(continues("2025-03-21"));
    EXPECT_FALSE(continues("2025-03-22"));
    setFlag("Z0000018", "0");
    EXPECT_FALSE(continues("2025-03-21"));
}

} // namespace
} // namespace nomina
