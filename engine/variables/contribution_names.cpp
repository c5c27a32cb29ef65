/*
 * Answers formula names about the contract's pension and family funds, its work centre, and the
 * contribution bases of earlier months. The fund handlers query by the run's contract and settle
 * on one row, through the query's order and a check of its validity dates. The pension names share
 * one query and one template, and differ only in the columns they read. Family fund, work centre
 * and monthly bases are kept behind flags, while pension figures and the integrated salary are
 * read at each request.
 */
#include "engine/variables/built_in.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <algorithm>

namespace nomina {
namespace {

// Of several validities of one fund, the one in force comes first.
constexpr std::string_view pensionFunds = R"(
    SELECT a.tip_enti, a.cla_cuen, b.fec_inic, b.fec_fina, b.por_apor, b.por_prim, b.val_topr,
           b.fec_invi, b.fec_fivi, b.por_coms, b.por_prse, b.val_tope
      FROM nm_cuent a
      JOIN nm_entid b ON b.cod_empr = a.cod_empr AND b.tip_enti = a.tip_enti AND b.cod_enti = a.cod_enti
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.nro_cont = :contract
       AND UPPER(a.tip_enti) = 'AFP' AND b.cod_sucu = 0
     ORDER BY a.cod_enti, COALESCE(a.cla_cuen, 'Z'),
              CASE WHEN (a.cla_cuen = 'C' AND b.fec_inic <= :held AND b.fec_fina >= :held)
                     OR (a.cla_cuen = 'M' AND b.fec_invi <= :held AND b.fec_fivi >= :held) THEN 0 ELSE 1 END,
              CASE WHEN b.fec_inic IS NULL THEN 1 ELSE 0 END, b.fec_inic DESC,
              CASE WHEN b.fec_invi IS NULL THEN 1 ELSE 0 END, b.fec_invi DESC)";

// familyFund relies on this order. The lowest cod_enti comes first, a missing one sorting as 0,
// and within a fund the newest date leads and undated rows close the list.
constexpr std::string_view QryNmCuent = R"(
    SELECT por_tccf, fec_tccf, por_bssc FROM nm_cuent
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND tip_enti = 'CCF'
     ORDER BY COALESCE(cod_enti, 0), CASE WHEN fec_tccf IS NULL THEN 1 ELSE 0 END, fec_tccf DESC)";

constexpr std::string_view QryNmCentp = R"(
    SELECT tar_atep, cla_ries FROM nm_centp WHERE cod_empr = :company AND cod_cenp = :centre)";

// The block must match both dates exactly. The highest salary comes first because integratedSalary
// reads only the first row.
constexpr std::string_view integratedSalaryOfBlock = R"(
    SELECT val_sdis FROM nm_sadin
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_inic = :first AND fec_fina = :last
     ORDER BY COALESCE(val_sdis, 0) DESC)";

/// CLA_CUEN, which tells the columns of the fund that apply to an account.
enum class AccountClass : char { c = 'C', m = 'M' };

/// A figure of a pension fund, as its column for each class of account.
struct FundFigure {
    // Both names are columns of pensionFunds, so a new figure needs its columns in that query as
    // well.
    std::string_view ofClassC;
    std::string_view ofClassM;
    bool needsCapitals = false; ///< An account of type "afp" is no pension fund for this figure.
};

// These stand at namespace scope because ofPensionFund takes them as reference template arguments,
// which need objects of static storage.
constexpr FundFigure contributionRate{.ofClassC = "por_apor", .ofClassM = "por_coms", .needsCapitals = true};
constexpr FundFigure premiumRate{.ofClassC = "por_prim", .ofClassM = "por_prse"};
constexpr FundFigure contributionTop{.ofClassC = "val_topr", .ofClassM = "val_tope"};

Extended figureInForce(const Row& fund, const FundFigure& figure, Date date) {
    // An enum with a fixed underlying type can hold any letter, so an account class other than C
    // or M matches no case and gives 0.
    switch (AccountClass{fund.letter("cla_cuen")}) {
    // Each class has its own pair of validity dates as well as its own column. POR_APOR reads
    // por_apor within fec_inic and fec_fina for class C, but por_coms within fec_invi and fec_fivi
    // for class M.
    case AccountClass::c: return fund.range("fec_inic", "fec_fina").contains(date) ? fund.number(figure.ofClassC) : 0;
    case AccountClass::m: return fund.range("fec_invi", "fec_fivi").contains(date) ? fund.number(figure.ofClassM) : 0;
    }
    return 0;
}

// A row of the table holds a bare function pointer, with no room for the figure. As a template
// argument it gives each figure a handler of its own.
template <const FundFigure& figure>
Answer ofPensionFund(Variables& engine) {
    // The first row that qualifies decides, even when it is out of force and gives 0; later rows
    // are not tried. That is why the query puts the validity in force at the head of its fund and
    // account class.
    for (const Row& fund : engine.select(pensionFunds, engine.runContract(), engine.GDtFec_liqu)) {
        if (!figure.needsCapitals || fund.is("tip_enti", "AFP"))
            return figureInForce(fund, figure, engine.GDtFec_liqu);
    }
    // No fund at all answers nothing, which stays distinct from the 0 of a fund that is out of
    // force.
    return std::nullopt;
}

