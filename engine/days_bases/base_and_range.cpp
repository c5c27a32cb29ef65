#include "engine/days_bases/days_and_bases.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace nomina {
namespace {

constexpr std::string_view QryNmBenes = R"(
    SELECT cod_prot, cod_rang FROM nm_benes WHERE cod_empr = :company AND cod_gpro = :employees AND cod_conc = :concept)";

/// A range table, with the brackets that hold a value if their bounds are included.
constexpr std::string_view bracketsAround = R"(
    SELECT ranges.inc_limi, ranges.inc_lims, bracket.val_inic, bracket.val_fina, bracket.val_rang, bracket.por_rang
      FROM nm_rango ranges
      LEFT JOIN nm_deran bracket ON bracket.cod_empr = ranges.cod_empr AND bracket.cod_rang = ranges.cod_rang
                                AND bracket.val_inic <= :sought AND bracket.val_fina >= :sought
     WHERE ranges.cod_empr = :company AND ranges.cod_rang = :code
     ORDER BY bracket.val_inic, bracket.val_fina)";

constexpr std::string_view bracketsFromTop = R"(
    SELECT val_inic, val_fina, val_rang, por_rang FROM nm_deran
     WHERE cod_empr = :company AND cod_rang = :code AND val_fina IS NOT NULL
     ORDER BY val_fina DESC, COALESCE(val_inic, 0))";

/// What a formula asks of its concept's base and range by naming a variable.
enum class Need : std::uint8_t {
    baseCode,  ///< The base prototype's code, and no work beyond finding it.
    baseValue, ///< The base itself, worked out over the prototype.
    bracket,   ///< The bracket of the range table that holds the range variable.
};

/// Every name whose answer depends on the base or the bracket: without it, the name reads 0 and the concept pays or
/// deducts as if there were no base. A new name that reads GExval_base, GExcod_base or the bracket belongs here.
constexpr std::array<std::string_view, 2> namesOfTheValue{
    "VAL_BASE",
    "VAL_BONI", // the bonus for services, a share of the base
};
constexpr std::array<std::string_view, 4> namesOfTheCode{
    "COD_BASE",
    "BAS_SINC", // the net of the prototype's concepts over the employee's contracts
    "DIA_FACT", // the novelties of the prototype's concepts, weighed by their balances
    "VAL_NETO", // the net of the prototype's concepts in the contract's pre-payroll
};
constexpr std::array<std::string_view, 4> namesOfTheBracket{"VAL_RANG", "POR_RANG", "INI_RANG", "FIN_RANG"};

struct NamesNeed {
    std::span<const std::string_view> names;
    Need need;
};

/// The value first, which asks for the most work: once anything is asked for, only the value adds to the work.
constexpr std::array namesThatNeed{NamesNeed{namesOfTheValue, Need::baseValue},
                                   NamesNeed{namesOfTheCode, Need::baseCode},
                                   NamesNeed{namesOfTheBracket, Need::bracket}};

/// What the formulas of a concept ask of its base and range.
class Needs {
public:
    bool has(Need need) const { return needed_[static_cast<std::size_t>(need)]; }
    bool any() const { return std::ranges::find(needed_, true) != needed_.end(); }
    void add(Need need) { needed_[static_cast<std::size_t>(need)] = true; }

private:
    std::array<bool, 3> needed_{};
};

constexpr std::string_view noBeneficiaries = "No existe un registro en beneficiarios especiales";
constexpr std::string_view noBenefits = "No existe un registro en beneficios especiales";

Bracket bracketOf(const Row& row) {
    return {row.number("val_inic"), row.number("val_fina"), row.number("val_rang"), row.number("por_rang")};
}

std::optional<Bracket> bracketHolding(const Dataset& table, Extended value) {
    const auto isStated = [&](std::string_view column) { return table.isYes(column) || table.is(column, "N"); };
    if (!isStated("inc_limi") || !isStated("inc_lims"))
        return Bracket{};
    for (const Row& row : table) {
        const Bracket bracket = bracketOf(row);
        if (!row.isNull("val_inic") && (row.isYes("inc_limi") || bracket.from < value) &&
            (row.isYes("inc_lims") || bracket.to > value))
            return bracket;
    }
    return std::nullopt;
}

