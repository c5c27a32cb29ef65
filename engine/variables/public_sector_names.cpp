/*
 * Answers names that read a designation, an assignment or the salary as it stood at the end of a
 * reference semester, and names for a bonus, a percentage and the hours of a working day. The
 * first group goes through referenceSemesterEnd, so one date rule governs all seven. The bonus
 * tries its sources in a fixed order and stops at the first positive figure, while the hours fall
 * back on a default.
 */
#include "engine/variables/built_in.hpp"
#include "engine/variables/values_in_force.hpp"

#include <algorithm>

namespace nomina {
namespace {

// The aliases are the names of the variables themselves, because ConValCargHPDJE reads the column
// called like the name it is asked for. Renaming an alias without its entry in the table of names
// would break that lookup.
constexpr std::string_view designationsInForce = R"(
    SELECT sue_rjef AS car_rjef, sue_vjef AS car_vjef, sue_vpri AS car_vpri FROM nm_hpdje
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND fec_incr IS NULL
       AND ((est_desi = 'P' AND fec_proc <= :held AND (fec_term >= :held OR fec_term IS NULL))
            OR (est_desi = 'C' AND fec_term > :held))
     ORDER BY CASE WHEN fec_soli IS NULL THEN 1 ELSE 0 END, fec_soli DESC,
              CASE WHEN fec_proc IS NULL THEN 1 ELSE 0 END, fec_proc DESC)";

constexpr std::string_view QryNmHeasig = R"(
    SELECT sue_rjef AS car_easi, sue_vjef AS car_dasi, sue_vpri AS car_dpri FROM nm_heasi
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND fec_incr IS NULL
       AND ((est_regi = 'A' AND fec_desd <= :held) OR (est_regi = 'T' AND fec_term > :held))
     ORDER BY CASE WHEN fec_desd IS NULL THEN 1 ELSE 0 END, fec_desd, COALESCE(rmt_easi, 0) DESC)";

constexpr std::string_view increasesInForce = R"(
    SELECT por_ince FROM us_hpoid WHERE cod_empr = :company AND fec_inic <= :held AND fec_fina >= :held
     ORDER BY fec_fina DESC, fec_inic DESC)";

// The bounds of a bracket are excluded unless inc_limi or inc_lims is 'S'. For brackets of 0 to 5
// and 5 to 10 and a sought 5, both match when both flags are set, and the order puts 0 to 5 first;
// with neither set, no bracket matches.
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

// An aggregate returns one row even without a match, so an employee in no group shows as a null
// cod_grut. Of several groups the lowest code is taken.
constexpr std::string_view QryNmEmpgt = R"(
    SELECT MIN(cod_grut) AS cod_grut FROM nm_empgt
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract)";

// Every column, because not all databases have INT_HORA.
constexpr std::string_view QryNmGrutr = "SELECT * FROM nm_grutr WHERE cod_empr = :company AND cod_grut = :workers";

constexpr std::string_view publicSectorFlag = "Z0000017";
constexpr std::string_view endedContract = "I";
constexpr int june = 6;
constexpr int july = 7;

/// A semester becomes the reference one a month after it ends. The month is the novelty's, the year the period's.
Date referenceSemesterEnd(Date periodEnd, Date noveltyDate) {
    const int month = noveltyDate.month();
    // For a period that ends in 2024, a novelty in August or later gives 30 June 2024, one in
    // January gives 30 June 2023, and one from February to July gives 31 December 2023.
    const int year = periodEnd.year() - (month > july ? 0 : 1);
    return UltimoDiaDelMes(Date(year, month == january || month > july ? june : december, 1));
}

Answer ofDesignation(const Variables& engine, std::string_view name) {
    return engine.ConValCargHPDJE(engine.runContract(), engine.GDtFec_fina, engine.GDtFec_real, name);
}

Answer ofAssignment(const Variables& engine, std::string_view name) {
    return engine.ConValCargHEASI(engine.runContract(), engine.GDtFec_fina, engine.GDtFec_real, name);
}

Extended fiscalSalary(Variables& engine) {
    return engine.CalcularSueldoFiscalizacion(engine.GDtFec_fina, engine.GDtFec_real);
}

Extended percentageForIncrease(Variables& engine) {
    return engine.CalVal_Poid(engine.runConcept().integer("cod_conc"), engine.GDtFec_fina);
}

Extended bonusForServices(Variables& engine) {
    return engine.ValorBonificacionXServicios(engine.runContract(), engine.runConcept(), engine.GDtFec_liqu,
                                              engine.runEmployee().text("ind_acti"), engine.GExval_base);
}

Extended workingDayHours(Variables& engine) {
    return engine.BuscarIntensidadHoraria(engine.runContract());
}

