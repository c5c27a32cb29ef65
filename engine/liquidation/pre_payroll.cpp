/*
 * Takes one liquidated value, rounds it, adds it to the running totals and day counters, and
 * passes it to storeRow as a pre-payroll row. The writer changes the caller's copy of the entry
 * step by step, so the order of calls in write decides what each step sees: the totals take the
 * value and quantity before the conversion factor and the settlement adjustment, and the row takes
 * what is left after them. One-shot flags on the engine steer single values and are cleared as
 * they are read.
 */
#include "engine/liquidation/pre_payroll_store.hpp"
#include "engine/liquidation/steps.hpp"
#include "platform/core/clock.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace nomina {
namespace {

constexpr Extended largestQuantity = 99'999;

// Only whether a row comes back matters: it means that the contract has the concept in nm_diasn
// and that the concept carries these four marks.
constexpr std::string_view QryDiasnNi = R"(
    SELECT d.cod_conc FROM nm_diasn d JOIN nm_conce c ON c.cod_empr = d.cod_empr AND c.cod_conc = d.cod_conc
     WHERE d.cod_empr = :company AND d.cod_empl = :employee AND d.nro_cont = :contract AND d.cod_conc = :concept
       AND c.afe_dian = 'S' AND c.int_cont = 'N' AND c.con_fijo = 'N' AND c.tip_conc = 'I')";

constexpr std::string_view QryDelNmTlesp = R"(
    DELETE FROM nm_tlesp
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
       AND fec_liqu = :liquidation)";

constexpr std::string_view QryNmTlesp = R"(
    INSERT INTO nm_tlesp (cod_empr, cod_empl, nro_cont, cod_conc, fec_liqu, val_liqu, act_usua, act_hora, act_esta)
    VALUES (:company, :employee, :contract, :concept, :liquidation, :value, :user, :time, :state))";

/// One value on its way through the writer.
class Writer {
public:
    // Members are initialised in the order of their declaration, and role_, keptAtZero_ and code_
    // each read earlier ones, so the fields must not be reordered. keptAtZero_ looks at the value
    // before rounding: one that only becomes 0 by rounding is not kept on account of gBoInsCero.
    Writer(Liquidation& engine, PrePayrollEntry& entry)
        : engine_(engine), entry_(entry), ownCode_(entry_.QryConceptos.integer("cod_conc")),
          parameters_(engine.companyParameters()), role_(withholdingRole()),
          keptAtZero_(role_ == WithholdingRole::deferred ||
                      (role_ == WithholdingRole::none && entry_.PDeValResu == 0 && engine.gBoInsCero)),
          code_(codeOfRow()) {}

    // False means only that storing failed. A value that is dropped, only counted or kept as a
    // special value also gives true, while errors from the checks and the settlement adjustment go
    // up to the caller.
    bool write(RunningTotals& totals) {
        roundValue();
        // Set before the zero test, so that even a settlement value that is then dropped marks the
        // engine.
        if (entry_.PChTipNomi == PayrollType::settlement)
            engine_.GboLiqDefi = true;
        if (isNothing())
            return true;
        checkFigures();
        count(totals);
        applyQuantityFactor();
        if (engine_.gBoLiqConEspDnmL)
            storeSpecialValue();
        // A special value ends in nm_tlesp and an ungraded one in the totals alone. Returning here
        // also leaves the one-shot flags below unread.
        if (engine_.gBoLiqConEspDnmL || !entry_.pBoGraPren)
            return true;

        if (entry_.PChTipNomi == PayrollType::settlement)
            settle();
        takeHandedFlags();
        if (engine_.gStTipParc == "V")
            markAsPartial();
        // Tested again because the settlement or gBoReterel may have brought the value down to 0
        // since the first test.
        return isNothing() || store();
    }

private:
    bool is(std::string_view role) const { return isConfiguredAs(parameters_, role, ownCode_); }
    bool isNothing() const { return entry_.PDeValResu == 0 && !keptAtZero_; }
    ContractKey key() const { return engine_.keyOf(entry_.QryEmpleados); }

    WithholdingRole withholdingRole() const {
        if (!is("cod_rete") && !is("cod_rcrc"))
            return WithholdingRole::none;
        return engine_.gInNumCont == engine_.gInNumCoto ? WithholdingRole::current : WithholdingRole::deferred;
    }

