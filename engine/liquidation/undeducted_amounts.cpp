/*
 * Keeps in nm_nosde the deductions that a payment could not bear, and takes them up again for a
 * later one. keepUndeducted adds or updates the row of one payment date. PendingAmounts sums a
 * novelty's pending rows and marks them inside a transaction that lasts until confirm commits it,
 * so the caller has to confirm once the sum has been used.
 */
#include "engine/liquidation/indebtedness.hpp"
#include "platform/core/clock.hpp"

#include <algorithm>

namespace nomina {
namespace {

// NOV_GENE.
constexpr std::string_view pending = "N";
constexpr std::string_view takenUp = "S";
/// A run in this audit state leaves it on the amounts that it takes up.
constexpr std::string_view provisional = "T";

// N sorts before S and T, so a pending row comes ahead of those already taken up. keepUndeducted
// looks at the first row only and depends on this order.
constexpr std::string_view amountsOfPayment = R"(
    SELECT * FROM nm_nosde
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND cod_conc = :concept AND sec_conc = :sequence AND fec_pago = :payment
     ORDER BY nov_gene)";

constexpr std::string_view pendingAmountsOfNovelty = R"(
    SELECT * FROM nm_nosde
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND cod_conc = :concept AND sec_conc = :sequence AND nov_gene = 'N')";

// Under gBoReterel the value is 0, which both callers take as nothing to store.
Extended valueToStore(const Liquidation& engine, const UndeductedAmount& amount) {
    return engine.gBoReterel ? 0 : roundAsStored(amount.pExValNove, amount.pStRedValo);
}

/// The payment dates of the amounts that were pending for a novelty when the client opened QryNmNosde.
std::vector<Variant> listedPayments(const Novelty& novelty) {
    const Dataset& listed = novelty.engine.QryNmNosde;
    if (!listed.isOpen())
        throw Error("No se ha abierto la consulta de los valores no descontados (QryNmNosde).");
    std::vector<Variant> payments;
    for (const Row& row : listed) {
        // The client's list may hold other novelties and contracts, so each row is matched on
        // concept, sequence and the whole contract key.
        if (row.integer("cod_conc") == novelty.conceptCode && row.integer("sec_conc") == novelty.sequence &&
            novelty.engine.keyOf(row) == novelty.key)
            payments.push_back(row.field("fec_pago"));
    }
    return payments;
}

} // namespace

// Returns whether a row was written. `takenUp` is what was just collected from earlier pending
// rows, and it limits what may be added to a pending row.
bool keepUndeducted(Liquidation& engine, const UndeductedAmount& amount, Extended takenUp) {
    Extended value = valueToStore(engine, amount);
    if (value <= 0)
        return false;
    const auto& [company, employee, contract] = amount.key;
    SQuery QryInsNosde(engine, amountsOfPayment);
    QryInsNosde.open({company, employee, contract, amount.pSmCodConc, amount.pSmSecConc, amount.PDtFecPago});
    if (QryInsNosde.is("nov_gene", pending)) {
        // Garnishments add up. Any other amount is there already, from an earlier run of the same payroll, but for
        // what has just been taken up.
        if (!engine.QryProtEmba.locate("cod_conc", amount.pSmCodConc))
            value = std::min(value, takenUp);
        // With 40,000 pending, a new value of 100,000 and 30,000 taken up, an ordinary concept
        // ends at 70,000 and a garnishment at 140,000. With nothing taken up, the ordinary
        // concept's row stays as it was.
        if (value <= 0)
            return false;
        value += QryInsNosde.number("val_nove");
    }

    // A first row that is no longer pending is edited too, but its value is replaced instead of
    // added to.
    if (QryInsNosde.isEmpty())
        QryInsNosde.append();
    else
        QryInsNosde.edit();
    const FieldValue fields[] = {{"cod_empr", company},
                                 {"cod_empl", employee},
                                 {"nro_cont", contract},
                                 {"cod_conc", amount.pSmCodConc},
                                 {"sec_conc", amount.pSmSecConc},
                                 {"fec_pago", amount.PDtFecPago},
                                 {"fec_real", amount.pDtFecReal},
                                 {"can_nove", 0},
                                 {"val_nove", value},
                                 {"nov_gene", amount.pStNovGene},
                                 {"act_usua", engine.GStCodiUsua},
                                 {"act_hora", now()},
                                 {"act_esta", engine.gStActEsta}};
    for (const FieldValue& field : fields)
        QryInsNosde.set(field.name, field.value);
    QryInsNosde.post();
    return true;
}

void Liquidation::InsertaNovNoDesc(const UndeductedAmount& amount) {
    // Tested here as well, so that an amount of nothing does not reach the commit.
    if (valueToStore(*this, amount) <= 0)
        return;
    keepUndeducted(*this, amount);
    commitOnOracle();
}

PendingAmounts::PendingAmounts(const Novelty& novelty) {
    Liquidation& engine = novelty.engine;
    if (!engine.furtherParameters().isYes("gen_nove"))
        return;
    const std::vector<Variant> payments = listedPayments(novelty);
    if (payments.empty())
        return;

    // The transaction and the sum are set together, and only when the list names a payment.
    // Without one, the sum stays empty, which is not the same as 0.
    transaction_.emplace(engine.database());
    sum_ = 0;
    const auto& [company, employee, contract] = novelty.key;
    SQuery QryUpNosde(engine, pendingAmountsOfNovelty);
    for (QryUpNosde.open({company, employee, contract, novelty.conceptCode, novelty.sequence}); !QryUpNosde.eof();
         QryUpNosde.next()) {
        // What this very run could not deduct waits for the next.
        if (std::ranges::find(payments, QryUpNosde.field("fec_pago")) == payments.end())
            continue;
        *sum_ += QryUpNosde.number("val_nove");
        QryUpNosde.edit();
        QryUpNosde.set("act_usua", engine.GStCodiUsua);
        // Either mark takes the row out of the pending query, so a later run does not collect it
        // twice.
        QryUpNosde.set("nov_gene", engine.gStActEsta == provisional ? provisional : takenUp);
        QryUpNosde.post();
    }
}

// Does nothing when no amount was taken up.
void PendingAmounts::confirm() {
    if (transaction_)
        transaction_->commit();
}

} // namespace nomina
