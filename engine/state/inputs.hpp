#pragma once

#include "platform/core/date.hpp"
#include "platform/core/numbers.hpp"

#include <string>

namespace nomina {

/// What the engine's client sets. The values stand until the client changes them, but where a comment says otherwise.
///
/// A new field also gets a row in input_table.cpp.
struct Inputs {
    // Who is liquidating, and where.
    std::string gStDrvZen;     ///< Database engine: "MSSQL", "SYBASE", "ORA", "INFORMIX" or "PG".
    int gSmCodigoEmpresa = 0;  ///< The company.
    std::string GStCodiUsua;   ///< The user, for ACT_USUA.
    std::string gStActEsta;    ///< ACT_ESTA of the rows written.
    std::string gStIndProceso; ///< Process: "N" payroll, "P" service bonus, "V" vacations.
    std::string gStTipProceso; ///< TIP_BASE of NM_BASLD rows.

    // Configuration flags that the client reads from GN_LUMIF.
    bool gBoZ0000008 = false; ///< Incapacities of over 180 days keep the commercial count in February.
    bool gBoZ0000082 = false; ///< Fee earners' history is dated by FEC_FINA.
    bool gBoZ0000083 = false; ///< Withholding is written contract by contract.
    bool gBoZ0000093 = false; ///< A settlement does not subtract deductions already recorded.
    bool gBoZ0000112 = false; ///< Variant of the dependants cap for periods that are not 30 days.
    bool gBoZ0000117 = false; ///< Declared deductions count from the date of their certificate.
    bool gBoZ0000146 = false; ///< A settlement grants the whole dependants cap.
    int gSmZ0000034 = 0;      ///< Prototype whose concepts settle all their novelties, whatever their date.
    int gSmZ0000110 = 0;      ///< Prototype whose quantities divide an average of kind S, and make DIA_REPA.
    int gSmZ0000195 = 0;      ///< Concept of the COVID-19 subsidy.
    int gSmZ0000196 = 0;      ///< Concept of the COVID-19 relief.
    std::string gStLumFlag30; ///< "S": incapacities are matched by RMT_DIAS, and dependants are always claimed.
    std::string gStLumDian;   ///< "S": incapacity numbers take the tax authority's form.

    // What kind of liquidation this is.
    std::string gStTipLiqu;          ///< Kind of liquidation; "D" is definitive.
    std::string gStTip_Liqu;         ///< Likewise, as other processes give it.
    char GStTip_Lvac = '\0';         ///< Kind of vacation liquidation; 'D' is definitive.
    char gStTip_Lpri = '\0';         ///< Kind of service-bonus liquidation.
    char gStTip_Ldef = '\0';         ///< Kind of definitive liquidation.
    std::string gStTipLide;          ///< "S" switches the balance limits of deductions off.
    std::string gStTipParc;          ///< "V": a partial payroll.
    int gSmProLiqu = 0;              ///< The prototype being liquidated.
    bool gBoProyLiqde = false;       ///< The settlement is only a projection.
    bool gBoReliDefini = false;      ///< A settlement is being liquidated again.
    bool gBoNmLiqRe = false;         ///< A payroll is being liquidated again, on the employee row's salary.
    bool gBoMesCompl = false;        ///< Complete-month liquidation.
    bool gBoSecConc = false;         ///< Each concept row stands for one novelty.
    bool gBoCLiqHon = false;         ///< Fee earners are being liquidated.
    bool gBoPrimaDefinitiva = false; ///< A definitive service bonus: windows end at the liquidation date.
    bool GInser_list = false; ///< Results go to the client's list, where later formulas see them, not to GLsNomina.
    std::string gStGasPers;   ///< IND_PR11 of the rows written.

    // Dates.
    Date GDtfec_pago;   ///< Payment date.
    Date gDtFecPago;    ///< When set, replaces FEC_FINA of the rows written.
    Date gDtFecPagoDef; ///< Payment date of a settlement.
    Date gDtFechaLiq;   ///< Liquidation date, as the client's process knows it.
    Date GDtFec_liqd;   ///< Date of the definitive liquidation.
    Date gDtFecInip;    ///< Start of the whole period, for quantities read across a salary change.
    Date gDtFecFinp;    ///< Its end.
    Date GDtFec_IRea;   ///< Start of the real month.
    Date GDtFec_FRea;   ///< Its end.
    Date GDtFec_Inth;   ///< Start of the window of business days worked.
    Date GDtFec_fith;   ///< Its end.
    Date gDtFecFiva;    ///< End of the vacation being liquidated, which gDtFec_invp starts.
    Date gDtFec_Vape;   ///< In a partial payroll, the date up to which DIA_VAPE counts.
    Date gDtFec_110I;   ///< Start of the window of the prototype gSmZ0000110.
    Date gDtFec_110F;   ///< Its end.

