/*
 * Checks what the engine sets up, keeps and forgets between companies and between employees.
 * InicializarDtmLibnomina() prepares it for the company in gSmCodigoEmpresa, which has to be set
 * beforehand, and IniciarBanderasDeFormulacion() clears the state of one employee before the next.
 * The tests leave traces of an earlier company or employee on purpose and then look for them after
 * the reset.
 */
#include "platform/core/errors.hpp"
#include "platform/core/format_settings.hpp"
#include "tests/engine/fixture/payroll.hpp"

#include <gmock/gmock.h>

namespace nomina {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class EngineSetUp : public Payroll {};

TEST_F(EngineSetUp, FixesTheDateFormatAndReadsTheSpecialPrototype) {
    EXPECT_EQ(formatDate(march.from), "01/03/2025");
    setFlag("Z0000010", "7");
    // The list and the withholding flag are filled by hand so that the set-up has something to
    // clear.
    engine.GLsNomina.emplace_back();
    engine.gBoRedRete = true;
    engine.InicializarDtmLibnomina();
    EXPECT_EQ(engine.gSmProtEspcConcDnmL, 7);
    EXPECT_TRUE(engine.GLsNomina.empty());
    EXPECT_FALSE(engine.gBoRedRete);

    setFlag("Z0000010", "siete");
    EXPECT_THROW(engine.InicializarDtmLibnomina(), ConversionError);
}

TEST_F(EngineSetUp, WhatTheClientLeftOutIsNamed) {
    // An engine without connection or datasets must fail with the name of the piece it needs, and
    // each of the three calls lacks a different one.
    TdtmNmLibNomina bare;
    EXPECT_THAT([&] { bare.InicializarDtmLibnomina(); }, ThrowsMessage<DatabaseError>(HasSubstr("conexión")));
    EXPECT_THAT([&] { bare.companyParameters(); }, ThrowsMessage<Error>(HasSubstr("gDtmNmLiquidacion")));
    EXPECT_THAT([&] { bare.runContract(); }, ThrowsMessage<Error>(HasSubstr("QryVarEmple")));
}

TEST_F(EngineSetUp, AnotherCompanySeesNothingOfTheLast) {
    const FieldValue second{"cod_empr", 2};
    insert("gn_empre", {second, {"pai_empr", 3}});
    insert("nm_param", {second});
    insert("nm_parco", {second, {"cod_suel", 77}});
    insert("nm_eparc", {second, {"cod_prot", 77}});
    insert("nm_pocof", {second, {"con_fij4", 77}});
    insert("nm_painc", {second, {"cod_conc", 77}});
    // Company 1 expects 0 in the further tables and company 2 expects 77, so one leftover row or a
    // missing company filter changes a number.
    for (const auto& [company, country, salary, others] : {std::tuple{1, 1, salaryConcept, 0}, {2, 3, 77, 77}}) {
        engine.gSmCodigoEmpresa = company;
        engine.InicializarDtmLibnomina();
        EXPECT_EQ(engine.gSmPaisEmpr, Country{country});
        EXPECT_EQ(engine.companyParameters().integer("cod_suel"), salary);
        EXPECT_EQ(engine.furtherParameters().integer("cod_prot"), others);
        EXPECT_EQ(engine.fixedConceptSlots().integer("con_fij4"), others);
        EXPECT_EQ(engine.incapacityConcepts().integer("cod_conc"), others);
    }
}

TEST_F(EngineSetUp, AnotherCompanyHasNeitherTheConceptsNorTheRunOfTheLast) {
    addConcept(5);
    addConcept(77, {{"cod_empr", 2}});
    insert("nm_evcon", {{"cod_conc", 5}, {"sec_eval", 1}});
    insert("nm_paren", {{"cod_rsue", 5}});
    stand(march);
    // This query is closed before the switch because the set-up should read the open ones again
    // for company 2 and leave a closed one closed.
    engine.QryNmPaemb.close();

    engine.gSmCodigoEmpresa = 2;
    engine.InicializarDtmLibnomina();
    EXPECT_EQ(engine.QryNmConce.integer("cod_conc"), 77);
    EXPECT_TRUE(engine.QryDeCon.isEmpty());
    EXPECT_TRUE(engine.QryNmParen.isEmpty());
    EXPECT_FALSE(engine.QryNmPaemb.isOpen());
    // The run prepared by stand(march) belonged to company 1, so it must be gone and not be
    // continued for company 2.
    EXPECT_THAT([&] { engine.runContract(); }, ThrowsMessage<Error>(HasSubstr("QryVarEmple")));
}

TEST_F(EngineSetUp, TheNextEmployeeDoesNotCountMonthsByThePrototypeOfTheLastBase) {
    constexpr int basePrototype = 2;
    addVariable("MES_COPP");
    addVariable("VAL_BASE");
    addConcept(5, {{"con_fijo", "S"}, {"fli_auto", "MES_COPP"}});
    addConcept(6, {{"con_fijo", "S"},
                   {"fli_auto", "VAL_BASE"},
                   {"man_base", "S"},
                   {"bas_unic", "S"},
                   {"cod_prot", basePrototype}});
    addToPrototype(payrollPrototype, 5);
    addToPrototype(payrollPrototype, 6);
    addToPrototype(basePrototype, 5);
    // Each prototype gets its own number of months, 3 for the payroll prototype and 6 for
    // prototype 2. Concept 5 returns that number, which makes it visible which prototype was in
    // force.
    database->execute("UPDATE nm_tprot SET ran_prom = 3 * cod_prot");
    prepare(march);

    // The first turn builds a base with prototype 2. If that prototype stayed in force, concept 5
    // would give 6 instead of 3 in the second turn, and a base list that was not emptied would
    // hold two entries.
    for (const char* turn : {"first", "second"}) {
        SCOPED_TRACE(turn);
        engine.IniciarBanderasDeFormulacion();
        engine.PNmLiqEstandar(runFor(march));
        EXPECT_EQ(engine.LstBases.size(), 1U);
        EXPECT_EQ(engine.PNmLeerValoConcepto(5), 3);
    }
}

TEST_F(EngineSetUp, TheNextEmployeeInheritsOnlyInputsResultsAndTotals) {
    addVariable("CAN_ESPE");
    addVariable("DIA_TRAJ");
    stand(march);
    engine.GExcan_espe = 4;
    // The special quantity 9 takes precedence over the input 4. After the reset the input shows
    // through again, since it is kept and the override is not.
    engine.specialQuantity = 9;
    EXPECT_EQ(engine.PNmAsignarVariables("CAN_ESPE"), Variant(9));
    EXPECT_EQ(engine.PNmAsignarVariables("DIA_TRAJ"), Variant(31));
    engine.gBoIncapFeb180 = engine.GboLiqDefi = true;
    engine.GExval_base = engine.gExIngreso = engine.gExCanHola = 5;
    engine.GLsNomina.emplace_back();

    engine.IniciarBanderasDeFormulacion();
    // The dates change after the reset, so DIA_TRAJ must be worked out anew: 10 days up to 10
    // March, not the 31 given before.
    engine.GDtFec_fina = engine.GDtFec_liqu = on("2025-03-10");
    EXPECT_EQ(engine.PNmAsignarVariables("CAN_ESPE"), Variant(4));
    EXPECT_EQ(engine.PNmAsignarVariables("DIA_TRAJ"), Variant(10));
    EXPECT_FALSE(engine.gBoIncapFeb180 || engine.GboLiqDefi);
    EXPECT_TRUE(engine.gDtFec_Cont.isZero());
    EXPECT_EQ(engine.gExCanHola, 0);
    EXPECT_EQ(engine.GExval_base, 5);
    EXPECT_EQ(engine.gExIngreso, 5);
    EXPECT_EQ(engine.GLsNomina.size(), 1U);

    // The income total outlives the change of employee and is dropped by this separate call.
    engine.clearAccumulators();
    EXPECT_EQ(engine.gExIngreso, 0);
}

TEST_F(EngineSetUp, TheCatalogueHoldsTheCompanysVariablesAndFin) {
    addVariable("Sueldo", "E", " sue_ba ");
    insert("nm_forln", {{"cod_empr", 2}, {"cod_vari", "AJENA"}});
    engine.gDcEmbargNvl["100-1-5-1"] = {};
    engine.IniciarDiccionarioVariables();
    // One entry is the company's Sueldo, the other is FIN, which the engine adds itself. Company
    // 2's variable is left out.
    EXPECT_EQ(engine.gDcVariables.size(), 2U);
    EXPECT_EQ(engine.gDcVariables.at("Sueldo").NOM_CAMP, "sue_ba");
    EXPECT_EQ(engine.gDcVariables.at("FIN").TIP_DNUM, "I");
    EXPECT_TRUE(engine.gDcEmbargNvl.empty());

    // Filled again to show that a failed load leaves this dictionary as it was, while a successful
    // one empties it.
    engine.gDcEmbargNvl["100-1-5-1"] = {};
    for (const char* repeated : {"Sueldo", "FIN"}) {
        addVariable(repeated);
        EXPECT_THAT([&] { engine.IniciarDiccionarioVariables(); }, ThrowsMessage<Error>(HasSubstr(repeated)));
    }
    EXPECT_EQ(engine.gDcEmbargNvl.size(), 1U);
}

} // namespace
} // namespace nomina
