#include "engine/liquidation/steps.hpp"
#include "platform/core/guards.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

// A fixed concept valued once for the whole period: its value, the limit on it, its settlement, and its rows.
namespace nomina {
namespace {

constexpr std::string_view withholdingKind = R"(
    SELECT tip_lito FROM nm_basre
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND (fec_acum = :liquidation OR fec_acum = :payment) AND tip_nomi = :type
     ORDER BY fec_acum)";

constexpr std::array<std::string_view, 1> withholdingKindTables{"nm_basre"};

constexpr std::string_view deleteUnprocessedBases = R"(
    DELETE FROM nm_bases
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND fec_base = :payment
       AND con_liqu = :concept AND pro_ceso = 'N')";

class FixedConcept {
public:
    FixedConcept(Liquidation& engine, const ConceptArguments& call) : engine_(engine), call_(call) {}

    void liquidate() {
        value();
        if (const auto subsidy = adjustForCovid(engine_, call_, engine_.gSmZ0000195, amount_.value)) {
            amount_.value = subsidy->value;
            if (amount_.value < 0)
                left_ = amount_;
        }
        amount_.value = limitFixedDeduction(engine_, call_, amount_.value);
        if (call_.isSettlement())
            settle();
        if (call_.isSettlement() && paysFixedValue(engine_, call_.QryParametros, engine_.gSmCodConc))
            closeFixedValue();
        else
            writeRows();
    }

private:
    bool is(std::string_view role) const { return isConfiguredAs(call_.QryParametros, role, engine_.gSmCodConc); }
    ContractKey key() const { return engine_.keyOf(call_.QryEmpleados); }

    Line line(Amount amount) const { return lineOf(engine_, call_, call_.QryConceptos, amount, base_); }

    ConceptValue evaluateFromHireDate() {
        const Restore saved{engine_.GDtFec_Inic};
        if (call_.hired > call_.pDtFecInic)
            engine_.GDtFec_Inic = call_.hired;
        return engine_.PNmValorConcepto(call_.QryConceptos, &call_.QryNovedades, call_.PChTipNomi,
                                        FormulaKind::automatic);
    }

    void value() {
        const ConceptValue valued = evaluateFromHireDate();
        amount_ = {valued.value, valued.quantity > 0 ? valued.quantity : engine_.GExcan_nove};
        base_ = baseOf(engine_, valued);

        if (is("cod_rpoe"))
            balanceNetPay();
        if (engine_.gBoLiqRete || is("cod_rete"))
            readWithholdingKind();
        if (engine_.gBoRedRete)
            amount_.value = RedondearFloat(std::max<Extended>(amount_.value, 0), withholdingPower(amount_.value));
        // A concept that pays nothing has no base to show.
        if (amount_.value == 0 && engine_.gBoInserta && call_.QryConceptos.isYes("man_base"))
            engine_.executeUnanswered(std::nullopt, {"las bases", engine_.gSmCodConc}, deleteUnprocessedBases, key(),
                                      engine_.GDtfec_pago.atMidnight(), engine_.gSmCodConc);
        if (contains(engine_.gStFormula, "APL_NILE"))
            engine_.gBoDescLey = true;
    }

    /// The balance concept's formula gives the net pay: it pays whatever that falls short of zero.
    void balanceNetPay() {
        if (amount_.value >= 0)
            engine_.gExValorNeto = 0;
        amount_.value = std::max<Extended>(-amount_.value, 0);
        engine_.gBoCalFinProc = false;
    }

    void readWithholdingKind() {
        const Date otherDate = engine_.GboLiqDefi ? engine_.gDtFecPago : call_.PDtFecLiqu;
        const Dataset found = engine_.select(withholdingKind, key(), call_.PDtFecLiqu, otherDate, call_.PChTipNomi);
        const std::string& kind = engine_.ValoresRetencion.TIP_LITO = found.isEmpty() ? "O" : found.text("tip_lito");
        if (kind == "O")
            engine_.gStObserva = "LIQUIDACION DE NOMINA RTE. FTE: Ordinaria.";
        else if (kind == "M")
            engine_.gStObserva = "LIQUIDACION DE NOMINA RTE. FTE: Minima.";
    }