    // Day counts.
    bool gBoVaLiquiS =
        true; ///< Substituted contracts count from their seniority date, and settlements deduct what was paid.
    bool gBoValiFecF = false; ///< Windows end no later than a fixed-term contract.
    bool gBoDesDi31 = false;  ///< The 31st that an incapacity did not count is added back.
    std::string gStValLNR;    ///< "S": unpaid leave keeps the commercial count in February.
    Extended gExDiaVafe = 0;  ///< Vacation days taken off the days worked.
    bool gBoLiqVafe = false;  ///< An hour-paid February with absences counts its calendar days.
    bool gBoDia_Noha = false; ///< DIA_NOHA is counted on the calendar, not from the figures below.

    // Bases.
    bool gBoInserta = false;           ///< Computed bases are stored in NM_BASES.
    bool gBoInsertaTem = false;        ///< What gBoInserta returns to after a special concept.
    bool gBoInsertaBasld = false;      ///< They are stored in NM_BASLD too.
    bool gBoConFech = false;           ///< Fixed values are taken at gDtFecLipr.
    Date gDtFecLipr;                   ///< Date of the service-bonus liquidation.
    bool gBoExisteIniDef = false;      ///< A definitive service bonus starts no earlier than gDtFechaIniPrimaDef.
    Date gDtFechaIniPrimaDef;          ///< That date.
    bool gBoUsaFechaIniMboni = false;  ///< Averaging windows start no earlier than GDtFec_Mbon.
    Date GDtFec_Mbon;                  ///< That date.
    bool gBoUsaFechaIniPlipr = false;  ///< Averaging windows start no earlier than the period, and end by GDtFec_Fibp.
    Date GDtFec_Fibp;                  ///< That date, when set.
    bool gBoUsaFechaCausacion = false; ///< Averaging windows start no earlier than GDtFec_Cau1.
    Date GDtFec_Cau1;                  ///< Start of the accrual.
    std::string gStRanConc;            ///< "S": a changed salary is averaged from the start of its variation window.
    bool gBoVarCont = false;           ///< Variation windows may start before the hire date.
    int gSmPrototipoDeBase = 0;        ///< Prototype whose window the salary-change variables use; 0 for none.
    int lSmCodPrim = 0;                ///< Service-bonus concept, for the salary-change variables.
    int lInCodPrvac = 0;               ///< Vacation-bonus concept, likewise.
    int gSmCodProa = 0;                ///< Prototype whose quantities CAN_AUAG sums.
    bool GBoval_prim = false;          ///< VAL_PRIM reads the pre-payroll instead of GExval_prim.
    Extended gDoValSmlv = 0;           ///< The monthly minimum wage.

    // Salary and fixed values.
    bool gBoCalFijos = false;        ///< The four values below replace the employee row's.
    Extended GExsue_basi_r = 0;      ///< Salary.
    Extended GExcon_fij1_r = 0;      ///< Fixed value 1.
    Extended GExcon_fij2_r = 0;      ///< Fixed value 2.
    Extended GExcon_fij3_r = 0;      ///< Fixed value 3.
    Extended gExValorBaseSueldo = 0; ///< Base salary that the client worked out.
    Extended gExSueGrss = 0;         ///< Grossed-up salary.
    bool gBoVerAume = false;         ///< Concept 1 is split at a salary change, like the salary.
    bool gBoConDomi = false;         ///< The Sunday concept follows the salary day by day.
    int gSmConDomi = 0;              ///< That concept.
    bool gBoConFest = false;         ///< So does the holiday concept.
    int gSmConFest = 0;              ///< That concept.
    bool gBoConDesc = false;         ///< One concept is valued on the day-weighted salary.
    int gSmConDesc = 0;              ///< That concept.

