/*
 * Adds up what the pre-payroll deducts on account of a garnishment: its instalments, the
 * commission and a further concept given by the caller. Each public method builds a short-lived
 * Garnishment, which reads the garnishment's row at once and then runs one shared sum with a
 * concept and a Scope. The methods ending in Sec count that garnishment alone; the others also
 * take in garnishments of the same concept with matching court and beneficiary.
 */
#include "engine/days_bases/days_and_bases.hpp"

namespace nomina {
namespace {

// Only the first row is used, and the CASE sorts nulls last, so the lowest con_gcom that is filled
// in wins.
constexpr std::string_view commissionOfCompany = R"(
    SELECT con_gcom FROM nm_paemb WHERE cod_empr = :company
     ORDER BY CASE WHEN con_gcom IS NULL THEN 1 ELSE 0 END, con_gcom)";

constexpr std::string_view garnishmentByNumber = R"(
    SELECT cod_conc, COALESCE(cod_juzg, '0') AS cod_juzg, nit_bene FROM nm_embar
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND rmt_emba = :garnishment
     ORDER BY COALESCE(cod_conc, 0))";

/// What the pre-payroll deducts under a concept for some garnishments, in any of the employee's contracts.
constexpr std::string_view deductedForGarnishments = R"(
    SELECT SUM(a.val_acum) AS val_acum FROM nm_preno a
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.cod_conc = :concept
       AND a.fec_acum BETWEEN :from AND :to AND (a.sec_conc = :garnishment OR :anyGarnishment = 'S')
       AND EXISTS (SELECT 1 FROM nm_embar b
                    WHERE b.cod_empr = a.cod_empr AND b.cod_empl = a.cod_empl AND b.rmt_emba = a.sec_conc
                      AND b.cod_conc = :garnishmentConcept
                      AND (COALESCE(b.cod_juzg, '0') = :court OR :anyCourt = 'S')
                      AND (COALESCE(b.nit_bene, 0) = :beneficiary OR :anyBeneficiary = 'S')))";

// Must equal the '0' that both statements put in place of a null cod_juzg, or garnishments without
// a court would stop matching.
constexpr const char* noCourt = "0";

/// Which garnishments of the same concept count with a given one. A court or beneficiary that is missing is one
/// party like any other, so that a garnishment without them still finds its own rows.
enum class Scope {
    alone,       ///< None.
    sameParties, ///< Those of its court and beneficiary.
    knownParties ///< The same, but one of the two that it lacks rules nothing out.
};

char yesOrNo(bool answer) {
    return answer ? 'S' : 'N';
}

class Garnishment {
public:
    // The row is read here, so every sum that follows works on the same concept, court and
    // beneficiary.
    Garnishment(const DaysAndBases& engine, const ContractKey& key, int number)
        : engine_(engine), key_(key), number_(number), row_(engine.select(garnishmentByNumber, key, number)) {}

    Extended instalments(Scope scope, DateRange window) const {
        return deductedUnder(row_.integer("cod_conc"), scope, window);
    }

    Extended commission(Scope scope, DateRange window) const {
        return deductedUnder(engine_.select(commissionOfCompany, key_.company).integer("con_gcom"), scope, window);
    }

    // The concept summed and the garnishment's own concept are separate: the first picks the
    // deductions, the second picks which garnishments they may belong to.
    Extended deductedUnder(int conceptCode, Scope scope, DateRange window) const {
        const std::string court = row_.isEmpty() ? noCourt : row_.text("cod_juzg");
        const std::int64_t beneficiary = row_.int64("nit_bene");
        // Under knownParties, a garnishment with court "0" and beneficiary 900 accepts deductions
        // for any court but just for beneficiary 900. Under sameParties it would accept just those
        // without a court.
        const bool lenient = scope == Scope::knownParties;
        // The arguments follow the order in which the placeholders first appear in the statement,
        // the window filling :from and :to. An 'S' switches off the condition it stands beside.
        return engine_
            .select(deductedForGarnishments, key_.company, key_.employee, conceptCode, window, number_,
                    yesOrNo(scope != Scope::alone), row_.integer("cod_conc"), court,
                    yesOrNo(lenient && court == noCourt), beneficiary, yesOrNo(lenient && beneficiary <= 0))
            .number("val_acum");
    }

private:
    const DaysAndBases& engine_;
    // Held by reference, like the engine, so a Garnishment must not outlive the key it was given;
    // the methods below use it within a single expression.
    const ContractKey& key_;
    int number_;
    Dataset row_;
};

} // namespace

Extended DaysAndBases::CalcularValorEmbargo(const ContractKey& key, int pSmSecConc, DateRange window) const {
    return Garnishment(*this, key, pSmSecConc).instalments(Scope::knownParties, window);
}

Extended DaysAndBases::CalcularValorComision(const ContractKey& key, int pSmSecConc, DateRange window) const {
    return Garnishment(*this, key, pSmSecConc).commission(Scope::knownParties, window);
}

// Uses sameParties where the instalments and the commission use knownParties, so a missing court
// or beneficiary matches only garnishments that lack it too.
Extended DaysAndBases::CalcularValorIva(const ContractKey& key, int pSmCodConc, int pSmSecConc,
                                        DateRange window) const {
    return Garnishment(*this, key, pSmSecConc).deductedUnder(pSmCodConc, Scope::sameParties, window);
}

Extended DaysAndBases::CalcularValorEmbargoSec(const ContractKey& key, int pSmSecConc, DateRange window) const {
    return Garnishment(*this, key, pSmSecConc).instalments(Scope::alone, window);
}

Extended DaysAndBases::CalcularValorComisionSec(const ContractKey& key, int pSmSecConc, DateRange window) const {
    return Garnishment(*this, key, pSmSecConc).commission(Scope::alone, window);
}

Extended DaysAndBases::CalcularValorIvaSec(const ContractKey& key, int pSmCodConc, int pSmSecConc,
                                           DateRange window) const {
    return Garnishment(*this, key, pSmSecConc).deductedUnder(pSmCodConc, Scope::alone, window);
}

} // namespace nomina
