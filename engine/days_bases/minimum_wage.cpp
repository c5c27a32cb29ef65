/*
 * Works out what depends on the minimum wage: its value at a date, how many minimum wages a base
 * stands for, the contribution due, and whether a worker's base stays within the exoneration top.
 * Wage tables have a header in nm_salmi and lines in nm_dsalm, joined by company and rmt_salm. The
 * header's tip_regi carries the number of wages, which tableKey writes and wagesOf reads back.
 * Contributions come from a table where one matches and are rounded otherwise. The exoneration
 * check instead values a prototype through ProcStpCalBase and compares it with a top built from
 * nm_param.
 */
#include "engine/days_bases/days_and_bases.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

/// The base of one minimum wage for a whole month, the newest table first.
constexpr std::string_view QrySalmiVige = R"(
    SELECT a.fec_iniv, a.fec_finv, b.bas_coti
      FROM nm_salmi a JOIN nm_dsalm b ON b.cod_empr = a.cod_empr AND b.rmt_salm = a.rmt_salm
     WHERE a.cod_empr = :company AND a.tip_regi = 'SM1' AND b.dia_coti = 30
     ORDER BY CASE WHEN a.fec_iniv IS NULL THEN 1 ELSE 0 END, a.fec_iniv DESC, COALESCE(b.bas_coti, 0))";

// Both tables have a tip_regi: the header's, returned as num_smlv, tells the number of wages,
// while :regime filters the one on the lines.
constexpr std::string_view QrySalmiNumSmlv = R"(
    SELECT a.tip_regi AS num_smlv, b.dia_coti, b.bas_coti
      FROM nm_salmi a JOIN nm_dsalm b ON b.cod_empr = a.cod_empr AND b.rmt_salm = a.rmt_salm
     WHERE a.cod_empr = :company AND :processed BETWEEN a.fec_iniv AND a.fec_finv AND b.tip_regi = :regime
     ORDER BY a.rmt_salm)";

// Where validity ranges overlap, the table that began last comes first, and rmt_salm settles ties.
constexpr std::string_view QryNmSalmi = R"(
    SELECT rmt_salm FROM nm_salmi
     WHERE cod_empr = :company AND tip_regi = :wages AND :processed BETWEEN fec_iniv AND fec_finv
     ORDER BY fec_iniv DESC, rmt_salm)";

constexpr std::string_view QryNmDsalm = R"(
    SELECT bas_coti, val_coti FROM nm_dsalm
     WHERE cod_empr = :company AND rmt_salm = :tableNumber AND tip_regi = :regime AND dia_coti = :days
     ORDER BY COALESCE(bas_coti, 0), COALESCE(val_coti, 0))";

constexpr std::string_view exonerationSettings =
    "SELECT por_medu, exe_tret, sal_minl FROM nm_param WHERE cod_empr = :company";

constexpr std::string_view QryNmTipex = "SELECT red_tipe FROM nm_tipex WHERE cod_empr = :company AND cod_tipe = :kind";

constexpr std::string_view prototypePercentage =
    "SELECT por_base FROM nm_tprot WHERE cod_empr = :company AND cod_prot = :prototype";

// emp_salu follows the contract's cod_gpro while emp_mefa is the company's, so the contract
// decides only one of the two percentages.
constexpr std::string_view healthPercentages = R"(
    SELECT b.emp_salu, c.emp_mefa
      FROM nm_contr a
      JOIN nm_passo b ON b.cod_empr = a.cod_empr AND b.cod_gpro = a.cod_gpro
      JOIN nm_param c ON c.cod_empr = a.cod_empr
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract)";

// The values of these two flags are prototype numbers, which exonerationBase reads as integers.
constexpr std::string_view integralPrototypeFlag = "Z0000001";
constexpr std::string_view ordinaryPrototypeFlag = "Z0000002";
constexpr std::string_view employerShareFlag = "Z0000023";

/// The numbers of minimum wages whose contributions are read from tables.
constexpr std::array<Extended, 3> tabulatedWages{1, 25, 45};

