/*
 * Tests the rules of the overtime data module without its screen: defaults, stamps, names shown
 * for codes, and checks on values. The parameters of a company are the master rows; norms and
 * working days are details that open, close and are read again with them. Tests reach a state
 * through openCompany, change rows through the datasets, and compare what is stored with SQL. Some
 * plant rows by SQL, past the checks made when a field is set, and open the company again to see
 * them.
 */
#include "platform/library/session.hpp"
#include "platform/ui/master_form.hpp"
#include "screens/DNmTovel.hpp"
#include "tests/screens/fixture/overtime_company.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;

/// The data module alone, open on company 1.
class OvertimeRules : public OvertimeCompany {
protected:
    OvertimeRules() {
        companies.remoteServer = &*server;
        companies.open();
        // The rules get the server, the open list of companies, and two functions that tell the
        // user and the program; their answers return in the stamps and in the variables of the
        // report.
        rules.attach({&*server, &companies, [] { return "ANA"; }, [] { return "ZNmTovel"; }});
        openCompany(1);
    }

    // The session is changed before the query is opened, so what is read along with the parameters
    // already belongs to the new company.
    void openCompany(int company) {
        session().currentCompany = company;
        parameters.open({company}, " WHERE COD_EMPR = :company");
    }

    /// The message with which the last of these values is refused on a new row; empty when it is taken.
    static std::string refusal(SClientDataSet& rows, const std::vector<FieldValue>& values) {
        // Drops the row left by the previous case, so each case starts from defaults alone.
        rows.cancel();
        rows.append();
        for (const auto& [name, value] : values) {
            const Variant old = rows.field(name);
            try {
                rows.set(name, value);
            } catch (const Error& error) {
                // Only the last value may be refused. An earlier refusal means the case did not
                // reach the check it is about.
                EXPECT_EQ(name, values.back().name);
                // A refused value must leave the field as it was, not empty or half changed.
                EXPECT_EQ(rows.field(name), old);
                return error.what();
            }
        }
        return "";
    }

    SClientDataSet companies{companiesDefinition()};
    TDtmNmTovel rules;
    SClientDataSet& parameters = rules.QryNmTovel;
    SClientDataSet& norms = rules.QryNmPheag;
    SClientDataSet& workingDays = rules.QryNmPhetp;
};

using Refusals = std::vector<std::pair<std::vector<FieldValue>, std::string>>;

TEST_F(OvertimeRules, NewRowsTakeTheirDefaultsAndKeepTheStampOfInsertion) {
    const Date moment = on("2026-03-02 10:30:00");
    openCompany(12);
    parameters.append();
    // Editing a row that has not been stored yet must not make it a modification: the stamp
    // expected below is still A, not M.
    parameters.edit();
    parameters.post();
    workingDays.append();
    workingDays.post();
    norms.append();
    // Both dates are the same day, the shortest norm the date check lets through.
    for (const auto& [name, value] : {FieldValue{"COD_NIVE", "09"}, {"FNR_DESD", "1/1/2026"}, {"FNR_HAST", "1/1/2026"}})
        norms.set(name, value);
    norms.post();

    const std::string stamp = "SELECT act_usua, act_hora, act_esta, ";
    EXPECT_THAT(stored(stamp + "man_grad, liq_maes, jrd_mgra, reg_unme FROM nm_tovel WHERE cod_empr = 12"),
                ElementsAre("ANA", moment, "A", "N", "N", "N", "N"));
    EXPECT_THAT(stored(stamp + "liq_comp FROM nm_pheag WHERE cod_empr = 12"), ElementsAre("ANA", moment, "A", "N"));
    EXPECT_THAT(stored(stamp + "top_mens, top_domi, top_recn FROM nm_phetp WHERE cod_empr = 12"),
                ElementsAre("ANA", moment, "A", 999, 999, 999));
}

TEST_F(OvertimeRules, EditingAStoredRowStampsIt) {
    // No field is set between edit and post, and still the stamp must be written: asking for the
    // edit is enough.
    for (const auto& [rows, table] :
         {std::pair{&parameters, "nm_tovel"}, {&norms, "nm_pheag"}, {&workingDays, "nm_phetp"}}) {
        rows->edit();
        rows->post();
        EXPECT_THAT(stored(std::string("SELECT act_usua, act_hora, act_esta FROM ") + table),
                    ElementsAre("ANA", on("2026-03-02 10:30:00"), "M"))
            << table;
    }
}