    // Affects only the code that is stored. Roles and totals go on using ownCode_.
    // withholdingConcept throws when the company has no such concept, so building the writer can
    // already fail.
    int codeOfRow() const {
        if (role_ == WithholdingRole::none || engine_.gSmPaisEmpr != Country::recodedWithholding || !is("cod_rete"))
            return ownCode_;
        return withholdingConcept(engine_, entry_.QryEmpleados, engine_.ValoresRetencion.isOrdinary());
    }

    // Only the value is rounded. The other figures just have the notGiven mark replaced by 0, so
    // that it is not counted or stored as an amount.
    void roundValue() {
        Extended& value = entry_.PDeValResu;
        if (engine_.gSmPaisEmpr == Country::roundedToCents)
            value = RedondearVenez(value);
        value = roundAsStored(value, entry_.QryConceptos.isYes("red_valo"));
        for (Extended* figure : {&value, &entry_.PDeValTota, &entry_.PDeValReal, &entry_.PDeCanAcum}) {
            if (*figure == notGiven)
                *figure = 0;
        }
    }

    // Runs before count, so a quantity that is refused leaves the running totals untouched.
    // Negative sequence and instalment numbers become 0, and a payment date on the engine replaces
    // the row's end date.
    void checkFigures() {
        if (entry_.PDeCanAcum > largestQuantity)
            throw Error("Cantidad del Concepto es muy grande,Verifique Información del Concepto");
        entry_.PSiSecConc = std::max(entry_.PSiSecConc, 0);
        entry_.PSiNumCuot = std::max(entry_.PSiNumCuot, 0);
        if (!engine_.gDtFecPago.isZero())
            entry_.PDtFecFina = engine_.gDtFecPago;
    }

    // A special value adds no money but still adds its days. A concept without a company
    // definition is treated as first priority and adds no days.
    void count(RunningTotals& totals) {
        const std::optional<Row> definition = companyConcept(engine_, ownCode_);
        const bool countsDays = definition && definition->isYes("afe_dian");
        if (!engine_.gBoLiqConEspDnmL) {
            const bool earning = isEarning(entry_.QryConceptos);
            addToTotals(totals, earning);
            addToIndebtedness(earning, !definition || definition->integer("pri_ende") == 0, countsDays);
        }
        if (countsDays)
            addToDays(definition->isYes("int_cont"));
    }

    void addToTotals(RunningTotals& totals, bool earning) {
        const Extended value = entry_.PDeValResu;
        if (earning) {
            totals.PDeTotDeve += value;
            engine_.gExIngreso += value;
            return;
        }
        totals.PDeTotDedu += value;
        engine_.gExEgreso += value;
        if (entry_.QryConceptos.isYes("con_fijo"))
            totals.PDeTotFijo += value;
    }

    // An earning of 1000 and a deduction of 200, both with afe_ende and first priority, leave 1000
    // in gDeTotDeveNiv_Ende, 200 in gDeTotDeduNiv_Ende and 800 in gDeTotDevpNiv_Ende. A deduction
    // that affects days enters the second total even without afe_ende.
    void addToIndebtedness(bool earning, bool hasFirstPriority, bool countsDays) {
        const Extended value = entry_.PDeValResu;
        const bool counts = entry_.QryConceptos.isYes("afe_ende");
        if (earning && counts)
            engine_.gDeTotDeveNiv_Ende += value;
        if (!earning && (counts || countsDays))
            engine_.gDeTotDeduNiv_Ende += value;
        if (counts && hasFirstPriority)
            engine_.gDeTotDevpNiv_Ende += earning ? value : -value;
    }

    // The first case that matches takes the days, so no day is counted twice. Incapacity concepts
    // that reach the third test add to none of these counters.
    void addToDays(bool interruptsContract) {
        const Extended days = entry_.PDeCanAcum;
        if (interruptsContract)
            engine_.gExDia_Anre += days;
        else if (entry_.QryConceptos.isYes("con_fijo"))
            engine_.gExDia_Aref += days;
        else if (!findConcept(engine_.incapacityConcepts(), ownCode_))
            (engine_.select(QryDiasnNi, key(), ownCode_).isEmpty() ? engine_.gExDia_Arem : engine_.gExDiaOtro) += days;
    }

