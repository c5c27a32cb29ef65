/*
 * Answers formula names about the run itself: the company, the kind of liquidation, the period,
 * and the concept with its novelty. Most rows hand back an engine field as it stands. The other
 * handlers choose between two fields, turn a value into a code, or derive an answer from dates and
 * a query. Only the two names that compare the contract's dates with the period keep their answers
 * behind a flag; the rest are worked out at each request.
 */
#include "engine/variables/built_in.hpp"
#include "platform/core/text.hpp"

#include <algorithm>

namespace nomina {
namespace {

// Only the first row is used, so the order decides: the earliest date wins, and on equal dates the
// smallest number of instalments. Undated rows come last, and a missing number sorts as 0.
constexpr std::string_view deductionSchedule = R"(
    SELECT num_cuot, fec_proc FROM nm_desdo
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND cod_conc = :concept AND sec_conc = :sequence
     ORDER BY CASE WHEN fec_proc IS NULL THEN 1 ELSE 0 END, fec_proc, COALESCE(num_cuot, 0))";

/// An acting post's novelty of up to this much is a percentage; of more, an amount.
constexpr int highestPercentage = 100;
constexpr int monthsPerSemester = 6;

// Tells whether a date that falls on the first or last day of the period counts as inside it.
enum class PeriodEnds { included, excluded };

Answer zero(Variables& /*engine*/) {
    return 0;
}

Answer actingAmount(Variables& engine) {
    // This and actingPercentage split one figure at the same limit, so at least one of them is 0.
    // A novelty of exactly 100 is still a percentage: VAL_ENCA gives 0 and POR_ENCA 100, while 101
    // gives 101 and 0.
    return engine.gExval_enca > highestPercentage ? Variant(engine.gExval_enca) : Variant(0);
}

Answer actingPercentage(Variables& engine) {
    return engine.gExval_enca > highestPercentage ? Variant(0) : Variant(engine.gExval_enca);
}

Answer liquidationKind(Variables& engine) {
    // A value made only of spaces counts as blank and falls back on gStTip_Liqu. The trimming
    // serves the test alone; the answer keeps its spaces.
    return trim(engine.gStTipLiqu).empty() ? engine.gStTip_Liqu : engine.gStTipLiqu;
}

Answer periodLiquidation(Variables& engine) {
    return engine.gStLiq_Peri.empty() ? "N" : engine.gStLiq_Peri;
}

Answer minimumWageDate(Variables& engine) {
    return engine.runParameters().date("fec_vmin");
}

Answer auditState(Variables& engine) {
    // Any state other than T or A, a blank one included, answers 3.
    if (engine.gStActEsta == "T")
        return 1;
    return engine.gStActEsta == "A" ? 2 : 3;
}

Answer semester(Variables& engine) {
    // Month 6 still belongs to the first semester and month 7 opens the second.
    return engine.companion().QryPeriodos.integer("num_mese") <= monthsPerSemester ? 1 : 2;
}

Answer specialQuantity(Variables& engine) {
    // A special quantity that is present wins even when it is 0; GExcan_espe serves only when
    // there is none.
    return engine.specialQuantity.value_or(engine.GExcan_espe);
}

/// Pay periods from the start of a schedule to the liquidation. Years are ignored, so they are at most a year's.
Extended periodsSince(const Variables& engine, Date start) {
    const Date liquidation = engine.gDtFechaLiq;
    // Adding a year before the remainder keeps the difference from going negative across a year's
    // end: from November to February it is (2 - 11 + 12) % 12 = 3.
    const int months = (liquidation.month() - start.month() + december) % december;
    // With a single pay period, months and periods are the same thing, and the day of the month
    // plays no part.
    if (engine.GExnum_peri == 1)
        return months;
    // This guards the division below.
    if (engine.GExdia_peri <= 0)
        return 0;
    // Months count as commercial ones of 30 days. From 10 November to 25 February with periods of
    // 15 days this is (90 + 15) / 15 = 7. An exact half goes to the even neighbour, so 2.5 periods
    // become 2.
    return roundHalfEven((months * commercialMonth + liquidation.day() - start.day()) / engine.GExdia_peri);
}

Extended pendingInstalments(Variables& engine) {
    const Dataset schedule =
        engine.select(deductionSchedule, engine.runContract(), engine.gSmCodConc, engine.gSmSecConc);
    if (schedule.isEmpty())
        return 0;
    // The floor keeps a finished schedule at 0: of 6 instalments, 4 elapsed periods leave 2, and 8
    // leave none.
    return std::max<Extended>(schedule.integer("num_cuot") - periodsSince(engine, schedule.date("fec_proc")), 0);
}

/// LIQ_VENC and LIQ_INGR are settled together, so the one asked first decides about the period's ends for both.
template <auto member, PeriodEnds ends>
Answer outsidePeriod(Variables& engine) {
    // The template's choice of ends matters only on the first request. For a hire on the period's
    // first day, asking LIQ_INGR first stores 'S' for it, since the ends are excluded; asking
    // LIQ_VENC first stores 'N', and LIQ_INGR then returns that.
    once(engine.gBoLiq_venc, [&] {
        const DateRange period = engine.runPeriod();
        const auto answerFor = [&](std::string_view column) {
            const Date date = engine.runEmployee().date(column);
            const bool inside =
                ends == PeriodEnds::included ? period.contains(date) : period.from < date && date < period.to;
            return inside ? 'N' : 'S';
        };
        engine.gStLiq_Ingr = answerFor("fec_ingr");
        engine.gStLiq_Venc = answerFor("fec_venc");
    });
    return engine.*member;
}

// Handlers that already return an Answer stand here by name, and computed wraps those that return
// a plain value, such as pendingInstalments.
constexpr BuiltIn names[] = {
    // The company and the kind of liquidation.
    {"COD_EMPR", field<&Variables::gSmCodigoEmpresa>},
    {"EST_PROC", auditState},
    {"LIQ_PERI", periodLiquidation},
    {"MOT_DEJA", field<&Variables::GStMot_deja>},
    {"PER_CIER", field<&Variables::GStPer_Cier>},
    {"TIP_FORM", field<&Variables::gStTipForm>},
    {"TIP_LDEF", field<&Variables::gStTip_Ldef>},
    {"TIP_LIQC", field<&Variables::gSmTip_Liqc>},
    {"TIP_LIQU", liquidationKind},
    {"TIP_LPRI", field<&Variables::gStTip_Lpri>},
    {"TIP_LVAC", field<&Variables::GStTip_Lvac>},
    {"VIG_ANTE", field<&Variables::gStVig_Ante>},

    // The period and its dates.
    {"DIA_APLA", field<&Variables::gExDiaApla>},
    {"DIA_PERI", field<&Variables::GExdia_peri>},
    {"DIA_TMES", field<&Variables::GExdia_tmes>},
    {"FEC_FIAP", field<&Variables::gDtFecFiap>},
    {"FEC_HAST", field<&Variables::GDtFec_fina>},
    {"FEC_INAP", field<&Variables::gDtFecInap>},
    {"FEC_INIC", field<&Variables::GDtFec_Inic>},
    {"FEC_ISML", minimumWageDate},
    {"FEC_LIQU", field<&Variables::GDtFec_liqu>},
    {"FEC_PAGO", field<&Variables::GDtfec_pago>},
    {"LIQ_INGR", outsidePeriod<&Variables::gStLiq_Ingr, PeriodEnds::excluded>},
    {"LIQ_VENC", outsidePeriod<&Variables::gStLiq_Venc, PeriodEnds::included>},
    {"MES_PERI", field<&Variables::GSmMes_Peri>},
    {"NUM_PERI", field<&Variables::GExnum_peri>},
    {"NUM_SEME", semester},
    {"PER_DMES", field<&Variables::GSmPer_DMes>},
    {"PER_LIQU", field<&Variables::gSmPerLiqu>},
    {"SEC_APLA", field<&Variables::gSmSecApla>},

    // The concept and its novelty.
    {"ABR_APLI", field<&Variables::gStabr_apli>},
    {"CAN_ESPE", specialQuantity},
    {"CAN_NOVE", field<&Variables::GExcan_nove>},
    {"CAN_PERI", computed<pendingInstalments>},
    {"COD_CONC", field<&Variables::gSmCodConc>},
    {"COD_NCCO", field<&Variables::GSicod_ncco>},
    {"COD_TERC", field<&Variables::GExcod_terc>},
    {"DIA_NOVE", field<&Variables::gExDia_Nove>},
    {"EST_NOVE", field<&Variables::GChest_nove>},
    {"FEC_NOVE", field<&Variables::GDtFec_nove>},
    {"FEC_REAL", field<&Variables::GDtFec_real>},
    {"NUM_CUOT", field<&Variables::GSinum_cuot>},
    {"POR_ENCA", actingPercentage},
    {"SAL_DESC", field<&Variables::GExsal_desc>},
    {"SAL_NOVE", field<&Variables::GExsal_nove>},
    {"SEC_CONC", field<&Variables::gSmSecConc>},
    {"TIP_NOVE", field<&Variables::GChtip_nove>},
    {"VAL_ENCA", actingAmount},
    {"VAL_NOVE", field<&Variables::GExval_nove>},
    {"VAL_NTOT", field<&Variables::GExval_ntot>},
    {"VAL_TOTA", field<&Variables::GExval_tota>},

    // Marker words, which act by being in a formula and weigh nothing in it.
    {"APL_NILE", zero},
    {"INS_CERO", zero},
};

} // namespace

BuiltIns contextNames() {
    return names;
}

} // namespace nomina
