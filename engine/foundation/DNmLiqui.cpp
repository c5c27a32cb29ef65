/*
 * Holds the SQL of the liquidation's datasets and ties each text to its query when the module is
 * built. The constructor sets texts, filters and update modes but calls no open(), so the client
 * still has to open each query with its parameters in the order they first appear in the text.
 * Some texts are completed here from shared selections, and the two concept queries share one body
 * that differs only in its condition. Filters come last, once all the queries exist.
 */
#include "engine/foundation/DNmLiqui.hpp"

#include "engine/foundation/selections.hpp"

#include <fmt/format.h>

namespace nomina {
namespace {

// It ends inside its conditions, so that a client can add its own, and an order, to read the contracts in pages.
constexpr std::string_view contracts = R"(
    SELECT b.cod_empr, b.cod_empl, a.cod_inte, a.nom_empl, a.ape_empl, a.rut_resi, a.est_civi,
           b.nro_cont, b.tip_cont, b.tip_remu, b.por_remu, b.man_turn, b.tip_sala, b.fec_cont, b.fec_ingr, b.fec_venc,
           b.ind_sind, b.cod_carg, b.cod_esca, b.ide_arbo, b.tip_rete, b.sue_basi, b.sue_ante, b.reg_cesa, b.fec_deja,
           b.con_fij1, b.con_fij2, b.con_fij3, b.fec_suel, b.fec_fij1, b.fec_fij2, b.fec_fij3, b.ant_fij1, b.ant_fij2,
           b.ant_fij3, b.cod_cenp, b.cod_ccos, b.cod_mdej, b.for_pago, b.cod_tnom, b.cod_gpro, b.cod_arbo, b.cod_niv1,
           b.cod_niv2, b.cod_niv3, b.cod_niv4, b.cod_niv5, b.cod_niv6, b.cod_niv7, b.rmt_nive, b.mar_tarj, b.fec_cesa,
           b.fec_vaca, b.fec_anti, b.ind_acti, b.fec_nomb, b.res_nomb, b.obs_erva, b.tip_pens, b.cod_area, b.com_flex,
           b.tip_cnfj, b.sus_patr, b.rmt_plan, b.reg_sala, b.fec_pose, b.res_pose,
           c.cal_norm, c.cod_pare, c.per_uno1, c.per_dos2, c.per_tres, c.per_cuat, c.per_cinc, c.pro_ret2, c.pro_cesa,
           c.pro_pri1, c.pro_pri2, c.pro_cesd, c.pro_adic, c.pro_parc, c.por_inte,
           d.num_peri, d.tip_pago, d.dia_toma, d.tip_ende, d.por_ende, d.val_ende, d.dia_peri, d.cal_liqc, d.cal_liqi,
           d.cal_liqp, d.cal_liqv,
           e.tip_dirf, e.fec_vige, e.val_dirf, e.ing_gra1, e.ing_gra2, e.por_sem1, e.por_sem2, e.dia_sem1, e.dia_sem2,
           e.man_depe, e.val_salu, e.vig_salu
      FROM nm_contr b
      JOIN bi_emple a ON a.cod_empr = b.cod_empr AND a.cod_empl = b.cod_empl
      JOIN nm_gprot c ON c.cod_empr = b.cod_empr AND c.cod_gpro = b.cod_gpro
      JOIN nm_pares d ON d.cod_empr = c.cod_empr AND d.cod_pare = c.cod_pare
      JOIN nm_disrf e ON e.cod_empr = b.cod_empr AND e.cod_empl = b.cod_empl AND e.nro_cont = b.nro_cont
     WHERE b.ind_acti <> 'I')";

// The inner join yields a row only for a company present in both tables. As both are selected
// whole, cod_empr comes twice.
constexpr std::string_view payrollParameters = R"(
    SELECT * FROM nm_param a JOIN nm_parco b ON b.cod_empr = a.cod_empr
     WHERE a.cod_empr = :PSiCodEmpr)";