    /// A value of 0 is still settled where days may have been paid that are no longer due.
    bool zeroIsSettled() const {
        const bool paidByDays = fixedValueOf(call_.QryParametros, engine_.gSmCodConc) || is("cod_tran");
        return engine_.gDtFecFDisVac == call_.PDtFecFina || engine_.gBoLiqConcDefi ||
               (engine_.gStIndProceso == "N" && paidByDays);
    }

    void settle() {
        if (amount_.value < 0)
            left_ = amount_;
        if (amount_.value < 0 || (amount_.value == 0 && !zeroIsSettled()))
            return;
        engine_.GboLiqDefi = true;
        left_ = leftToSettle(engine_, call_, amount_);
        settled_ = true;
        if (left_.value >= 0 && left_.value != amount_.value) {
            amount_ = {left_.value, std::abs(left_.quantity)};
            engine_.gBoEgreso = true;
        }
    }

    /// The salary and the fixed values end a contract with what is left to pay, or else with a readjustment.
    void closeFixedValue() {
        if (left_.value > 0) {
            record(engine_, call_, line(left_));
            write(engine_, call_, line(amount_));
            return;
        }
        const Line refund = asRefund(line(left_), fixedValueReadjustmentConcept(engine_, call_).value());
        record(engine_, call_, refund);
        engine_.GboLiqDefi = false;
        handOverRefund();
        write(engine_, call_, refund);
    }

    void writeRows() {
        const bool comparesWithPaid =
            call_.PChTipNomi == PayrollType::ordinary && amount_.value < 0 && contains(engine_.gStFormula, "VAL_PASE");
        if (comparesWithPaid)
            left_ = {amount_.value, amount_.quantity - engine_.gExCan_Pase};

        if (left_.value < 0) {
            const Row readjustment = requiredReadjustmentConcept(engine_, call_);
            handOverRefund();
            recordAndWrite(engine_, call_, asRefund(line({left_.value, -std::abs(left_.quantity)}), readjustment));
        } else if (engine_.gBoLiqRete && amount_.value < 0) {
            refundWithholding();
        } else {
            recordAndWrite(engine_, call_, line(amount_));
        }
    }

    /// An excess that the settlement found is what was paid too much: setting the paid rows against it again would
    /// shrink it.
    void handOverRefund() const {
        if (settled_)
            engine_.gBoEgreso = true;
    }

    void refundWithholding() {
        const int code = call_.QryParametros.integer(engine_.ValoresRetencion.isOrdinary() ? "cod_rtre" : "cod_rmre");
        const auto refundConcept = companyConcept(engine_, code);
        if (!refundConcept)
            throw missingReadjustment(engine_.gSmCodConc);
        Line refund = asRefund(line(amount_), *refundConcept);
        refund.amount.quantity = amount_.quantity;
        refund.instalment = engine_.gSmNumCuot;
        recordAndWrite(engine_, call_, refund);
    }

    Liquidation& engine_;
    const ConceptArguments& call_;
    Amount amount_;
    Extended base_ = 0;
    Amount left_; ///< What is left once earlier payments are set against the amount; negative when they were too much.
    bool settled_ = false; ///< left_ comes from setting the payments against the amount.
};

} // namespace

bool liquidateRegularValue(Liquidation& engine, const ConceptArguments& call) {
    if (call.hired > call.PDtFecFina)
        return false;
    FixedConcept(engine, call).liquidate();
    return true;
}

void Liquidation::readWithholdingKindAhead(const ContractKey& key, Date liquidation, PayrollType type) const {
    // Outside a settlement the other date is the liquidation's too.
    readAhead(withholdingKind, withholdingKindTables, key, liquidation, liquidation, type);
}

} // namespace nomina
