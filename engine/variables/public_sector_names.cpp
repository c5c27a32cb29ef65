#include "engine/variables/built_in.hpp"
#include "engine/variables/values_in_force.hpp"

#include <algorithm>

namespace nomina {
namespace {

constexpr std::string_view designationsInForce = R"(
    SELECT sue_rjef, sue_vjef, sue_vpri FROM nm_hpdje
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND fec_incr IS NULL
       AND ((est_desi = 'P' AND fec_proc <= :held AND (fec_term >= :held OR fec_term IS NULL))
            OR (est_desi = 'C' AND fec_term > :held))
     ORDER BY CASE WHEN fec_soli IS NULL THEN 1 ELSE 0 END, fec_soli DESC,
              CASE WHEN fec_proc IS NULL THEN 1 ELSE 0 END, fec_proc DESC)";

constexpr std::string_view QryNmHeasig = R"(
    SELECT sue_rjef, sue_vjef, sue_vpri FROM nm_heasi
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND fec_incr IS NULL
       AND ((est_regi = 'A' AND fec_desd <= :held) OR (est_regi = 'T' AND fec_term > :held))
     ORDER BY CASE WHEN fec_desd IS NULL THEN 1 ELSE 0 END, fec_desd, COALESCE(rmt_easi, 0) DESC)";

constexpr std::string_view increasesInForce = R"(
    SELECT por_ince FROM us_hpoid WHERE cod_empr = :company AND fec_inic <= :held AND fec_fina >= :held
     ORDER BY fec_fina DESC, fec_inic DESC)";

constexpr std::string_view bracketsOfConcept = R"(
    SELECT b.por_rang
      FROM nm_conce c
      JOIN nm_rango r ON r.cod_empr = c.cod_empr AND r.cod_rang = c.cod_rang
      JOIN nm_deran b ON b.cod_empr = r.cod_empr AND b.cod_rang = r.cod_rang
     WHERE c.cod_empr = :company AND c.cod_conc = :concept
       AND (b.val_inic < :sought OR (b.val_inic = :sought AND UPPER(r.inc_limi) = 'S'))
       AND (b.val_fina > :sought OR (b.val_fina = :sought AND UPPER(r.inc_lims) = 'S'))
     ORDER BY b.val_inic, b.val_fina)";

constexpr std::string_view QryPrenoBonif = R"(
    SELECT SUM(val_acum) AS val_acum FROM nm_preno
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :bonus
       AND fec_acum BETWEEN :first AND :last)";

constexpr std::string_view QryNmNovedBonif = R"(
    SELECT SUM(can_nove) AS can_nove FROM nm_noved
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :bonus)";

constexpr std::string_view QryAcumBonif = R"(
    SELECT SUM(val_acum) AS val_acum FROM nm_acumu
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :bonus
       AND fec_acum BETWEEN :first AND :last)";

constexpr std::string_view QryNmEmpgt = R"(
    SELECT MIN(cod_grut) AS cod_grut FROM nm_empgt
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract)";

// Every column, because not all databases have INT_HORA.
constexpr std::string_view QryNmGrutr = "SELECT * FROM nm_grutr WHERE cod_empr = :company AND cod_grut = :workers";

constexpr std::string_view publicSectorFlag = "Z0000017";
constexpr std::string_view endedContract = "I";
constexpr int june = 6;
constexpr int july = 7;

// The pay columns of both histories.
constexpr std::string_view postSalary = "sue_rjef";
constexpr std::string_view monthlyPay = "sue_vjef";
constexpr std::string_view monthlyPremium = "sue_vpri";

/// A semester becomes the reference one a month after it ends. The month is the novelty's, the year the period's.
Date referenceSemesterEnd(const Variables& engine) {
    const int month = engine.GDtFec_real.month();
    const int year = engine.GDtFec_fina.year() - (month > july ? 0 : 1);
    return UltimoDiaDelMes(Date(year, month == january || month > july ? june : december, 1));
}

template <const std::string_view& column>
Answer ConValCargHPDJE(Variables& engine) {
    return engine.select(designationsInForce, engine.runContract(), referenceSemesterEnd(engine)).number(column);
}

template <const std::string_view& column>
Answer ConValCargHEASI(Variables& engine) {
    return engine.select(QryNmHeasig, engine.runContract(), referenceSemesterEnd(engine)).number(column);
}

/// The salary at the end of the reference semester.
Extended CalcularSueldoFiscalizacion(Variables& engine) {
    const Extended salary = valueInHistory(engine, FixedValue::salary, referenceSemesterEnd(engine)).value_or(0);
    return salary != 0 ? salary : valueOfRun(engine, FixedValue::salary);
}

/// The percentage that the concept's range table gives for the salary increase in force.
Extended CalVal_Poid(Variables& engine) {
    if (engine.ObtValLumiFlag(publicSectorFlag) != "S")
        return 0;
    const int company = engine.gSmCodigoEmpresa;
    const Extended increase = engine.select(increasesInForce, company, engine.GDtFec_fina).number("por_ince");
    return engine.select(bracketsOfConcept, company, engine.runConcept().integer("cod_conc"), increase)
        .number("por_rang");
}

/// The bonus for services rendered: the month's pre-payroll, else its novelties' share of the base, else its closed
/// rows.
Extended ValorBonificacionXServicios(Variables& engine) {
    if (engine.runEmployee().is("ind_acti", endedContract))
        return 0;
    const ContractKey key = engine.runContract();
    const int bonus = engine.runConcept().integer("cod_acum");
    const DateRange month = monthOf(engine.GDtFec_liqu);

    if (const Extended pending = engine.select(QryPrenoBonif, key, bonus, month).number("val_acum"); pending > 0)
        return pending;
    if (const Extended share = roundHalfEven(engine.select(QryNmNovedBonif, key, bonus).number("can_nove")); share > 0)
        return percentOf(engine.GExval_base, share);
    return std::max<Extended>(engine.select(QryAcumBonif, key, bonus, month).number("val_acum"), 0);
}

/// Hours a day of the contract's work-time group.
Extended BuscarIntensidadHoraria(Variables& engine) {
    const Dataset membership = engine.select(QryNmEmpgt, engine.runContract());
    if (membership.isNull("cod_grut"))
        return hoursPerDay;
    const Dataset group = engine.select(QryNmGrutr, engine.gSmCodigoEmpresa, membership.integer("cod_grut"));
    const Extended hours = group.hasField("int_hora") ? group.number("int_hora") : 0;
    return hours != 0 ? hours : hoursPerDay;
}

constexpr BuiltIn names[] = {
    // At the end of the reference semester.
    {"CAR_RJEF", ConValCargHPDJE<postSalary>},
    {"CAR_VJEF", ConValCargHPDJE<monthlyPay>},
    {"CAR_VPRI", ConValCargHPDJE<monthlyPremium>},
    {"CAR_EASI", ConValCargHEASI<postSalary>},
    {"CAR_DASI", ConValCargHEASI<monthlyPay>},
    {"CAR_DPRI", ConValCargHEASI<monthlyPremium>},
    {"SUE_FISC", computed<CalcularSueldoFiscalizacion>},

    // In the period.
    {"INT_HORA", cached<&Variables::gBoIntHora, &Variables::gExIntHora, BuscarIntensidadHoraria>},
    {"VAL_BONI", computed<ValorBonificacionXServicios>},
    {"VAL_POID", computed<CalVal_Poid>},
};

} // namespace

BuiltIns publicSectorNames() {
    return names;
}

} // namespace nomina
