/*
 * Answers the formula names about vacation pay: days, value, base, instalments and first day.
 * readVacationPay sums the period's rows of the vacation concept and records the contract and
 * period they belong to, which lets vacationPayOfPeriod reuse the sums. Some answers build on
 * fields that others fill: DIA_VA31 looks at GExdia_vaca, which DIA_VACA sets, and VAL_BAUV at
 * GExval_vaca, which VAL_VACA sets. The second part of the table hands out engine fields as they
 * stand.
 */
#include "engine/variables/built_in.hpp"
#include "engine/variables/run_counts.hpp"

namespace nomina {
namespace {

// Databases differ on where nulls sort. The CASE puts rows without a start date last, so the first
// row has the earliest date if there is one at all.
constexpr std::string_view QryConsulPreno = R"(
    SELECT val_acum, can_acum, fec_inic FROM nm_preno
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
       AND fec_acum >= :first AND fec_acum <= :last
     ORDER BY CASE WHEN fec_inic IS NULL THEN 1 ELSE 0 END, fec_inic)";

// Ordered so that firstDay can take the first row as the earliest vacation in the window.
constexpr std::string_view QryVacacFecDis1 = R"(
    SELECT fec_dis1 FROM nm_vacac
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_dis1 >= :first AND fec_dis1 <= :last
     ORDER BY fec_dis1)";

constexpr std::string_view vacationInstalmentRows = R"(
    SELECT num_dias, num_cuot FROM nm_preno
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept)";

constexpr char definitiveVacation = 'D';

/// The vacation concept's pre-payroll rows of the period, earliest first. Their sums are kept.
Dataset readVacationPay(Variables& engine) {
    Dataset rows = engine.select(QryConsulPreno, engine.runContract(), vacationConceptOf(engine), engine.runPeriod());
    engine.vacationPay = paidAmount(rows);
    // The contract and period are stored along with the sums, as the key that tells whether they
    // still apply. They are set even when no row was found, so an empty result is not queried
    // again by vacationPayOfPeriod.
    engine.vacationPayContract = engine.runContract();
    engine.vacationPayPeriod = engine.runPeriod();
    return rows;
}

/// Read once for a contract and period, however many concepts ask.
Amount vacationPayOfPeriod(Variables& engine) {
    // A change of either the contract or the period makes the kept sums stale.
    if (engine.vacationPayPeriod != engine.runPeriod() || engine.vacationPayContract != engine.runContract())
        readVacationPay(engine);
    return engine.vacationPay;
}

Extended daysPaid(Variables& engine) {
    onRequest(engine.GBodia_vaca, [&] {
        // The quantity goes through unscaledQuantity before it is kept, whereas valuePaid keeps
        // the value as summed.
        engine.GExdia_vaca = unscaledQuantity(engine, vacationConceptOf(engine), vacationPayOfPeriod(engine).quantity);
    });
    return engine.GExdia_vaca;
}

Extended valuePaid(Variables& engine) {
    onRequest(engine.GBoval_vaca, [&] { engine.GExval_vaca = vacationPayOfPeriod(engine).value; });
    return engine.GExval_vaca;
}

Extended vacation31sts(Variables& engine) {
    // Tests GExdia_vaca without working it out, so the answer depends on what the field holds at
    // that moment.
    return engine.GExdia_vaca > 0 ? engine.gExDia_Va31 : 0;
}

/// The client's first day of vacation, else the one found before, else the pre-payroll's; zero without any.
Date knownStart(Variables& engine) {
    // The client's date wins over the others and costs no query.
    if (!engine.GDtFec_Inva.isZero())
        return engine.GDtFec_Inva;
    // A start once found is kept, and the pre-payroll is read just while there is none. That read
    // also refreshes the kept sums.
    if (engine.vacationStart.isZero())
        engine.vacationStart = readVacationPay(engine).date("fec_inic");
    return engine.vacationStart;
}

Date firstDay(Variables& engine) {
    if (const Date known = knownStart(engine); !known.isZero())
        return known;
    // With several pay periods a month, only a vacation that starts on the period's last day belongs to it.
    const DateRange window{engine.GExnum_peri == 1 ? engine.GDtFec_Inic : engine.GDtFec_fina, engine.GDtFec_fina};
    // For a period ending on 30 June the window is 30 June alone when there are several periods a
    // month, and the whole period when there is one.
    const Dataset vacations = engine.select(QryVacacFecDis1, engine.runContract(), window);
    // Without a vacation in the window, the employee row's fec_vaca is taken. Either date stays in
    // vacationStart, where knownStart finds it on later calls, including those from
    // daysToLiquidate.
    engine.vacationStart = vacations.isEmpty() ? engine.runEmployee().date("fec_vaca") : vacations.date("fec_dis1");
    return engine.vacationStart;
}

int daysToLiquidate(Variables& engine) {
    if (engine.GStTip_Lvac == definitiveVacation)
        return DiasEntre(yearSoFar(engine), DayMode::commercial);
    const Date start = knownStart(engine);
    // The first day of vacation itself is not counted: a start on 10 June and a liquidation on 20
    // June count from the 11th to the 20th.
    return start.isZero() ? 0 : DiasEntre(start + 1, engine.GDtFec_liqu, DayMode::commercial);
}

