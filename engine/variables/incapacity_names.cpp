/*
 * Answers the names about incapacities and other absences. Many of the day counts are handed to
 * methods of Variables with the run's contract and a range of dates: the period, its later part,
 * or the month up to the period's end. The names tied to a concept are worked out here:
 * absencesOfConcept fetches the absences, and commercialDaysInside clips them to a window, which
 * is the whole period for the day count and one stretch of salary at a time for the value.
 */
#include "engine/days_bases/day_rules.hpp"
#include "engine/variables/built_in.hpp"
#include "engine/variables/run_counts.hpp"

#include <algorithm>

namespace nomina {
namespace {

constexpr std::string_view QryNmInpa = R"(
    SELECT a.cod_conc, a.can_acum FROM nm_preno a, nm_painc b
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract
       AND a.fec_acum >= :first AND a.fec_acum <= :last
       AND b.cod_empr = a.cod_empr AND b.cod_conc = a.cod_conc)";

// An absence is matched by overlap, so it may begin before the period or end after it and has to
// be clipped later. A concept that accumulates into itself finds nothing.
constexpr std::string_view QryDiaAusC = R"(
    SELECT a.fec_desd, a.fec_hast FROM nm_ausen a, nm_conce b
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract
       AND b.cod_empr = a.cod_empr AND b.cod_conc = :concept AND b.cod_acum = a.cod_conc AND b.cod_acum <> b.cod_conc
       AND a.fec_hast >= :first AND a.fec_desd <= :last)";

/// The days that an earlier payroll paid are left out.
Extended incapacityDays(Variables& engine) {
    // With the flag unset, a period from 1 June and a gDtFec_Cont of 10 June give a start of 10
    // June; with it set, the start is 1 June.
    const Date start = engine.gBofec_cont ? engine.GDtFec_Inic : std::max(engine.GDtFec_Inic, engine.gDtFec_Cont);
    return engine.CalcDiasIncapacidad(engine.runContract(), dayModeOf(engine.runEmployee()),
                                      {start, engine.GDtFec_fina}, IncapacityScope::all);
}

Extended extensionDays(Variables& engine) {
    return engine.CalcDiasIncapacidad(engine.runContract(), dayModeOf(engine.runEmployee()), engine.runPeriod(),
                                      IncapacityScope::extensions);
}

Extended chainedDays(Variables& engine) {
    return engine.CalcDiasTotalesIncapacidad(engine.runContract(), engine.runPeriod());
}

Extended incapacityDaysOfMonth(Variables& engine) {
    return engine.CalcDiasTotalesIncapacidadMes(engine.runContract(), monthToPeriodEnd(engine));
}

template <IncapacityKind kind>
Extended certifiedDays(Variables& engine) {
    return engine.CalcDiasIncapTotal(engine.runContract(), engine.runPeriod(), kind);
}

Extended daysPast180(Variables& engine) {
    return engine.CalcDiasIGEM180(engine.runContract(), dayModeOf(engine.runEmployee()), engine.runPeriod());
}

Extended incapacityDaysPaid(Variables& engine) {
    onRequest(engine.gBodia_inpa, [&] {
        // The sum is built in a local and stored at the end, so an error halfway leaves no partial
        // figure behind.
        Extended days = 0;
        for (const Row& row : engine.select(QryNmInpa, engine.runContract(), engine.runPeriod()))
            days += unscaledQuantity(engine, row.integer("cod_conc"), row.number("can_acum"));
        engine.gExdia_inpa = days;
    });
    return engine.gExdia_inpa;
}

int passesOver31st(Variables& engine) {
    return engine.gBoPasIn31 ? 1 : 0;
}

Extended paidAbsenceDaysOfMonth(Variables& engine) {
    return wholePaidAbsenceDays(engine, monthToPeriodEnd(engine));
}

template <auto kindOfDay>
Answer paidAbsenceDays(Variables& engine) {
    // One call fills the sundays, holidays and business days together, and the three names read
    // their own part.
    once(engine.gBoAus_Cale,
         [&] { engine.paidAbsences = engine.AusenciasRemuneCal(engine.runEmployee(), engine.runPeriod()); });
    return engine.paidAbsences.*kindOfDay;
}

/// The period's absences under the concept into which the one being liquidated accumulates.
Dataset absencesOfConcept(const Variables& engine) {
    return engine.select(QryDiaAusC, engine.runContract(), engine.gSmCodConc, engine.runPeriod());
}

