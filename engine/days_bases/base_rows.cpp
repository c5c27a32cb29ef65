/*
 * Records concepts' shares of a base in nm_bases and, when gBoInsertaBasld is set, matching
 * settlement rows in nm_basld. insertabases drives both: it writes the share first, then the
 * settlement row, and only if fBoBuscarBaseLD finds none. It does not look for an earlier share
 * itself; fBoBuscarBase answers that through storedShares, where gBoUsaFechaCausacion decides
 * whether the accrual date must match too.
 */
#include "engine/days_bases/days_and_bases.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

namespace nomina {
namespace {

constexpr std::size_t observationLength = 50;

const std::string QryValiBases = R"(
    SELECT cod_conc FROM nm_bases
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND con_liqu = :liquidated
       AND cod_prot = :prototype AND fec_base = :payment)";
constexpr std::array<std::string_view, 1> sharesTables{"nm_bases"};
// Must stay below QryValiBases: strings at namespace scope are initialised in the order of their
// definitions, so higher up this would read one not yet built.
const std::string sharesOfAccrual = QryValiBases + " AND fec_liqu = :accrual";

constexpr std::string_view QryNmbases = R"(
    INSERT INTO nm_bases (act_usua, act_hora, act_esta, cod_empr, cod_empl, nro_cont, pro_ceso, con_liqu,
                          cod_prot, cod_conc, val_base, fec_base, fec_liqu, obs_erva)
    VALUES (:author, :written, :state, :company, :employee, :contract, :process, :liquidated,
            :prototype, :concept, :base, :payment, :last, :observation))";

std::string settlementBaseWhere(std::string_view contractColumn) {
    return fmt::format(R"(
        SELECT cod_empl FROM nm_basld
         WHERE cod_empr = :company AND cod_empl = :employee AND {} = :contract
           AND tip_base = :kind AND cod_conc = :concept AND fec_liqu = :day)",
                       contractColumn);
}
const std::string settlementBase = settlementBaseWhere("nro_cont");
const std::string settlementBaseOfPaddedContract = settlementBaseWhere("TRIM(nro_cont)");

constexpr std::string_view QryInsBasLD = R"(
    INSERT INTO nm_basld (act_usua, act_hora, act_esta, cod_empr, cod_empl, nro_cont, fec_liqu, cod_conc,
                          val_base, val_conc, val_doce, tip_base)
    VALUES (:author, :written, :state, :company, :employee, :contract, :day, :concept,
            :base, :amount, :twelfth, :kind))";

} // namespace

Dataset DaysAndBases::storedShares(const ContractKey& key, int prototype, Date payment) const {
    return gBoUsaFechaCausacion ? select(sharesOfAccrual, key, gExCodConc, prototype, payment, GDtFec_Cau2)
                                : select(QryValiBases, key, gExCodConc, prototype, payment);
}

void DaysAndBases::readStoredSharesAhead(const ContractKey& key, int prototype, Date payment) const {
    // The accrual date of a share is known only as it is stored.
    if (!gBoUsaFechaCausacion)
        readAhead(QryValiBases, sharesTables, key, gExCodConc, prototype, payment);
}

bool DaysAndBases::fBoBuscarBase(const ContractKey& key, int PSiCodBase, Date PDeFecProc, int PSiCodConc) const {
    // The concept is looked for among the rows and is no query parameter, so the same set of
    // shares answers for any concept of the base.
    return storedShares(key, PSiCodBase, PDeFecProc).locate("cod_conc", PSiCodConc);
}

void DaysAndBases::insertabases(const ContractKey& key, const BaseRow& row) {
    // gExCodConc goes into con_liqu, by which storedShares finds the row again; row.Pcodconc is
    // the concept whose share this is.
    executeUnanswered(std::nullopt, {"la base", gExCodConc}, QryNmbases, GStCodiUsua, now(), gStActEsta, key,
                      gStIndProceso, gExCodConc, row.Pcodprot, row.Pcodconc, row.Pvalbase, row.PDtFecbase,
                      row.PDtFecLiqu, leftmost(gStObserva, observationLength));
    commitOnOracle();

    // The settlement row is dated by PDtFecLiqu, not PDtFecbase, and repeats the share in its
    // three amounts: 1200 gives val_base, val_conc and val_doce 1200. Lookup and insert must agree
    // on kind, day and concept, or a repeat would go unnoticed.
    if (gBoInsertaBasld && !fBoBuscarBaseLD(key, gStTipProceso, row.PDtFecLiqu, row.Pcodconc))
        InsertaBaseLD(key, {.Pcodconc = row.Pcodconc,
                            .pExVBase = row.Pvalbase,
                            .pExValor = row.Pvalbase,
                            .pExDocea = row.Pvalbase,
                            .PDtFecbase = row.PDtFecLiqu,
                            .pChTipBase = gStTipProceso});
}

bool DaysAndBases::fBoBuscarBaseLD(const ContractKey& key, std::string_view PstTipBase, Date PDeFecProc,
                                   int PSiCodConc) const {
    // Oracle compares a fixed-length column with its padding.
    const bool padded = equalsIgnoringCase(gStDrvZen, "ORA");
    // Column and value are trimmed together: a contract stored as 12 plus blanks equals 12 only
    // when neither side keeps its padding.
    return !select(padded ? settlementBaseOfPaddedContract : settlementBase, key.company, key.employee,
                   padded ? trim(key.contract) : std::string_view(key.contract), PstTipBase, PSiCodConc, PDeFecProc)
                .isEmpty();
}

void DaysAndBases::InsertaBaseLD(const ContractKey& key, const SettlementBaseRow& row) {
    // Here PDtFecbase fills fec_liqu, the column that fBoBuscarBaseLD compares with its day.
    executeWrite(std::nullopt, QryInsBasLD, GStCodiUsua, now(), gStActEsta, key, row.PDtFecbase, row.Pcodconc,
                 row.pExVBase, row.pExValor, row.pExDocea, row.pChTipBase);
    commitOnOracle();
}

} // namespace nomina