// Either condition is enough, so both kinds of period can come back together. Take the window 1 to
// 15 June and the month of June: a period from 26 May to 25 June matches by enclosing the window,
// and one from 16 to 30 June matches by lying within the month.
constexpr std::string_view payPeriods = R"(
    SELECT cod_empr, cod_pare, fec_desd, fec_hast, num_peri, num_mese, per_mese, per_cier, blo_nove, blo_liqu
      FROM nm_perio
     WHERE cod_empr = :PSiCodEmpr AND cod_pare = :PSM_COD_PARE
       AND ((fec_desd <= :PDTFEC_INIC AND fec_hast >= :PDTFEC_FINA)
            OR (fec_desd >= :PDT_FEC_IMES AND fec_hast <= :PDT_FEC_FMES))
     ORDER BY fec_desd, fec_hast)";

// Rows come by concept code here, not by priority. A concept is left out if its prototype has no
// row in nm_tprot.
constexpr std::string_view basePrototype = R"(
    SELECT p.pri_prot, p.cod_conc, p.tip_prom, p.uni_vari, p.ran_vari, t.uni_prom, t.ran_prom, p.por_prom, c.tip_conc,
           t.por_base, p.cod_prot, p.inc_vari, t.tip_prot, c.nom_conc
      FROM nm_proto p
      JOIN nm_conce c ON c.cod_empr = p.cod_empr AND c.cod_conc = p.cod_conc
      JOIN nm_tprot t ON t.cod_empr = p.cod_empr AND t.cod_prot = p.cod_prot
     WHERE p.cod_empr = :PSiCodEmpr AND p.cod_prot = :PSiCodProt
     ORDER BY p.cod_conc)";

/// The concepts of a liquidation prototype that meet a condition, in the order they are liquidated.
std::string conceptsWhere(std::string_view condition) {
    // The condition is pasted in as text, so it must use the aliases p and c, and its parameters
    // follow the company's. It fills the only pair of braces; any other brace added to this text
    // would have to be doubled for fmt. A null priority sorts as 0, and equal priorities go by
    // concept code. The concept's own cod_prot is renamed cod_base to keep it apart from that of
    // the prototype.
    return fmt::format(R"(
    SELECT p.cod_prot, c.cod_conc, c.con_fijo, c.red_valo, c.tip_conc, c.cod_acum, c.man_base, c.bas_unic,
           c.cod_prot AS cod_base, c.man_rang, c.ran_unic, c.cod_rang, c.var_rang, c.for_unic, c.eva_auto, c.eva_nove,
           c.fli_auto, c.fli_nove, c.res_sald, c.liq_prop, c.val_mini, c.val_maxi, p.pri_prot, c.cap_como, c.num_peri,
           p.inc_vari, c.afe_ende, c.per_espe, c.mes_liqu, c.dia_liqu, c.uni_rang, c.afe_dian, c.con_reaj, c.dia_cont
      FROM nm_proto p JOIN nm_conce c ON c.cod_empr = p.cod_empr AND c.cod_conc = p.cod_conc
     WHERE p.cod_empr = :PSiCodEmpr AND {}
     ORDER BY COALESCE(p.pri_prot, 0), c.cod_conc)",
                       condition);
}

// A fragment for conceptsWhere, not a statement of its own. A concept qualifies by its own code,
// by accumulating under cod_rete, or by belonging to the further prototype. EXISTS keeps a concept
// that qualifies in several ways from being repeated, and the parentheses keep the OR branches
// tied to the company. The further prototype is named before the main one, which fixes their order
// in open().
constexpr std::string_view withholdingOrContribution = R"(
    EXISTS (SELECT 1 FROM nm_parco r JOIN nm_eparc e ON e.cod_empr = r.cod_empr
             WHERE r.cod_empr = p.cod_empr
               AND (c.cod_conc IN (r.cod_rete, r.cod_salu, r.cod_pens, r.cod_fons, r.cod_cscg, e.cod_subp)
                    OR c.cod_acum = r.cod_rete
                    OR c.cod_conc IN (SELECT cod_conc FROM nm_proto
                                       WHERE cod_empr = :PSiCodEmpr AND cod_prot = :PSMPRO_1450)))
    AND p.cod_prot = :PSMCOD_PROT)";

