/*
 * Asks the engine for every built-in name on SQLite and on PostgreSQL and requires the same value
 * and type from both. PopulatedCompany does its work in its constructor: it fills the tables,
 * registers the names, places the run in March 2025 and sets the engine's inputs. askForEveryName
 * then collects the answers in a map, which outlives the company it came from. The rows refer to
 * one another by concept, sequence and code, so changing one constant or date can empty the answer
 * of a name that seems unrelated.
 */
#include "engine/variables/built_in.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/guards.hpp"
#include "tests/engine/fixture/payroll.hpp"

#include <map>

namespace nomina {
namespace {

using Answers = std::map<std::string_view, Variant>;

/// A contract with something in every table that a name reads, standing on a garnishment novelty of March 2025.
class PopulatedCompany : public Payroll {
public:
    explicit PopulatedCompany(Backend backend) : Payroll(backend) {
        addConcepts();
        addPerson();
        addTimeOff();
        addPosts();
        addSocialSecurity();
        addPayments();
        for (const std::string_view name : builtInNames())
            addVariable(name);
        stand(march);
        // Comes last, so that nothing stand does to the engine's fields can replace these inputs.
        setInputs();
    }

    /// A name that fails, or has no answer, fails the test.
    Answers askForEveryName() {
        Answers answers;
        for (const std::string_view name : builtInNames()) {
            // DIA_SABA would move the period for the names after it.
            const Restore period{engine.GDtFec_Inic, engine.GDtFec_fina, engine.GDtFec_liqu};
            // The right side is evaluated before the map is touched, so a name that throws leaves
            // no entry, and the count in the test falls short as well.
            EXPECT_NO_THROW(answers[name] = engine.PNmAsignarVariables(name).value()) << name;
        }
        // Catches failures that the engine logged instead of throwing.
        EXPECT_EQ(logged, std::vector<std::string>{});
        return answers;
    }

private:
    static constexpr int unpaidLeave = 41;
    static constexpr int sickLeave = 42;
    static constexpr int paidLeave = 43;
    static constexpr int bonus = 50;
    static constexpr int garnishment = 70;
    // Ties together the payments, the novelty, the instalments and the garnishment order, and is
    // the sequence the engine is told to stand on. A row with another number would not belong to
    // the same garnishment.
    static constexpr int sequence = 3;
    const DateRange year = between("2025-01-01", "2025-12-31");
    // Eleven days, seven in March and four in April, as dia_pagt says below. It runs past the end
    // of the period on purpose of no single table: absence, vacation row and engine inputs all
    // take their dates from here.
    const DateRange vacation = between("2025-03-25", "2025-04-04");

    /// It is only the fixture that is wanted, once for each database.
    void TestBody() override {}

