/*
 * Answers formula names about Sundays, holidays, Saturdays, business days and the length of the
 * month and the year. A handler picks a window of dates, usually cut at the hire, and passes it
 * with the employee's calendar to the engine's counters. The business-day handlers get the days
 * off that way and subtract them from the window's length. Many counts sit behind flags in the
 * engine, so the first request does the work and later ones read the stored figure. Asking for the
 * Saturdays can move the run's period, which other handlers here read, so the order of requests
 * matters.
 */
#include "engine/variables/built_in.hpp"
#include "engine/variables/run_counts.hpp"

#include <algorithm>

namespace nomina {
namespace {

Calendar runCalendar(const Variables& engine) {
    return calendarOf(engine.runEmployee());
}

/// No day of a window before the hire is the contract's.
DateRange sinceHire(Variables& engine, DateRange window) {
    return engine.sinceHire(engine.runEmployee(), window);
}

/// The period without the days that an earlier payroll paid, nor those before the hire.
DateRange unpaidPartOfPeriod(Variables& engine) {
    // With gBofec_cont up the window opens at the period's start, otherwise at gDtFec_Cont; it
    // closes at the period's end in both cases.
    return sinceHire(engine, {engine.gBofec_cont ? engine.GDtFec_Inic : engine.gDtFec_Cont, engine.GDtFec_fina});
}

RestDays restDaysToPay(Variables& engine) {
    // Raised before the count and not lowered afterwards, so it outlasts this call.
    // restDaysOfPeriod leaves it as it finds it.
    engine.gBoLiqConcDefi = true;
    return engine.PNmDiasDomingos(runCalendar(engine), unpaidPartOfPeriod(engine));
}

RestDays restDaysOfPeriod(Variables& engine) {
    return engine.PNmDiasDomingos(runCalendar(engine), sinceHire(engine, engine.runPeriod()));
}

RestDays restDaysOn31st(Variables& engine) {
    // A Sunday 31st counts only after an incapacity left it out, which this count finds out.
    if (!engine.GBoDia_Incp)
        engine.CalcDiasIncapacidad(engine.runContract(), dayModeOf(engine.runEmployee()), engine.runPeriod(),
                                   IncapacityScope::extensions);
    engine.gBoLiqConcDefi = true;
    return engine.PNmDiasDomingos31(runCalendar(engine), unpaidPartOfPeriod(engine));
}

/// Four names share one count, so the one asked first decides how it is made.
template <auto member, auto count>
Answer restDays(Variables& engine) {
    // All three figures are stored together. Once DIA_DOMR has been asked, DIA_DOMI and DIA_FEST
    // return the Sundays and holidays of restDaysOfPeriod's window, and restDaysToPay is not
    // called.
    once(engine.GBodia_domi, [&] {
        const RestDays days = count(engine);
        engine.GExdia_domi = days.sundays;
        engine.GExDia_Domr = days.earnedSundays;
        engine.GExdia_fest = days.holidays;
    });
    return engine.*member;
}

// One count fills the whole of realMonth, so DIA_DORE, DIA_FERE and DIA_TRRE agree with each other
// whichever is asked first.
template <auto member>
Answer ofRealMonth(Variables& engine) {
    once(engine.GBodia_trre, [&] {
        engine.realMonth = engine.PNmDiasRealesMes(runCalendar(engine), {engine.GDtFec_IRea, engine.GDtFec_FRea});
    });
    return engine.realMonth.*member;
}

/// The non-working days of a window, and the working days lost to absences.
Extended daysOff(Variables& engine, DateRange window) {
    return engine.CalcDiasHabilesTrab(engine.runAbsences(), runCalendar(engine), window);
}

Extended businessDaysOfMonth(Variables& engine) {
    const DateRange month = monthOf(engine.GDtFec_fina);
    once(engine.gBoDia_Hare, [&] { engine.GExDia_NHar = engine.DiasHabiles(runCalendar(engine), month); });
    // Neither the hire nor the employee's absences enter here: a month of 30 days with 9
    // non-working days gives 21.
    return DiasEntre(month, DayMode::calendar) - engine.GExDia_NHar;
}

// Both modes subtract the same stored days off and differ only in how the window's length is
// measured, so the second name asked repeats just that measurement.
template <DayMode mode>
Answer businessDaysWorkedInPeriod(Variables& engine) {
    const DateRange worked = sinceHire(engine, engine.runPeriod());
    once(engine.gBoDia_Habi, [&] { engine.GExDia_NHab = daysOff(engine, worked); });
    return DiasEntre(worked, mode) - engine.GExDia_NHab;
}

Extended businessDaysWorkedInClientWindow(Variables& engine) {
    const DateRange window = sinceHire(engine, {engine.GDtFec_Inth, engine.GDtFec_fith});
    once(engine.gBoDia_Trha, [&] { engine.GExDia_NHab = daysOff(engine, window); });
    return DiasEntre(window, DayMode::calendar) - engine.GExDia_NHab;
}

Extended businessDaysWorkedInMonth(Variables& engine) {
    const DateRange month = sinceHire(engine, monthOf(engine.GDtFec_liqu));
    once(engine.gBoDia_HTrM, [&] { engine.GExDia_NHTM = daysOff(engine, month); });
    return DiasEntre(month, DayMode::calendar) - engine.GExDia_NHTM;
}

Extended businessDaysPaidInMonth(Variables& engine) {
    const DateRange month = sinceHire(engine, monthOf(engine.GDtFec_liqu));
    // A whole day of paid absence is taken back out of the days off, and so counts as paid. In a
    // month of 30 days with 10 days off, 2 of them paid absences, 8 are stored and the answer is
    // 22.
    once(engine.gBoDIA_RTHA,
         [&] { engine.gExDIA_NRTH = daysOff(engine, month) - wholePaidAbsenceDays(engine, month); });
    return DiasEntre(month, DayMode::calendar) - engine.gExDIA_NRTH;
}

/// The partial days end on the day before the contract counts, and a day that the count leaves out was not paid.
Extended businessDaysAlreadyPaid(Variables& engine, DateRange counted) {
    if (engine.gExDiaParc <= 0)
        return 0;
    const Date last = engine.gDtFeObAcu - 1;
    // The range runs backwards from the last partial day and is then cut to the counted window.
    // With gDtFeObAcu on the 16th and 5 partial days it is the 11th to the 15th; if the window
    // opens on the 13th, only the 13th to the 15th remain.
    const DateRange paid{std::max(last - wholePart(engine.gExDiaParc) + 1, counted.from), std::min(last, counted.to)};
    // The cut leaves a reversed range when the partial days lie wholly outside the window. So does
    // a quantity under one day, whose whole part is 0 and whose range would start the day after it
    // ends.
    if (paid.isReversed())
        return 0;
    return DiasEntre(paid, DayMode::calendar) - daysOff(engine, paid);
}

Extended businessDaysLeftToPay(Variables& engine) {
    const DateRange worked = sinceHire(engine, engine.runPeriod());
    const Extended alreadyPaid = businessDaysAlreadyPaid(engine, worked);
    engine.GExDia_NHab = daysOff(engine, worked);
    // The paid days come net of their own days off, so a Sunday among them is not subtracted
    // twice. With 15 days worked and 4 off, 11 are business days; if 5 days with 2 off were
    // already paid, 3 of those go and 8 are left.
    return DiasEntre(worked, DayMode::calendar) - engine.GExDia_NHab - alreadyPaid;
}

Extended clockedActingDays(Variables& engine) {
    return engine.CalcDiasHabilesMarcaciones(engine.runContract(), dayModeOf(engine.runEmployee()), runCalendar(engine),
                                             engine.runPeriod(), engine.GDtFec_real);
}

int lengthOfMonth(Variables& engine) {
    // The number of the last day is the length, so a leap February gives 29. The month is that of
    // the period's end, whereas lengthOfYear goes by the liquidation date.
    return UltimoDiaDelMes(engine.GDtFec_fina).day();
}

int lengthOfYear(Variables& engine) {
    return DiasEntre(EneroPrimero(engine.GDtFec_liqu), DiciembreUltimo(engine.GDtFec_liqu), DayMode::julian);
}

int dayOfPayment(Variables& engine) {
    return engine.GDtfec_pago.day();
}

/// The vacation becomes the run's period, and stays so for the formulas that follow.
Extended saturdaysOfVacation(Variables& engine) {
    // Each end is replaced on its own, and a zero date keeps the period's. This must come before
    // unpaidPartOfPeriod, which reads both fields.
    if (!engine.gDtFec_invp.isZero())
        engine.GDtFec_Inic = engine.gDtFec_invp;
    if (!engine.gDtFecFiva.isZero())
        engine.GDtFec_fina = engine.gDtFecFiva;
    return engine.PNmDiasSemana(runCalendar(engine), unpaidPartOfPeriod(engine), Weekday::saturday);
}

// The computed wrapper caches nothing itself: DIA_SABA and DIA_HABM are counted again at each
// request, while the other business-day functions under it keep their days off behind flags of
// their own.
constexpr BuiltIn names[] = {
    // Sundays, holidays and Saturdays.
    {"DIA_DO31", restDays<&Variables::GExdia_domi, restDaysOn31st>},
    {"DIA_DOMI", restDays<&Variables::GExdia_domi, restDaysToPay>},
    {"DIA_DOMR", restDays<&Variables::GExDia_Domr, restDaysOfPeriod>},
    {"DIA_FEST", restDays<&Variables::GExdia_fest, restDaysToPay>},
    {"DIA_SABA", computed<saturdaysOfVacation>},

    // Business days.
    {"DIA_HABM", computed<clockedActingDays>},
    {"DIA_HARE", computed<businessDaysOfMonth>},
    {"DIA_HTAP", cached<&Variables::gBoDia_Htap, &Variables::gExDia_Htap, businessDaysLeftToPay>},
    {"DIA_HTRA", businessDaysWorkedInPeriod<DayMode::calendar>},
    {"DIA_HTRC", businessDaysWorkedInPeriod<DayMode::commercial>},
    {"DIA_HTRM", computed<businessDaysWorkedInMonth>},
    {"DIA_RTHA", computed<businessDaysPaidInMonth>},
    {"DIA_TRHA", computed<businessDaysWorkedInClientWindow>},

    // The calendar itself.
    {"DIA_ANOS", computed<lengthOfYear>},
    {"DIA_DORE", ofRealMonth<&CalendarDays::sundays>},
    {"DIA_FERE", ofRealMonth<&CalendarDays::holidays>},
    {"DIA_MESE", computed<dayOfPayment>},
    {"DIA_RMES", computed<lengthOfMonth>},
    {"DIA_TRRE", ofRealMonth<&CalendarDays::days>},
};

} // namespace

BuiltIns calendarNames() {
    return names;
}

} // namespace nomina
