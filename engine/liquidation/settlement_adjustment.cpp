/*
 * Nets what a settlement grants for a concept against what was already paid for it up to the
 * settlement date. leftToSettle fills a request from the call and the engine's current concept,
 * and AjusteDefinitivo subtracts the accumulated rows of that concept and of its companion. Those
 * rows come from the client's QryPrenomina when the concept has res_sald, else from the stored
 * procedure. Both pass through valuedAmount, so both must return val_acum and can_acum.
 */
#include "engine/liquidation/steps.hpp"
#include "platform/core/text.hpp"

#include <algorithm>

namespace nomina {
namespace {

constexpr std::string_view QryAcumulados =
    "exec spNMAjusteDefinitivo :CODEMPR, :CODEMPL, :NROCONT, :CODCONC, :FECACUM, :SECCONC";

// The dataset returned is the source itself, left open. Its rows must be summed before the next
// call, which reopens it for another concept.
const Dataset& openClientsSource(SQuery& source, const SettlementRequest& request, int conceptCode, Date since,
                                 const SDatabase& database) {
    if (source.sql().empty())
        throw Error("QryPrenomina no tiene consulta: no se puede ajustar un concepto con saldo.");
    source.setParameter("CODEMPR", request.key.company);
    source.setParameter("CODEMPL", request.key.employee);
    source.setParameter("NROCONT", request.key.contract);
    source.setParameter("CODCONC", conceptCode);
    source.setParameter("FECACUM", since);
    // The client's SQL need not name SECCONC, so the sequence is bound only when the statement has
    // that parameter. The other five are bound unconditionally.
    const auto isSequence = [](const std::string& name) { return equalsIgnoringCase(name, "SECCONC"); };
    if (std::ranges::any_of(database.parameterNames(source.sql()), isSequence))
        source.setParameter("SECCONC", request.pSmSecConc);
    source.open();
    return source;
}

Amount alreadyPaid(Liquidation& engine, const SettlementRequest& request, int conceptCode) {
    // A monthly payroll dates its rows on the 30th at the latest.
    const Date date = request.PDtFecLiqu;
    // A settlement on 31 March looks for rows as at 30 March, unless gBoDiaPeri is set.
    const Date since = !engine.gBoDiaPeri && date.day() == 31 ? date - 1 : date;
    if (request.pStResSald)
        return valuedAmount(openClientsSource(engine.QryPrenomina, request, conceptCode, since, engine.database()));
    return valuedAmount(engine.select(QryAcumulados, request.key, conceptCode, since, request.pSmSecConc));
}

/// The concept whose rows count as paid together with this one's; 0 for none.
int companionConcept(Liquidation& engine, int conceptCode) {
    // Under gBoReliDefini only the salary and the fixed values have a companion.
    if (engine.gBoReliDefini && !paysFixedValue(engine, engine.companyParameters(), conceptCode))
        return 0;
    const auto conceptRow = companyConcept(engine, conceptCode);
    return conceptRow ? conceptRow->integer("con_reaj") : 0;
}

// Whether a negative difference is dropped instead of being settled: the prototype gSmCodPrdv has
// to list the concept.
bool keepsOverpayment(const Liquidation& engine, int conceptCode) {
    return engine.gBoMesCompl && engine.gSmCodPrdv > 0 &&
           !prototypeLine(engine, engine.gSmCodPrdv, conceptCode).isEmpty();
}

} // namespace

Amount valuedAmount(const Dataset& rows) {
    Amount sum;
    for (const Row& row : rows) {
        // A row without a value adds no quantity either, so days are not counted as paid without
        // money. No rows give zero.
        if (!row.isNull("val_acum")) {
            sum.value += row.number("val_acum");
            sum.quantity += row.number("can_acum");
        }
    }
    return sum;
}

Amount Liquidation::AjusteDefinitivo(const SettlementRequest& request) {
    if (!request.PBoLiqDef || !gBoDescLiquPreno || !gBoVaLiquiS)
        return request.amount;

    Amount paid = alreadyPaid(*this, request, request.pSmCodConc);
    if (const int readjustment = companionConcept(*this, request.pSmCodConc); readjustment != 0) {
        const Amount readjusted = alreadyPaid(*this, request, readjustment);
        paid = {paid.value + readjusted.value, paid.quantity + readjusted.quantity};
    }

    Amount left{request.amount.value - paid.value, request.amount.quantity};
    // A difference that vanishes at cents, such as 0.004, counts as none. The quantity is still
    // adjusted below.
    if (RedondearFloat(left.value, -2) == 0 ||
        (left.value < 0 && paid.value > 0 && keepsOverpayment(*this, request.pSmCodConc)))
        left.value = 0;
    const Extended paidQuantity = withoutFactor(*this, request.pSmCodConc, paid.quantity);
    // Quantities that agree in their whole part are left alone: 15 against 15.4 paid stays 15,
    // whereas 15 against 10 paid leaves 5.
    if (roundTowardZero(left.quantity) != roundTowardZero(paidQuantity))
        left.quantity -= paidQuantity;
    return left;
}

Amount leftToSettle(Liquidation& engine, const ConceptArguments& call, Amount amount, int sequence) {
    return engine.AjusteDefinitivo({.key = engine.keyOf(call.QryEmpleados),
                                    .pSmCodConc = engine.gSmCodConc,
                                    .pSmSecConc = sequence,
                                    .PDtFecLiqu = engine.gDtFec_Defi,
                                    .PBoLiqDef = engine.GboLiqDefi,
                                    .pStResSald = call.QryConceptos.isYes("res_sald"),
                                    .amount = amount});
}

} // namespace nomina