    void addConcepts() {
        update("nm_parco", {{"cod_cesa", bonus}, {"cod_pri1", bonus}});
        update("nm_param", {{"ibc_maxi", 25}, {"fec_vmin", year.from}});
        // cod_rang points to the range table 1 inserted below, whose single bracket covers 0 to
        // 99.
        addConcept(bonus, {{"cod_acum", paidLeave}, {"cod_rang", 1}});
        addConcept(garnishment, {{"tip_conc", "E"}});
        addConcept(unpaidLeave, {{"int_cont", "S"}});
        for (const int code : {vacationConcept, sickLeave, paidLeave})
            addConcept(code);
        addToPrototype(payrollPrototype, bonus, {{"ran_vari", 1}});
        addToPrototype(payrollPrototype, garnishment);
        update("nm_tprot", {{"ran_prom", 6}});
        insert("nm_rango", {{"cod_rang", 1}, {"inc_limi", "S"}, {"inc_lims", "S"}});
        insert("nm_deran", {{"cod_rang", 1}, {"val_inic", 0}, {"val_fina", 99}, {"val_rang", 15}, {"por_rang", 35}});
        insert("nm_perio",
               {{"cod_pare", 1}, {"fec_desd", march.from}, {"fec_hast", march.to}, {"num_mese", 3}, {"per_mese", 1}});
        insert("us_hpoid", {{"por_ince", 7.5}, {"fec_inic", year.from}, {"fec_fina", year.to}});
        insert("bp_hiinc", {{"tip_incr", "TRM"}, {"fec_incr", march.to}, {"val_incr", 4'123.45}});
        setFlag("Z0000017", "S");
        // The setting holds a concept number as text, so it is built from the constant and follows
        // it if the code changes.
        setFlag("Z0000095", std::to_string(unpaidLeave));
    }

    void addPerson() {
        // The employee turns 40 on the last day of the period, which is also the day of the fixed
        // clock, so a database that counted one day differently would give another age.
        update("bi_emple", {{"fec_naci", on("1985-03-31")}});
        update("nm_contr",
               {{"cod_carg", "AUX"}, {"cod_cenp", 1}, {"cod_area", 4}, {"reg_sala", "E"}, {"con_fij1", 150'000}});
        // An earlier contract of the same employee, ended before the first salary row of 2020,
        // gives names that look back something to find.
        addContract(contract.employee, "0",
                    {{"ind_acti", "I"}, {"fec_ingr", on("2018-01-01")}, {"fec_deja", on("2019-06-30")}});
        insert("nm_hsuel", {{"rmt_hsue", 1},
                            {"fec_nove", on("2020-01-01")},
                            {"sue_basi", 2'400'000},
                            {"fec_fij1", on("2020-01-01")},
                            {"con_fij1", 120'000}});
        // The second salary row starts with the year, so the history holds a rise from 2,400,000
        // to 3,000,000 before the period begins.
        insert("nm_hsuel", {{"rmt_hsue", 2}, {"fec_nove", year.from}, {"sue_basi", 3'000'000}});
        insert("bi_famil", {{"tip_rela", "H"}, {"est_vida", "S"}, {"fec_naci", on("2015-08-20")}, {"tra_estu", "E"}});
        insert("bi_famil", {{"tip_rela", "C"}, {"est_vida", "S"}, {"est_disc", "S"}});
        insert("nm_dmocp", {{"fec_inic", year.from}, {"fec_fina", year.to}, {"val_apri", "S"}});
        insert("nm_grutr", {{"cod_grut", 1}, {"int_hora", 7.5}});
        insert("nm_empgt", {{"cod_grut", 1}});
    }

    void addTimeOff() {
        const DateRange illness = between("2025-03-10", "2025-03-12");
        const DateRange leave = between("2025-03-15", "2025-03-17");
        // The calendar reaches beyond March on both sides because the vacation ends on 4 April.
        addCalendar(between("2025-02-15", "2025-04-15"), {on("2025-03-24")});
        // The four absences do not overlap, so no day has two reasons. Illness, paid leave and
        // vacation also get a detail row, whose day counts must agree with these dates: 3, 3 and
        // 11.
        addAbsence(sickLeave, illness);
        addAbsence(unpaidLeave, between("2025-03-04", "2025-03-05"));
        addAbsence(paidLeave, leave);
        addAbsence(vacationConcept, vacation);
        insert("nm_painc", {{"cod_conc", sickLeave}, {"tip_inca", "IGE"}});
        insert("nm_incap", {{"cod_conc", sickLeave},
                            {"rmt_inca", 1},
                            {"rmt_dias", 1},
                            {"tip_inca", "IGE"},
                            {"ind_prga", "N"},
                            {"fec_inic", illness.from},
                            {"fec_desd", illness.from},
                            {"fec_hast", illness.to},
                            {"num_dias", 3}});
        insert("nm_ausen", {{"cod_conc", paidLeave},
                            {"tip_ause", "R"},
                            {"fec_inic", leave.from},
                            {"fec_desd", leave.from},
                            {"fec_hast", leave.to},
                            {"can_ause", 3}});
        insert("nm_vacac", {{"sec_empl", 1},
                            {"tip_liqu", "N"},
                            {"aut_mint", "1"},
                            {"fec_cau2", on("2024-12-31")},
                            {"fec_dis1", vacation.from},
                            {"fec_dis2", vacation.to},
                            {"fec_pago", vacation.from},
                            {"dia_pagt", 11},
                            {"ult_suel", 3'000'000}});
    }

    void addPosts() {
        const Date since = on("2024-06-01");
        insert("nm_escar", {{"cod_esca", "A"}, {"div_pafe", "S"}});
        // The acting post is linked by code: "JEFE" leads to the row in nm_cacon and "A" to the
        // one in nm_escar. It starts on the first day of the period and so covers all of March.
        insert("nm_encar", {{"fec_ienc", march.from},
                            {"fec_fenc", year.to},
                            {"tip_enca", "L"},
                            {"ind_esta", "A"},
                            {"cod_carr", "JEFE"},
                            {"cod_escr", "A"},
                            {"sue_basr", 5'000'000}});
        insert("nm_cacon", {{"cod_carg", "JEFE"}, {"con_fg02", std::to_string(paidLeave)}});
        insert("nm_pdjef", {{"est_desi", "V"}, {"fec_proc", since}, {"sue_vjef", 700'000}, {"sue_vpri", 70'000}});
        insert("nm_easig", {{"rmt_easi", 1},
                            {"gen_pago", "S"},
                            {"est_regi", "A"},
                            {"fec_desd", since},
                            {"fec_hast", year.to},
                            {"sue_vjef", 400'000}});
        insert("nm_hpdje", {{"est_desi", "P"}, {"fec_proc", since}, {"sue_rjef", 6'000'000}});
        insert("nm_heasi", {{"est_regi", "A"}, {"fec_desd", since}, {"sue_rjef", 5'500'000}});
        insert("nm_ctrre", {{"fec_sist", on("2025-03-03")}});
    }

    void addSocialSecurity() {
        insert("nm_entid", {{"tip_enti", "AFP"},
                            {"cod_enti", 1},
                            {"cod_sucu", 0},
                            {"fec_inic", year.from},
                            {"fec_fina", year.to},
                            {"por_apor", 16}});
        insert("nm_cuent", {{"tip_enti", "AFP"}, {"cod_enti", 1}, {"cla_cuen", "C"}});
        insert("nm_cuent", {{"tip_enti", "CCF"}, {"por_tccf", 4}, {"por_bssc", 70}});
        insert("nm_cuent", {{"tip_enti", "BAN"}, {"cod_sucu", 450}});
        // The code must be the cod_cenp given to the contract in addPerson.
        insert("nm_centp", {{"cod_cenp", 1}, {"tar_atep", 0.522}, {"cla_ries", 1}});
        // The day before the period is 28 February, which puts this row in the previous month.
        insert("nm_autol",
               {{"fec_proc", march.from - 1}, {"tip_plan", "E"}, {"ing_salu", 2'900'000}, {"dia_aeps", 28}});
        insert("nm_varig", {{"cod_vari", "IBC_MESE"}, {"val_vari", "2"}});
        insert("nm_sadin", {{"fec_inic", year.from}, {"fec_fina", march.from - 1}, {"val_sdis", 104'520.5}});
    }

    void addPayments() {
        for (const int code : {vacationConcept, sickLeave, paidLeave, bonus, garnishment}) {
            // Multiplying by the code gives each concept an amount of its own, with decimals: the
            // bonus is 50 x 1,000.25 = 50,012.5 here and 50 x 500.5 = 25,025 in nm_acumu. A query
            // that took the wrong concept or table would show in the answer.
            addPaid("nm_preno", code, march.to, {code * 1'000.25, 3}, {{"sec_conc", sequence}});
            addPaid("nm_acumu", code, march.from, {code * 500.5, 2}, {{"sec_conc", sequence}});
        }
        insert("nm_noved", {{"cod_conc", bonus},
                            {"sec_conc", sequence},
                            {"fec_real", on("2025-03-16")},
                            {"val_tota", 900},
                            {"sal_nove", 900}});
        insert("nm_desdo",
               {{"cod_conc", garnishment}, {"sec_conc", sequence}, {"num_cuot", 10}, {"fec_proc", year.from}});
        insert("nm_embar", {{"cod_conc", garnishment}, {"rmt_emba", sequence}, {"cod_juzg", "J1"}, {"nit_bene", 9}});
        insert("nm_paemb", {{"con_gcom", bonus}});
    }

    void setInputs() {
        // The run stands on the garnishment, and concept and sequence together select the rows
        // that addPayments wrote for it.
        engine.gSmCodConc = garnishment;
        engine.gSmSecConc = sequence;
        engine.GExcod_base = engine.gSmProLiqu = engine.gSmCodProa = engine.gSmZ0000110 = payrollPrototype;
        engine.gExValConcApvv = bonus;
        engine.GExnum_peri = 1;
        engine.GExdia_peri = 30;
        engine.GExdia_trab = 16;
        engine.gDoValSmlv = 1'423'500;
        engine.GDtFec_real = engine.GDtFec_IRea = engine.GDtFec_Inth = engine.gDtFec_110I = march.from;
        engine.gDtFechaLiq = engine.GDtFec_liqd = engine.GDtFec_FRea = engine.GDtFec_fith = engine.gDtFec_110F =
            march.to;
        engine.gDtFec_Inpv = engine.gDtFec_invp = vacation.from;
        engine.gDtFec_fnpv = vacation.to;
        // Several names answer 0 until their flag asks for a reading, as severance does, and two
        // zeros would agree without testing a query.
        engine.GBoval_vaca = engine.GBodia_vaca = engine.GBodia_tovt = engine.gBoDia_Vap1 = engine.gBodia_inpa = true;
        engine.GBoval_cesa = engine.gBoval_inte = engine.GBoval_prim = engine.gBoDia_Noha = true;
    }
};

TEST(BuiltInNames, AllAnswerAlikeOnSqliteAndPostgresql) {
    // Has to exist before either company is built, so that both see the same moment however long
    // the first one takes.
    const FixedClock clock(on("2025-03-31 09:00:00"));
    // The company is built directly and not run by GoogleTest, so SetUp is not called for it. It
    // is destroyed at the end of this statement, before the second one is built.
    const Answers onSqlite = PopulatedCompany(Backend::sqlite).askForEveryName();
    const Answers onPostgresql = PopulatedCompany(Backend::postgresql).askForEveryName();

    // Adding or removing a built-in name means changing this number. A name listed twice would
    // take one entry in the map and fall short too.
    ASSERT_EQ(onSqlite.size(), 308U);
    for (const auto& [name, answer] : onSqlite) {
        EXPECT_EQ(onPostgresql.at(name), answer) << name;
        // Checked apart from the value, since numbers of different types may compare equal.
        EXPECT_EQ(onPostgresql.at(name).type(), answer.type()) << name;
    }
    // They must not agree merely because neither found any rows.
    for (const std::string_view name :
         {"ANO_ANTT", "CAN_PERI", "DIA_DORE", "DIA_INCA", "DIA_VAP2", "EDA_EMPL", "IBC_MANS", "SUE_DESI", "SUE_FISC",
          "TRM_DIAR", "VAL_EMBS", "VAL_NETO", "VAL_SANT", "VAL_VACA"})
        EXPECT_NE(onSqlite.at(name), 0) << name;
}

} // namespace
} // namespace nomina
