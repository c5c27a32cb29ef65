#pragma once

#include "engine/days_bases/types.hpp"

namespace nomina {

/// What designations or assignments pay in a window, besides the salary.
struct PostPay {
    Extended pay = 0;
    Extended payDays = 0;
    Extended premium = 0;
    Extended premiumDays = 0;
    Extended currentPay = 0;     ///< Of the latest one, its absences included.
    Extended currentPremium = 0; ///< Its monthly premium.
};

/// What the built-in names work out once for an employee, grouped by the file that does so.
struct VariableCaches {
    // context_names.cpp
    bool gBoLiq_venc = false; ///< The two below are known.
    char gStLiq_Venc = 'S';   ///< 'N' when the contract expires inside the period.
    char gStLiq_Ingr = 'S';   ///< 'N' when it starts inside it.

    // worked_day_names.cpp
    bool GBoDia_atra = false; ///< DIA_ATRA and DIA_NATR are counted.
    bool GBoDia_trac = false; ///< DIA_TRAC is.
    bool GBoDia_trpe = false; ///< DIA_TRPE is.
    bool GBodia_traj = false; ///< DIA_TRAJ is.
    bool GBodia_Ntrj = false; ///< DIA_NTRJ is.
    Extended GExDia_atra = 0; ///< Days worked in the year.
    Extended GExDia_trac = 0; ///< The same in commercial days.
    Extended GExDia_trpe = 0; ///< Commercial days worked from the period's start to the liquidation.
    Extended GExDia_natr = 0; ///< Days not worked, of whichever of these three was counted last.
    Extended GExdia_traj = 0; ///< Calendar days worked in the period.
    Extended GExDia_NTrJ = 0; ///< Calendar days of absence in it.
    Extended gExDia_Tren = 0; ///< Days in acting posts, under gBoDia_Tren.

    // calendar_names.cpp
    bool GBodia_trre = false; ///< realMonth is counted.
    bool gBoDia_Hare = false; ///< DIA_HARE is.
    bool gBoDia_Habi = false; ///< DIA_HTRA and DIA_HTRC are.
    bool gBoDia_Trha = false; ///< DIA_TRHA is.
    bool gBoDia_Htap = false; ///< DIA_HTAP is.
    bool gBoDia_HTrM = false; ///< DIA_HTRM is.
    bool gBoDIA_RTHA = false; ///< DIA_RTHA is.
    CalendarDays realMonth;   ///< The calendar from GDtFec_IRea to GDtFec_FRea.
    Extended GExDia_Domr = 0; ///< Sundays that follow six days without absence, under GBodia_domi.
    Extended GExDia_NHar = 0; ///< Non-working days of the month.
    Extended GExDia_NHab = 0; ///< Days off, by the last count of DIA_HTRA, DIA_HTRC, DIA_TRHA or DIA_HTAP.
    Extended gExDia_Htap = 0; ///< Business days worked, without the partial days.
    Extended GExDia_NHTM = 0; ///< Days off in the month of the liquidation.
    Extended gExDIA_NRTH = 0; ///< The same, without the paid absences.

    // seniority_names.cpp
    bool GExexi_anti = false; ///< ANO_ANTI and ANO_ANTG are counted.
    bool GExexi_antc = false; ///< ANO_ANTC is.
    bool GExexi_antv = false; ///< ANO_ANTV is.
    bool GExexi_antp = false; ///< ANO_ANTP is.
    bool GExexi_Dant = false; ///< DIA_ANTI and DIA_ANTC are.
    bool GBoExi_mesc = false; ///< MES_COMP is.
    bool gBoMes_cove = false; ///< MES_COVE is.
    bool GBoExi_Mcop = false; ///< MES_COPP is.
    bool GBoExi_mesf = false; ///< MES_COMF is.
    bool GBoExi_Mcmp = false; ///< MES_CMPH is.
    Extended GExano_anti = 0; ///< Years of service, by the last count of ANO_ANTI, ANO_ANTG or ANO_ANTT.
    Extended GExano_antc = 0; ///< Years worked since FEC_CESA.
    Extended GExano_antv = 0; ///< Since FEC_VACA.
    Extended GExano_antp = 0; ///< Since FEC_ANTI.
    Extended GExdia_anti = 0; ///< Days worked since FEC_ANTI.
    int GExMes_Comp = 0;      ///< Complete months, by the last count of MES_COMP, MES_COVE or MES_COPP.
    int GExMes_Comf = 0;      ///< Complete months up to the definitive liquidation.
    int GExMes_CmpH = 0;      ///< Months complete from their first business day.

    // vacation_pay_names.cpp
    ContractKey vacationPayContract;            ///< The contract for which vacationPay was read.
    std::optional<DateRange> vacationPayPeriod; ///< And the period.
    Amount vacationPay;                         ///< The vacation concept's pre-payroll rows in it.
    Extended GExdia_vaca = 0;                   ///< Their days, as of the last request.
    Extended GExval_vaca = 0;                   ///< Their value, likewise.
    Date vacationStart;                         ///< FEC_INVA, where the client gives no GDtFec_Inva.
    Extended vacationBase = 0;                  ///< VAL_BAUV; unless it is 0, it overrides gExValBauv.
    bool GBonum_peri = false;                   ///< vacationPeriods is counted.
    PeriodCounts vacationPeriods;               ///< The pay periods that the vacation spans.

