/*
 * Answers the formula names for tax withholding and exchange rates. The voluntary contributions
 * and the rates are looked up through the engine, and TIP_LIRE comes from a flag; the other names
 * return engine fields that are filled elsewhere.
 */
#include "engine/variables/built_in.hpp"
#include "engine/variables/run_counts.hpp"

namespace nomina {
namespace {

// One sum covers both concepts, and BETWEEN includes the first and the last day. Being an
// aggregate, it returns a single row even when nothing matches.
constexpr std::string_view voluntaryContributions = R"(
    SELECT SUM(val_acum) AS val_acum FROM nm_preno
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc IN (:pension, :housing)
       AND fec_acum BETWEEN :first AND :last)";

Extended voluntaryInMonth(Variables& engine) {
    // The arguments follow the order of the placeholders: the contract's key, the two concept
    // codes, then the two dates of the window.
    return engine
        .select(voluntaryContributions, engine.runContract(), engine.gExValConcApvv, engine.gExValConcAfcv,
                monthToPeriodEnd(engine))
        .number("val_acum");
}

Answer withholdingMode(Variables& engine) {
    return engine.gBoReterel ? 1 : 2;
}

// A day without a rate gives 0, whereas rateOfPeriod falls back to 1, so a formula that multiplies
// by this one gets 0.
Extended rateOfToday(Variables& engine) {
    return engine.todaysExchangeRate();
}

/// Without a rate, amounts stay as they are.
Extended rateOfPeriod(Variables& engine) {
    return engine.exchangeRate(engine.runPeriod()).value_or(1);
}

constexpr BuiltIn names[] = {
    // Withholding.
    {"TIP_LIRE", withholdingMode},
    {"VAL_DRET", field<&Variables::gExValRete>},
    {"VAL_NOVV", computed<voluntaryInMonth>},

    // The client's figures for it.
    {"BAS_HOPS", field<&Variables::gExBasHops>},
    {"DED_BONI", field<&Variables::gDoDed_Boni>},
    {"DED_HOPS", field<&Variables::gExDedHops>},
    {"FEC_VIGR", field<&Variables::gDtFecVigr>},
    {"NUM_UVTA", field<&Variables::gExNum_uvta>},
    {"NUM_UVTM", field<&Variables::gExNum_uvtm>},
    {"POR_EDUN", field<&Variables::gExPorEduDif1986>},
    {"POR_SALN", field<&Variables::gExPorSalDif1986>},
    {"TOP_RETP", field<&Variables::gExTop_Retp>},
    {"UVT_VALO", field<&Variables::gExUvt_Valo>},
    {"VAL_DELT", field<&Variables::gExValDelt>},
    {"VAL_EDUN", field<&Variables::gExValEduDif1986>},
    {"VAL_SALN", field<&Variables::gExValSalDif1986>},
    {"VAL_SODE", field<&Variables::gExValSode>},
    {"VAL_TOPV", field<&Variables::gExValTopv>},

    // Exchange rates.
    {"TRM_DIAR", cached<&Variables::GBotrm_diar, &Variables::GExtrm_diar, rateOfToday>},
    {"TRM_VALO", computed<rateOfPeriod>},
};

} // namespace

BuiltIns withholdingNames() {
    return names;
}

} // namespace nomina
