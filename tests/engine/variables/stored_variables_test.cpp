/*
 * Exercises variables whose values are stored as text, either for one contract (kind "A") or in
 * general (kind "G"). The catalogue entry decides how the text is converted, the last value read
 * is remembered together with its contract, and a separate client call returns the raw text.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

class StoredVariables : public PayrollWithNames {
protected:
    /// Catalogues and stores a variable of kind "A" or "G".
    void store(std::string_view kind, std::string_view name, std::string_view dataType, const char* text) {
        addVariable(name, kind, "", dataType);
        if (kind == "A")
            insert("nm_varia", {{"cod_vari", name}});
        // Kind "A" takes two rows, the definition in nm_varia and the value in nm_decon; kind "G"
        // needs only its row in nm_varig.
        insert(kind == "A" ? "nm_decon" : "nm_varig", {{"cod_vari", name}, {"val_vari", text}});
    }
};

TEST_F(StoredVariables, AreTypedByTheirCatalogueEntry) {
    for (const char* kind : {"A", "G"}) {
        SCOPED_TRACE(kind);
        // The second pass catalogues the same names under the other kind, so the entries of the
        // first must go.
        clear("nm_forln");
        store(kind, "PUNTO", "N", "3.5");
        store(kind, "COMA", "N", "3,5");
        store(kind, "FECHA", "D", "20240315");
        store(kind, "TEXTO", "S", "007");
        // Either decimal sign is accepted, but not together with a thousands separator; likewise a
        // date must be eight figures without bars.
        store(kind, "MILES", "N", "1.000,5");
        store(kind, "BARRAS", "D", "15/03/2024");
        // Nothing is stored for these names, so each data type shows its own default: 0,
        // "11111111" or "xxx".
        for (const char* dataType : {"N", "D", "S"})
            addVariable(std::string("SIN_") + dataType, kind, "", dataType);
        stand(march);

        expectAnswers({{"PUNTO", 3.5}, {"COMA", 3.5}, {"FECHA", 2024'03'15}, {"TEXTO", "007"}});
        expectAnswers({{"SIN_N", 0}, {"SIN_D", "11111111"}, {"SIN_S", "xxx"}});
        EXPECT_THROW(ask("MILES"), ConversionError);
        EXPECT_THROW(ask("BARRAS"), ConversionError);
    }
}

TEST_F(StoredVariables, TheValueReadLastServesOnlyItsOwnContract) {
    store("A", "CUOTA", "N", "5");
    stand(march);
    ask("CUOTA");

    // Counted after the first request, so an unchanged count proves that the second was answered
    // from memory.
    const auto statements = database->statementCount();
    EXPECT_EQ(ask("CUOTA"), 5);
    EXPECT_EQ(database->statementCount(), statements);
    // Each key differs from the fixture's contract in a single part. Asking for CUOTA first puts
    // the 5 back in memory, where a comparison that skipped that part would wrongly find it.
    for (const ContractKey& other : {ContractKey{2, 100, "1"}, {1, 101, "1"}, {1, 100, "2"}}) {
        ask("CUOTA");
        EXPECT_EQ(engine.CalcularValorvariableadicional(other, "CUOTA", "N"), 0);
    }
}

TEST_F(StoredVariables, AClientGetsTheTextOfADefinedVariableAndFailuresAreLogged) {
    store("A", "CUOTA", "N", "5,5");
    // This value has no definition in nm_varia: the client gets empty text, and that is not logged
    // as a failure.
    insert("nm_decon", {{"cod_vari", "SUELTA"}, {"val_vari", "1"}});

    EXPECT_EQ(engine.pStFuncDetalContr(contract, "CUOTA"), "5,5");
    EXPECT_EQ(engine.pStFuncDetalContr(contract, "SUELTA"), "");
    EXPECT_TRUE(logged.empty());

    database->execute("DROP TABLE nm_decon");
    // A database error does not reach the client as an exception; it gets empty text and one line
    // in the log.
    EXPECT_EQ(engine.pStFuncDetalContr(contract, "CUOTA"), "");
    ASSERT_EQ(logged.size(), 1U);
    EXPECT_TRUE(logged[0].starts_with(" Error Validando la Variable CUOTA "));
}

} // namespace
} // namespace nomina