TEST_F(OvertimeRules, CodesAreNamedAndWindowsShowOnlyTheirTime) {
    // DtfNomDofe and DIU_FINA are empty in the stored row and must show as empty, not as an error
    // or as midnight.
    for (const auto& [field, text] : {std::pair{"DtfNmbEmpresa", "Industrias Andinas"},
                                      {"DtfNmbCodTipc", "Lunes a viernes"},
                                      {"DtfNmbRango", "Topes"},
                                      {"DtfNomProt", "Extras y recargos"},
                                      {"DtfNmbHED_ORDI", "Extra diurna"},
                                      {"DtfNmbHEX_RENO", "Recargo del 35%"},
                                      {"DtfNomDofe", ""},
                                      {"DIU_INIC", "06:00:00"},
                                      {"DIU_FINA", ""}})
        EXPECT_EQ(parameters.displayText(field), text) << field;
    EXPECT_EQ(norms.text("DtfNmbNivel"), "Asistencial");
    EXPECT_EQ(workingDays.text("DtfNmbNivel"), "Asistencial");

    // SQL plants codes that company 1 does not have, which setting the fields would refuse. Such a
    // row must still open, with the names left empty.
    database->execute("UPDATE nm_tovel SET cod_tipc = 7, hed_ordi = 310");
    openCompany(1);
    EXPECT_EQ(parameters.text("DtfNmbCodTipc") + parameters.text("DtfNmbHED_ORDI"), "");
}

TEST_F(OvertimeRules, ConceptsAreReadOnceForEachCompany) {
    openCompany(12);
    parameters.append();
    // The count starts after append, so it covers only the naming of the codes.
    const auto before = screenDatabase->statementCount();
    for (const ConceptColumn& column : conceptColumns) {
        parameters.set(column.code, 310);
        EXPECT_EQ(parameters.text(column.name), "Dominical");
    }
    // The first column reads the concepts of the company, and the others find theirs without
    // another statement.
    EXPECT_EQ(screenDatabase->statementCount() - before, 1);
}

TEST_F(OvertimeRules, CodesMustExistInTheCompany) {
    for (const auto& [values, message] : Refusals{
             {{{"COD_TIPC", 2}, {"COD_RANG", 4}, {"COD_PROT", 10}, {"COM_DOFE", 112}}, ""},
             {{{"COD_TIPC", 7}}, "El Calendario [7] no existe."},
             {{{"COD_RANG", 5}}, "El Rango [5] no existe."},
             {{{"COD_PROT", 11}}, "El Prototipo [11] no existe."},
             {{{"HEX_DOMI", 110}, {"HEX_DOMI", 310}}, "El Concepto Dominical [310] no existe."},
             {{{"COM_DOFE", 9}}, "El Compensatorio Dominical y Festivo [9] no existe."},
         })
        EXPECT_EQ(refusal(parameters, values), message);
}

TEST_F(OvertimeRules, NormsCheckGradesDatesAndThePaymentOfRest) {
    for (const auto& [values, message] : Refusals{
             {{{"GRA_CARG", "5"}, {"GRA_CARF", "5"}, {"GRA_CARF", "10"}, {"GRA_CARG", "11"}}, ""},
             {{{"GRA_CARG", "5"}, {"GRA_CARF", "3"}}, "El Grado de Cargo Inicial no puede ser mayor que el Final."},
             {{{"GRA_CARG", "A1"}}, "Entero no válido."},
             {{{"GRA_CARG", "1"}, {"GRA_CARF", ""}}, "Entero no válido."},
             {{{"GRA_CARF", "3"}}, "«» no es un valor entero válido."},
             {{{"FNR_DESD", "01/02/2024"}, {"FNR_HAST", "01/02/2024"}, {"LIQ_COMP", "Si"}}, ""},
             {{{"FNR_DESD", "01/02/2024"}, {"FNR_HAST", "31/01/2024"}},
              "La fecha final no puede ser menor a la fecha de inicio de la norma..."},
             {{{"FNR_HAST", "31/01/2024"}, {"FNR_DESD", "01/02/2024"}},
              "La fecha inicial no puede ser mayor a la fecha final de la norma..."},
             {{{"LIQ_COMP", "X"}}, "Valor No Valido para Liquidar Compensatorio !!"},
             {{{"LIQ_COMP", ""}}, "Valor No Valido para Liquidar Compensatorio !!"},
         })
        EXPECT_EQ(refusal(norms, values), message);

    norms.cancel();
    // The end date is planted by SQL, so no field check has seen it; posting the row unchanged
    // must check the dates again.
    database->execute("UPDATE nm_pheag SET fnr_hast = '2025-01-01'");
    openCompany(1);
    norms.edit();
    EXPECT_THAT([&] { norms.post(); }, failsNaming<Error>("La fecha final no puede ser menor"));
}

