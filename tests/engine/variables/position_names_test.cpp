/*
 * Runs the engine's names for a contract's post and acting posts against rows of nm_encar and
 * nm_cacon. Each test stores rows, puts the engine on March and asks for a name, often again after
 * changing the rows.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class PositionNames : public PayrollWithNames {
protected:
    PositionNames() {
        // The leading space matters: CAR_ENCA must answer "AUX" without it.
        update("nm_contr", {{"cod_carg", " AUX"}});
        addConcept(50, {{"cod_acum", 55}});
        addToPrototype(payrollPrototype, 50);
    }
    void addActingPost(DateRange days, Fields fields) {
        fields.insert(fields.end(), {{"fec_ienc", days.from}, {"fec_fenc", days.to}});
        insert("nm_encar", fields);
    }
};

TEST_F(PositionNames, ThePostIsThatOfTheLatestActingPostOnTheLiquidationDate) {
    // Ending on the 30th, this post does not cover the 31st, so the contract's own post answers.
    addActingPost(inMarch(1, 30), {{"cod_carr", "TESOR"}});
    stand(march);
    EXPECT_EQ(ask("CAR_ENCA"), "AUX");

    // Both posts cover the 31st. JEFE starts later but is stored first, so storage order cannot
    // pass for the rule.
    addActingPost(inMarch(10, 31), {{"cod_carr", "JEFE"}});
    addActingPost(inMarch(5, 31), {{"cod_carr", "COORD"}});
    EXPECT_EQ(ask("CAR_ENCA"), "JEFE");

    update("nm_encar", {{"cod_carr", Variant()}});
    EXPECT_EQ(ask("CAR_ENCA"), "");
}

TEST_F(PositionNames, APostsFixedConceptsAreSearchedPastEmptyColumns) {
    stand(march);
    EXPECT_EQ(ask("CON_FCAR"), 0);

    insert("nm_cacon", {{"cod_carg", "AUX"}, {"con_fg01", "50"}, {"con_fg03", ""}, {"con_fg04", " "}});
    EXPECT_EQ(ask("CON_FCAR"), 0);
    update("nm_cacon", {{"con_fg12", "055"}});
    EXPECT_EQ(ask("CON_FCAR"), 55);
    // Column 7 precedes the match in column 12, so its "X" is converted first and throws.
    update("nm_cacon", {{"con_fg07", "X"}});
    EXPECT_THROW(ask("CON_FCAR"), ConversionError);
}

TEST_F(PositionNames, AnActingPostsSalaryReplacesTheOwnUnlessItIsZero) {
    addActingPost(inMarch(20, 31), {{"tip_enca", "T"}, {"ind_esta", "A"}, {"sue_basr", 5'000'000}});
    addActingPost(inMarch(1, 10), {{"tip_enca", "L"}, {"ind_esta", "I"}, {"sue_basr", 4'000'000}});
    stand(march);

    engine.GDtFec_real = on("2025-03-10");
    expectAnswers({{"SUE_ENCA", 5'000'000}, {"SUE_ENCN", 4'000'000}});
    // The row of 20 to 31 March covers this day, yet SUE_ENCN passes it over and gives the
    // contract's own 3,000,000.
    engine.GDtFec_real = on("2025-03-25");
    EXPECT_EQ(ask("SUE_ENCN"), 3'000'000);

    update("nm_encar", {{"sue_basr", 0}});
    EXPECT_EQ(ask("SUE_ENCA"), 3'000'000);
}

} // namespace
} // namespace nomina