    // Deductions and their limits.
    bool GBoCntrtas = true;      ///< Balance novelties are held to the contract's balance in NM_MOVCO.
    bool gBoOrdFech = false;     ///< With gBoRrepr: garnishment instalments are set aside for the client.
    bool gBoRrepr = false;       ///< See gBoOrdFech.
    int gSmCodProEmb = 0;        ///< Prototype of the garnishments that may be set aside.
    int gSmCodPrdv = 0;          ///< Prototype whose concepts keep no negative settlement.
    Extended gExValMini = 0;     ///< When above 0, the least net pay, in place of the employee's own.
    Extended gExValAcumDley = 0; ///< Legal deductions made before this run.
    Extended gExDiaInca = 0;     ///< Incapacity days that count towards the least net pay.
    Extended gExDiaVane = 0;     ///< Vacation days that do.

    // Withholding tax.
    bool gBoLiqRete = false;  ///< The run liquidates withholding.
    bool gBoLiqTota = false;  ///< It does so over all the employee's contracts.
    int gInNumCont = 0;       ///< How many contracts share the withholding.
    int gInNumCoto = 0;       ///< Which of them this is.
    bool gBoRedRete = false;  ///< Values are rounded by the withholding bands. Set-up clears it.
    bool gBoRetRedo = false;  ///< Caps are rounded to thousands and prorated.
    bool gBoRetPrim = false;  ///< Bases feed ValoresRetencion.
    bool gBoReteInde = false; ///< Averages leave this run's values out.
    bool gBoRtract = false;   ///< The dependants deduction follows the month's NM_BASRE rows.
    Extended gExDiaTraR = 0;  ///< Days worked that prorate the caps.
    Extended gExDiapava = 0;  ///< Vacation days that do.
    Extended gExDiaImesL = 0; ///< Incapacity days that do.
    Extended gExCan_Anti = 0; ///< Advanced days that do.
    Extended gExNum_uvtm = 0; ///< NUM_UVTM. Set-up clears it.
    Extended gExNum_uvta = 0; ///< NUM_UVTA. Set-up clears it.
    Extended gExBasHops = 0;  ///< BAS_HOPS. Set-up clears it.
    Extended gExDedHops = 0;  ///< DED_HOPS. Set-up clears it.
    int gExValConcApvv = 0;   ///< Concept of voluntary pension contributions.
    int gExValConcAfcv = 0;   ///< Concept of housing-account savings.

    // COVID-19 subsidy and relief.
    bool gBoLiqCovid19 = false; ///< They apply.
    Date gDtFecIc19;            ///< First liquidation date to which they do.
    Date gDtFecFc19;            ///< The last.
    Date gDtFecInicPer;         ///< Start of the window of their base.
    Extended gDeDiaPen = 0;     ///< Pending days that complete that base.

    // Requests: the client raises one, and the engine lowers it once it has acted on it.
    bool GBoval_vaca = false;   ///< Work VAL_VACA out afresh.
    bool gBoDia_Vap1 = false;   ///< Likewise DIA_VAP1 and DIA_VAP2.
    bool gBodia_inpa = false;   ///< Likewise DIA_INPA.
    bool GBoval_cesa = false;   ///< Likewise VAL_CESA.
    bool gBoval_inte = false;   ///< Likewise VAL_INTE.
    bool gBoReterel = false;    ///< Move the next value to gExValRete instead of writing it.
    bool gBoCalFinProc = false; ///< ConceReajNet works the balance out and writes its row.

    // Values that the engine derives for each employee when the client leaves them 0.
    Date GVrFec_IniT;         ///< Start of the seniority in ANO_ANTG.
    Date GDtFec_Inva;         ///< FEC_INVA.
    Extended gExValBauv = 0;  ///< VAL_BAUV. A VAL_VACA that is not 0 overrides even a value that is given.
    Extended GExcan_espe = 0; ///< CAN_ESPE. A base row of kind E overrides even a value that is given.

