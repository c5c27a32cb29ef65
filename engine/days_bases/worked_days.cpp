/*
 * Works out how many days of a window a contract worked and how many it lost to absences.
 * PNmDiasTrabajados narrows the window to the contract, has DiasNoTrabajados add up the absences,
 * and subtracts that sum from the days of the window. An AbsenceCounter weighs one absence row at
 * a time and turns back to the engine for the facts that need a query. The caller's absence
 * dataset is filtered in place and keeps that filter afterwards, and Gvadia_ntra tells later code
 * whether the last window counted had lost days.
 */
#include "engine/days_bases/day_rules.hpp"
#include "engine/days_bases/days_and_bases.hpp"

#include <algorithm>

namespace nomina {
namespace {

// The contract key fills the first three parameters. Only concepts with int_cont 'S' match, so an
// absence that does not interrupt the contract leaves the result empty.
constexpr std::string_view QryNmDiasC = R"(
    SELECT a.fec_desd FROM nm_diasn a
      JOIN nm_conce c ON c.cod_empr = a.cod_empr AND c.cod_conc = a.cod_conc
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract
       AND a.fec_desd = :start AND c.int_cont = 'S')";

// One value is read from this result, and the order puts the row with the lowest rmt_inca first.
constexpr std::string_view QryDiaIncTota = R"(
    SELECT num_diat FROM nm_incap
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND cod_conc = :concept AND rmt_dias = :absence
     ORDER BY rmt_inca)";

// The contract number is not a parameter, so leave under any active contract of the employee
// counts. The concept must belong to the prototype that com_exre names.
constexpr std::string_view QryValLNR = R"(
    SELECT a.fec_desd FROM nm_diasn a
      JOIN nm_contr k ON k.cod_empr = a.cod_empr AND k.cod_empl = a.cod_empl AND k.nro_cont = a.nro_cont
      JOIN nm_conce c ON c.cod_empr = a.cod_empr AND c.cod_conc = a.cod_conc
      JOIN nm_eparc e ON e.cod_empr = a.cod_empr
      JOIN nm_proto p ON p.cod_empr = a.cod_empr AND p.cod_prot = e.com_exre AND p.cod_conc = a.cod_conc
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND k.ind_acti = 'A'
       AND a.fec_desd BETWEEN :first AND :last)";

// MIN without grouping gives one row even when no date matches, and its fec_cale is then null. The
// reader has to allow for that.
constexpr std::string_view firstBusinessDay = R"(
    SELECT MIN(c.fec_cale) AS fec_cale FROM nm_gprot g
      JOIN gn_calen c ON c.cod_empr = g.cod_empr AND c.cod_tipc = g.cal_norm AND c.ini_tipc = g.ini_caln
     WHERE g.cod_empr = :company AND g.cod_gpro = :process_group
       AND c.fec_cale BETWEEN :first AND :last AND c.tip_dias = 'H' AND c.ind_labo = 'S')";

constexpr std::string_view januaryRuleFlag = "Z0000017";

Date startWithinContract(DaysAndBases& engine, const Row& employee, Date start) {
    if (engine.gBoVaLiquiS && employee.isYes("sus_patr"))
        return std::max(start, employee.date("fec_anti"));
    const Date hired = employee.date("fec_ingr");
    // Leaving here spares the flag and calendar queries for everyone hired by the start of the
    // window.
    if (hired <= start)
        return start;
    // Whoever starts on the year's first business day may be paid January whole.
    const bool paidFromNewYear = hired.month() == january && engine.ObtValLumiFlag(januaryRuleFlag) == "S" &&
                                 engine.ValidaPriemerDiaHabilAno(employee.integer("cod_gpro"), hired) == hired;
    // With 1 January a holiday and 2 January a working day, someone hired on the 2nd is counted
    // from the 1st, while someone hired on the 3rd is counted from the 3rd.
    return paidFromNewYear ? EneroPrimero(hired) : hired;
}

int daysOfWindow(const DaysAndBases& engine, const Row& employee, DateRange window, DayMode mode) {
    if (!window.isOneDay() || !isCommercialFebruary(mode, window) || !window.to.isLastOfMonth())
        return DiasEntre(window, mode);
    // February's last day stands for the rest of the commercial month, unless the contract ends with it.
    const bool leaves = engine.GboLiqDefi || (employee.is("ind_acti", "R") && employee.date("fec_deja") == window.to);
    // A window of 28 February alone gives 30 - 28 + 1 = 3 days, and one of 29 February gives 2. A
    // contract that ends there gets the single day.
    return leaves ? 1 : commercialMonth - window.to.day() + 1;
}

/// Any other letter leaves the dataset with the filter that it has.
std::string filterFor(Absences which, const Row& employee, const Dataset& absences) {
    switch (which) {
    case Absences::all: return contractFilter(employee);
    case Absences::interrupting: return contractFilter(employee) + " and int_cont = 'S'";
    case Absences::notInterrupting: return contractFilter(employee) + " and int_cont = 'N'";
    }
    return absences.filter();
}

/// Weighs the absences of one contract against one window.
struct AbsenceCounter {
    // The engine and the row are held by reference, so a counter must not outlive the call that
    // makes it.
    DaysAndBases& engine;
    const Row& employee;
    DateRange window;
    DayMode mode;

