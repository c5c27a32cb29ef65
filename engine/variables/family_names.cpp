/*
 * Answers the names about the employee, the contract and the family, from queries on the employee
 * and contract of the run. The family counts load the living relatives and pass a test to
 * countRelatives; the three counts of children meet in CalCulNumHijos, which applies the age
 * limit. Some names keep their answer behind a flag in Variables, so they depend on that flag
 * being cleared when the employee or period changes.
 */
#include "engine/days_bases/day_rules.hpp"
#include "engine/variables/built_in.hpp"
#include "engine/variables/family.hpp"
#include "engine/variables/run_counts.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <utility>

namespace nomina {
namespace {

constexpr std::string_view QryBiEmpleNaci = R"(
    SELECT fec_naci FROM bi_emple WHERE cod_empr = :company AND cod_empl = :employee)";

constexpr std::string_view ownDisability = R"(
    SELECT ind_disc FROM bi_emple WHERE cod_empr = :company AND cod_empl = :employee)";

constexpr std::string_view livingRelatives = R"(
    SELECT tip_rela, fec_naci, tra_estu, est_disc FROM bi_famil
     WHERE cod_empr = :company AND cod_empl = :employee AND est_vida = 'S')";

constexpr std::string_view areaOfContract = R"(
    SELECT cod_area FROM nm_contr WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract)";

// A contract with ind_acti 'I' counts only if its fec_deja falls within the window; 'A' and 'R'
// count whatever the dates.
constexpr std::string_view contractsInWindow = R"(
    SELECT COUNT(*) AS num_regi FROM nm_contr
     WHERE cod_empr = :company AND cod_empl = :employee
       AND (ind_acti IN ('A', 'R') OR (ind_acti = 'I' AND fec_deja BETWEEN :first AND :last)))";

// bankBranch reads the first row, so the lowest cod_enti wins and then the lowest cod_sucu, with
// missing codes sorted as zero.
constexpr std::string_view bankAccounts = R"(
    SELECT cod_sucu FROM nm_cuent
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND tip_enti = 'BAN'
     ORDER BY COALESCE(cod_enti, 0), COALESCE(cod_sucu, 0))";

// The text ends in AND because meetsWindow supplies the last condition. The joining happens at run
// time, which is why this is a string and not a constexpr view.
const std::string approvedWork = R"(
    SELECT cod_empl FROM nm_dmocp
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND val_apri = 'S' AND )" +
                                 meetsWindow("fec_inic", "fec_fina");

constexpr int ageOfMajority = 18;

EmployeeCode runEmployeeCode(const Variables& engine) {
    return engine.runEmployee().int64("cod_empl");
}

template <class... Values>
Dataset selectForEmployee(const Variables& engine, std::string_view sql, const Values&... values) {
    return engine.select(sql, engine.gSmCodigoEmpresa, runEmployeeCode(engine), values...);
}

template <class Test>
int countRelatives(const Variables& engine, EmployeeCode employee, Test counts) {
    int count = 0;
    for (const Row& relative : engine.select(livingRelatives, engine.gSmCodigoEmpresa, employee)) {
        if (counts(relative))
            ++count;
    }
    return count;
}

Extended childrenUnder(const Variables& engine, std::int64_t ageLimit, Children which) {
    return engine.CalCulNumHijos(runEmployeeCode(engine), engine.GDtFec_fina, ageLimit, which);
}

/// Each company writes its own limit in the name's catalogue entry.
std::int64_t ageLimitOf(const Variables& engine, const std::string& name) {
    // A limit that is not a whole number becomes 0, which CalCulNumHijos takes as no limit at all.
    return parseInteger(engine.gDcVariables.at(name).NOM_CAMP).value_or(0);
}

Extended children(Variables& engine) {
    return childrenUnder(engine, ageLimitOf(engine, "NUM_HIJO"), Children::all);
}

Extended studyingChildren(Variables& engine) {
    return childrenUnder(engine, ageLimitOf(engine, "NUM_HIES"), Children::students);
}

Extended minorChildren(Variables& engine) {
    return childrenUnder(engine, ageOfMajority, Children::all);
}

int spouses(Variables& engine) {
    return countRelatives(engine, runEmployeeCode(engine), isSpouse);
}