    // Figures that only formulas read, under these names (see docs/formulas.md).
    Extended gExValApoEsin = 0;    ///< APO_ESIN
    int gSmAuxAlim = 0;            ///< AUX_ALIM
    Extended gDoDed_Boni = 0;      ///< DED_BONI
    Extended GExdia_acmv = 0;      ///< DIA_ACMV
    Extended gExDiaApla = 0;       ///< DIA_APLA
    Extended GExdia_conv = 0;      ///< DIA_CONV
    Extended gDoDia_hvaa = 0;      ///< DIA_HVAA
    Extended GExdia_infi = 0;      ///< DIA_INFI
    Extended Gexdia_lave = 0;      ///< DIA_LAVE
    Extended GExdia_live = 0;      ///< DIA_LIVE
    Extended gExDia_Ntni = 0;      ///< DIA_NTNI
    Extended GExdia_pagd = 0;      ///< DIA_PAGD
    Extended GExdia_pagt = 0;      ///< DIA_PAGT
    Extended Gexdia_pgva = 0;      ///< DIA_PGVA
    Extended gExDiaPpea = 0;       ///< DIA_PPEA
    Extended gDoDia_Prab = 0;      ///< DIA_PRAB
    Extended GExdia_reav = 0;      ///< DIA_REAV
    Extended GExdia_reve = 0;      ///< DIA_REVE
    Extended gExDia_Toac = 0;      ///< DIA_TOAC
    Extended GExdia_toco = 0;      ///< DIA_TOCO
    Extended GExdia_To31 = 0;      ///< The 31sts in DIA_NOHA
    Extended GExdia_tova = 0;      ///< DIA_TOMA
    Extended GExdia_totd = 0;      ///< DIA_TOTD
    Extended GExdia_tott = 0;      ///< DIA_TOTT
    Extended GExdia_tovd = 0;      ///< DIA_TOVD
    Extended gExDia_trag = 0;      ///< DIA_TRAG
    Extended GExdia_trap = 0;      ///< DIA_TRAP
    Extended GExdia_trcv = 0;      ///< DIA_TRCV
    Extended gExDia_Va31 = 0;      ///< DIA_VA31
    Extended gDoDia_Vaau = 0;      ///< DIA_VAAU
    Extended GExdia_vact = 0;      ///< DIA_VACT
    Extended gDoDia_varp = 0;      ///< DIA_VARP
    Extended gDoDia_vhpr = 0;      ///< DIA_VHPR
    Date gDtFecFiap;               ///< FEC_FIAP
    Date gDtFec_fnpv;              ///< FEC_FNPV
    Date gDtFecInap;               ///< FEC_INAP
    Date gDtFec_Inpv;              ///< FEC_INPV
    Date gDtFec_invp;              ///< FEC_INVP
    Date gDtFecVigr;               ///< FEC_VIGR
    std::string gExIndRemb = "N";  ///< IND_REMB
    Extended gDoIndvaca = 0;       ///< IND_VACA
    std::string gStLiq_Peri;       ///< LIQ_PERI
    std::string GStMot_deja;       ///< MOT_DEJA
    std::string GStPer_Cier;       ///< PER_CIER
    int gSmPerLiqu = 0;            ///< PER_LIQU
    int gSmPer_Vaca = 0;           ///< PER_VACA
    Extended gExPorEduDif1986 = 0; ///< POR_EDUN
    Extended gExPorSalDif1986 = 0; ///< POR_SALN
    int gSmSecApla = 0;            ///< SEC_APLA
    int gSmTip_Liqc = 0;           ///< TIP_LIQC
    Extended gExTop_Retp = 0;      ///< TOP_RETP
    Extended gExUvt_Valo = 0;      ///< UVT_VALO
    Extended gDoVacPend = 0;       ///< VAC_PEND
    Extended gDoVacTruc = 0;       ///< VAC_TRUC
    Extended GExVal_AnAd = 0;      ///< VAL_ANAD
    Extended GExVal_Anti = 0;      ///< VAL_ANTI
    Extended gExVal_Apob = 0;      ///< VAL_APOB
    Extended gExVal_Apor = 0;      ///< VAL_APOR
    Extended GExval_baes = 0;      ///< VAL_BAES
    std::string gStVal_Cove;       ///< VAL_COVE
    Extended gExValDelt = 0;       ///< VAL_DELT
    Extended gExVal_Diss = 0;      ///< VAL_DISS
    Extended gExValEduDif1986 = 0; ///< VAL_EDUN
    Extended Gexval_pain = 0;      ///< VAL_PAIN
    Extended Gexval_pgva = 0;      ///< VAL_PGVA
    Extended Gexval_pgve = 0;      ///< VAL_PGVE
    Extended GExval_prie = 0;      ///< VAL_PRIE
    Extended GExval_prim = 0;      ///< VAL_PRIM
    Extended gDoValPVacf = 0;      ///< VAL_PVAF
    Extended gExValSalDif1986 = 0; ///< VAL_SALN
    Extended gExValSode = 0;       ///< VAL_SODE
    Extended Gexval_toce = 0;      ///< VAL_TOCE
    Extended gExTopIngre = 0;      ///< The least POR_BSSC
    Extended gExValTopv = 0;       ///< VAL_TOPV
    Extended GExVal_Util = 0;      ///< VAL_UTIL
    std::string gStVig_Ante;       ///< VIG_ANTE
};

} // namespace nomina
