/*
 * Reads a concept's value, quantity or balance from the lists that the run holds in memory, and
 * combines it with what the database has stored. The in-memory sums share listSum, where a pointer
 * to a member of TDatosLiq selects the figure. LeerConceptoPrenoAndLiqui decides from the marks
 * and the run's flags whether the answer comes from the lists, the stored rows or both.
 */
#include "engine/foundation/foundation.hpp"

#include <algorithm>

namespace nomina {
namespace {

constexpr std::string_view QryNmCalConcAbr = R"(
    SELECT fec_inic, can_acum FROM nm_preno
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
       AND fec_acum BETWEEN :from AND :to)";

// A concept may have several records, and all of them count; with none the sum is 0.
Extended listSum(const ConceptList& records, int conceptCode, Extended TDatosLiq::*figure) {
    Extended sum = 0;
    for (const TDatosLiq& record : records) {
        if (record.lSiCodConc == conceptCode)
            sum += record.*figure;
    }
    return sum;
}

/// The quantity of the period's pre-payroll rows that start in one part of it. Its first part also takes earlier ones.
Extended quantityOfPart(const Foundation& engine, const ContractKey& key, int conceptCode, DateRange part) {
    const DateRange period{engine.gDtFecInip, engine.gDtFecFinp};
    Extended quantity = 0;
    for (const Row& row : engine.select(QryNmCalConcAbr, key, conceptCode, period)) {
        const Date start = row.date("fec_inic");
        // For a period from the 1st to the 30th, a row that started on the 28th of the month
        // before counts in the part 1 to 15, whose start is the period's own, and not in the part
        // 16 to 30.
        if (start <= part.to && (start >= part.from || part.from == period.from))
            quantity += row.number("can_acum");
    }
    return quantity;
}

} // namespace

Extended Foundation::PNmLeerLiqConcepto(int PSiCodConc, Marks marks) const {
    // When both marks are set, the balance wins.
    const auto figure = marks.balance    ? &TDatosLiq::LExSalConc
                        : marks.quantity ? &TDatosLiq::LExCanConc
                                         : &TDatosLiq::LExValLiqu;
    return LstConceptos == nullptr ? 0 : listSum(*LstConceptos, PSiCodConc, figure);
}

Extended Foundation::PNmLeerLiqUltConc(int PSiCodConc) const {
    if (LstConceptos == nullptr)
        return 0;
    // Searching from the end makes the first match the record added last.
    const auto last =
        std::ranges::find(LstConceptos->rbegin(), LstConceptos->rend(), PSiCodConc, &TDatosLiq::lSiCodConc);
    return last == LstConceptos->rend() ? 0 : last->LExValLiqu;
}

Extended Foundation::PNmLeerSaldConcepto(int PSiCodConc) const {
    return listSum(GLsNomina, PSiCodConc, &TDatosLiq::LExSalConc);
}

Extended Foundation::PNmLeerCantConcepto(int PSiCodConc) const {
    return listSum(GLsNomina, PSiCodConc, &TDatosLiq::LExCanConc);
}

Extended Foundation::PNmLeerValoConcepto(int PSiCodConc) const {
    return listSum(GLsNomina, PSiCodConc, &TDatosLiq::LExValLiqu);
}

Extended Foundation::LeerConceptoPrenoAndLiqui(const ContractKey& key, int PSiCodConc, DateRange window, Marks marks) {
    if (marks.quantity) {
        // Here the stored rows alone give the quantity, and the run's list is not added.
        if (!GInser_list && !GboLiqDefi && GBoIndAump && gStDrvZen == "ORA")
            return quantityOfPart(*this, key, PSiCodConc, window);
        return ProcStpCanConc(key, PSiCodConc, window) + PNmLeerLiqConcepto(PSiCodConc, marks);
    }
    // With GInser_list set, a balance goes on to the last line instead: the stored plain sum plus
    // the balances in LstConceptos.
    if (marks.balance && !GInser_list)
        return PNmLeerSaldConcepto(PSiCodConc);
    return ProcStpPromConc(key, PSiCodConc, plainSum, window) + PNmLeerLiqConcepto(PSiCodConc, marks);
}

void Foundation::NivelDeEnde_ConcPreLiquidados(const Row& conceptRow, Dataset& QryPrenoExi) {
    // A successful locate leaves the dataset on the concept's row, from which val_acum is read
    // below.
    if (!QryPrenoExi.locate("cod_conc", conceptRow.integer("cod_conc")))
        return;
    if (isDeduction(conceptRow))
        gDeTotDeduNiv_Ende += QryPrenoExi.number("val_acum");
    else if (isEarning(conceptRow))
        gDeTotDeveNiv_Ende += QryPrenoExi.number("val_acum");
}

Extended Foundation::FnNmValorConcepto(int pInCodConc, std::string_view PStTipConc, Extended PExPorProm) const {
    // Values of 150 and 50 at 10 per cent give 20, or -20 when the type is "E".
    const Extended share = percentOf(listSum(GlsConcLiq, pInCodConc, &TDatosLiq::LExValLiqu), PExPorProm);
    return PStTipConc == "E" ? -share : share;
}

} // namespace nomina