/// Puts the prototype dataset back on its filter and its concept when the scope ends.
class PrototypePosition {
public:
    explicit PrototypePosition(Dataset& prototypes)
        : prototypes_(prototypes), filter_(prototypes.filter()),
          conceptCode_(prototypes.isOpen() ? prototypes.field("cod_conc") : Variant()) {}
    ~PrototypePosition() {
        prototypes_.setFilter(filter_);
        if (prototypes_.isOpen() && !conceptCode_.isNull())
            prototypes_.locate("cod_conc", conceptCode_);
    }
    PrototypePosition(const PrototypePosition&) = delete;
    PrototypePosition& operator=(const PrototypePosition&) = delete;

private:
    Dataset& prototypes_;
    std::string filter_;
    Variant conceptCode_;
};

/// The base prototype and the range table of one concept for one group of employees.
class BaseAndRange {
public:
    BaseAndRange(DaysAndBases& engine, const Row& conceptRow, int group, std::string_view whenGroupHasNone)
        : engine_(engine), concept_(conceptRow), group_(group), whenGroupHasNone_(whenGroupHasNone) {}

    /// Works out only what the formulas that value the concept name, `noveltyFormula` among them.
    void publish(const BaseRequest& request, const RunningTotals& totals, std::string_view noveltyFormula) {
        const Needs needs = needsOf(noveltyFormula);
        if (!needs.any()) {
            publishNothing(totals);
            return;
        }
        readGroupChoice();
        const int prototype = basePrototype();
        const PrototypePosition position(request.QryPrototipos);
        engine_.GExval_base = needs.has(Need::baseValue) ? engine_.pNmCalBase(request, prototype) : 0;
        publishRest(prototype, totals);
    }

    void publishWithCovidBase(const BaseRequest& request, const RunningTotals& totals, DateRange window) {
        readGroupChoice();
        const int prototype = basePrototype();
        engine_.GExbas_Co19 =
            hasBase() ? engine_.pNmCalBaseCo19(request.QryEmpleados, request.QryParametros, prototype, window) : 0;
        publishRest(prototype, totals);
    }

private:
    bool hasBase() const { return isYes(hasBase_, "man_base"); }
    bool hasRange() const { return isYes(hasRange_, "man_rang"); }
    bool hasOneBase() const { return isYes(hasOneBase_, "bas_unic"); }
    bool hasOneRange() const { return isYes(hasOneRange_, "ran_unic"); }
    /// A column of the concept read the first time it is asked for, so that a missing one fails where it always did.
    bool isYes(std::optional<bool>& kept, std::string_view column) const {
        if (!kept)
            kept = concept_.isYes(column);
        return *kept;
    }
    int conceptCode() const { return concept_.integer("cod_conc"); }

    /// What the concept's formulas ask for, of what it manages. The range variable counts too once there is work,
    /// since it is evaluated whenever the concept manages a range.
    Needs needsOf(std::string_view noveltyFormula) const {
        Needs needs;
        for (const auto& [names, need] : namesThatNeed) {
            if (needs.any())
                break;
            if ((need == Need::bracket ? hasRange() : hasBase()) &&
                engine_.anyItemInFormula(concept_, names, noveltyFormula))
                needs.add(need);
        }
        if (needs.any() && !needs.has(Need::baseValue) && hasRange() && hasBase()) {
            const std::string rangeVariable = concept_.text("var_rang");
            if (std::ranges::any_of(namesOfTheValue,
                                    [&](std::string_view name) { return contains(rangeVariable, name); }))
                needs.add(Need::baseValue);
        }
        return needs;
    }

    void readGroupChoice() {
        if ((!hasBase() || hasOneBase()) && (!hasRange() || hasOneRange()))
            return;
        groupChoice_ = engine_.select(QryNmBenes, engine_.gSmCodigoEmpresa, group_, conceptCode());
        if (groupChoice_.isEmpty())
            throw Error(std::string(whenGroupHasNone_));
    }

    int basePrototype() const {
        if (!hasBase())
            return 0;
        if (!hasOneBase())
            return groupChoice_.integer("cod_prot");
        if (concept_.isNull("cod_base"))
            throw Error(fmt::format("No Existe Còdigo de Prototipo de Base Para Conceptos {}", conceptCode()));
        return concept_.integer("cod_base");
    }