/// A fund's rate takes effect the day after its date.
bool isInForce(const Row& validity, Date periodEnd) {
    // The comparison is strict: for a period that ends on 30 June, a rate dated 29 June applies
    // and one dated 30 June does not yet.
    return validity.date("fec_tccf") < periodEnd;
}

/// The latest of the fund's validities that is in force at the period end; without one, the latest of all.
Row familyFund(const Dataset& validities, Date periodEnd) {
    for (const Row row : validities) {
        if (isInForce(row, periodEnd))
            return row;
    }
    // The caller must test the row again if validity matters to it, since this one is not in
    // force.
    return validities.rowAt(0);
}

Extended familyFundRate(Variables& engine) {
    const Dataset validities = engine.select(QryNmCuent, engine.runContract());
    const Row fund = familyFund(validities, engine.GDtFec_fina);
    // The second test turns the fallback row of familyFund into a rate of 0, so a rate dated in
    // the future is not applied early.
    return isInForce(fund, engine.GDtFec_fina) ? fund.number("por_tccf") : 0;
}

Extended familyFundBaseShare(Variables& engine) {
    const Dataset validities = engine.select(QryNmCuent, engine.runContract());
    const Row fund = familyFund(validities, engine.GDtFec_fina);
    // Unlike the rate, the share is taken from the fallback row too, whether or not it is in force
    // yet. Without any row the answer is 0.
    return validities.isEmpty() ? 0 : std::max(fund.number("por_bssc"), engine.gExTopIngre);
}

Extended baseOfMonthBefore(const Variables& engine, Date date) {
    return engine.CalcularBaseMesAnteriorAutol(engine.runEmployee(), engine.companyParameters(), date).base;
}

Extended previousMonthBase(Variables& engine) {
    return baseOfMonthBefore(engine, engine.GDtFec_fina);
}

/// The month in the company's variable IBC_MESE; nothing when it names none, or the database has no such variables.
std::optional<int> chosenMonth(const Variables& engine) {
    try {
        // Text that is no integer and numbers outside 1 to 12 both count as no month, which keeps
        // Date from being built with an invalid one.
        const auto month = parseInteger(engine.CalcularValorvariableglobal("IBC_MESE", "S").textView());
        if (!month || *month < january || *month > december)
            return std::nullopt;
        return static_cast<int>(*month);
    } catch (const MissingObjectError&) {
        return std::nullopt;
    }
}

Extended baseBeforeChosenMonth(Variables& engine) {
    const Date periodEnd = engine.GDtFec_fina;
    const std::optional<int> month = chosenMonth(engine);
    // The engine looks one month back from the date it gets. For a period that ends on 31 March
    // 2024, an IBC_MESE of 2 passes 29 February and so yields January's base. Without a chosen
    // month the answer equals that of IBC_MANS.
    return baseOfMonthBefore(engine, month ? UltimoDiaDelMes(Date(periodEnd.year(), *month, 1)) : periodEnd);
}

Answer integratedSalary(Variables& engine) {
    const Dataset block = engine.select(integratedSalaryOfBlock, engine.runContract(),
                                        Variables::FechasBimestreAnterior(engine.GDtFec_liqu));
    // A block without a row answers nothing, not a salary of 0.
    return block.isEmpty() ? std::nullopt : Answer(block.number("val_sdis"));
}

template <auto member>
Answer ofWorkCentre(Variables& engine) {
    // One query settles both figures, and the flag goes up only after both are stored, so a failed
    // read leaves neither name with a half-filled pair.
    once(engine.gBoCentp, [&] {
        const Dataset centre =
            engine.select(QryNmCentp, engine.gSmCodigoEmpresa, engine.runEmployee().integer("cod_cenp"));
        engine.gExTarAtep = centre.number("tar_atep");
        engine.gInClaRies = centre.integer("cla_ries");
    });
    return engine.*member;
}

// IBC_MANS and IBC_MESG need separate flags and fields, because the chosen month can give them
// different bases in the same run.
constexpr BuiltIn names[] = {
    // The contract's funds and work centre.
    {"POR_APOR", ofPensionFund<contributionRate>},
    {"POR_PRIM", ofPensionFund<premiumRate>},
    {"VAL_TOPR", ofPensionFund<contributionTop>},
    {"POR_BSSC", cached<&Variables::gBoPor_Bssc, &Variables::gExPor_Bssc, familyFundBaseShare>},
    {"POR_CAJA", cached<&Variables::gBoPor_Caja, &Variables::gExPor_Caja, familyFundRate>},
    {"CLA_RIES", ofWorkCentre<&Variables::gInClaRies>},
    {"TAR_ATEP", ofWorkCentre<&Variables::gExTarAtep>},

    // Bases of earlier months.
    {"IBC_MANS", cached<&Variables::gBoIbcMans, &Variables::gExMesAnte, previousMonthBase>},
    {"IBC_MESG", cached<&Variables::gBoIbcMang, &Variables::gExMesGlob, baseBeforeChosenMonth>},
    {"SDI_VALO", integratedSalary},

    // The client's figures.
    {"APO_ESIN", field<&Variables::gExValApoEsin>},
    {"VAL_APOB", field<&Variables::gExVal_Apob>},
    {"VAL_APOR", field<&Variables::gExVal_Apor>},
};

} // namespace

BuiltIns contributionNames() {
    return names;
}

} // namespace nomina
