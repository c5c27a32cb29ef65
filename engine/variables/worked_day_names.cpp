/*
 * Counts the days worked and not worked that formulas ask for by name. Several names share daysIn
 * and differ in the window, in commercial or calendar counting, and in whether days before hiring
 * are cut off. workedSinceHiring returns the days worked and also writes the days not worked to
 * GExDia_natr, so a call to it changes two results. Other names pass the run's employee, absences
 * and period on to the engine's own counting methods.
 */
#include "engine/variables/built_in.hpp"
#include "engine/variables/run_counts.hpp"

#include <algorithm>

namespace nomina {
namespace {

// Finds the contracts linked to the employee through nm_suspg, where cod_emde is the present
// company and cod_empr the one that held the contract. The latest hiring comes first and missing
// dates last; company and contract number settle ties, so the first row is the same on each run.
constexpr std::string_view contractsTakenOver = R"(
    SELECT b.fec_ingr, b.fec_venc, b.fec_deja FROM nm_suspg a, nm_contr b
     WHERE a.cod_emde = :company AND a.cod_empl = :employee
       AND b.cod_empr = a.cod_empr AND b.cod_empl = a.cod_empl AND b.nro_cont = a.nro_cont
     ORDER BY CASE WHEN b.fec_ingr IS NULL THEN 1 ELSE 0 END, b.fec_ingr DESC, b.cod_empr, b.nro_cont)";

/// Leaves the days not worked for DIA_NATR.
Extended workedSinceHiring(Variables& engine, DateRange window, DayMode mode) {
    // Clipping at the hiring date keeps the days before it out of both counts for someone hired
    // inside the window.
    const DayCounts days = daysIn(engine, window, mode, HireDate::clip);
    engine.GExDia_natr = days.notWorked;
    return days.worked;
}

template <auto member>
Answer countOfYear(Variables& engine) {
    // One flag guards both DIA_ATRA and DIA_NATR: whichever is asked first fills GExDia_atra here
    // and GExDia_natr inside workedSinceHiring.
    once(engine.GBoDia_atra,
         [&] { engine.GExDia_atra = workedSinceHiring(engine, yearSoFar(engine), dayModeOf(engine.runEmployee())); });
    return engine.*member;
}

Extended commercialDaysOfYear(Variables& engine) {
    // Always commercial, whereas countOfYear follows the employee's own day mode over the same
    // window.
    return workedSinceHiring(engine, yearSoFar(engine), DayMode::commercial);
}

Extended commercialDaysToLiquidation(Variables& engine) {
    // Ends at the liquidation date, not at the period's last day.
    return workedSinceHiring(engine, {engine.GDtFec_Inic, engine.GDtFec_liqu}, DayMode::commercial);
}

Extended calendarDaysWorked(Variables& engine) {
    once(engine.GBodia_traj,
         [&] { engine.GExdia_traj = daysIn(engine, engine.runPeriod(), DayMode::calendar, HireDate::clip).worked; });
    // gExDia_Cont is taken off at the return and not in the kept count, so repeated requests do
    // not subtract it twice: 30 days kept and 4 in the field give 26 each time.
    return engine.GExdia_traj - engine.gExDia_Cont;
}

Extended calendarDaysAbsent(Variables& engine) {
    // The other daysIn calls here clip at the hiring date; this one ignores it and asks for all
    // absences.
    return daysIn(engine, engine.runPeriod(), DayMode::calendar, HireDate::ignore, Absences::all).notWorked;
}

Extended actingDays(Variables& engine) {
    return engine.PNmDiasTren({engine.gDtFec_Cont, engine.GDtFec_fina});
}

Extended daysUnderAllContracts(Variables& engine) {
    return engine.DiasTrabajadosContratos(engine.runEmployee(), engine.runAbsences(), engine.runPeriod(),
                                          DayMode::commercial);
}

Extended partialDays(Variables& engine) {
    return engine.CalcDiasParciales(engine.runEmployee(), engine.runPeriod());
}

Extended dayFactor(Variables& engine) {
    return engine.CalcularFactorDias(engine.runContract(), engine.GExcod_base, engine.runPeriod());
}

template <Day31 which>
Answer absent31sts(Variables& engine) {
    return engine.Dias31NoTrab(engine.runEmployee(), engine.runAbsences(), engine.runPeriod(), which);
}

/// In the period of an employer substitution, the days of the month served under the previous employer.
int daysWithPreviousEmployer(Variables& engine) {
    const Row& employee = engine.runEmployee();
    // Without the substitution mark, or with a hiring date outside the period, the answer is 0 and
    // no query is made.
    if (!employee.isYes("sus_patr") || !engine.runPeriod().contains(employee.date("fec_ingr")))
        return 0;

    const Dataset previous = engine.select(contractsTakenOver, engine.gSmCodigoEmpresa, employee.int64("cod_empl"));
    // Reads the first row, the contract with the latest hiring. Its fec_venc gives the end, or
    // fec_deja when that is null; with neither date there is nothing to count.
    const std::optional<Date> end = previous.optionalDate(previous.isNull("fec_venc") ? "fec_deja" : "fec_venc");
    if (!end)
        return 0;
    // The count may begin before the period, since it is cut to the first of the month. For a
    // period of 16 to 30 June and a previous contract from 1 January to 20 June, it runs from 1 to
    // 20 June.
    return DiasEntre(std::max(previous.date("fec_ingr"), PrimerDiaDelMes(engine.GDtFec_Inic)),
                     std::min(*end, engine.GDtFec_fina), DayMode::commercial);
}

// Names with a flag and a field share the kept result between formulas. DIA_TRAJ is listed as
// computed because its function keeps the count itself and adjusts it at each request.
constexpr BuiltIn names[] = {
    // As the run counts them.
    {"DIA_ANRE", field<&Variables::gExDia_Anre>},
    {"DIA_AREM", field<&Variables::gExDia_Arem>},
    {"DIA_NTME", field<&Variables::GExdia_ntme>},
    {"DIA_NTRA", field<&Variables::GExdia_ntra>},
    {"DIA_TRAB", field<&Variables::GExdia_trab>},

    // The client's.
    {"DIA_NTNI", field<&Variables::gExDia_Ntni>},
    {"DIA_TOAC", field<&Variables::gExDia_Toac>},
    {"DIA_TOTD", field<&Variables::GExdia_totd>},
    {"DIA_TOTT", field<&Variables::GExdia_tott>},
    {"DIA_TRAG", field<&Variables::gExDia_trag>},
    {"DIA_TRAP", field<&Variables::GExdia_trap>},
    {"DIA_TRCV", field<&Variables::GExdia_trcv>},

    // Counted once for the employee.
    {"DIA_ATRA", countOfYear<&Variables::GExDia_atra>},
    {"DIA_NATR", countOfYear<&Variables::GExDia_natr>},
    {"DIA_NTRJ", cached<&Variables::GBodia_Ntrj, &Variables::GExDia_NTrJ, calendarDaysAbsent>},
    {"DIA_TRAC", cached<&Variables::GBoDia_trac, &Variables::GExDia_trac, commercialDaysOfYear>},
    {"DIA_TRAJ", computed<calendarDaysWorked>},
    {"DIA_TREN", cached<&Variables::gBoDia_Tren, &Variables::gExDia_Tren, actingDays>},
    {"DIA_TRPE", cached<&Variables::GBoDia_trpe, &Variables::GExDia_trpe, commercialDaysToLiquidation>},

    // Counted at each request.
    {"D31_INNT", absent31sts<Day31::onlyAtStart>},
    {"DIA_FACT", computed<dayFactor>},
    {"DIA_NT31", absent31sts<Day31::every>},
    {"DIA_PARC", computed<partialDays>},
    {"DIA_SUSP", computed<daysWithPreviousEmployer>},
    {"DIA_TRTC", computed<daysUnderAllContracts>},
};

} // namespace

BuiltIns workedDayNames() {
    return names;
}

} // namespace nomina