    Extended daysLostTo(const Row& absence) const {
        const DateRange span = spanOf(absence);
        auto overlap = IntersecRangNum(window, span);
        if (!overlap)
            return 0;
        // A day off on the 31st costs nothing: the commercial month has already paid its thirty days.
        if (mode == DayMode::commercial && is31st(overlap->from) && isVacationOrIncapacity(absence))
            ++overlap->from;
        // An absence of a single day costs what its num_dias says, which need not be 1. A longer
        // absence that touches the window on one day costs exactly 1.
        if (overlap->isOneDay())
            return span.isOneDay() ? absence.number("num_dias") : 1;
        return DiasEntre(*overlap, countsRealDays(absence) ? DayMode::calendar : mode);
    }

    bool isIncapacity(const Row& absence) const {
        return findConcept(engine.incapacityConcepts(), absence.integer("cod_conc")).has_value();
    }

    bool isVacationOrIncapacity(const Row& absence) const {
        const Row& parameters = engine.companyParameters();
        const int code = absence.integer("cod_conc");
        return isConfiguredAs(parameters, "cod_vact", code) || isConfiguredAs(parameters, "cod_vacd", code) ||
               isConfiguredAs(parameters, "cod_vacr", code) || isIncapacity(absence);
    }

    /// Whoever is back by March has not lost the days that February lacks.
    bool countsRealDays(const Row& absence) const {
        // The field tests come before those that may run a query. An absence with int_cont 'N'
        // skips the check on where it ends.
        return isCommercialFebruary(mode, window) && (absence.is("int_cont", "N") || endsInFebruary(absence)) &&
               !hasUnpaidLeave() && !isLongIncapacity(absence);
    }

    bool endsInFebruary(const Row& absence) const {
        const Date end = absence.date("fec_hast");
        if (end.month() != february || end.year() != window.from.year())
            return false;
        ContractKey key = engine.keyOf(employee);
        // The company comes from the employee's row, whatever keyOf has put in the key.
        key.company = employee.integer("cod_empr");
        return engine.EvaluaContinuidad(key, end);
    }

    bool hasUnpaidLeave() const {
        // The answer depends on the employee and the window, not on the absence, so it is the same
        // for each row weighed by one counter.
        return engine.gStValLNR == "S" && engine.validarLNR(employee.int64("cod_empl"), window.to);
    }

    bool isLongIncapacity(const Row& absence) const {
        // The comparison is strict: an incapacity of exactly longIncapacityDays is not yet long.
        return engine.gBoZ0000008 && isIncapacity(absence) &&
               engine.CalcularDiasTotalesInca(engine.keyOf(employee), absence.integer("cod_conc"),
                                              absence.integer("rmt_dias")) > longIncapacityDays;
    }
};

} // namespace

DayCounts DaysAndBases::PNmDiasTrabajados(const Row& employee, Dataset& absences, DateRange window, DayMode mode,
                                          Absences which, HireDate hireDate) {
    if (hireDate == HireDate::clip)
        window = sinceHire(employee, window);
    // A contract without fec_venc keeps the window's end. One that expires on 15 June turns 1 to
    // 30 June into 1 to 15 June.
    if (gBoValiFecF)
        window.to = std::min(window.to, employee.optionalDate("fec_venc").value_or(window.to));
    // Someone hired after the window's end leaves it reversed. Nothing is counted then, and
    // neither Gvadia_ntra nor the dataset's filter changes.
    if (window.isReversed())
        return {};

    const Extended notWorked = DiasNoTrabajados(employee, absences, window, mode, which);
    Gvadia_ntra = notWorked > 0;
    return {.worked = daysOfWindow(*this, employee, window, mode) - notWorked, .notWorked = notWorked};
}

DateRange DaysAndBases::sinceHire(const Row& employee, DateRange window) {
    // Only the start moves, so the result can be reversed and the caller has to check it.
    return {startWithinContract(*this, employee, window.from), window.to};
}

Extended DaysAndBases::DiasNoTrabajados(const Row& employee, Dataset& absences, DateRange window, DayMode mode,
                                        Absences which) {
    absences.filterBy(filterFor(which, employee, absences));
    const AbsenceCounter counter{*this, employee, window, mode};
    Extended total = 0;
    // Each absence is weighed by itself, so a day covered by two rows is counted twice.
    for (const Row& absence : absences)
        total += counter.daysLostTo(absence);
    return total;
}

bool DaysAndBases::EvaluaContinuidad(const ContractKey& key, Date pDtFecHast) const {
    // An end before the last of the month needs no query. For 28 February 2023 the query looks for
    // an interrupting absence that starts on 1 March, and finding one makes the result false.
    return !pDtFecHast.isLastOfMonth() || select(QryNmDiasC, key, pDtFecHast + 1).isEmpty();
}

Extended DaysAndBases::CalcularDiasTotalesInca(const ContractKey& key, int pSmCodConc, int pInRmtDias) const {
    return select(QryDiaIncTota, key, pSmCodConc, pInRmtDias).number("num_diat");
}

bool DaysAndBases::validarLNR(EmployeeCode employee, Date pfecliqu) const {
    return !select(QryValLNR, gSmCodigoEmpresa, employee, PrimerDiaDelMes(pfecliqu), pfecliqu).isEmpty();
}

Date DaysAndBases::ValidaPriemerDiaHabilAno(int pCodGpro, Date pFecCalen) const {
    const Date newYear = EneroPrimero(pFecCalen);
    // Without a working day in the calendar the answer is 1 January. A hire on a later day then
    // does not match it, and the hire date stands.
    return select(firstBusinessDay, gSmCodigoEmpresa, pCodGpro, newYear, UltimoDiaDelMes(pFecCalen))
        .optionalDate("fec_cale")
        .value_or(newYear);
}

} // namespace nomina