Extended baseOfVacation(Variables& engine) {
    // A paid value that is not 0 replaces the base kept so far. Otherwise the kept base stands,
    // and the last base is looked up just when both it and gExValBauv are 0. With 0 paid, no kept
    // base and 900 in gExValBauv, the answer is 900 without a lookup.
    if (engine.GExval_vaca != 0)
        engine.vacationBase = engine.GExval_vaca;
    else if (engine.vacationBase == 0 && engine.gExValBauv == 0)
        engine.vacationBase = engine.CalUltimoValorBaseVacac(engine.runEmployee(), engine.GDtFec_fina);
    return engine.vacationBase != 0 ? engine.vacationBase : engine.gExValBauv;
}

/// Sums a column over all the contract's vacation rows, and leaves the sum for the run to number the instalment.
Extended sumInstalments(Variables& engine, std::string_view column, Extended& kept) {
    const Dataset rows = engine.select(vacationInstalmentRows, engine.runContract(), vacationConceptOf(engine));
    engine.GBodia_tovt = false;
    if (rows.isEmpty())
        return 0;
    // kept refers to the engine field that the caller passes, GExdia_tovt or GExdia_dere. It is
    // left untouched when there are no rows, although the answer is then 0.
    kept = sumOf(rows, column);
    return kept;
}

Extended instalmentDays(Variables& engine) {
    // Any value but 0 in gExDia_Cont makes the answer 0 without a query; instalments() follows the
    // same rule.
    if (engine.gExDia_Cont != 0)
        return 0;
    return engine.GBodia_tovt ? sumInstalments(engine, "num_dias", engine.GExdia_tovt) : engine.GExdia_tovt;
}

Extended instalments(Variables& engine) {
    return engine.gExDia_Cont != 0 ? 0 : sumInstalments(engine, "num_cuot", engine.GExdia_dere);
}

template <auto member>
Answer periodsSpanned(Variables& engine) {
    // NUM_PER1 and NUM_PER2 share this flag and the one result of PNmPeriodos, and differ just in
    // the member they return.
    once(engine.GBonum_peri, [&] {
        engine.vacationPeriods = engine.PNmPeriodos(engine.runContract(), engine.runEmployee().integer("cod_pare"));
    });
    return engine.vacationPeriods.*member;
}

constexpr BuiltIn names[] = {
    // From the pre-payroll.
    {"DIA_DERE", computed<instalments>},
    {"DIA_LIVA", computed<daysToLiquidate>},
    {"DIA_TOVT", computed<instalmentDays>},
    {"DIA_VA31", computed<vacation31sts>},
    {"DIA_VACA", computed<daysPaid>},
    {"FEC_INVA", computed<firstDay>},
    {"NUM_PER1", periodsSpanned<&PeriodCounts::first>},
    {"NUM_PER2", periodsSpanned<&PeriodCounts::second>},
    {"VAL_BAUV", computed<baseOfVacation>},
    {"VAL_VACA", computed<valuePaid>},

    // The client's.
    {"DIA_ACMV", field<&Variables::GExdia_acmv>},
    {"DIA_CONV", field<&Variables::GExdia_conv>},
    {"DIA_HVAA", field<&Variables::gDoDia_hvaa>},
    {"DIA_LAVE", field<&Variables::Gexdia_lave>},
    {"DIA_LIVE", field<&Variables::GExdia_live>},
    {"DIA_PAGD", field<&Variables::GExdia_pagd>},
    {"DIA_PAGT", field<&Variables::GExdia_pagt>},
    {"DIA_PGVA", field<&Variables::Gexdia_pgva>},
    {"DIA_PPEA", field<&Variables::gExDiaPpea>},
    {"DIA_PRAB", field<&Variables::gDoDia_Prab>},
    {"DIA_REAV", field<&Variables::GExdia_reav>},
    {"DIA_REVE", field<&Variables::GExdia_reve>},
    {"DIA_TOCO", field<&Variables::GExdia_toco>},
    {"DIA_TOMA", field<&Variables::GExdia_tova>},
    {"DIA_TOVD", field<&Variables::GExdia_tovd>},
    {"DIA_VAAU", field<&Variables::gDoDia_Vaau>},
    {"DIA_VACT", field<&Variables::GExdia_vact>},
    {"DIA_VARP", field<&Variables::gDoDia_varp>},
    {"DIA_VHPR", field<&Variables::gDoDia_vhpr>},
    {"FEC_FNPV", field<&Variables::gDtFec_fnpv>},
    {"FEC_INPV", field<&Variables::gDtFec_Inpv>},
    {"FEC_INVP", field<&Variables::gDtFec_invp>},
    {"IND_VACA", field<&Variables::gDoIndvaca>},
    {"PER_VACA", field<&Variables::gSmPer_Vaca>},
    {"VAC_PEND", field<&Variables::gDoVacPend>},
    {"VAC_TRUC", field<&Variables::gDoVacTruc>},
    {"VAL_PGVA", field<&Variables::Gexval_pgva>},
    {"VAL_PGVE", field<&Variables::Gexval_pgve>},
    {"VAL_PVAF", field<&Variables::gDoValPVacf>},
};

} // namespace

BuiltIns vacationPayNames() {
    return names;
}

} // namespace nomina
