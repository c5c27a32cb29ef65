/*
 * Checks formulas that are valued by a stored procedure instead of an expression. A row in
 * nm_evcon marks the formula as a procedure name, and a row in nm_stpro registers the engine, the
 * name and the argument list. registerAs() rewrites that registration and prepares the run,
 * value() evaluates the concept, and the watched server records the calls that reach it. Engines
 * whose calls bypass that server are judged by their results alone.
 */
#include "tests/engine/fixture/watched_server.hpp"

#include <gmock/gmock.h>

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int bonus = 60;
// The order matters: engines that number their parameters use the position in this list, and the
// created routine declares its parameters in the same order.
constexpr const char* everyArgument = "COD_USUA,SUELDO,TIPO,FEC_LIQU,GRUPO";

/// The bonus is valued by a customer's procedure: a tenth of the salary, when its other arguments arrive intact.
class RegisteredProcedures : public WatchedPayroll {
protected:
    RegisteredProcedures() {
        // A row comes back when user, type and date arrive intact; salary and group are checked
        // through the results. With a salary of 3,000,000 and group 1 these are 300,000 and 7, and
        // the base is NULL.
        database->executeScript(engineBackend() == Backend::sqlite ? R"(
            CREATE PROCEDURE bono(cod_usua, sueldo, tipo, fec_liqu, grupo) AS
            SELECT :sueldo / 10.0 AS val_reto, NULL AS bas_reto, :grupo + 6.0 AS can_reto
             WHERE :cod_usua = 'ANA' AND :tipo = 'F' AND :fec_liqu = '2025-03-31')"
                                                                   : R"(
            CREATE FUNCTION bono(cod_usua TEXT, sueldo FLOAT, tipo TEXT, fec_liqu TIMESTAMP, grupo INTEGER)
            RETURNS TABLE (val_reto FLOAT, bas_reto FLOAT, can_reto FLOAT) LANGUAGE sql AS $$
            SELECT sueldo / 10, NULL::FLOAT, grupo + 6.0::FLOAT
             WHERE cod_usua = 'ANA' AND tipo = 'F' AND fec_liqu = '2025-03-31' $$)");
        addVariable("SUELDO", "E", "sue_basi");
        addVariable("FEC_LIQU", "N", "", "D");
        addTyped("TIPO", "tip_sala", "S", "C");
        addTyped("GRUPO", "cod_gpro", "N", "I");
        addConcept(bonus, {{"for_unic", "N"}});
        addToPrototype(payrollPrototype, bonus);
        // With utl_proc "S" the text in fli_auto is a procedure name, not an expression to
        // evaluate.
        insert("nm_evcon", {{"cod_conc", bonus}, {"sec_eval", 1}, {"utl_proc", "S"}, {"fli_auto", "bono"}});
        insert("nm_stpro", {{"cod_conc", bonus}, {"sec_eval", 1}});
    }

    // The subtype decides how an argument is bound: "I" becomes an int and "C" a char on SQL
    // Server, but text on Oracle.
    void addTyped(const char* name, const char* column, const char* dataType, const char* subtype) {
        insert("nm_forln", {{"cod_vari", name},
                            {"tip_vari", "E"},
                            {"nom_camp", column},
                            {"tip_dato", dataType},
                            {"tip_dnum", subtype}});
    }

    void registerAs(const std::string& engineName, const char* arguments = everyArgument, const char* name = "bono") {
        update("nm_stpro", {{"mot_proc", engineName}, {"par_proc", arguments}, {"nom_proc", name}});
        // The connection is SYBASE whatever engine is registered, so differences between the
        // recorded calls come from the registration.
        connectAs("SYBASE");
        stand(march);
    }

    ConceptValue value() {
        return engine.PNmValorConcepto(data.QryConceptos, nullptr, PayrollType::ordinary, FormulaKind::automatic);
    }
};

