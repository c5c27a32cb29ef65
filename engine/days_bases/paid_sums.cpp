/*
 * Adds up what an employee was paid in a window, by prototype, by concept or by single novelty.
 * The statements group rows by kind of concept where a net is wanted, and netOf turns them into
 * earnings less deductions. ObtConcPagado keeps the two sides apart and builds its statement from
 * the caller's options. CalcularFactorDias returns no amount but a proportion of a month, weighted
 * by the balances of novelties.
 */
#include "engine/days_bases/days_and_bases.hpp"
#include "engine/foundation/weighted_sums.hpp"

#include <fmt/format.h>

#include <cmath>

namespace nomina {
namespace {

const std::string paidOfKindG = overPaidRows(R"(
    SELECT c.tip_conc, SUM(v.val_acum) AS val_acum
      FROM nm_proto p
      JOIN nm_conce c ON c.cod_empr = p.cod_empr AND c.cod_conc = p.cod_conc
      JOIN @paid v ON v.cod_empr = p.cod_empr AND v.cod_conc = p.cod_conc
     WHERE p.cod_empr = :company AND v.cod_empl = :employee AND v.nro_cont = :contract AND p.cod_prot = :prototype
       AND v.fec_acum BETWEEN :from AND :to AND p.tip_prom = 'G' AND c.tip_conc IN ('I', 'E')
     GROUP BY c.tip_conc)");

// Reads nm_preno alone and does not filter the kind of concept, so netOf's treatment of other
// kinds matters here.
constexpr std::string_view QryNetoNomi = R"(
    SELECT c.tip_conc, SUM(a.val_acum) AS val_acum
      FROM nm_preno a
      JOIN nm_proto b ON b.cod_empr = a.cod_empr AND b.cod_conc = a.cod_conc
      JOIN nm_conce c ON c.cod_empr = a.cod_empr AND c.cod_conc = a.cod_conc
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract AND b.cod_prot = :prototype
       AND a.fec_acum BETWEEN :from AND :to
     GROUP BY c.tip_conc)";

const DatedStatement QryBaseSinContr{overPaidRows(paidConceptsOfPrototype)};

// With :ownContractToo at 'S' the contract condition holds for every row that has a contract
// number; with 'N' only the employee's other contracts count.
const std::string QryValSinContr = overPaidRowsWithoutLocks(R"(
    SELECT SUM(val_acum) AS val_acum FROM @paid
     WHERE cod_empr = :company AND cod_empl = :employee AND (nro_cont <> :contract OR :ownContractToo = 'S')
       AND cod_conc = :concept AND fec_acum BETWEEN :from AND :to)");

constexpr std::string_view QryDiaFact = R"(
    SELECT c.sal_nove, c.val_tota, c.fec_real
      FROM nm_preno a
      JOIN nm_proto b ON b.cod_empr = a.cod_empr AND b.cod_conc = a.cod_conc
      JOIN nm_noved c ON c.cod_empr = a.cod_empr AND c.cod_empl = a.cod_empl AND c.nro_cont = a.nro_cont
                     AND c.cod_conc = a.cod_conc AND c.sec_conc = a.sec_conc
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract AND b.cod_prot = :prototype
       AND a.fec_acum BETWEEN :from AND :to)";

// A contract of 'N' stands for all of the employee's contracts.
const std::string paidOfNovelty = overPaidRows(R"(
    SELECT SUM(val_acum) AS val_acum, SUM(can_acum) AS can_acum FROM @paid
     WHERE cod_empr = :company AND cod_empl = :employee AND (nro_cont = :contract OR :contract = 'N')
       AND cod_conc = :concept AND sec_conc = :novelty AND fec_acum BETWEEN :from AND :to)");

/// Every concept that is not a deduction counts as an earning.
Extended netOf(const Dataset& paid) {
    // Earnings of 1,000 and deductions of 300 give 700; no rows give 0.
    Extended net = 0;
    for (const Row& row : paid)
        net += isDeduction(row) ? -row.number("val_acum") : row.number("val_acum");
    return net;
}

// When several options are set the first in this order wins. With none, the empty text makes
// paidFigures read single rows instead of totals.
std::string_view aggregateOf(const PaidOptions& options) {
    return options.ocSuma       ? "SUM"
           : options.ocMaximo   ? "MAX"
           : options.ocMinimo   ? "MIN"
           : options.ocPromedio ? "AVG"
                                : "";
}

// Equal options, both set or both unset, mean both tables.
std::vector<std::string_view> tablesOf(const PaidOptions& options) {
    if (options.ocPrenomina == options.ocAcumulado)
        return {"nm_preno", "nm_acumu"};
    return {options.ocPrenomina ? "nm_preno" : "nm_acumu"};
}