// The marks around the hint limit it to SQL Server, where NOLOCK also reads rows not yet
// committed. This text must not go through fmt::format, which would take the braces as its own.
constexpr std::string_view vacations = R"(
    SELECT cod_empl, nro_cont, dia_pagt, fec_pago, fec_dis1, fec_dis2, sec_empl
      FROM nm_vacac {IF MSSQL}WITH (NOLOCK){fi}
     WHERE cod_empr = :CODEMPR AND cod_empl = :CODEMPL AND nro_cont = :NROCONT
     ORDER BY COALESCE(sec_empl, 0), fec_pago)";

// BETWEEN includes both ends, so rows dated on the first or the last day of the window are
// returned.
constexpr std::string_view prePayrollOfConcept = R"(
    SELECT cod_empl, nro_cont, val_acum, fec_acum, cod_conc, can_acum, fec_inic FROM nm_preno
     WHERE cod_empr = :CODEMPR AND cod_empl = :CODEMPL AND nro_cont = :NROCONT AND cod_conc = :CODCONC
       AND fec_acum BETWEEN :FECINIC AND :FECFINA
     ORDER BY fec_acum)";

} // namespace

// The texts completed with " AND" rely on their shared selection ending inside a WHERE clause. The
// condition 1 = 0 gives QryNmPreno the columns of nm_preno without any row. QryConsBases gets no
// text at all.
TDtmNmLiquidacion::TDtmNmLiquidacion(SDatabase& database)
    : DataModule(database), QryNmContr(*this, contracts), QryParametros(*this, payrollParameters),
      QryPeriodos(*this, payPeriods), QryPrototipos(*this, basePrototype),
      QryConceptos(*this, conceptsWhere("p.cod_prot = :PSiCodProt")),
      QryConEspec(*this, conceptsWhere(withholdingOrContribution)),
      QryNmBenes(*this, "SELECT cod_gpro, cod_conc, cod_prot, cod_rang FROM nm_benes WHERE cod_empr = :CODEMPR"),
      QryConsBases(*this), QryVariables(*this, "SELECT * FROM nm_forln WHERE cod_empr = :PSiCodEmpr"),
      QryNmPreno(*this, "SELECT * FROM nm_preno WHERE 1 = 0"), QryVacaciones(*this, vacations),
      QryDeCon(*this, guardedFormulas), QryConsulPreno(*this, prePayrollOfConcept),
      QryNmStPro(*this, "SELECT * FROM nm_stpro WHERE cod_empr = :P_COD_EMPR"),
      QryNovedades(*this, fmt::format("{} AND fec_pago <= :PDtFecFina ORDER BY sec_conc, cod_conc", pendingNovelties)),
      QryDiasNotrab(*this, fmt::format("{} AND a.cod_empr = :PSiCodEmpr ORDER BY a.fec_desd, a.rmt_dias",
                                       absencesWithTheirConcept)) {
    for (SQuery* query : {&QryPeriodos, &QryNmPreno})
        query->filterBy("cod_empr>0");
    // In all three results cod_prot is the column of nm_proto, so the filter tests the prototype
    // and not the concept's base. QryConsBases, QryVacaciones and QryNovedades are in none of
    // these loops.
    for (SQuery* query : {&QryPrototipos, &QryConceptos, &QryConEspec})
        query->filterBy("cod_prot>0");
    // Giving one of these a filter text is enough to narrow it.
    for (SQuery* query : {&QryNmContr, &QryParametros, &QryNmBenes, &QryVariables, &QryDeCon, &QryConsulPreno,
                          &QryNmStPro, &QryDiasNotrab})
        query->setFiltered(true);
    // Rows added to this dataset stay in memory until the updates are applied, instead of being
    // written one by one.
    QryNmPreno.setCachedUpdates(true);
}

} // namespace nomina