    // With a factor of 8, a quantity of 20 becomes 160. One of 20,000 would become 160,000, over
    // the limit, and stays as it is. A factor of 0 means no conversion.
    void applyQuantityFactor() {
        const int factor = entry_.QryConceptos.integer("num_peri");
        if (factor != 0 && factor * entry_.PDeCanAcum <= largestQuantity)
            entry_.PDeCanAcum *= factor;
    }

    // Deleting first lets a repeated liquidation of the same date replace its earlier value.
    void storeSpecialValue() {
        engine_.execute(QryDelNmTlesp, key(), code_, entry_.PDtFecLiqu);
        engine_.execute(QryNmTlesp, key(), code_, entry_.PDtFecLiqu, entry_.PDeValResu, entry_.PStCodUsua, now(),
                        engine_.gStActEsta);
    }

    /// Contributions, withholding and severance are worked out on the settlement itself: nothing is set against them.
    void settle() {
        // Reading the flag clears it, so it exempts this one value from the adjustment and not the
        // next.
        if (std::exchange(engine_.gBoEgreso, false))
            return;
        constexpr std::array exempt{"cod_rete", "cod_salu", "cod_pens", "cod_fons", "cod_cesd", "cod_intc", "cod_cscg"};
        // The exempt concepts go through the same call, only with PBoLiqDef false.
        const Amount left =
            engine_.AjusteDefinitivo({.key = key(),
                                      .pSmCodConc = code_,
                                      .pSmSecConc = entry_.PSiSecConc,
                                      .PDtFecLiqu = engine_.gDtFec_Defi,
                                      .PBoLiqDef = std::ranges::none_of(exempt, [&](auto role) { return is(role); }),
                                      .pStResSald = entry_.QryConceptos.isYes("res_sald"),
                                      .amount = {entry_.PDeValResu, entry_.PDeCanAcum}});
        entry_.PDeValResu = left.value;
        entry_.PDeCanAcum = left.quantity;
    }

    // An earning of 500 takes 500 off gExValdley and leaves gExValdrle alone; a deduction of 500
    // adds 500 to both. This comes before gBoReterel, which moves the value to gExValRete and
    // leaves 0 here.
    void takeHandedFlags() {
        Extended& value = entry_.PDeValResu;
        if (std::exchange(engine_.gBoDescLey, false)) {
            const bool earning = isEarning(entry_.QryConceptos);
            engine_.gExValdley += earning ? -value : value;
            engine_.gExValdrle += earning ? 0 : value;
        }
        if (std::exchange(engine_.gBoReterel, false))
            engine_.gExValRete = std::exchange(value, 0);
    }

    // Must follow settle's test of the payroll type, which is overwritten here.
    void markAsPartial() {
        entry_.PChTipNomi = PayrollType::vacation;
        entry_.PStObsErva = entry_.PStObsErva == "LIQUIDACION DE NOMINA PARCIAL"
                                ? engine_.gStObserva
                                : fmt::format("{}-{}", engine_.gStObserva, entry_.PStObsErva);
        if (engine_.GDtFec_liqu > Date())
            entry_.PDtFecLiqu = engine_.GDtFec_liqu;
    }

    // The entry's texts are moved away, so they must not be read after storeRow. An Error is
    // logged and counted instead of passed on, when the totals already include the value.
    bool store() {
        try {
            storeRow(engine_, std::move(entry_), code_, role_);
        } catch (const Error& failure) {
            ++engine_.failures.writes;
            engine_.log(key().employee, fmt::format("Error En Inserción Prenomina. \r{}", failure.what()));
            return false;
        }
        // Also counts a withholding that storeRow only holds back in CtDtsNmpreno.
        ++engine_.gInContRegiPreno;
        ++engine_.Gvanum_inse;
        return true;
    }

    Liquidation& engine_;
    PrePayrollEntry& entry_; ///< The caller's own copy, which the row takes its texts from.
    const int ownCode_;
    const Row& parameters_; ///< The company's, asked for once for the roles that the concept may have.
    const WithholdingRole role_;
    const bool keptAtZero_;
    const int code_; ///< Of the row: a withholding may go under another concept than its own.
};

} // namespace

bool Liquidation::pNmInsPrenomina(PrePayrollEntry entry, RunningTotals& totals) {
    return Writer(*this, entry).write(totals);
}

} // namespace nomina