TEST_F(RegisteredProcedures, EachEngineGetsItsOwnParametersAndGivesTheSameResults) {
    const Texts sqlServer{"bono(@COD_USUA:text, @SUELDO:float, @TIPO:char, @FEC_LIQU:date, @GRUPO:int, "
                          ">@Val_Reto, >@Bas_Reto, >@Can_Reto)"};
    const Texts oracle{
        "bono(COD_USUA:text, SUELDO:float, TIPO:text, FEC_LIQU:date, GRUPO:int, >Val_Reto, >Bas_Reto, >Can_Reto)"};
    // For an engine name that is not recognised, text and date parameters go by position (1, 3,
    // 4), while float and int keep their names. Lower-case "oracle" lands here because these names
    // are matched with their case.
    const Texts unknown{"bono(1:text, SUELDO:float, 3:text, 4:date, GRUPO:int, >@Val_Reto, >@Bas_Reto, >@Can_Reto)"};
    for (const auto& [name, calls] : std::map<std::string, Texts>{{"MSSQL", sqlServer},
                                                                  {"SYBASE", sqlServer},
                                                                  {"ORA", oracle},
                                                                  {"ORACLE", oracle},
                                                                  {"oracle", unknown},
                                                                  {"INFORMIX", {"bono(5 by position)"}},
                                                                  {"PG", {}},
                                                                  {"pg", {}}}) {
        SCOPED_TRACE(name);
        registerAs(name);
        // A stale base is planted here; the procedure returns NULL for the base, which must reset
        // it to 0.
        engine.GExval_base = 99;
        const ConceptValue result = value();
        EXPECT_EQ(result.value, 300'000);
        EXPECT_EQ(result.quantity, 7);
        EXPECT_FALSE(result.base);
        EXPECT_EQ(engine.GExval_base, 0);
        EXPECT_EQ(server.calls, calls);
    }
}

TEST_F(RegisteredProcedures, AVariableOfNoKnownTypeIsLeftOutButKeepsItsPosition) {
    addTyped("RARO", "sue_basi", "N", "X");
    // Subtype "X" has no parameter type, so RARO is dropped, yet TIPO is still sent as number 2
    // and not moved up to 1.
    registerAs("OTRO", "RARO,TIPO");
    EXPECT_THROW(value(), Error);
    EXPECT_THAT(server.calls, ElementsAre("bono(2:text, >@Val_Reto, >@Bas_Reto, >@Can_Reto)"));
}

TEST_F(RegisteredProcedures, AFalseConditionOrAnEmptyFormulaRunsNothing) {
    // The first row keeps the name bono behind a condition that is false. The second has neither
    // condition nor formula, and both give 0 without an error.
    for (const Fields& row : {Fields{{"eva_auto", "SUELDO < 5"}}, Fields{{"eva_auto", ""}, {"fli_auto", ""}}}) {
        update("nm_evcon", row);
        registerAs("MSSQL");
        EXPECT_EQ(value().value, 0);
        EXPECT_THAT(server.calls, IsEmpty());
    }
}

TEST_F(RegisteredProcedures, AnUnusableArgumentOrAMissingRegistrationFailsWithoutACall) {
    addVariable("SIN_DATO");
    // The first name is not in the catalogue and the second has no data type. In the third the
    // blank after the comma counts as part of the name, so argument lists must be written without
    // blanks.
    for (const char* arguments : {"NO_ESTA", "SIN_DATO", "COD_USUA, SUELDO"}) {
        registerAs("MSSQL", arguments);
        EXPECT_TRUE(engine.PNmEvaluarProcedure({"", "bono"}, bonus, 1).failed) << arguments;
        EXPECT_THAT(server.calls, IsEmpty());
    }
    registerAs("MSSQL");
    // The registration exists for sequence 1, and asking for sequence 2 finds none. These failures
    // come back in the result and leave the log empty.
    EXPECT_TRUE(engine.PNmEvaluarProcedure({"", "bono"}, bonus, 2).failed);
    EXPECT_THAT(logged, IsEmpty());
}

TEST_F(RegisteredProcedures, AValueThatDoesNotFitItsTypeIsAConversionError) {
    // The salary of 3,000,000 is too large for subtype "S", and 1.5 has a fraction that subtype
    // "I" cannot hold. Neither is cut or rounded to fit.
    addTyped("CORTO", "sue_basi", "N", "S");
    addTyped("ENTERO", "por_remu", "N", "I");
    update("nm_contr", {{"por_remu", 1.5}});
    for (const char* argument : {"CORTO", "ENTERO"}) {
        registerAs("MSSQL", argument);
        EXPECT_THROW(value(), ConversionError) << argument;
    }
}

TEST_F(RegisteredProcedures, AFailedCallIsLoggedAndFailsTheFormula) {
    registerAs("MSSQL");
    // Refusing dates makes the call fail at FEC_LIQU. The server's own message goes to the log,
    // while the caller sees the general formula error.
    server.refusedTypes = {ParameterType::date};
    EXPECT_THAT([&] { value(); }, testing::ThrowsMessage<Error>(HasSubstr("Hay error en la formula")));
    EXPECT_THAT(logged, ElementsAre("tipo rechazado"));
}

TEST_F(RegisteredProcedures, AProcedureNameCannotCarrySql) {
    for (const char* engineName : {"MSSQL", "PG"}) {
        // The first text would deliver the three result columns itself if it were pasted into a
        // SELECT, so a returned value of 5 would give it away. The second closes a quoted name,
        // and the count of contracts below shows that its DELETE did not run.
        for (const char* name :
             {"(SELECT 5 val_reto, 5 bas_reto, 5 can_reto) t, bono", "bono\"(); DELETE FROM nm_contr; --"}) {
            registerAs(engineName, everyArgument, name);
            EXPECT_THROW(value(), Error) << engineName << ' ' << name;
        }
    }
    EXPECT_EQ(database->select("SELECT cod_empl FROM nm_contr").rowCount(), 1U);
}

TEST_F(RegisteredProcedures, SetUpForAnotherCompanyForgetsTheRegistrations) {
    registerAs("MSSQL");
    // This first success makes the engine read the registration. The second call must fail because
    // the registration belongs to company 1, even though the same engine object has already used
    // it.
    EXPECT_FALSE(engine.PNmEvaluarProcedure({"", "bono"}, bonus, 1).failed);
    engine.gSmCodigoEmpresa = 2;
    engine.InicializarDtmLibnomina();
    EXPECT_TRUE(engine.PNmEvaluarProcedure({"", "bono"}, bonus, 1).failed);
}

} // namespace
} // namespace nomina
