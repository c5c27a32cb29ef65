/*
 * Gives the run's queries their statements and the deferred withholding rows their columns.
 * Opening the queries is left to the client; the concept and novelty steps then read the rows by
 * column name.
 */
#include "engine/liquidation/liquidation.hpp"

#include "engine/foundation/selections.hpp"

namespace nomina {
namespace {

// Shared by QryProtEmba and QryNmPaemb, which can be open or closed independently of each other.
constexpr std::string_view garnishmentConcepts = R"(
    SELECT a.cod_prot, a.cod_conc FROM nm_proto a JOIN nm_paemb b ON b.cod_empr = a.cod_empr AND b.cod_prot = a.cod_prot
     WHERE a.cod_empr = :PCODEMPR)";

// The company is named twice but given once: the names first appear in the order that open() takes
// them. The oldest payment comes first.
constexpr std::string_view undeductedAmounts = R"(
    SELECT * FROM nm_nosde
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND nov_gene = 'N'
       AND cod_conc IN (SELECT cod_conc FROM nm_proto WHERE cod_empr = :company AND cod_prot = :prototype)
     ORDER BY fec_pago, cod_conc, sec_conc)";

// The constants keep the columns that the novelty steps read by name: publish needs cod_ccos and
// valuedLine needs obs_erva. In SQL a null est_nove fails the comparison, so such a row is left
// out along with those marked P.
constexpr std::string_view projectedNovelties = R"(
    SELECT cod_empl, nro_cont, cod_conc, sec_conc, fec_real, can_nove, val_cuot, num_cuot, val_tota, sal_nove,
           0 AS cod_ccos, 'Proyección' AS obs_erva, tip_nove, '0' AS for_vaca, '0' AS for_pri1, '0' AS for_pri2,
           '0' AS for_cesa, cod_terc, est_nove, fec_pago, abr_apli, sec_apli
      FROM nm_prnov
     WHERE cod_empr = :PSiCodEmpr AND cod_empl = :PFLCODEMPL AND nro_cont = :PST_NRO_CONT AND fec_pago <= :PDtFecFina
       AND est_nove <> 'P'
     ORDER BY sec_conc, cod_conc)";

/// The first columns of NM_PRENO, four of them under other names: FEC_LIQU, VAL_RESU, NUM_DREA and COD_USUA.
std::vector<Column> deferredRowColumns() {
    using enum ValueType;
    return {{"COD_EMPR", integer}, {"RMT_NOMI", integer}, {"COD_EMPL", number},  {"NRO_CONT", text},
            {"TIP_SALA", text},    {"COD_TNOM", integer}, {"COD_CENP", integer}, {"COD_CONC", integer},
            {"SEC_CONC", integer}, {"COD_ACUM", integer}, {"NUM_CUOT", integer}, {"TIP_NOMI", text},
            {"PER_ACUM", integer}, {"MES_ACUM", integer}, {"NUM_DIAS", number},  {"FEC_LIQU", date},
            {"FEC_INIC", date},    {"FEC_FINA", date},    {"CAN_ACUM", number},  {"VAL_RESU", number},
            {"VAL_TOTA", number},  {"NUM_DREA", number},  {"VAL_REAL", number},  {"COD_ARBO", number},
            {"IDE_ARBO", text},    {"COD_CCOS", integer}, {"COD_NIV1", integer}, {"COD_NIV2", integer},
            {"COD_NIV3", integer}, {"COD_NIV4", integer}, {"COD_NIV5", integer}, {"COD_NIV6", integer},
            {"COD_NIV7", integer}, {"RMT_NIVE", integer}, {"OBS_ERVA", text},    {"COD_USUA", text},
            {"ACT_HORA", date},    {"ACT_ESTA", text}};
}

} // namespace

// QryPrenomina gets no statement here, as the client supplies it. The order is appended to
// pendingNovelties, so that text must end where an ORDER BY can follow.
Liquidation::Liquidation()
    : QryNmParen(*this, "SELECT * FROM nm_paren WHERE cod_empr = :PCODEMPR"), QryProtEmba(*this, garnishmentConcepts),
      QryNmPaemb(*this, garnishmentConcepts), QryNmNosde(*this, undeductedAmounts),
      QryNmNoved(*this, std::string(pendingNovelties).append(" ORDER BY sec_conc, cod_conc")),
      QryNmNovedPry(*this, projectedNovelties), QryPrenomina(*this), CtDtsNmpreno(deferredRowColumns()) {
    QryNmNosde.filterBy("cod_empr>0");
}

} // namespace nomina
