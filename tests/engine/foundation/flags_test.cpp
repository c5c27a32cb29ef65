/*
 * Checks how the engine looks up configuration flags in gn_lumif and user permissions in gn_usuar
 * and gn_permi. Rows are inserted first and the engine is then asked, and the flag test adds its
 * rows one at a time to see which one wins.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/payroll.hpp"

#include <gmock/gmock.h>

namespace nomina {
namespace {

class Flags : public Payroll {};

TEST_F(Flags, TheMostSpecificRowWins) {
    // Rows for country 2 and company 2 do not apply and leave the default "0". After them the
    // general row, the country's and the company's each override the one before.
    for (const auto& [country, company, value, expected] : {std::tuple{2, 0, "otro pais", "0"},
                                                            {0, 2, "otra empresa", "0"},
                                                            {0, 0, " general ", "general"},
                                                            {1, 0, "pais", "pais"},
                                                            {0, 1, "su empresa", "su empresa"}}) {
        insert("gn_lumif",
               {{"cod_vari", "Z0000017"}, {"val_vari", value}, {"pai_vari", country}, {"emp_vari", company}});
        EXPECT_EQ(engine.ObtValLumiFlag("Z0000017"), expected);
    }
    EXPECT_EQ(engine.ObtValLumiFlag("z0000017"), "0");

    setFlag("Z0000017", "  ");
    // This must come before the next lookup: it returns the remembered value, while ObtValLumiFlag
    // reads the blank one and trims it to an empty text, not "0".
    EXPECT_EQ(engine.flagAsLastRead("Z0000017"), "su empresa");
    EXPECT_EQ(engine.ObtValLumiFlag("Z0000017"), "");
}

TEST_F(Flags, AFailureNamesTheFlag) {
    database->execute("DROP TABLE gn_lumif");
    EXPECT_THAT([&] { engine.ObtValLumiFlag("Z'1"); },
                testing::ThrowsMessage<MissingObjectError>(testing::StartsWith("Error leyendo LUMIFLAG 'Z''1': ")));
}

TEST_F(Flags, AUserPassesByTypeOrByAnAdditionalPermission) {
    insert("gn_usuar", {{"cod_usua", "Jefa"}, {"tip_usua", "D"}});
    insert("gn_usuar", {{"cod_usua", "ana"}, {"tip_usua", "U"}});
    insert("gn_permi", {{"cod_usua", "ana"}, {"cod_prog", "NmLiqui"}, {"per_adic", "S"}});
    insert("gn_permi", {{"cod_usua", "ana"}, {"cod_prog", "NmTovel"}, {"per_adic", "N"}});
    // Type "D" passes without a permission row; "ana" needs per_adic "S".
    EXPECT_TRUE(engine.ValidarUsuario("jefa", "NMTOVEL"));
    EXPECT_TRUE(engine.ValidarUsuario("Ana", "nmliqui"));
    EXPECT_FALSE(engine.ValidarUsuario("ana", "NmTovel"));
    EXPECT_FALSE(engine.ValidarUsuario("luis", "NmLiqui"));
}

} // namespace
} // namespace nomina
