#pragma once

#include "engine/foundation/foundation.hpp"

// The arguments and results of the counting layer.
namespace nomina {

// Days.

struct DayCounts {
    Extended worked = 0;
    Extended notWorked = 0;
};

/// A calendar of the company, in GN_CALEN.
struct Calendar {
    int code = 0;
    std::string prefix = "BI"; ///< That of the employees' calendars.
};

inline Calendar calendarOf(const Row& employee) {
    return {.code = employee.integer("cal_norm")};
}

struct RestDays {
    Extended sundays = 0;       ///< Without absence.
    Extended earnedSundays = 0; ///< Those of them that follow six days without absence.
    Extended holidays = 0;      ///< Without absence.
};

struct CalendarDays {
    Extended days = 0;
    Extended sundays = 0;
    Extended holidays = 0;
};

struct PaidAbsenceDays {
    int businessDays = 0;
    int sundays = 0;
    int holidays = 0;
};

struct PartialDays {
    Extended days = 0;
    Date countsFrom;
    bool paidToPeriodEnd = false; ///< The vacation payroll paid the period's last day, which `countsFrom` still is.
};

/// The days of the vacation paid in a window.
struct VacationSplit {
    Extended firstHalf = 0;  ///< From the 1st to the 15th.
    Extended secondHalf = 0; ///< From the 16th to the 30th.
    Extended nonBusiness = 0;
};

/// Any other letter counts the incapacities that have a certificate.
enum class IncapacityScope : char { all = 'N', extensions = 'P', certifiedWithMaternity = 'U' };

/// Any other letter counts every kind.
enum class IncapacityKind : char { illness = 'G', workAccident = 'T', occupationalDisease = 'P', maternity = 'M' };

enum class Day31 { every, onlyAtStart };

/// Consecutive days that are clocked or not working days.
struct ClockedRun {
    int businessDays = 0;
    DateRange span;
};

// Windows.

enum class WindowUnit : char { days = 'D', weeks = 'S', months = 'M', years = 'A', semesters = 'E', payPeriods = 'P' };

/// How an employee's pay periods fall.
struct PaySchedule {
    char PChTipPago = '\0'; ///< 'P' as listed in NM_PERIO, 'D' every so many days.
    int PInCodPare = 0;     ///< The list.
    int PSiDiaPeri = 0;     ///< The days.
};

inline PaySchedule scheduleOf(const Row& employee) {
    return {employee.letter("tip_pago"), employee.integer("cod_pare"), employee.integer("dia_peri")};
}

struct PeriodCounts {
    int first = 0;
    int second = 0;
};

// Fixed values.

/// The values that the contract row and the salary history carry.
enum class FixedValue { salary, first, second, third };

/// Where each of them is kept. These are the only column names that reach the text of a statement.
struct FixedValueColumns {
    std::string_view value;       ///< In the contract row and in NM_HSUEL.
    std::string_view previous;    ///< In the contract row: the value before the last change.
    std::string_view changed;     ///< In the contract row: the date of that change.
    std::string_view historyDate; ///< In NM_HSUEL.
    std::string_view acting;      ///< In NM_ENCAR.
};

constexpr FixedValueColumns columnsOf(FixedValue which) {
    constexpr FixedValueColumns columns[] = {
        {"sue_basi", "sue_ante", "fec_suel", "fec_nove", "sue_basr"},
        {"con_fij1", "ant_fij1", "fec_fij1", "fec_fij1", "con_fi1r"},
        {"con_fij2", "ant_fij2", "fec_fij2", "fec_fij2", "con_fi2r"},
        {"con_fij3", "ant_fij3", "fec_fij3", "fec_fij3", "con_fi3r"},
    };
    return columns[static_cast<int>(which)];
}

/// The value that a concept pays, by the company's parameters. Both the ordinary and the integral salary are salary.
std::optional<FixedValue> fixedValueOf(const Row& parameters, int conceptCode);
/// The number, 4 to 8, under which NM_POCOF lists a concept as a further fixed value.
std::optional<int> fixedSlotOf(const Row& slots, int conceptCode);

enum class ActingPosts : char { active = 'N', ofKindL = 'L' };

/// How acting posts bear on a concept inside a window.
struct ActingChange {
    bool changed = false;     ///< The value is not the same throughout.
    bool gBoEncargo = false;  ///< There are acting posts that pay it.
    Extended gDoSueEncar = 0; ///< What the only one pays, when it covers the whole window.
};

// Bases.

struct BaseRequest {
    const Row& QryParametros;
    const Row& QryEmpleados;
    Dataset& QryPrototipos; ///< The companion's own, which is reopened for each base.
    Dataset& QryDiasNoTrab;
    Date PDtFecCont; ///< Where the averaging window ends.
    DayMode PChDiaToma = DayMode::commercial;
};

struct AverageRequest {
    const Row& QryEmpleados;
    Dataset& QryDiasNoTrab;
    int PSiCodConc = 0;
    DateRange window;
    DayMode PChDiaToma = DayMode::commercial;
    bool PChIndProm = false;    ///< Per 30 days worked, instead of the amount itself.
    bool PBoIndPeri = false;    ///< Of this run alone.
    Extended PDeValProm = 0;    ///< An amount to take off first.
    char PChTipProm = plainSum; ///< Kind of average, for the server procedure.
};

/// A line of a range table.
struct Bracket {
    Extended from = 0;
    Extended to = 0;
    Extended value = 0;
    Extended percentage = 0;
};

/// One concept's share of a base.
struct BaseRow {
    int Pcodprot = 0;
    int Pcodconc = 0;
    Extended Pvalbase = 0;
    Date PDtFecbase; ///< The payment date.
    Date PDtFecLiqu; ///< The end of the window.
};

struct SettlementBaseRow {
    int Pcodconc = 0;
    Extended pExVBase = 0; ///< The base.
    Extended pExValor = 0; ///< The concept's value.
    Extended pExDocea = 0; ///< Its twelfth.
    Date PDtFecbase;
    std::string pChTipBase;
};

// Contributions.

struct NonSalaryBase {
    Extended PExValBase = 0;
    Extended pExTopIngr = 0; ///< The company's income top, for the caller to compare with.
};

struct MonthlyBase {
    Extended base = 0;
    Extended days = 0;
};

struct TabulatedBaseSearch {
    Date pDtFecProc;
    std::string pStTipRegi; ///< Contribution regime.
    int pInNumSmlv = 0;     ///< When above 0, only the table of this many minimum wages.
    int pInDiaTrab = -1;    ///< When 0 or more, only the lines of this many days.
    Extended pExBase = 0;
    int pSmPotenciaDiez = 0; ///< Bases are compared rounded at this power of ten.
};

struct ContributionRequest {
    Extended pDoNumSmlv = 0; ///< Minimum wages.
    Date pDtFecProc;
    std::string pStTipRegiCOTI; ///< Contribution regime.
    Extended pSmNumDias = 0;
    int pSmPotenciaDiezBase = 0;
    int pSmPotenciaDiezValor = 0;
    Extended pDoBase = 0;
    Extended pDoValor = 0;
};

struct Contribution {
    enum class Source { table = 1, rounded = 2 };
    Source source = Source::rounded;
    Extended base = 0;
    Extended value = 0;
};

struct ExonerationRequest {
    ContractKey key;
    int pSmPenTipo = 0;     ///< Type of contributor, in NM_TIPEX.
    std::string pStTipSala; ///< "I" for an integral salary.
    DateRange window;
    Extended lDoDiaTrab = 0; ///< Days worked.
};

struct TCreeParams {
    bool FBoExonera = false;  ///< The employer is exonerated.
    double FDoTopSmlv = 0;    ///< The top, in minimum wages.
    bool FBoRedondA = false;  ///< The type of contributor rounds.
    bool FBoRedondSS = false; ///< Social-security contributions are rounded.
    bool FBoApoPatr = false;  ///< The employer contributes.
    double FDoValBase = 0;    ///< The worker's base.
    double FDoPorPatr = 0;    ///< The employer's percentage.
};

// Sums of what was paid.

/// Of several aggregates the first is taken; without any, the latest row. Without either table, both.
struct PaidOptions {
    bool ocSuma = false;
    bool ocMaximo = false;
    bool ocMinimo = false;
    bool ocPromedio = false;
    bool ocPrenomina = false;
    bool ocAcumulado = false;
    bool ocConSigno = false; ///< The differences keep their sign.
};

/// Quantity, value and total: of deductions, of earnings, and of the second less the first.
struct TValoresPagados {
    int CAN_EGRE = 0;
    Extended VAL_EGRE = 0, TOT_EGRE = 0;
    int CAN_INGR = 0;
    Extended VAL_INGR = 0, TOT_INGR = 0;
    int CAN_DIFE = 0;
    Extended VAL_DIFE = 0, TOT_DIFE = 0;
};

} // namespace nomina
