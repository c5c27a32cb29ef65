#include "engine/variables/built_in.hpp"
#include "engine/variables/values_in_force.hpp"

#include <algorithm>

// A benefit that accrues over a year is paid in two parts when its accrual year turns inside the averaging window: the
// current part, at the present salary, and the previous one, at the salary of the year before.
namespace nomina {
namespace {

constexpr std::string_view lineOfPrototype = R"(
    SELECT p.cod_conc, p.inc_vari, t.uni_prom, t.ran_prom
      FROM nm_proto p
      JOIN nm_tprot t ON t.cod_empr = p.cod_empr AND t.cod_prot = p.cod_prot
      JOIN nm_conce c ON c.cod_empr = p.cod_empr AND c.cod_conc = p.cod_conc
     WHERE p.cod_empr = :company AND p.cod_prot = :prototype AND p.cod_conc = :concept)";

constexpr std::string_view accrualYears = R"(
    SELECT d.tip_pago, d.mes_inic, d.dia_inic
      FROM nm_dprol d JOIN nm_proto p ON p.cod_empr = d.cod_empr AND p.cod_prot = d.cod_prot
     WHERE d.cod_empr = :company AND d.cod_gpro = :employees AND p.cod_conc = :concept AND p.inc_vari = 'S'
     ORDER BY d.cod_prot, COALESCE(d.mes_inic, 0), COALESCE(d.dia_inic, 0))";

constexpr std::string_view lastAccrualPaid = R"(
    SELECT MAX(fec_cau2) AS fec_cau2 FROM nm_vacac
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_pago < :payment AND tip_liqu <> 'D')";

constexpr std::string_view yearlyPayment = "A";
constexpr int defaultMonths = 12;
constexpr int leapDay = 29;

struct Split {
    Extended currentDays = 0;
    Extended currentSalary = 0;
    Extended previousDays = 0;
    Extended previousSalary = 0;
};

/// Which name is asked bears on the date at which the previous salary is read, and so on the base left behind.
enum class Asked { previousSalary, anyOther };

/// 29 February falls on 1 March in a common year.
Date anniversary(int year, int month, int day) {
    return month == february && day == leapDay ? Date(year, month, day - 1) + 1 : Date(year, month, day);
}

int commercialDays(DateRange days) {
    return DiasEntre(days, DayMode::commercial);
}

class WindowSplitter {
public:
    WindowSplitter(Variables& engine, Asked asked)
        : engine_(engine), asked_(asked), employee_(engine.runEmployee()), key_(engine.runContract()),
          salary_(employee_.number("sue_basi")), accumulator_(engine.runConcept().integer("cod_acum")),
          line_(engine.select(lineOfPrototype, key_.company, engine.gSmPrototipoDeBase, accumulator_)),
          window_(averagingWindow()) {}

    Split split() {
        const std::optional<Date> yearStart = accrualYearStart();
        if (isServiceBonus())
            splitAt(vacationAnniversary());
        else if (yearStart)
            splitAt(std::max(*yearStart, window_.from));
        else
            takeWhole();
        return split_;
    }

private:
    bool hasPrototype() const { return engine_.gSmPrototipoDeBase != 0; }
    bool lineIsServiceBonus() const { return line_.integer("cod_conc") == engine_.lSmCodPrim; }
    bool isServiceBonus() const {
        return lineIsServiceBonus() || (!hasPrototype() && accumulator_ == engine_.lSmCodPrim);
    }
    bool lineFollowsSalary() const { return line_.is("inc_vari", "N"); }
    /// Otherwise a part counts only when the concept was paid in it.
    bool followsSalary() const { return lineFollowsSalary() || !hasPrototype(); }

    Date startOfWindow(Date end) const {
        const PaySchedule schedule = scheduleOf(employee_);
        if (!hasPrototype())
            return engine_.pNmCalFecPeriodo(WindowUnit::months, defaultMonths, end, schedule).from;
        // Without a unit the window is the whole contract.
        const char unit = line_.letter("uni_prom");
        return unit == '\0' ? Date()
                            : engine_.pNmCalFecPeriodo(WindowUnit{unit}, line_.integer("ran_prom"), end, schedule).from;
    }

    DateRange averagingWindow() const {
        const Date end =
            std::min(employee_.optionalDate("fec_deja").value_or(engine_.GDtFec_fina), engine_.GDtFec_fina);
        return {std::max(startOfWindow(end), employee_.date("fec_ingr")), end};
    }

