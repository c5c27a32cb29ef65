/*
 * Works out the tax withheld on a contract's pay, and one contract's share of a withholding total.
 * pNmCalRetefuente brings the base to a month, takes off the declared deductions, then either
 * searches the bracket table or applies the percentage that came back with those deductions.
 * CalPorcReteMultContr is a separate path that rounds through RedondearRete and can leave its
 * income in an engine field.
 */
#include "engine/liquidation/liquidation.hpp"

#include <cmath>

namespace nomina {
namespace {

constexpr char byRangeTable = '1';
constexpr char byBracketPercentage = 'P';
constexpr int monthsPerSemester = 6;

/// The contract row of the last run, when it is the one asked about.
const Row* publishedRowOf(const Liquidation& engine, const ContractKey& key) {
    const Dataset* row = engine.QryVarEmple;
    // The result points at the dataset itself, so it holds only while QryVarEmple stays open on
    // that row.
    return row != nullptr && row->isOpen() && engine.runContract() == key ? row : nullptr;
}

Deductions declaredDeductions(Liquidation& engine, const WithholdingRequest& request, Extended monthlyBase) {
    if (!request.PChDisCert)
        return {};
    return engine.pNmDisRetefuente({.key = request.key,
                                    .PDeSalMaxd = request.PDeSalMaxd,
                                    .PDeSalRetf = request.PDeDiaDism,
                                    .PSiNumSeme = request.PSiNumSeme,
                                    .PDtFecAcum = request.PDtFecAcum,
                                    .PDeValBase = monthlyBase,
                                    .PDePorMaxd = request.PDePorMaxd,
                                    .PChComPara = request.PChComPara,
                                    .PDeTotDeve = request.PDeTotDeve,
                                    .QryEmplead = publishedRowOf(engine, request.key)});
}

/// The table is searched with a month's base; its rate then applies to the base of the days really paid.
Withholding fromTable(Liquidation& engine, const WithholdingRequest& request, Extended monthlyBase, Extended base) {
    const std::optional<Bracket> bracket = engine.PNmCalRango(request.PSiCodRang, monthlyBase);
    const Bracket top = engine.CalcularValorFinalRango(request.PSiCodRang);
    if (bracket) {
        const bool byPercentage = request.PChTipValo == byBracketPercentage;
        return {byPercentage ? percentOf(base, bracket->percentage) : bracket->value, bracket->percentage, base};
    }
    // No bracket matched, yet the base is not past the table's end: only the base is filled in.
    if (monthlyBase <= top.to)
        return {.PDeBaseRet = base};
    // With top.to 1000, top.value 100, PDePorExet 20 and a monthly base of 2000, the tax is 300
    // and the rate 15, so a paid base of 1000 yields 150.
    const Extended monthlyTax = top.value + percentOf(monthlyBase - top.to, request.PDePorExet);
    const Extended rate = divideOrZero(monthlyTax, monthlyBase) * 100;
    return {percentOf(base, rate), rate, base};
}

} // namespace

Withholding Liquidation::pNmCalRetefuente(const WithholdingRequest& request) {
    const bool usesTable = request.PChTipRete == byRangeTable;
    const Extended days = request.PDeDiaBase;
    // Requiring days above 0 also keeps the division below from dividing by zero.
    const bool projected = usesTable && days > 0 && days < commercialMonth;
    const Extended monthlyBase = projected ? request.PDeValBase / days * commercialMonth : request.PDeValBase;

    const Deductions deductions = declaredDeductions(*this, request, monthlyBase);
    // The deduction is a monthly figure, so only the paid days' part comes off here. If
    // commercialMonth is 30, a deduction of 600 over 10 days takes off 200, while the table search
    // subtracts all 600 from the projected base.
    const Extended base = request.PDeValBase - deductions.PDeDisRete / commercialMonth * days;
    if (usesTable)
        return fromTable(*this, request, monthlyBase - deductions.PDeDisRete, base);
    return {percentOf(base, deductions.PDePorRete), deductions.PDePorRete, base};
}

Extended Liquidation::CalPorcReteMultContr(const WithholdingShareRequest& request) {
    const Extended income = request.pingtemp > 0 ? request.pingtemp - request.pvaltoan : request.pingtemp;
    if (request.ptiprete.empty() || request.ptiprete == "O")
        gEXValTAnOr = income;
    else if (request.ptiprete == "M")
        gExValTAnMi = income;

    // An income of 300 out of 1000, with 50 withheld in total, bears 15 before rounding.
    const Extended share = request.pingtota > 0 ? income * request.ptotrete / request.pingtota : 0;
    return RedondearRete(share, withholdingPower(share));
}

Extended Liquidation::RedondearRete(Extended pExNumero, int pSmPotenciaDiez) {
    const Extended unit = std::pow(10.0L, pSmPotenciaDiez);
    const Extended units = pExNumero / unit;
    if (pSmPotenciaDiez >= 0 && pSmPotenciaDiez <= thousands)
        return roundHalfDown(units) * unit;
    const Extended whole = roundTowardZero(units);
    // Exponents outside 0 to thousands round up: at -1, 12.34 becomes 12.4 and -12.34 becomes
    // -12.3. The nearlyEqual test stops floating-point noise from adding a whole unit.
    return (units > whole && !nearlyEqual(units, whole) ? whole + 1 : whole) * unit;
}

int Liquidation::CalSemestreProc(Date PDtFecAcum) {
    return PDtFecAcum.month() <= monthsPerSemester ? 1 : 2;
}

} // namespace nomina
