/*
 * Checks what garnishments have deducted in March, with their commission and VAT, either for one
 * garnishment or together with those like it. The constructor writes a set of garnishments that
 * differ in contract, court, beneficiary or concept, each with its pre-payroll rows. Since the
 * amounts are distinct powers of two, a total tells by itself which garnishments entered it.
 */
#include "tests/engine/fixture/payroll.hpp"

#include <gmock/gmock.h>

namespace nomina {
namespace {

using testing::ElementsAre;

constexpr int garnishment = 520;
constexpr int commission = 525;
constexpr int vat = 530;

/// Each garnishment has deducted 100, 10 of commission and 1 of VAT, times a power of two that tells it in any sum.
class GarnishmentSums : public Payroll {
protected:
    GarnishmentSums() {
        // The commission's concept is looked up here, whereas the VAT's is passed in by the
        // caller.
        insert("nm_paemb", {{"con_gcom", commission}});
        add(1, "1", "11", 77);
        add(2, "2", "11", 77);
        add(4, "1", "11", 88);
        add(8, "1", "12", 77);
        add(16, "1", {}, {});
        add(32, "1", "11", 77, garnishment + 1);
        // Neither row may enter a sum: the first is dated a day after the window, the second sits
        // in nm_acumu rather than nm_preno.
        addPaid("nm_preno", garnishment, march.to + 1, {9'999, 0}, {{"sec_conc", 1}});
        addPaid("nm_acumu", garnishment, march.to, {9'999, 0}, {{"sec_conc", 1}});
    }

    void add(int number, const char* ofContract, const Variant& court, const Variant& beneficiary,
             int code = garnishment) {
        const FieldValue contractNumber{"nro_cont", ofContract};
        insert(
            "nm_embar",
            {contractNumber, {"cod_conc", code}, {"rmt_emba", number}, {"cod_juzg", court}, {"nit_bene", beneficiary}});
        // sec_conc carries the garnishment's number and is what ties a payment row to it;
        // commission and VAT rows share concepts and differ only there.
        for (const auto& [conceptCode, unit] : {std::pair{code, 100.0L}, {commission, 10.0L}, {vat, 1.0L}})
            addPaid("nm_preno", conceptCode, march.to, {unit * number, 0}, {contractNumber, {"sec_conc", number}});
    }

    std::vector<Extended> withItsLikes(int number) {
        return {engine.CalcularValorEmbargo(contract, number, march),
                engine.CalcularValorComision(contract, number, march),
                engine.CalcularValorIva(contract, vat, number, march)};
    }

    std::vector<Extended> alone(int number) {
        return {engine.CalcularValorEmbargoSec(contract, number, march),
                engine.CalcularValorComisionSec(contract, number, march),
                engine.CalcularValorIvaSec(contract, vat, number, march)};
    }
};

TEST_F(GarnishmentSums, ThoseOfOneConceptCourtAndBeneficiaryCountTogetherAcrossContracts) {
    // 300 is 100 * (1 + 2): number 2 belongs to the other contract but has the same concept, court
    // and beneficiary. 4 and 8 differ in one party, 32 in concept.
    EXPECT_THAT(withItsLikes(1), ElementsAre(300, 30, 3));
    EXPECT_THAT(alone(1), ElementsAre(100, 10, 1));
}

// Its VAT and its own sums count the garnishments that, like it, have neither court nor beneficiary: itself here.
TEST_F(GarnishmentSums, OneWithoutPartiesGathersItsWholeConceptAndFindsItsOwnRows) {
    EXPECT_THAT(withItsLikes(16), ElementsAre(3'100, 310, 16));
    EXPECT_THAT(alone(16), ElementsAre(1'600, 160, 16));
}

TEST_F(GarnishmentSums, AnotherContractsGarnishmentOrNoCommissionConceptGivesZero) {
    // Number 2 is not of the contract asked about, so it gives 0 even though its amounts count in
    // the total of number 1.
    EXPECT_THAT(withItsLikes(2), ElementsAre(0, 0, 0));
    database->execute("DELETE FROM nm_paemb");
    EXPECT_THAT(withItsLikes(1), ElementsAre(300, 0, 3));
}

} // namespace
} // namespace nomina
