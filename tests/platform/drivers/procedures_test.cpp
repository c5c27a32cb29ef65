/*
 * Calls one stored procedure, which sums the payments of a concept since a date, through
 * TADStoredProc and through SQL text. The fixture adds four rows to paid and creates the procedure
 * in the dialect of the connected product; the tests then call it in various ways or break the
 * call. Two further tests stand outside the fixture, for procedures that call one another in
 * SQLite and for procedures reached over ODBC.
 */
#include "platform/data/stored_procedure.hpp"
#include "platform/drivers/connect.hpp"
#include "platform/drivers/odbc_procedure.hpp"
#include "tests/support/every_backend.hpp"

namespace nomina {
namespace {

using enum ParameterType;
constexpr auto output = ParameterDirection::output;

// SQLite itself has no procedures, so the driver must handle this text. The body spells
// :pdtfecinic unlike its declaration, and PStUnused is declared but not read. GROUP BY gives no
// row, rather than one of nulls, when nothing matches.
constexpr auto onSqlite = R"(
    CREATE PROCEDURE spNmCalPromConcepto(PSiCodConc, PStUnused, PDtFecInic) AS
    WITH chosen AS (SELECT * FROM paid WHERE concept = :PSiCodConc AND paid_on >= :pdtfecinic)
    SELECT SUM(amount) AS PDeValProm, MAX(paid_on) AS Last_Day FROM chosen GROUP BY concept;)";

constexpr auto onPostgresql = R"(
    CREATE FUNCTION spNmCalPromConcepto(PSiCodConc SMALLINT, PStUnused TEXT, PDtFecInic DATE)
    RETURNS TABLE (PDeValProm DOUBLE PRECISION, Last_Day TIMESTAMP) LANGUAGE sql AS $$
        SELECT SUM(amount), MAX(paid_on) FROM paid WHERE concept = PSiCodConc AND paid_on >= PDtFecInic GROUP BY concept;
    $$;)";

// 20 + 30.5 for concept 10: the 100 of January lies before the start date, and the 7 belongs to
// concept 11.
const Values sinceFebruary{50.5, on("2024-03-31")};

class Procedures : public OnEveryBackend {
protected:
    Procedures() {
        database.executeScript(R"(
            INSERT INTO paid (employee, concept, amount, paid_on) VALUES
                (1, 10, 100, '2024-01-31'), (2, 10, 20, '2024-02-29'), (3, 10, 30.5, '2024-03-31'), (4, 11, 7, '2024-03-31'))");
        database.execute(database.product() == Product::sqlite ? onSqlite : onPostgresql);
    }

    // Gives the inputs in the order the procedure declares them, so that they fit by position when
    // their names match nothing.
    static void giveInputs(TADStoredProc& call, const std::array<const char*, 3>& names = {"1", "2", "3"}) {
        call.createParameter({names[0], smallInteger, {}, 10});
        call.createParameter({names[1], fixedText, {}, 'P'});
        call.createParameter({names[2], date, {}, on("2024-02-01")});
    }

    DataModule owner{database};
};

TEST_P(Procedures, NamedParametersMatchInEachEnginesStyleAndInAnyOrder) {
    TADStoredProc oracle(owner, "SPNMCALPROMCONCEPTO", "ZENTAV");
    // Names match without regard to case or underscores: LASTDAY finds Last_Day. Outputs are
    // filled from the columns of the result.
    oracle.createParameter({"LASTDAY", date, output});
    oracle.createParameter({"P_DTFECINIC", date, {}, on("2024-03-01")});
    oracle.createParameter({"P_DEVALPROM", number, output});
    oracle.createParameter({"P_STUNUSED", text});
    oracle.createParameter({"P_SICODCONC", smallInteger, {}, "11"});
    oracle.execute();
    EXPECT_EQ(oracle.parameter("p_devalprom").value, 7);
    EXPECT_EQ(oracle.parameter("LASTDAY").value, on("2024-03-31"));

    TADStoredProc sqlServer(owner, "SpNmCalPromConcepto;1");
    giveInputs(sqlServer, {"@PSiCodConc", "2", "@PDtFecInic"});
    sqlServer.createParameter({"@PDeValProm", number, output});
    sqlServer.execute();
    EXPECT_EQ(sqlServer.parameter("@PDeValProm").value, 50.5);

    // No row has concept 99, so the output must turn null and not keep the 50.5 of the run before.
    sqlServer.parameter("@PSiCodConc").value = 99;
    sqlServer.execute();
    EXPECT_TRUE(sqlServer.parameter("@PDeValProm").value.isNull());
}