    int rangeTable() const {
        if (!hasOneRange())
            return groupChoice_.integer("cod_rang");
        if (concept_.isNull("cod_rang"))
            throw Error("Rango Para El Concepto No Definido.");
        return concept_.integer("cod_rang");
    }

    Extended rangeVariable() const {
        if (concept_.isNull("var_rang"))
            throw Error(fmt::format("No Existe Variable de Rango Definida En El Concepto {}", conceptCode()));
        // The marks of the last formula would turn this variable into a balance or a quantity.
        engine_.clearMarks();
        const TMathParser::Result result = engine_.MpsEvaluador.Parse(concept_.text("var_rang"));
        if (result.failed)
            throw Error("Existe error en la variable del rango");
        return concept_.is("uni_rang", "D") ? result.value * commercialYear : result.value;
    }

    /// The bracket comes last, because its variable may be the base or one of the totals.
    void publishRest(int prototype, const RunningTotals& totals) {
        engine_.publishTotals(totals);
        engine_.GExcod_base = prototype;
        if (!hasRange())
            return;
        const int table = rangeTable();
        publishBracket(engine_.PNmCalRango(table, rangeVariable()).value_or(Bracket{}));
    }

    void publishNothing(const RunningTotals& totals) {
        engine_.publishTotals(totals);
        engine_.GExcod_base = 0;
        engine_.GExval_base = engine_.GExval_ini1 = engine_.GExval_fin1 = 0;
        publishBracket({});
    }

    void publishBracket(const Bracket& bracket) {
        engine_.GExval_rang = bracket.value;
        engine_.GExpor_rang = bracket.percentage;
        engine_.GExval_inic = bracket.from;
        engine_.GExval_fina = bracket.to;
    }

    DaysAndBases& engine_;
    const Row& concept_;
    int group_;
    std::string_view whenGroupHasNone_;
    Dataset groupChoice_; ///< The NM_BENES row, read only when the concept leaves a choice to it.
    // The concept's switches, each read once.
    mutable std::optional<bool> hasBase_;
    mutable std::optional<bool> hasRange_;
    mutable std::optional<bool> hasOneBase_;
    mutable std::optional<bool> hasOneRange_;
};

} // namespace

void DaysAndBases::PNmCalBaseRango(const BaseRequest& request, const Row& conceptRow, const RunningTotals& totals,
                                   std::string_view noveltyFormula) {
    BaseAndRange(*this, conceptRow, request.QryEmpleados.integer("cod_gpro"), noBeneficiaries)
        .publish(request, totals, noveltyFormula);
}

void DaysAndBases::PNmCalBaseRangoInt(const BaseRequest& request, const Row& conceptRow, const RunningTotals& totals,
                                      int pSmCodGpro) {
    BaseAndRange(*this, conceptRow, pSmCodGpro, noBenefits).publish(request, totals, {});
}

void DaysAndBases::PNmCalBaseRangoCo19(const BaseRequest& request, const Row& conceptRow, const RunningTotals& totals,
                                       Date pDtFecInic) {
    BaseAndRange(*this, conceptRow, request.QryEmpleados.integer("cod_gpro"), noBeneficiaries)
        .publishWithCovidBase(request, totals, {pDtFecInic, request.PDtFecCont});
}

std::optional<Bracket> DaysAndBases::PNmCalRango(int PSiCodRang, Extended PDeValBusc) {
    // The bounds are stored as doubles, and a value must be able to equal one.
    const auto sought = static_cast<double>(PDeValBusc);
    const Dataset table = selectUnchanging(bracketsAround, sought, gSmCodigoEmpresa, PSiCodRang);
    if (table.isEmpty())
        throw Error("Error rango no existente. Verifique");
    const std::optional<Bracket> bracket = bracketHolding(table, sought);
    GExval_ini1 = bracket ? bracket->from : 0;
    GExval_fin1 = bracket ? bracket->to : 0;
    return bracket;
}

Bracket DaysAndBases::CalcularValorFinalRango(int PSiCodRang) {
    const Bracket top = bracketOf(selectUnchanging(bracketsFromTop, gSmCodigoEmpresa, PSiCodRang));
    GExpor_mran = top.percentage;
    return top;
}

} // namespace nomina
