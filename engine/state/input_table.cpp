/*
 * Maps the names of the Inputs fields to typed member pointers, so that a client can reach a field
 * from a string. One constant table backs both entry points: inputFields exposes all of it for
 * enumeration, and findInput scans it for a single name. Neither touches an Inputs object; the
 * caller applies the member pointer to its own instance, after finding out which type the variant
 * holds.
 */
#include "engine/state/input_table.hpp"

#include "platform/core/text.hpp"

#include <algorithm>

namespace nomina {
namespace {

// clang-format off
#define INPUT(member) InputField{#member, &Inputs::member}
// INPUT spells each name from the member itself, so the text and the pointer cannot drift apart,
// and renaming a field without its row stops compilation. The field's declared type selects the
// variant alternative: gInNumCont gives an int pointer, GDtFec_Mbon a Date pointer. A field of a
// type that the variant does not list needs a new alternative there, and code that visits the
// variant must then handle it. A field left out of the table still compiles, but findInput returns
// null for its name.
constexpr InputField fields[] = {
    INPUT(gStDrvZen), INPUT(gSmCodigoEmpresa), INPUT(GStCodiUsua), INPUT(gStActEsta),
    INPUT(gStIndProceso), INPUT(gStTipProceso), INPUT(gBoZ0000008), INPUT(gBoZ0000082),
    INPUT(gBoZ0000083), INPUT(gBoZ0000093), INPUT(gBoZ0000112), INPUT(gBoZ0000117),
    INPUT(gBoZ0000146), INPUT(gSmZ0000034), INPUT(gSmZ0000110), INPUT(gSmZ0000195),
    INPUT(gSmZ0000196), INPUT(gStLumFlag30), INPUT(gStLumDian), INPUT(gStTipLiqu),
    INPUT(gStTip_Liqu), INPUT(GStTip_Lvac), INPUT(gStTip_Lpri), INPUT(gStTip_Ldef),
    INPUT(gStTipLide), INPUT(gStTipParc), INPUT(gSmProLiqu), INPUT(gBoProyLiqde),
    INPUT(gBoReliDefini), INPUT(gBoNmLiqRe), INPUT(gBoMesCompl), INPUT(gBoSecConc),
    INPUT(gBoCLiqHon), INPUT(gBoPrimaDefinitiva), INPUT(gStGasPers), INPUT(GDtfec_pago),
    INPUT(gDtFecPago), INPUT(gDtFecPagoDef), INPUT(gDtFechaLiq), INPUT(GDtFec_liqd),
    INPUT(gDtFecInip), INPUT(gDtFecFinp), INPUT(GDtFec_IRea), INPUT(GDtFec_FRea),
    INPUT(GDtFec_Inth), INPUT(GDtFec_fith), INPUT(gDtFecFiva), INPUT(gDtFec_Vape),
    INPUT(gDtFec_110I), INPUT(gDtFec_110F), INPUT(gBoVaLiquiS), INPUT(gBoValiFecF),
    INPUT(gBoDesDi31), INPUT(gStValLNR), INPUT(gExDiaVafe), INPUT(gBoLiqVafe),
    INPUT(gBoDia_Noha), INPUT(gBoInserta), INPUT(gBoInsertaTem), INPUT(gBoInsertaBasld),
    INPUT(gBoConFech), INPUT(gDtFecLipr), INPUT(gBoExisteIniDef), INPUT(gDtFechaIniPrimaDef),
    INPUT(gBoUsaFechaIniMboni), INPUT(GDtFec_Mbon), INPUT(gBoUsaFechaIniPlipr), INPUT(GDtFec_Fibp),
    INPUT(gBoUsaFechaCausacion), INPUT(GDtFec_Cau1), INPUT(gStRanConc), INPUT(gBoVarCont),
    INPUT(gSmPrototipoDeBase), INPUT(lSmCodPrim), INPUT(lInCodPrvac), INPUT(gSmCodProa),
    INPUT(gDoValSmlv), INPUT(gBoCalFijos), INPUT(GExsue_basi_r), INPUT(GExcon_fij1_r),
    INPUT(GExcon_fij2_r), INPUT(GExcon_fij3_r), INPUT(gExValorBaseSueldo), INPUT(gExSueGrss),
    INPUT(gBoVerAume), INPUT(gBoConDomi), INPUT(gSmConDomi), INPUT(gBoConFest),
    INPUT(gSmConFest), INPUT(gBoConDesc), INPUT(gSmConDesc), INPUT(GBoCntrtas),
    INPUT(gBoOrdFech), INPUT(gBoRrepr), INPUT(gSmCodProEmb), INPUT(gSmCodPrdv),
    INPUT(gExValMini), INPUT(gExValAcumDley), INPUT(gExDiaInca), INPUT(gExDiaVane),
    INPUT(gBoLiqRete), INPUT(gBoLiqTota), INPUT(gInNumCont), INPUT(gInNumCoto),
    INPUT(gBoRedRete), INPUT(gBoRetRedo), INPUT(gBoRetPrim), INPUT(gBoReteInde),
    INPUT(gBoRtract), INPUT(gExDiaTraR), INPUT(gExDiapava), INPUT(gExDiaImesL),
    INPUT(gExCan_Anti), INPUT(gExNum_uvtm), INPUT(gExNum_uvta), INPUT(gExBasHops),
    INPUT(gExDedHops), INPUT(gExValConcApvv), INPUT(gExValConcAfcv), INPUT(gBoLiqCovid19),
    INPUT(gDtFecIc19), INPUT(gDtFecFc19), INPUT(gDtFecInicPer), INPUT(gDeDiaPen),
    INPUT(GBoval_vaca), INPUT(gBoDia_Vap1), INPUT(gBodia_inpa), INPUT(GBoval_cesa),
    INPUT(gBoval_inte), INPUT(GBoval_prim), INPUT(gBoReterel), INPUT(gBoCalFinProc),
    INPUT(GVrFec_IniT), INPUT(GDtFec_Inva), INPUT(gExValBauv), INPUT(GExcan_espe),
    INPUT(gExValApoEsin), INPUT(gSmAuxAlim), INPUT(gDoDed_Boni), INPUT(GExdia_acmv),
    INPUT(gExDiaApla), INPUT(GExdia_conv), INPUT(gDoDia_hvaa), INPUT(GExdia_infi),
    INPUT(Gexdia_lave), INPUT(GExdia_live), INPUT(gExDia_Ntni), INPUT(GExdia_pagd),
    INPUT(GExdia_pagt), INPUT(Gexdia_pgva), INPUT(gExDiaPpea), INPUT(gDoDia_Prab),
    INPUT(GExdia_reav), INPUT(GExdia_reve), INPUT(gExDia_Toac), INPUT(GExdia_toco),
    INPUT(GExdia_To31), INPUT(GExdia_tova), INPUT(GExdia_totd), INPUT(GExdia_tott),
    INPUT(GExdia_tovd), INPUT(gExDia_trag), INPUT(GExdia_trap), INPUT(GExdia_trcv),
    INPUT(gExDia_Va31), INPUT(gDoDia_Vaau), INPUT(GExdia_vact), INPUT(gDoDia_varp),
    INPUT(gDoDia_vhpr), INPUT(gDtFecFiap), INPUT(gDtFec_fnpv), INPUT(gDtFecInap),
    INPUT(gDtFec_Inpv), INPUT(gDtFec_invp), INPUT(gDtFecVigr), INPUT(gExIndRemb),
    INPUT(gDoIndvaca), INPUT(gStLiq_Peri), INPUT(GStMot_deja), INPUT(GStPer_Cier),
    INPUT(gSmPerLiqu), INPUT(gSmPer_Vaca), INPUT(gExPorEduDif1986), INPUT(gExPorSalDif1986),
    INPUT(gSmSecApla), INPUT(gSmTip_Liqc), INPUT(gExTop_Retp), INPUT(gExUvt_Valo),
    INPUT(gDoVacPend), INPUT(gDoVacTruc), INPUT(GExVal_AnAd), INPUT(GExVal_Anti),
    INPUT(gExVal_Apob), INPUT(gExVal_Apor), INPUT(GExval_baes), INPUT(gStVal_Cove),
    INPUT(gExValDelt), INPUT(gExVal_Diss), INPUT(gExValEduDif1986), INPUT(Gexval_pain),
    INPUT(Gexval_pgva), INPUT(Gexval_pgve), INPUT(GExval_prie), INPUT(GExval_prim),
    INPUT(gDoValPVacf), INPUT(gExValSalDif1986), INPUT(gExValSode), INPUT(Gexval_toce),
    INPUT(gExTopIngre), INPUT(gExValTopv), INPUT(GExVal_Util), INPUT(gStVig_Ante),
    INPUT(GInser_list),
};
#undef INPUT
// clang-format on

} // namespace

// The span views static storage, so it stays valid for the whole run and callers have nothing to
// free. Its length comes from the array, so a new row needs no count updated.
std::span<const InputField> inputFields() {
    return fields;
}

const InputField* findInput(std::string_view name) {
    // This is a linear scan in table order, so the first match wins: a field whose name differed
    // from an earlier one only in case could not be reached. Underscores do count, which keeps
    // gStTipLiqu and gStTip_Liqu apart. The lambda holds name by reference, which is enough
    // because it is used only during this call.
    const auto* found =
        std::ranges::find_if(fields, [&](const InputField& field) { return equalsIgnoringCase(field.name, name); });
    // The end pointer is one past the last row and must not be read, so a miss becomes null and
    // callers have to test for it. A hit points into the static table and stays valid after the
    // call.
    return found == std::end(fields) ? nullptr : found;
}

} // namespace nomina