TEST_P(Procedures, AreCalledByPosition) {
    TADStoredProc call(owner, "spnmcalpromconcepto");
    giveInputs(call, {"any", "name", "does"});
    EXPECT_EQ(valuesOf(call.open()), sinceFebruary);

    // A comma inside a literal or a nested call must not split the arguments, as in
    // COALESCE(:kind, 'a,b').
    for (const char* sql : {"exec spNMCalPromConcepto :concept,\n:kind,\n:since",
                            "SELECT PDeValProm, last_day FROM spnmcalpromconcepto(:concept, :kind, :since)",
                            R"(SELECT * FROM "spnmcalpromconcepto"(:concept, COALESCE(:kind, 'a,b'), :since) found)"})
        EXPECT_EQ(select(sql, {10, 'P', on("2024-02-01")}), sinceFebruary) << sql;
    EXPECT_THROW(select("exec spnmcalpromconcepto :concept", {10}), DatabaseError);
}

TEST_P(Procedures, OnlyInformixFindsANameCutTo18Characters) {
    TADStoredProc call(owner, "spnmcalpromconcept");
    giveInputs(call);
    EXPECT_THAT([&] { call.prepare(); }, failsNaming("spnmcalpromconcept no existe"));

    // The same database under another engine name. The existing call follows its owner to this
    // connection.
    const auto informix = connectTo(testDatabase.name(), {.engineName = "INFORMIX"});
    owner.connect(*informix);
    EXPECT_EQ(valuesOf(call.open()), sinceFebruary);
    // The first has only 17 characters. In the second the underscore must stand for itself, not
    // for any character as in LIKE.
    for (const char* name : {"spnmcalpromconcep", "spnmcalprom_oncept"}) {
        call.setProcedureName(name);
        EXPECT_THAT([&] { call.prepare(); }, failsNaming(name));
    }
}

TEST_P(Procedures, AWrongCallNamesWhatIsWrong) {
    TADStoredProc call(owner, "spNmCalPromConcepto");
    call.prepare();
    EXPECT_TRUE(call.isPrepared());
    EXPECT_THAT([&] { call.execute(); }, failsNaming("Falta el parámetro"));
    EXPECT_THAT([&] { call.open(); }, failsNaming("recibió 0"));
    EXPECT_THAT([&] { call.parameter("@Absent"); }, failsNaming("@Absent"));

    // All three inputs are right here, so the error can only come from the fourth parameter,
    // whether it is one input too many or an output that no column fills.
    for (const auto direction : {ParameterDirection::input, output}) {
        call.clearParameters();
        EXPECT_FALSE(call.isPrepared());
        giveInputs(call);
        call.createParameter({"@Absent", number, direction});
        EXPECT_THAT([&] { call.execute(); }, failsNaming("@Absent"));
    }
    // The parameters left from the loop above are wrong too, yet the error is about the name, so
    // the name is checked first.
    for (const char* name : {"", "x(); DROP TABLE paid", "x--", "\"x\"", "%"}) {
        call.setProcedureName(name);
        EXPECT_THAT([&] { call.execute(); }, failsNaming("no es un nombre de procedimiento válido")) << name;
    }
}

TEST_P(Procedures, AQuotedNameCannotChangeTheStatement) {
    // The quote would end the identifier early unless it is doubled, and :x must not be taken for
    // a parameter.
    const std::string name = R"(a" FROM paid; --:x)";
    EXPECT_EQ(database.select("SELECT 1 AS " + quotedIdentifier(name)).columns()[0].name, name);
}