    // vacation_day_names.cpp
    bool GBoDia_anva = false;    ///< DIA_ANVA is counted.
    bool gBoDia_vape = false;    ///< DIA_VAPE is.
    Extended GExDia_anva = 0;    ///< Days from the liquidation to a vacation paid in advance.
    Extended GExDia_vape = 0;    ///< Days of vacation absences in the period.
    VacationSplit vacationSplit; ///< The vacation paid in the period, as of the last request.

    // incapacity_names.cpp
    bool GBoDia_Inca = false;     ///< DIA_INCA and DIA_INGE are counted.
    bool GBoDia_Incp = false;     ///< DIA_INCP is.
    bool GBoDia_Into = false;     ///< DIA_INTO is.
    bool gBoDia_Mes = false;      ///< DIA_IMES is.
    bool GBoDia_Iget = false;     ///< DIA_IGET is.
    bool GBoDia_Atrt = false;     ///< DIA_ATRT is.
    bool GBoDia_Eprt = false;     ///< DIA_EPRT is.
    bool GBoDia_Lmat = false;     ///< DIA_LMAT is.
    bool gBoIgeM180 = false;      ///< IGE_M180 is.
    bool GBodia_ausr = false;     ///< DIA_AUSR is.
    bool gBoAus_Cale = false;     ///< paidAbsences is.
    Extended GExDia_Inca = 0;     ///< Incapacity days in the period.
    Extended GExDia_Incp = 0;     ///< Those of extensions.
    Extended GExDia_Into = 0;     ///< Incapacity days with their chains of extensions.
    Extended gExDia_Mes = 0;      ///< Incapacity days in the month so far.
    Extended GExDia_Iget = 0;     ///< Certified days of illness.
    Extended GExDia_Atrt = 0;     ///< Of work accident.
    Extended GExDia_Eprt = 0;     ///< Of occupational disease.
    Extended GExDia_Lmat = 0;     ///< Of maternity leave.
    Extended gExIGEM180 = 0;      ///< Days past the 180th of an incapacity.
    Extended gExdia_inpa = 0;     ///< Incapacity days in the pre-payroll, as of the last request.
    Extended GExdia_ausr = 0;     ///< Days of paid absence in the month so far.
    PaidAbsenceDays paidAbsences; ///< Those of the period, by kind of day.

    // contribution_names.cpp
    bool gBoPor_Caja = false; ///< POR_CAJA is read.
    bool gBoPor_Bssc = false; ///< POR_BSSC is.
    bool gBoIbcMans = false;  ///< IBC_MANS is.
    bool gBoIbcMang = false;  ///< IBC_MESG is.
    bool gBoCentp = false;    ///< TAR_ATEP and CLA_RIES are.
    Extended gExPor_Caja = 0; ///< Rate of the family compensation fund.
    Extended gExPor_Bssc = 0; ///< Percentage of that fund's base.
    Extended gExMesAnte = 0;  ///< Contribution base of the previous month.
    Extended gExMesGlob = 0;  ///< That of the month before the one in IBC_MESE.
    Extended gExTarAtep = 0;  ///< Occupational-risk rate of the work centre.
    int gInClaRies = 0;       ///< Its risk class.

    // salary_names.cpp
    Extended gExSue_nove = 0; ///< The salary that SUE_NOVE last found in the history, under gBoSue_Nove.

    // designation_names.cpp
    bool gBoSue_Desi = false; ///< designationPay is worked out.
    bool gBoSue_Asig = false; ///< assignmentPay is.
    PostPay designationPay;   ///< For designations to a head post.
    PostPay assignmentPay;    ///< For assignments of functions.

    // public_sector_names.cpp
    bool gBoIntHora = false; ///< INT_HORA is read.
    Extended gExIntHora = 0; ///< Hours of the working day.

    // family_names.cpp
    bool gBoFecNaci = false;       ///< birthDate is read.
    bool gBoNumHijo = false;       ///< NUM_HIJO is counted.
    bool gBoNumHies = false;       ///< NUM_HIES is.
    bool gBoHijMe18 = false;       ///< HIJ_ME18 is.
    bool gBoLiq_Cont = false;      ///< LIQ_CONT is known.
    std::optional<Date> birthDate; ///< The employee's.
    Extended gExNumHijo = 0;       ///< Living children under the age limit.
    Extended gExNumHies = 0;       ///< Those who study, under a limit of their own.
    Extended gExDiaHij18 = 0;      ///< Those under 18.
    char gStLiq_Cont = 'N';        ///< 'S' when a contractor has approved work in the period.

    // base_names.cpp
    Extended GExval_cesa = 0; ///< Severance in the pre-payroll, as of the last request.
    Extended gExval_inte = 0; ///< Its interest, likewise.

    // withholding_names.cpp
    bool GBotrm_diar = false; ///< TRM_DIAR is read.
    Extended GExtrm_diar = 0; ///< Today's exchange rate.
};

} // namespace nomina