char disability(Variables& engine) {
    // The employee's own record is read only when no living relative is disabled.
    const bool any = countRelatives(engine, runEmployeeCode(engine), isDisabled) > 0 ||
                     selectForEmployee(engine, ownDisability).isYes("ind_disc");
    return any ? 'S' : 'N';
}

int age(Variables& engine) {
    once(engine.gBoFecNaci,
         [&] { engine.birthDate = selectForEmployee(engine, QryBiEmpleNaci).optionalDate("fec_naci"); });
    // The birth date is kept, but the age is worked out afresh at the period's end; without a
    // birth date it is 0.
    return engine.birthDate ? Variables::CalculoEdad(*engine.birthDate, engine.GDtFec_fina) : 0;
}

int area(Variables& engine) {
    return engine.select(areaOfContract, engine.runContract()).integer("cod_area");
}

Extended bankBranch(Variables& engine) {
    return engine.select(bankAccounts, engine.runContract()).number("cod_sucu");
}

Extended contractsInMonth(Variables& engine) {
    return selectForEmployee(engine, contractsInWindow, monthToPeriodEnd(engine)).number("num_regi");
}

std::string contractForm(Variables& engine) {
    return engine.runEmployee().text("tip_cnfj");
}

char hasApprovedWork(Variables& engine) {
    return engine.ValidarDetalleContratista(engine.runContract(), engine.runPeriod());
}

constexpr BuiltIn names[] = {
    // The employee and the contract.
    {"COD_AREA", computed<area>},
    {"COD_SUBA", computed<bankBranch>},
    {"EDA_EMPL", computed<age>},
    {"LIQ_CONT", cached<&Variables::gBoLiq_Cont, &Variables::gStLiq_Cont, hasApprovedWork>},
    {"NUM_CONT", computed<contractsInMonth>},
    {"TIP_CONF", computed<contractForm>},

    // The family.
    {"HIJ_ME18", cached<&Variables::gBoHijMe18, &Variables::gExDiaHij18, minorChildren>},
    {"IND_DISC", computed<disability>},
    {"NUM_CONY", computed<spouses>},
    {"NUM_HIES", cached<&Variables::gBoNumHies, &Variables::gExNumHies, studyingChildren>},
    {"NUM_HIJO", cached<&Variables::gBoNumHijo, &Variables::gExNumHijo, children>},
};

} // namespace

int Variables::CalculoEdad(Date birth, Date date) {
    if (birth > date)
        return 0;
    // Month and day are compared as a pair, month first. For a birth on 20 August 2000 and the
    // date 19 August 2018, (8, 19) is below (8, 20), so the age is 18 - 1 = 17. Someone born on 29
    // February turns a year older on 1 March in a common year.
    const bool beforeBirthday = std::pair(date.month(), date.day()) < std::pair(birth.month(), birth.day());
    return date.year() - birth.year() - (beforeBirthday ? 1 : 0);
}

int Variables::CalCulNumHijos(EmployeeCode employee, Date pDtFecFina, std::int64_t pEdadMax, Children which) const {
    // Ages are taken at the end of the month: a child who turns 18 on 20 June is no longer under a
    // limit of 18 in a period that ends on 15 June.
    const Date monthEnd = UltimoDiaDelMes(pDtFecFina);
    return countRelatives(*this, employee, [&](const Row& relative) {
        if (!isChild(relative) || (which == Children::students && !isStudent(relative)))
            return false;
        const std::optional<Date> birth = relative.optionalDate("fec_naci");
        // The limit itself is excluded, unlike the ages in ValidarDependientes. With a limit of
        // zero or less, children without a birth date count too; with a positive one they do not.
        return pEdadMax <= 0 || (birth && DiasEntre(*birth, monthEnd, DayMode::commercial) / commercialYear < pEdadMax);
    });
}

char Variables::ValidarDetalleContratista(const ContractKey& key, DateRange period) const {
    try {
        return select(approvedWork, key, period).isEmpty() ? 'N' : 'S';
    } catch (const DatabaseError&) {
        // A database error is answered as no approved work after this log line, so a database
        // without the table does not stop the calculation here.
        log(key.employee, " Verificar creación de la tabla NM_DMOCP ");
        return 'N';
    }
}

BuiltIns familyNames() {
    return names;
}

} // namespace nomina