    std::optional<Date> accrualYearStart() const {
        const Dataset accrual = engine_.select(accrualYears, key_.company, employee_.integer("cod_gpro"),
                                               hasPrototype() ? line_.integer("cod_conc") : accumulator_);
        if (accrual.isEmpty())
            return std::nullopt;
        const int month = accrual.integer("mes_inic");
        const bool beganLastYear = accrual.is("tip_pago", yearlyPayment) && window_.to.month() < month;
        return anniversary(window_.to.year() - (beganLastYear ? 1 : 0), month, accrual.integer("dia_inic"));
    }

    /// The first day, from the window's start on, on which a year of vacation begins to accrue.
    Date vacationAnniversary() const {
        const std::optional<Date> accruedTo =
            engine_.select(lastAccrualPaid, key_, engine_.gDtFecPagoDef).optionalDate("fec_cau2");
        const Date origin = accruedTo ? *accruedTo + 1 : employee_.date("fec_ingr");
        const Date sameYear = anniversary(window_.from.year(), origin.month(), origin.day());
        return sameYear < window_.from ? anniversary(window_.from.year() + 1, origin.month(), origin.day()) : sameYear;
    }

    /// The part of what the concept was paid in a stretch that falls to so many days of a year.
    Extended share(DateRange stretch, int days) const {
        const Extended paid = engine_.ProcStpPromConc(key_, line_.integer("cod_conc"), plainSum, stretch);
        return roundHalfEven(paid / commercialYear * days);
    }

    void takeWhole() {
        const int days = commercialDays(window_);
        if (lineFollowsSalary())
            engine_.GExval_base = salary_;
        if ((lineFollowsSalary() ? salary_ : share(window_, days)) > 0)
            split_ = {.currentDays = static_cast<Extended>(days), .currentSalary = salary_};
    }

    void splitAt(Date cut) {
        const bool wholeYear = commercialDays(window_) >= commercialYear;
        const bool interrupted = engine_.DiasNoTrabajados(employee_, engine_.runAbsences(), window_, DayMode::calendar,
                                                          Absences::interrupting) > 0;
        // Short of a year, the vacation bonus counts only the days of the year in which it is paid.
        if (!wholeYear && accumulator_ == engine_.lInCodPrvac && window_.from.year() < engine_.gDtFecPago.year())
            window_.from = EneroPrimero(engine_.gDtFecPago);

        const int days = commercialDays({wholeYear ? cut : window_.from, window_.to});
        takeCurrentPart(days, interrupted);
        if (wholeYear && days < commercialYear)
            takePreviousPart(cut, commercialYear - days);
    }

    void takeCurrentPart(int days, bool interrupted) {
        const bool earned = (followsSalary() ? salary_ : share(window_, days)) > 0;
        if (earned || followsSalary())
            engine_.GExval_base = salary_;
        if (earned && !interrupted)
            split_ = {.currentDays = static_cast<Extended>(days), .currentSalary = salary_};
    }

    void takePreviousPart(Date cut, int days) {
        const bool readsHistory = asked_ == Asked::previousSalary || (cut - 1).year() != window_.to.year();
        if (lineIsServiceBonus() || asked_ == Asked::previousSalary)
            cut = EneroPrimero(window_.to) - 1;
        else if (readsHistory)
            cut = cut - 1;

        Extended salary = lineIsServiceBonus() ? 0 : salary_;
        if (readsHistory)
            salary = valueInHistory(engine_, FixedValue::salary, cut).value_or(salary_);

        if (followsSalary())
            engine_.GExval_base = salary;
        split_.previousDays = days;
        if ((followsSalary() ? salary : share({window_.from, cut - 1}, days)) > 0)
            split_.previousSalary = salary;
    }

    Variables& engine_;
    const Asked asked_;
    const Row& employee_;
    const ContractKey key_;
    const Extended salary_;
    const int accumulator_; ///< COD_ACUM of the concept being liquidated.
    const Dataset line_;    ///< Its line in the base prototype, if it has one.
    DateRange window_;
    Split split_;
};

template <Extended Split::*figure, Asked asked = Asked::anyOther>
Answer ofSplit(Variables& engine) {
    return WindowSplitter(engine, asked).split().*figure;
}

constexpr BuiltIn names[] = {
    {"DIA_PACT", ofSplit<&Split::currentDays>},
    {"VAL_SACT", ofSplit<&Split::currentSalary>},
    {"DIA_PANT", ofSplit<&Split::previousDays>},
    {"VAL_SANT", ofSplit<&Split::previousSalary, Asked::previousSalary>},
};

} // namespace

BuiltIns salaryChangeNames() {
    return names;
}

} // namespace nomina
