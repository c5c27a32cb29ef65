/*
 * Checks the amounts paid on garnishments, with their commission and tax, and what part of them
 * belongs to the contract. Payments are stored per concept and sequence, and the engine is placed
 * on one such pair before the names are asked, since the answers depend on it.
 */
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class GarnishmentNames : public PayrollWithNames {
protected:
    static constexpr int garnishment = 70;
    static constexpr int commission = 71;
    static constexpr int vat = 72;

    /// The garnishments are all of one court and beneficiary.
    void addGarnishment(int number, Extended value) {
        insert("nm_embar", {{"cod_conc", garnishment}, {"rmt_emba", number}, {"cod_juzg", "J1"}, {"nit_bene", 9}});
        // The three payments share the garnishment's number as their sequence, which is what ties
        // the commission and the tax to it.
        addPaid("nm_preno", garnishment, march.to, {value}, {{"sec_conc", number}});
        addPaid("nm_preno", commission, march.to, {value / 100}, {{"sec_conc", number}});
        addPaid("nm_preno", vat, march.to, {value / 1000}, {{"sec_conc", number}});
    }
    void standOnNovelty(int conceptCode, int sequence) {
        stand(march);
        engine.gSmCodConc = conceptCode;
        engine.gSmSecConc = sequence;
    }
};

TEST_F(GarnishmentNames, OneNameOfEachPairTakesInTheCourtsOtherGarnishments) {
    update("nm_param", {{"sal_minl", 800'000}});
    insert("nm_paemb", {{"con_gcom", commission}});
    addGarnishment(1, 200'000);
    addGarnishment(2, 400'000);
    standOnNovelty(vat, 1);

    // Both garnishments make 600,000, which is 0.75 of the minimum wage of 800,000; the second
    // name of a pair takes number 1 alone, 200,000 or 0.25.
    expectAnswers({{"VAL_EMBS", 600'000}, {"VAL_EMSM", 0.75}, {"VAL_COEM", 6'000}, {"VAL_IVAE", 600}});
    expectAnswers({{"VAL_EBSS", 200'000}, {"VAL_ESMS", 0.25}, {"VAL_COES", 2'000}, {"VAL_IVAS", 200}});
}

TEST_F(GarnishmentNames, AMissingMinimumWageFailsTheConcept) {
    // The two names divide by the minimum wage, so a zero has to stop the concept with a message.
    update("nm_param", {{"sal_minl", 0}});
    standOnNovelty(garnishment, 1);

    for (const std::string_view name : {"VAL_EMSM", "VAL_ESMS"})
        EXPECT_EQ(failureOf(name), "No tiene definido el salario mínimo. Verifique");
}

TEST_F(GarnishmentNames, OnlyTheContractsOwnPaidQuantityIsLeftForTheRun) {
    addPaid("nm_preno", garnishment, march.to, {100, 1}, {{"sec_conc", 3}});
    addPaid("nm_acumu", garnishment, march.from, {200, 2}, {{"sec_conc", 3}});
    addPaid("nm_preno", garnishment, march.to, {400, 4}, {{"sec_conc", 3}, {"nro_cont", "2"}});
    addPaid("nm_preno", garnishment, march.to, {800, 8}, {{"sec_conc", 4}});
    standOnNovelty(garnishment, 3);

    // The contract's own 100 and 200 make 300, and contract 2 adds 400 to the wider total. The 800
    // belongs to sequence 4 and enters neither.
    expectAnswers({{"VAL_PASE", 300}, {"VAL_PASC", 700}, {"CAN_PASC", 7}});
    // Read before CAN_PASE is asked: the earlier names must have left the contract's 1 + 2 here,
    // not the 7 of both contracts.
    EXPECT_EQ(engine.gExCan_Pase, 3);
    EXPECT_EQ(ask("CAN_PASE"), 3);
}

} // namespace
} // namespace nomina