/// How NM_SALMI names the table of so many minimum wages, in three characters: "SM1", "S25".
std::string tableKey(int wages) {
    return fmt::format("{}{}", wages < 10 ? "SM" : "S", wages);
}

// Takes its argument by value because it strips it to its digits: "S25" gives 25, and a key that
// yields no number gives 0.
int wagesOf(std::string tableKey) {
    std::erase_if(tableKey, [](char character) { return character < '0' || character > '9'; });
    return static_cast<int>(parseInteger(tableKey).value_or(0));
}

/// The minimum wage of the table in force at a date or, when there is none, of the oldest.
std::optional<Extended> tabulatedWage(const DaysAndBases& engine, Date date) {
    Dataset tables = engine.select(QrySalmiVige, engine.gSmCodigoEmpresa);
    for (const Row& table : tables) {
        // A table in force whose base is null is passed over, so an older one that covers the same
        // date can still answer.
        if (table.range("fec_iniv", "fec_finv").contains(date) && !table.isNull("bas_coti"))
            return table.number("bas_coti");
    }
    // The query sorts tables without a start date behind all dated ones, so such a table, if there
    // is one, becomes the fallback.
    tables.last();
    return tables.isNull("bas_coti") ? std::nullopt : std::optional(tables.number("bas_coti"));
}

std::optional<Contribution> tabulatedContribution(const DaysAndBases& engine, const ContributionRequest& request) {
    // The comparison is exact: 25 looks for a table, while 2 or 25.5 goes straight to rounding.
    // The wholePart below therefore drops nothing.
    if (std::ranges::find(tabulatedWages, request.pDoNumSmlv) == tabulatedWages.end())
        return std::nullopt;
    const int company = engine.gSmCodigoEmpresa;
    const Dataset table =
        engine.select(QryNmSalmi, company, tableKey(wholePart(request.pDoNumSmlv)), request.pDtFecProc);
    if (table.isEmpty())
        return std::nullopt;
    const Dataset line =
        engine.select(QryNmDsalm, company, table.integer("rmt_salm"), request.pStTipRegiCOTI, request.pSmNumDias);
    if (line.isEmpty())
        return std::nullopt;
    return Contribution{Contribution::Source::table, line.number("bas_coti"), line.number("val_coti")};
}

/// The worker's base, by the prototype that the company has set for the type of salary.
Extended exonerationBase(DaysAndBases& engine, const ExonerationRequest& request) {
    const bool integral = equalsIgnoringCase(trim(request.pStTipSala), "I");
    const auto flag = parseInteger(engine.ObtValLumiFlag(integral ? integralPrototypeFlag : ordinaryPrototypeFlag));
    const int prototype = Variant(flag.value_or(0)).asInteger();
    // A flag that does not read as a number has become 0 by now and is stopped here too.
    if (prototype <= 0)
        throw Error("No se ha establecido un prototipo de base para validación del tope de salarios mínimos.");

    const Extended base = engine.ProcStpCalBase(request.key, prototype, request.window).PDeValBase;
    const Dataset header = engine.select(prototypePercentage, request.key.company, prototype);
    if (header.isNull("por_base"))
        throw Error("Prototipo de base para validación del tope de salario mínimo sin un porcentaje válido");
    return percentOf(base, header.number("por_base"));
}

} // namespace

// A zero date means today. The parameters only decide whether a current wage is configured; its
// amount comes from gDoValSmlv, and without a configured one it is 0.
Extended DaysAndBases::ObtSalMinlVige(const Dataset* pQryParametros, Date pDtFecVige) const {
    const Date today = now().atMidnight();
    const Date date = pDtFecVige.isZero() ? today : pDtFecVige;
    try {
        const bool configured = pQryParametros != nullptr && pQryParametros->isOpen() &&
                                pQryParametros->hasField("sal_minl") && !pQryParametros->isNull("sal_minl");
        const Extended current = configured ? gDoValSmlv : 0;
        // Years are compared, not dates: with today in 2024, 1 January 2024 takes the current wage
        // and 31 December 2023 looks for a table, falling back on the current wage if none has a
        // value.
        return date.year() >= today.year() ? current : tabulatedWage(*this, date).value_or(current);
    } catch (const Error& failure) {
        throw Error(fmt::format("Error al calcular valor de salario mínimo vigente. Error: {}", failure.what()));
    }
}

