/*
 * Measures the employee's service in commercial years, days and complete months. Years and days
 * generally run from a date on the employee row, which differs with the kind of seniority, to the
 * liquidation date; where that date is needed and missing, seniorityStart throws. Months are left
 * to the engine's own counters, which differ in the stretch they are given. Many results stay in
 * engine fields behind a flag, so the order in which names are asked can matter.
 */
#include "engine/variables/built_in.hpp"
#include "engine/variables/run_counts.hpp"

namespace nomina {
namespace {

Extended yearsSinceHiring(Variables& engine) {
    return yearsWorked(engine, "fec_ingr", engine.GDtFec_liqu, HireDate::clip);
}

Extended yearsForSeverance(Variables& engine) {
    return yearsWorked(engine, "fec_cesa", engine.GDtFec_liqu);
}

Extended yearsForVacation(Variables& engine) {
    return yearsWorked(engine, "fec_vaca", engine.GDtFec_liqu);
}

Extended yearsOfSeniority(Variables& engine) {
    return yearsWorked(engine, "fec_anti", engine.GDtFec_liqu);
}

Extended yearsOfService(Variables& engine) {
    // A start date set on the engine takes precedence, and then a missing hire date is no error.
    const Date start = engine.GVrFec_IniT.isZero() ? seniorityStart(engine, "fec_ingr") : engine.GVrFec_IniT;
    // Absences are not deducted, unlike in yearsWorked. The cast keeps the division from dropping
    // the fraction of a year.
    return static_cast<Extended>(DiasEntre(start, engine.GDtFec_liqu, DayMode::commercial)) / commercialYear;
}

Extended yearsUnderAllContracts(Variables& engine) {
    // Like every other seniority, it cannot be counted without its date.
    seniorityStart(engine, "fec_ingr");
    // Stored in the field that ANO_ANTI and ANO_ANTG also answer from, but without touching their
    // flag GExexi_anti.
    engine.GExano_anti =
        engine.DiasTrabajadosTodosContratos(engine.runEmployee(), engine.GDtFec_liqu, DayMode::commercial) /
        commercialYear;
    return engine.GExano_anti;
}

DateRange seniority(const Variables& engine) {
    return {seniorityStart(engine, "fec_anti"), engine.GDtFec_liqu};
}

Extended daysOfSeniority(Variables& engine) {
    return daysIn(engine, seniority(engine), dayModeOf(engine.runEmployee()), HireDate::ignore).worked;
}

/// Without a seniority date the count starts with the contract, unless that continues another employer's.
Extended commercialDaysOfSeniority(Variables& engine) {
    const Row& employee = engine.runEmployee();
    // When both the engine flag and the employee's sus_patr are set, a missing fec_anti is an
    // error instead of a reason to count from hiring.
    const bool fromHiring = employee.isNull("fec_anti") && !(engine.gBoVaLiquiS && employee.isYes("sus_patr"));
    // From the eve, as only a start that is moved up to the hire date may get a January whole.
    const Date start = fromHiring ? seniorityStart(engine, "fec_ingr") - 1 : seniorityStart(engine, "fec_anti");
    // For someone hired on 1 January, the stretch starts on 31 December and clipping moves it up
    // to the hire date.
    return daysIn(engine, {start, engine.GDtFec_liqu}, DayMode::commercial, HireDate::clip).worked;
}

Extended seniorityLessWholeAbsences(Variables& engine) {
    const DateRange service = seniority(engine);
    const DayMode mode = dayModeOf(engine.runEmployee());
    // Only whole days of absence are taken off: 1.5 days not worked deduct 1, and 0.75 deduct
    // nothing.
    return DiasEntre(service, mode) - roundTowardZero(daysIn(engine, service, mode, HireDate::ignore).notWorked);
}

int monthsOfPeriod(Variables& engine) {
    return engine.PNmMesCompletos(engine.runEmployee(), engine.runAbsences(), engine.runPeriod());
}

int monthsSparingNewYear(Variables& engine) {
    // Raised before the count, and lowered by PNmAsignarVariables when the next name is asked, so
    // it does not carry over to that name's months.
    engine.gBoVal_Ener = true;
    return monthsOfPeriod(engine);
}

int monthsToSettlement(Variables& engine) {
    // Ends at GDtFec_liqd instead of the end of the period, hence a flag and a value apart from
    // those of MES_COMP.
    return engine.PNmMesCompletos(engine.runEmployee(), engine.runAbsences(), {engine.GDtFec_Inic, engine.GDtFec_liqd});
}

int monthsFromFirstBusinessDay(Variables& engine) {
    return engine.PNmMesCompletoDiaHabil(engine.runEmployee(), engine.runAbsences(), engine.runPeriod());
}

int monthsOfPrototype(Variables& engine) {
    // The prototype of the run takes part in this count, which shares its value field, though not
    // its flag, with MES_COMP.
    return engine.PNmMesCompletoPrototipo(engine.runEmployee(), engine.runAbsences(), engine.runPrototype(),
                                          engine.GDtFec_fina);
}

// Rows that share a flag answer with the count of the one asked first; rows that share only a value, with the count
// made last.
constexpr BuiltIn names[] = {
    {"ANO_ANTC", cached<&Variables::GExexi_antc, &Variables::GExano_antc, yearsForSeverance>},
    {"ANO_ANTG", cached<&Variables::GExexi_anti, &Variables::GExano_anti, yearsOfService>},
    {"ANO_ANTI", cached<&Variables::GExexi_anti, &Variables::GExano_anti, yearsSinceHiring>},
    {"ANO_ANTP", cached<&Variables::GExexi_antp, &Variables::GExano_antp, yearsOfSeniority>},
    {"ANO_ANTT", computed<yearsUnderAllContracts>},
    {"ANO_ANTV", cached<&Variables::GExexi_antv, &Variables::GExano_antv, yearsForVacation>},

    {"DIA_ANTC", cached<&Variables::GExexi_Dant, &Variables::GExdia_anti, commercialDaysOfSeniority>},
    {"DIA_ANTI", cached<&Variables::GExexi_Dant, &Variables::GExdia_anti, daysOfSeniority>},
    {"DIA_RANT", computed<seniorityLessWholeAbsences>},

    {"MES_CMPH", cached<&Variables::GBoExi_Mcmp, &Variables::GExMes_CmpH, monthsFromFirstBusinessDay>},
    {"MES_COMF", cached<&Variables::GBoExi_mesf, &Variables::GExMes_Comf, monthsToSettlement>},
    {"MES_COMP", cached<&Variables::GBoExi_mesc, &Variables::GExMes_Comp, monthsOfPeriod>},
    {"MES_COPP", cached<&Variables::GBoExi_Mcop, &Variables::GExMes_Comp, monthsOfPrototype>},
    {"MES_COVE", cached<&Variables::gBoMes_cove, &Variables::GExMes_Comp, monthsSparingNewYear>},
};

} // namespace

BuiltIns seniorityNames() {
    return names;
}

} // namespace nomina
