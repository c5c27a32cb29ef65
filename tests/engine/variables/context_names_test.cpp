/*
 * Checks names whose answers come from values set on the engine and from the dates of the
 * contract, of a period or of a concept's instalments. A test writes engine fields or table rows,
 * stands on a period where dates matter, then asks for the names. Some answers outlast the
 * question that made them, so the order of asking and a fresh stand are part of what is tested.
 */
#include "tests/engine/fixture/formula_names.hpp"

namespace nomina {
namespace {

using ContextNames = PayrollWithNames;

TEST_F(ContextNames, AnActingNoveltyOfUpTo100IsAPercentage) {
    engine.gExval_enca = 100;
    expectAnswers({{"VAL_ENCA", 0}, {"POR_ENCA", 100}});
    // The limit is inclusive: 100 was still a percentage, and the name that does not apply answers
    // 0.
    engine.gExval_enca = 100.5;
    expectAnswers({{"VAL_ENCA", 100.5}, {"POR_ENCA", 0}});
}

TEST_F(ContextNames, InputsLeftEmptyFallBack) {
    // Blanks alone count as empty, so the answer comes from gStTip_Liqu.
    engine.gStTipLiqu = "  ";
    engine.gStTip_Liqu = "P";
    engine.GExcan_espe = 4;
    expectAnswers({{"TIP_LIQU", "P"}, {"LIQ_PERI", "N"}, {"CAN_ESPE", 4}});

    engine.gStTipLiqu = "D";
    engine.gStLiq_Peri = "S";
    // A zero is a given value, not an empty one: the 4 still held in GExcan_espe is not used.
    engine.specialQuantity = 0;
    expectAnswers({{"TIP_LIQU", "D"}, {"LIQ_PERI", "S"}, {"CAN_ESPE", 0}});
}

TEST_F(ContextNames, AuditStatesAndSemestersAreNumbered) {
    for (const auto& [state, number] : {std::pair{"T", 1}, {"A", 2}, {"M", 3}}) {
        engine.gStActEsta = state;
        EXPECT_EQ(ask("EST_PROC"), number);
    }
    for (const auto& [month, semester] : {std::pair{6, 1}, {7, 2}}) {
        const DateRange period = monthOf(Date(2025, month, 1));
        insert("nm_perio", {{"cod_pare", 1}, {"fec_desd", period.from}, {"fec_hast", period.to}, {"num_mese", month}});
        stand(period);
        EXPECT_EQ(ask("NUM_SEME"), semester);
    }
}

TEST_F(ContextNames, InstalmentsLeftGoByMonthAndDayAlone) {
    stand(march);
    engine.gSmCodConc = 60;
    engine.gSmSecConc = 2;
    // This row belongs to sequence 1 while the engine is on sequence 2, so its 99 instalments must
    // not show.
    insert("nm_desdo", {{"cod_conc", 60}, {"sec_conc", 1}, {"num_cuot", 99}});
    EXPECT_EQ(ask("CAN_PERI"), 0);

    struct Case {
        const char *start, *liquidation;
        int periodsInMonth, daysInPeriod, left;
    };
    // With 12 instalments, 1 March to 16 April is 45 commercial days, or 3 periods of 15, which
    // leaves 9. The second case starts two years earlier yet keeps all 12, because the year is
    // ignored. More periods than instalments leave 0, and a period of 0 days uses up none.
    for (const Case& test : {Case{"2024-11-01", "2025-02-28", 1, 30, 9},
                             {"2023-02-01", "2025-02-28", 1, 30, 12},
                             {"2025-03-01", "2025-04-16", 2, 15, 9},
                             {"2024-12-01", "2025-01-06", 2, 14, 10}, // 35 days are 2.5 periods, which round to 2.
                             {"2025-01-01", "2025-12-16", 2, 15, 0},
                             {"2025-03-01", "2025-04-16", 2, 0, 12}}) {
        SCOPED_TRACE(test.start);
        clear("nm_desdo");
        insert("nm_desdo", {{"cod_conc", 60}, {"sec_conc", 2}, {"num_cuot", 12}, {"fec_proc", on(test.start)}});
        engine.gDtFechaLiq = on(test.liquidation);
        engine.GExnum_peri = test.periodsInMonth;
        engine.GExdia_peri = test.daysInPeriod;
        EXPECT_EQ(ask("CAN_PERI"), test.left);
    }
}

TEST_F(ContextNames, TheNameAskedFirstDecidesWhetherThePeriodsEndsAreInsideIt) {
    update("nm_contr", {{"fec_ingr", march.from}, {"fec_venc", march.to}});
    stand(march);
    expectAnswers({{"LIQ_INGR", "S"}, {"LIQ_VENC", "S"}});
    // Standing again drops the earlier answers, so the other name can be the first one asked.
    stand(march);
    expectAnswers({{"LIQ_VENC", "N"}, {"LIQ_INGR", "N"}});

    update("nm_contr", {{"fec_ingr", march.from + 1}, {"fec_venc", Variant()}});
    stand(march);
    expectAnswers({{"LIQ_INGR", "N"}, {"LIQ_VENC", "S"}});
}

} // namespace
} // namespace nomina
