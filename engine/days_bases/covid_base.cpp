/*
 * Values the base of the COVID-19 subsidy from the paid lines of a prototype, and stores a row for
 * paid concepts not yet recorded. When days are pending, it first lists the employee's monthly
 * salary and fixed values as supplements, and each line marked inc_vari is completed from them or
 * brought to a month. Two totals run side by side: gExBaReCo19 from what was really paid, and the
 * returned base from the completed values.
 */
#include "engine/days_bases/concept_averages.hpp"
#include "engine/days_bases/days_and_bases.hpp"
#include "engine/days_bases/fixed_slots.hpp"

#include <algorithm>
#include <utility>

namespace nomina {
namespace {

/// Below this, a fixed value is a percentage of the salary.
constexpr Extended lowestAmount = 1000;

/// Of one fixed value's rows, the one that lasts longest comes last.
constexpr std::string_view QryNmHocof = R"(
    SELECT num_conc, COALESCE(val_conc, can_conc) AS val_conc FROM nm_hocof
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND num_conc BETWEEN 4 AND 15 AND est_nove = 'A'
     ORDER BY CASE WHEN fec_fina IS NULL THEN 1 ELSE 0 END, fec_fina, COALESCE(rmt_hoco, 0))";

/// A line for each concept and table, the pre-payroll's first.
const DatedStatement QryValBasesRet(overPaidRows(R"(
    SELECT line.cod_conc AS cod_conc, '@paid' AS paid_in, line.inc_vari, line.tip_prom, line.por_prom,
           concept.tip_conc, concept.num_peri, SUM(paid.val_acum) AS val_acum, SUM(paid.can_acum) AS can_acum
      FROM nm_tprot prototype
      JOIN nm_proto line ON line.cod_empr = prototype.cod_empr AND line.cod_prot = prototype.cod_prot
      JOIN nm_conce concept ON concept.cod_empr = line.cod_empr AND concept.cod_conc = line.cod_conc
      JOIN @paid paid ON paid.cod_empr = line.cod_empr AND paid.cod_conc = line.cod_conc
     WHERE prototype.cod_empr = :company AND paid.cod_empl = :employee AND paid.nro_cont = :contract
       AND prototype.cod_prot = :prototype AND paid.@date BETWEEN :first AND :last
     GROUP BY line.cod_conc, line.inc_vari, line.tip_prom, line.por_prom, concept.tip_conc, concept.num_peri)") +
                                    " ORDER BY cod_conc, paid_in DESC");

/// A monthly value that completes one line of its concept, and is then used up.
struct Supplement {
    int conceptCode = 0;
    // Becomes 0 once taken, and a 0 is passed over from then on.
    Extended value = 0;
    bool adds = false; ///< To an earlier supplement of the same concept, instead of replacing it.
};

std::vector<Supplement> supplementsOf(DaysAndBases& engine, const Row& employee, const Row& parameters) {
    const Extended salary = employee.number("sue_basi");
    // Order matters here: when a concept appears twice, takeSupplement lets the later entry
    // replace the earlier one or add to it.
    std::vector<Supplement> supplements{
        {parameters.integer(hasIntegralSalary(employee) ? "cod_inte" : "cod_suel"), salary},
        {parameters.integer("cod_con1"), roundHalfEven(employee.number("con_fij1"))},
        {parameters.integer("cod_con2"), roundHalfEven(employee.number("con_fij2"))},
        {parameters.integer("cod_con3"), roundHalfEven(employee.number("con_fij3"))},
    };
    const auto values = engine.CalculaFijos4al15(employee, salary);
    for (std::size_t slot = 0; slot < slotColumns.size(); ++slot) {
        const std::string_view column = slotColumns[slot];
        supplements.push_back(
            {engine.fixedConceptSlots().integer(column), values[slot], column == "con_fij4" || column == "con_fi10"});
    }
    return supplements;
}

// Supplements of 100 and then 50 for one concept give 150 if the second adds, and 50 if it does
// not; both are used up either way. A concept paid in two tables has two lines, so only the first
// one, the pre-payroll's, gets the supplement.
Extended takeSupplement(std::vector<Supplement>& supplements, int conceptCode) {
    Extended taken = 0;
    for (Supplement& supplement : supplements)
        if (supplement.conceptCode == conceptCode && supplement.value != 0)
            taken = (supplement.adds ? taken : 0) + std::exchange(supplement.value, 0);
    return taken;
}

/// A fixed value gains its pending days; anything else is brought to a month.
Extended completed(const DaysAndBases& engine, const Row& line, std::vector<Supplement>& supplements) {
    const Extended paid = line.number("val_acum");
    if (line.is("tip_prom", "A")) {
        const Extended monthly =
            percentOf(takeSupplement(supplements, line.integer("cod_conc")), line.number("por_prom"));
        // With por_prom at 100, a monthly value of 3,000,000 and 10 pending days add 1,000,000 to
        // what was paid.
        return paid + monthly / commercialMonth * engine.gDeDiaPen;
    }
    // The quantity serves as the days: 600,000 paid over a quantity of 60 gives 300,000 a month
    // with num_peri 1, and 600,000 with num_peri 2. A num_peri of 0 is raised to 1 to avoid
    // dividing by zero.
    if (const Extended quantity = line.number("can_acum"); roundHalfEven(quantity) > 0)
        return perMonth(paid, quantity / std::max(line.integer("num_peri"), 1));
    // Without worked days the paid amount stands, since perMonth would turn it into 0.
    return engine.GExdia_trab > 0 ? perMonth(paid, engine.GExdia_trab) : paid;
}

} // namespace

Extended DaysAndBases::pNmCalBaseCo19(const Row& employee, const Row& parameters, int PSiCodProt, DateRange window) {
    // The loop adds to this member, so a value left by an earlier call has to be cleared first.
    gExBaReCo19 = 0;
    const bool hasPendingDays = gDeDiaPen > 0;
    std::vector<Supplement> supplements;
    // Without pending days no line is completed, so the fixed values need not be read.
    if (hasPendingDays)
        supplements = supplementsOf(*this, employee, parameters);

    Extended base = 0;
    const ContractKey key = keyOf(employee);
    for (const Row& line : select(QryValBasesRet.by(historyDating()), key, PSiCodProt, window)) {
        const Extended paid = line.number("val_acum");
        const Extended value = hasPendingDays && line.isYes("inc_vari") ? completed(*this, line, supplements) : paid;
        // Deductions enter both totals with a negative sign.
        const Extended percentage = isEarning(line) ? line.number("por_prom") : -line.number("por_prom");
        gExBaReCo19 += percentOf(paid, percentage);
        base += percentOf(value, percentage);
        if (const int code = line.integer("cod_conc"); paid > 0 && !fBoBuscarBase(key, PSiCodProt, GDtfec_pago, code))
            insertabases(key, {PSiCodProt, code, value, GDtfec_pago, window.to});
    }
    return base;
}

std::array<Extended, 12> DaysAndBases::CalculaFijos4al15(const Row& employee, Extended pExSueBasi) const {
    // Slots without an active row stay at 0, which takeSupplement ignores.
    std::array<Extended, slotColumns.size()> values{};
    for (const Row& row : select(QryNmHocof, keyOf(employee))) {
        const Extended value = row.number("val_conc");
        // A value of 50 on a salary of 2,000,000 gives 1,000,000, while 1000 or more is taken as
        // an amount. Later rows overwrite earlier ones, so the longest-lasting one wins.
        values.at(row.integer("num_conc") - firstSlot) = value < lowestAmount ? percentOf(pExSueBasi, value) : value;
    }
    return values;
}

} // namespace nomina