// Returns the number of wages of the first line that matches the base. A number of wages of 0 or
// less accepts every table, and negative days accept every line, whereas 0 days asks for lines of
// exactly 0 days.
int DaysAndBases::CalNumSmlvConBaseNmSalm(const TabulatedBaseSearch& search) const {
    // Both sides get the same rounding, so a calculated base still meets its tabulated one when
    // they differ only by what the rounding removes.
    const auto rounded = [&](Extended base) { return RedondearFloat(base, search.pSmPotenciaDiez); };
    for (const Row& line : select(QrySalmiNumSmlv, gSmCodigoEmpresa, search.pDtFecProc, search.pStTipRegi)) {
        const bool rightTable = search.pInNumSmlv <= 0 || line.is("num_smlv", tableKey(search.pInNumSmlv));
        const bool rightDays = search.pInDiaTrab < 0 || line.field("dia_coti") == Variant(search.pInDiaTrab);
        if (rightTable && rightDays && rounded(line.number("bas_coti")) == rounded(search.pExBase))
            return wagesOf(line.text("num_smlv"));
    }
    // Without a match, 0 days hands back the number that the caller gave; for other days, 0 means
    // that nothing was found.
    return search.pInDiaTrab == 0 ? search.pInNumSmlv : 0;
}

Contribution DaysAndBases::RedondearAporte(const ContributionRequest& request) const {
    if (const auto tabulated = tabulatedContribution(*this, request))
        return *tabulated;
    return {.source = Contribution::Source::rounded,
            .base = RedondearFloat(request.pDoBase, request.pSmPotenciaDiezBase),
            .value = RedondearFloat(request.pDoValor, request.pSmPotenciaDiezValor)};
}

// Gives a default result when the company has not set por_medu to 1 or the contributor type is
// unknown. These checks come before the base is valued, so a missing prototype raises an error
// only where the exoneration applies.
TCreeParams DaysAndBases::CreeVerifExonerado(const ExonerationRequest& request) {
    const Dataset company = select(exonerationSettings, request.key.company);
    if (company.number("por_medu") != 1)
        return {};
    const Dataset contributor = select(QryNmTipex, request.key.company, request.pSmPenTipo);
    if (contributor.isEmpty())
        return {};

    const Extended base = exonerationBase(*this, request);
    // Dividing last keeps a whole month's top exact, and a base right on it is exonerated.
    const Extended top = company.number("exe_tret") * company.number("sal_minl") * request.lDoDiaTrab / commercialMonth;
    // With 10 wages of 1,000,000, 15 days and a commercialMonth of 30, the top is 5,000,000: a
    // base of 5,000,000 is exonerated, and one of 5,000,001 sets FBoApoPatr instead.
    TCreeParams result{
        .FBoExonera = base <= top,
        .FDoTopSmlv = static_cast<double>(company.number("exe_tret")),
        .FBoRedondA = contributor.isYes("red_tipe"),
        .FBoRedondSS = true,
        .FBoApoPatr = base > top,
        .FDoValBase = static_cast<double>(base),
    };
    // With this flag on, FBoRedondSS stops being fixed at true and follows the contributor type,
    // and the employer's share is the difference of two percentages: 12 less 4 gives 8.
    if (ObtValLumiFlag(employerShareFlag) == "S") {
        const Dataset health = select(healthPercentages, request.key);
        result.FBoRedondSS = result.FBoRedondA;
        result.FDoPorPatr = static_cast<double>(health.number("emp_mefa") - health.number("emp_salu"));
    }
    return result;
}

} // namespace nomina