INSTANTIATE_TEST_SUITE_P(, Procedures, everyBackend, backendName);

TEST(SqliteProcedures, MayCallOthersAndStandAmongTriggersInAScript) {
    const TestDatabase database(Backend::sqlite);
    // Semicolons in the comment, the trigger body and the literal must not end a statement. The
    // trigger turns the inserted 5 into 10.
    database->executeScript(R"(
        CREATE TABLE wage (amount REAL); -- A comment; with a semicolon.
        CREATE TRIGGER doubled AFTER INSERT ON wage BEGIN UPDATE wage SET amount = amount * 2; END;
        CREATE PROCEDURE times(factor) AS SELECT amount * :factor AS amount FROM wage WHERE ';' = ';';
        CREATE PROCEDURE tripled() AS SELECT amount FROM times(1 + 2);
        CREATE PROCEDURE endless() AS SELECT * FROM endless();
        INSERT INTO wage VALUES (5))");
    // 10 * (1 + 2) is 30. An argument pasted in without parentheses would give 10 * 1 + 2 = 12.
    EXPECT_EQ(database->select("exec dbo.tripled").number("amount"), 30);
    EXPECT_THAT([&] { database->select("exec endless"); }, failsNaming("endless"));

    EXPECT_THAT([&] { database->execute("CREATE PROCEDURE p(a) AS SELECT :typo"); }, failsNaming("typo"));
    for (const char* sql : {"CREATE PROCEDURE", "CREATE PROCEDURE p(a", "CREATE PROCEDURE p(a,) AS SELECT 1",
                            "CREATE PROCEDURE p() AS DELETE FROM wage", "CREATE PROCEDURE TIMES() AS SELECT 1"})
        EXPECT_THROW(database->execute(sql), DatabaseError) << sql;
}

// The way to SQL Server, Sybase, Oracle and Informix, which PostgreSQL's ODBC driver can also answer.
TEST(OdbcCallEscape, PassesParametersInTheCataloguesOrder) {
    const TestDatabase database(Backend::odbc);
    database->executeScript(R"(
        CREATE FUNCTION split_wage(wage FLOAT8, days INTEGER, OUT daily FLOAT8, OUT said TEXT, OUT nothing INTEGER)
        LANGUAGE sql AS $$ SELECT wage / days, 'días', NULL::INTEGER $$;
        CREATE FUNCTION days_up_to(last INTEGER) RETURNS SETOF INTEGER
        LANGUAGE sql AS $$ SELECT generate_series(1, last) $$)");
    const std::string schema = database->select("SELECT current_schema() AS name").text("name");
    OdbcConnection connection(database.name().substr(std::string_view("odbc:").size()));

    // The function declares wage, days, daily, said, nothing. Parameters are matched by name, and
    // results return to their own elements: 1515 / 30 = 50.5 goes to index 2.
    std::vector<ProcedureParameter> parameters{{"@Said", text, output},
                                               {"@Days", integer, {}, 30},
                                               {"@Daily", number, output},
                                               {"@Wage", number, {}, 1515.0},
                                               {"@Nothing", integer, output}};
    prepareOdbcProcedure(connection, schema + ".SPLIT_WAGE")->execute(parameters);
    EXPECT_EQ(parameters[0].value, "días");
    EXPECT_EQ(parameters[2].value, 50.5);
    EXPECT_TRUE(parameters[4].value.isNull());

    EXPECT_EQ(prepareOdbcProcedure(connection, "days_up_to")->open(Values{3}).values, (Values{1, 2, 3}));
    // ODBC catalogue functions can read an underscore as a wildcard, which would find split_wage
    // here.
    EXPECT_THAT([&] { prepareOdbcProcedure(connection, "split_wag_"); }, failsNaming("split_wag_ no existe"));
}

} // namespace
} // namespace nomina