TEST_F(OvertimeRules, WorkingDaysCheckOnlyTheGradesTheyHave) {
    for (const auto& [values, message] : Refusals{
             {{{"GRA_CARF", "3"}, {"GRA_CARF", ""}, {"GRA_CARG", "5"}, {"GRA_CARF", "5"}}, ""},
             {{{"FNR_DESD", "01/02/2024"}, {"FNR_HAST", "31/01/2024"}}, ""},
             {{{"GRA_CARF", "x"}}, "Entero no válido."},
             {{{"GRA_CARG", "5"}, {"GRA_CARF", "3"}}, "El Grado de Cargo Final no puede ser menor que el Inicial."},
             {{{"GRA_CARF", "3"}, {"GRA_CARG", "5"}}, "El Grado de Cargo Inicial no puede ser mayor que el Final."},
         })
        EXPECT_EQ(refusal(workingDays, values), message);
}

TEST_F(OvertimeRules, DetailsFollowTheParameters) {
    database->execute("INSERT INTO nm_phetp (cod_empr) VALUES (1), (12)");
    parameters.moveTo(0);
    // The stored row and the new one of company 1; the row added for company 12 stays out.
    EXPECT_EQ(workingDays.rowCount(), 2);

    parameters.remove();
    // Without a parameters row there is nothing the details could belong to, so both close; the
    // post of a new row opens them again.
    EXPECT_FALSE(norms.isOpen() || workingDays.isOpen());
    parameters.append();
    parameters.post();
    EXPECT_TRUE(norms.isOpen() && workingDays.isOpen());
    parameters.close();
    EXPECT_FALSE(norms.isOpen() || workingDays.isOpen());
}

TEST_F(OvertimeRules, ReadingTheDetailsAgainLosesNoPendingWorkingDay) {
    for (const auto& [other, hours] : {std::pair{&parameters, 6}, {&norms, 7}}) {
        other->edit();
        workingDays.edit();
        workingDays.set("JOR_NADA", hours);
        // This post reads the details again, which would discard the working day still being
        // edited; it must be stored before that. The hours differ per round, so the second cannot
        // pass on what the first stored.
        other->post();
        EXPECT_THAT(stored("SELECT jor_nada FROM nm_phetp"), ElementsAre(hours));
    }
}

TEST_F(OvertimeRules, OnlyOneOfTwoLikeWorkingDaysChanges) {
    // Each statement doubles the table, giving four rows alike in every column, which no WHERE on
    // their values could tell apart.
    database->execute("INSERT INTO nm_phetp SELECT * FROM nm_phetp");
    database->execute("INSERT INTO nm_phetp SELECT * FROM nm_phetp");
    openCompany(1);
    workingDays.remove();
    workingDays.edit();
    workingDays.set("JOR_NADA", 7.5);
    workingDays.post();
    // Of the four, one was removed and one changed to 7.5; the other two must keep their 8.
    EXPECT_THAT(stored("SELECT jor_nada FROM nm_phetp ORDER BY 1"), ElementsAre(7.5, 8, 8));
}

TEST_F(OvertimeRules, TheReportKnowsFourVariables) {
    const auto& valueOf = rules.frxRptNmTovel.OnGetValue;
    EXPECT_EQ(valueOf("gStDateFormat"), Variant("dd/MM/yyyy"));
    EXPECT_EQ(valueOf("gSmCodEmpr"), Variant(1));
    EXPECT_EQ(valueOf("gStCodUsua"), Variant("ANA"));
    EXPECT_EQ(valueOf("gStNomProg"), Variant("ZNmTovel"));
    // Names must match in case, and an unknown one gives no value rather than an empty one.
    EXPECT_EQ(valueOf("gstnomprog"), std::nullopt);
}

} // namespace
} // namespace nomina