constexpr BuiltIn names[] = {
    // At the end of the reference semester.
    {"CAR_RJEF", [](Variables& engine) { return ofDesignation(engine, "CAR_RJEF"); }},
    {"CAR_VJEF", [](Variables& engine) { return ofDesignation(engine, "CAR_VJEF"); }},
    {"CAR_VPRI", [](Variables& engine) { return ofDesignation(engine, "CAR_VPRI"); }},
    {"CAR_EASI", [](Variables& engine) { return ofAssignment(engine, "CAR_EASI"); }},
    {"CAR_DASI", [](Variables& engine) { return ofAssignment(engine, "CAR_DASI"); }},
    {"CAR_DPRI", [](Variables& engine) { return ofAssignment(engine, "CAR_DPRI"); }},
    {"SUE_FISC", computed<fiscalSalary>},

    // In the period.
    {"INT_HORA", cached<&Variables::gBoIntHora, &Variables::gExIntHora, workingDayHours>},
    {"VAL_BONI", computed<bonusForServices>},
    {"VAL_POID", computed<percentageForIncrease>},
};

} // namespace

Extended Variables::ConValCargHPDJE(const ContractKey& key, Date pDtFecFina, Date pFecNoved,
                                    std::string_view pStNomVari) const {
    return select(designationsInForce, key, referenceSemesterEnd(pDtFecFina, pFecNoved)).number(pStNomVari);
}

Extended Variables::ConValCargHEASI(const ContractKey& key, Date pDtFecFina, Date pFecNoved,
                                    std::string_view pStNomVari) const {
    return select(QryNmHeasig, key, referenceSemesterEnd(pDtFecFina, pFecNoved)).number(pStNomVari);
}

Extended Variables::CalcularSueldoFiscalizacion(Date pDtFecFina, Date pDtFecReal) const {
    const Date semesterEnd = referenceSemesterEnd(pDtFecFina, pDtFecReal);
    const Extended salary = valueInHistory(*this, FixedValue::salary, semesterEnd).value_or(0);
    // A salary missing from the history and one of zero are treated alike, and the run's own
    // salary takes their place.
    return salary != 0 ? salary : valueOfRun(*this, FixedValue::salary);
}

Extended Variables::CalVal_Poid(int pSmCodConc, Date PDtFecFina) {
    // Without the flag the answer is 0 and neither table is read.
    if (ObtValLumiFlag(publicSectorFlag) != "S")
        return 0;
    // This percentage is not the answer but the key to it: the next query finds the bracket of the
    // concept's range in which it falls, and returns that bracket's por_rang.
    const Extended increase = select(increasesInForce, gSmCodigoEmpresa, PDtFecFina).number("por_ince");
    return select(bracketsOfConcept, gSmCodigoEmpresa, pSmCodConc, increase).number("por_rang");
}

Extended Variables::ValorBonificacionXServicios(const ContractKey& key, const Row& conceptRow, Date PDtFecLiqu,
                                                std::string_view pStIndActi, Extended pDoValBase) const {
    if (pStIndActi == endedContract)
        return 0;
    const int bonus = conceptRow.integer("cod_acum");
    const DateRange month = monthOf(PDtFecLiqu);

    // A positive amount in nm_preno for the month ends the search; a sum of zero or less goes on
    // to the next source.
    if (const Extended pending = select(QryPrenoBonif, key, bonus, month).number("val_acum"); pending > 0)
        return pending;
    // The summed quantity is a percentage of the base, rounded to a whole number with halves going
    // to the even one: 34.5 becomes 34, and 0.5 becomes 0 and so moves on to the accumulated
    // amounts. With a base of 2,000,000, a share of 35 gives 700,000.
    if (const Extended share = roundHalfEven(select(QryNmNovedBonif, key, bonus).number("can_nove")); share > 0)
        return percentOf(pDoValBase, share);
    // The last source has nothing to fall back on, so a negative sum is answered as 0.
    return std::max<Extended>(select(QryAcumBonif, key, bonus, month).number("val_acum"), 0);
}

Extended Variables::BuscarIntensidadHoraria(const ContractKey& key) const {
    const Dataset membership = select(QryNmEmpgt, key);
    if (membership.isNull("cod_grut"))
        return hoursPerDay;
    const Dataset group = select(QryNmGrutr, key.company, membership.integer("cod_grut"));
    // The column is checked before it is read, since the table may lack it. A group without the
    // column and one with 0 hours both end at hoursPerDay.
    const Extended hours = group.hasField("int_hora") ? group.number("int_hora") : 0;
    return hours != 0 ? hours : hoursPerDay;
}

BuiltIns publicSectorNames() {
    return names;
}

} // namespace nomina