Extended commercialDaysInside(const Dataset& absences, DateRange window) {
    Extended days = 0;
    for (const Row& absence : absences)
        if (const auto overlap = IntersecRangNum(window, spanOf(absence)))
            days += DiasEntre(*overlap, DayMode::commercial);
    return days;
}

Extended conceptAbsenceDays(Variables& engine) {
    return commercialDaysInside(absencesOfConcept(engine), engine.runPeriod());
}

/// Each of those days at a thirtieth of the salary then in force.
Extended conceptAbsenceValue(Variables& engine) {
    const Dataset absences = absencesOfConcept(engine);
    // Without absences the salary history is not opened.
    if (absences.isEmpty())
        return 0;

    Dataset history = engine.AbrirHSuelMaximos(engine.runEmployee(), engine.GDtFec_fina);
    Extended value = 0;
    Date end = engine.GDtFec_fina;
    // Walks back from the last salary, which needs the history in ascending order of fec_nove. A
    // record holds from its own date to the day before the newer one. In June, with 3,000,000 from
    // the 16th and 2,400,000 before it, an absence of 14 to 17 June gives 2 * 100,000 + 2 * 80,000
    // = 360,000.
    for (history.last(); !history.bof() && end >= engine.GDtFec_Inic; history.prior()) {
        const Date start = std::max(history.date("fec_nove"), engine.GDtFec_Inic);
        value += history.number("sue_basi") / commercialMonth * commercialDaysInside(absences, {start, end});
        // Once this falls before the period's start, older salaries cannot matter and the loop
        // ends.
        end = start - 1;
    }
    return value;
}

constexpr auto illnessDays = certifiedDays<IncapacityKind::illness>;
constexpr auto accidentDays = certifiedDays<IncapacityKind::workAccident>;
constexpr auto diseaseDays = certifiedDays<IncapacityKind::occupationalDisease>;
constexpr auto maternityDays = certifiedDays<IncapacityKind::maternity>;

// DIA_INCA and DIA_INGE share one function, one flag and one stored figure, so a change to the
// calculation of either changes both.
constexpr BuiltIn names[] = {
    // Incapacities.
    {"DIA_ATRT", cached<&Variables::GBoDia_Atrt, &Variables::GExDia_Atrt, accidentDays>},
    {"DIA_EPRT", cached<&Variables::GBoDia_Eprt, &Variables::GExDia_Eprt, diseaseDays>},
    {"DIA_IGET", cached<&Variables::GBoDia_Iget, &Variables::GExDia_Iget, illnessDays>},
    {"DIA_IMES", cached<&Variables::gBoDia_Mes, &Variables::gExDia_Mes, incapacityDaysOfMonth>},
    {"DIA_IN31", computed<passesOver31st>},
    {"DIA_INCA", cached<&Variables::GBoDia_Inca, &Variables::GExDia_Inca, incapacityDays>},
    {"DIA_INCP", cached<&Variables::GBoDia_Incp, &Variables::GExDia_Incp, extensionDays>},
    {"DIA_INFI", field<&Variables::GExdia_infi>},
    {"DIA_INGE", cached<&Variables::GBoDia_Inca, &Variables::GExDia_Inca, incapacityDays>},
    {"DIA_INPA", computed<incapacityDaysPaid>},
    {"DIA_INTO", cached<&Variables::GBoDia_Into, &Variables::GExDia_Into, chainedDays>},
    {"DIA_LMAT", cached<&Variables::GBoDia_Lmat, &Variables::GExDia_Lmat, maternityDays>},
    {"IGE_M180", cached<&Variables::gBoIgeM180, &Variables::gExIGEM180, daysPast180>},

    // Other absences.
    {"DIA_AUSC", computed<conceptAbsenceDays>},
    {"DIA_AUSR", cached<&Variables::GBodia_ausr, &Variables::GExdia_ausr, paidAbsenceDaysOfMonth>},
    {"DIA_DAUR", paidAbsenceDays<&PaidAbsenceDays::sundays>},
    {"DIA_FAUR", paidAbsenceDays<&PaidAbsenceDays::holidays>},
    {"DIA_HAUR", paidAbsenceDays<&PaidAbsenceDays::businessDays>},
    {"SUE_AUSC", computed<conceptAbsenceValue>},
};

} // namespace

BuiltIns incapacityNames() {
    return names;
}

} // namespace nomina