/// Its first row is the aggregate of a concept's rows in one table or, without an aggregate, the latest of them.
std::string paidFigures(std::string_view table, std::string_view aggregate) {
    // Table and function names cannot be bound as parameters, so they are written into the text.
    // An empty aggregate leaves just the parentheses, as in (a.val_acum), which is still a valid
    // column.
    return fmt::format(R"(
        SELECT b.tip_conc, {0}(a.can_acum) AS can_acum, {0}(a.val_acum) AS val_acum, {0}(a.val_tota) AS val_tota
          FROM {1} a JOIN nm_conce b ON b.cod_empr = a.cod_empr AND b.cod_conc = a.cod_conc
         WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract AND a.cod_conc = :concept
           AND a.fec_acum BETWEEN :from AND :to
         {2})",
                       aggregate, table,
                       aggregate.empty() ? "ORDER BY a.fec_acum DESC, COALESCE(a.sec_conc, 0) DESC"
                                         : "GROUP BY b.tip_conc");
}

// Takes a single row, so without an aggregate just the latest payment counts. Concepts that are
// neither earning nor deduction leave the totals untouched.
void addFigures(TValoresPagados& paid, const Row& row) {
    const bool earning = isEarning(row);
    if (!earning && !isDeduction(row))
        return;
    (earning ? paid.CAN_INGR : paid.CAN_EGRE) += row.integer("can_acum");
    (earning ? paid.VAL_INGR : paid.VAL_EGRE) += row.number("val_acum");
    (earning ? paid.TOT_INGR : paid.TOT_EGRE) += row.number("val_tota");
}

} // namespace

Extended DaysAndBases::CalcularValorPagado(const Row& employee, int pSmCodProt, DateRange window) const {
    return netOf(select(paidOfKindG, keyOf(employee), pSmCodProt, window));
}

Extended DaysAndBases::CalculoNeto(const ContractKey& key, int pSmCodBase, DateRange window) const {
    return netOf(select(QryNetoNomi, key, pSmCodBase, window));
}

Extended DaysAndBases::CalCuloBaseSinContr(int PSiCodEmpr, EmployeeCode pExCodEmpl, int pSmCodBase,
                                           DateRange window) const {
    const ContractKey anyContract{PSiCodEmpr, pExCodEmpl, ""};
    return netOf(select(QryBaseSinContr.by(PaidBy::accrual), anyContract, Contracts::all, pSmCodBase, window));
}

// In a definitive liquidation (GboLiqDefi) the contract's own payments are left out, and otherwise
// they are included.
Extended DaysAndBases::CalCuloValorSinContr(const ContractKey& key, int pSmCodConc, DateRange window) const {
    return sumOf(select(QryValSinContr, key, GboLiqDefi ? "N" : "S", pSmCodConc, window), "val_acum");
}

// A balance of 100 equal to its total and 10 days old, beside one of 300 from a total of 400,
// gives (10 * 100 + 30 * 300) / (30 * 400), about 0.83, with a commercialMonth of 30.
Extended DaysAndBases::CalcularFactorDias(const ContractKey& key, int pSmCodProt, DateRange window) const {
    const Dataset novelties = select(QryDiaFact, key, pSmCodProt, window);
    const Extended balances = sumOf(novelties, "sal_nove");
    // Also keeps the division at the end from having a zero divisor.
    if (balances == 0)
        return 1;

    Extended weightedDays = 0;
    for (const Row& novelty : novelties) {
        // One that has paid no instalment yet covers only the days since it arose.
        const Extended balance = novelty.number("sal_nove");
        const int days = balance == novelty.number("val_tota")
                             ? DiasEntre(novelty.date("fec_real"), window.to, DayMode::commercial)
                             : commercialMonth;
        weightedDays += days * balance;
    }
    return weightedDays / (commercialMonth * balances);
}

// The aggregate works within one concept and one table, and the results are then added: a maximum
// of 50 in nm_preno and 80 in nm_acumu gives 130. A concept listed twice is counted twice.
TValoresPagados DaysAndBases::ObtConcPagado(const ContractKey& key, DateRange window,
                                            std::span<const int> PArrConceptos, const PaidOptions& POpciones) const {
    TValoresPagados paid;
    for (const std::string_view table : tablesOf(POpciones)) {
        const std::string sql = paidFigures(table, aggregateOf(POpciones));
        for (const int conceptCode : PArrConceptos)
            addFigures(paid, select(sql, key, conceptCode, window));
    }
    // Earnings of 200 against deductions of 500 give -300 with ocConSigno and 300 without it. The
    // parameters are generic because counts and amounts both pass through here.
    const auto difference = [&](auto earned, auto deducted) {
        return POpciones.ocConSigno ? earned - deducted : std::abs(earned - deducted);
    };
    paid.CAN_DIFE = difference(paid.CAN_INGR, paid.CAN_EGRE);
    paid.VAL_DIFE = difference(paid.VAL_INGR, paid.VAL_EGRE);
    paid.TOT_DIFE = difference(paid.TOT_INGR, paid.TOT_EGRE);
    return paid;
}

// Narrows the sum to one novelty of a concept by its sec_conc, and returns quantity and value
// together.
Amount DaysAndBases::CalcularValorPagadoSec(const ContractKey& key, int pSmCodConc, int pSmSecConc,
                                            DateRange window) const {
    return paidAmount(select(paidOfNovelty, key, pSmCodConc, pSmSecConc, window));
}

} // namespace nomina
