/*
 * Serves formulas with figures already held in the run's state or added up from stored payroll
 * rows. The table at the end pairs a formula name with a handler: field<> entries read a member of
 * Variables, while computed<> entries call one of the functions here, which query or delegate to
 * the engine. The functions take their contract, period and concept from the run's state, so that
 * state has to be set before a formula is evaluated. Some also leave results behind in that state.
 */
#include "engine/variables/built_in.hpp"
#include "engine/variables/run_counts.hpp"

#include <cmath>

namespace nomina {
namespace {

// Only the first row is used, so the order decides the value: dated rows come before undated ones,
// oldest first, and ties go to the lowest sequence, then the lowest value. The CASE keeps undated
// rows last whatever the database's own placing of nulls.
constexpr std::string_view prePayrollOfConcept = R"(
    SELECT val_acum FROM nm_preno
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
     ORDER BY CASE WHEN fec_acum IS NULL THEN 1 ELSE 0 END, fec_acum, COALESCE(sec_conc, 0), COALESCE(val_acum, 0))";

const std::string valueOfConcept = overPaidRows(R"(
    SELECT SUM(val_acum) AS val_acum FROM @paid
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
       AND fec_acum BETWEEN :first AND :last)");

// Quantities are added as stored, with no sign or weight from the prototype. A concept listed
// twice in the prototype would count twice through the join.
const std::string quantityOfPrototype = overPaidRows(R"(
    SELECT SUM(a.can_acum) AS can_acum
      FROM nm_proto p JOIN @paid a ON a.cod_empr = p.cod_empr AND a.cod_conc = p.cod_conc
     WHERE p.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract AND p.cod_prot = :prototype
       AND a.fec_acum BETWEEN :first AND :last)");

constexpr int lastMonthOfFirstHalf = 6;

/// The first pre-payroll row, of whatever date, of the concept that a column of the parameters names.
Extended benefit(const Variables& engine, std::string_view column) {
    return engine.select(prePayrollOfConcept, engine.runContract(), engine.runParameters().integer(column))
        .number("val_acum");
}

Extended severance(Variables& engine) {
    onRequest(engine.GBoval_cesa, [&] { engine.GExval_cesa = benefit(engine, "cod_cesa"); });
    return engine.GExval_cesa;
}

/// Despite its name it reads the concept in COD_INTE, which is the integral salary's, and not that in COD_INTC.
Extended severanceInterest(Variables& engine) {
    onRequest(engine.gBoval_inte, [&] { engine.gExval_inte = benefit(engine, "cod_inte"); });
    return engine.gExval_inte;
}

Extended serviceBonus(Variables& engine) {
    // Without the flag the figure already held is returned. With it the row is read at every
    // evaluation and, unlike the severance, not kept in the field.
    if (!engine.GBoval_prim)
        return engine.GExval_prim;
    // The liquidation date picks the concept, not the period's end: June still reads cod_pri1,
    // July reads cod_pri2.
    return benefit(engine, engine.GDtFec_liqu.month() <= lastMonthOfFirstHalf ? "cod_pri1" : "cod_pri2");
}

Extended quantityInMonth(Variables& engine) {
    // GDtFec_fina may be the end of a part of the period. If a part ends on the 15th, the window
    // runs from the 1st to the 15th.
    return engine.ProcStpCanConc(engine.runContract(), engine.companion().QryConceptos.integer("cod_conc"),
                                 {PrimerDiaDelMes(engine.GDtFec_fina), engine.GDtFec_fina});
}

Extended valueInMonth(Variables& engine) {
    return sumOf(engine.select(valueOfConcept, engine.runContract(), engine.gSmCodConc, monthToPeriodEnd(engine)),
                 "val_acum");
}

Extended prototypeQuantity(const Variables& engine, int prototype, DateRange window) {
    return sumOf(engine.select(quantityOfPrototype, engine.runContract(), prototype, window), "can_acum");
}

Extended prototypeQuantityInPeriod(Variables& engine) {
    return prototypeQuantity(engine, engine.gSmCodProa, engine.runPeriod());
}

Extended daysPaidInClientsWindow(Variables& engine) {
    // Zero or a negative code means no prototype, which yields 0 days without a query.
    if (engine.gSmZ0000110 <= 0)
        return 0;
    return prototypeQuantity(engine, engine.gSmZ0000110, {engine.gDtFec_110I, engine.gDtFec_110F});
}

Extended baseOverContracts(Variables& engine) {
    const ContractKey key = engine.runContract();
    // The contract number is left out of the call, so the base is not tied to the current
    // contract.
    return engine.CalCuloBaseSinContr(key.company, key.employee, engine.GExcod_base, engine.runPeriod());
}

Extended valueOverContracts(Variables& engine) {
    return engine.CalCuloValorSinContr(engine.runContract(), engine.gSmCodConc, engine.runPeriod());
}

/// Its size is left for the readjustment of a negative net pay.
Extended netPay(Variables& engine) {
    const Extended net = engine.CalculoNeto(engine.runContract(), engine.GExcod_base, engine.runPeriod());
    // A net of -150 leaves 150 here but is returned as -150, so only the formula sees the sign.
    engine.gExValorNeto = std::abs(net);
    return net;
}

// VAL_DELE and VAL_DLEY are easily confused: the first reads legal deductions net of legal
// earnings, the second the fixed deductions so far.
constexpr BuiltIn names[] = {
    // The totals so far.
    {"TOT_EGRE", field<&Variables::GExtot_egre>},
    {"TOT_INGR", field<&Variables::GExtot_ingr>},
    {"VAL_DELE", field<&Variables::gExValdley>},
    {"VAL_DLEY", field<&Variables::GExval_dley>},

    // The concept's base and bracket.
    {"BAS_CO19", field<&Variables::GExbas_Co19>},
    {"COD_BASE", field<&Variables::GExcod_base>},
    {"FIN_RANG", field<&Variables::GExval_fina>},
    {"INI_RANG", field<&Variables::GExval_inic>},
    {"POR_RANG", field<&Variables::GExpor_rang>},
    {"VAL_BASE", field<&Variables::GExval_base>},
    {"VAL_RANG", field<&Variables::GExval_rang>},

    // Sums of stored rows.
    {"BAS_SINC", computed<baseOverContracts>},
    {"CAN_AUAG", computed<prototypeQuantityInPeriod>},
    {"CAN_PACM", computed<quantityInMonth>},
    {"DIA_REPA", computed<daysPaidInClientsWindow>},
    {"VAL_NETO", computed<netPay>},
    {"VAL_SINC", computed<valueOverContracts>},
    {"VAL_TOEM", computed<valueInMonth>},

    // Benefits.
    {"VAL_CESA", computed<severance>},
    {"VAL_INTE", computed<severanceInterest>},
    {"VAL_PRIM", computed<serviceBonus>},

    // The client's figures.
    {"AUX_ALIM", field<&Variables::gSmAuxAlim>},
    {"VAL_ANAD", field<&Variables::GExVal_AnAd>},
    {"VAL_ANTI", field<&Variables::GExVal_Anti>},
    {"VAL_BAES", field<&Variables::GExval_baes>},
    {"VAL_COVE", field<&Variables::gStVal_Cove>},
    {"VAL_DISS", field<&Variables::gExVal_Diss>},
    {"VAL_PAIN", field<&Variables::Gexval_pain>},
    {"VAL_PRIE", field<&Variables::GExval_prie>},
    {"VAL_TOCE", field<&Variables::Gexval_toce>},
    {"VAL_UTIL", field<&Variables::GExVal_Util>},
};

} // namespace

BuiltIns baseNames() {
    return names;
}

} // namespace nomina
