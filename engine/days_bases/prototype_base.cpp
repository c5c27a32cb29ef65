#include "engine/days_bases/base_lines.hpp"
#include "platform/core/errors.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace nomina {
namespace {

/// The concepts that were paid in a window, and those of the prototype whose kind does not depend on that.
const std::string conceptsWithValues = overPaidRows(R"(
    SELECT DISTINCT cod_conc FROM @paid
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_acum BETWEEN :first AND :last)") +
                                       R"(
     UNION ALL
    SELECT cod_conc FROM nm_proto
     WHERE cod_empr = :company AND cod_prot = :prototype AND tip_prom IN ('A', 'U', 'H', 'T', 'R', 'M'))";

constexpr std::array<std::string_view, 10> voluntaryContributionColumns{"cod_capv", "cod_cpv1", "cod_ccfo", "cod_ccf1",
                                                                        "cod_ccf2", "cod_avp1", "cod_avp2", "cod_fcp1",
                                                                        "cod_fcp2", "cod_fcp3"};

/// Opens the companion's prototype rows under their new filter, which then sees them once, and not also under the one
/// that they had. That one, switched on over the same columns, holds for them; a failed opening leaves it as it was.
void openFiltered(DaysAndBases& engine, SQuery& query, int prototype, std::string_view filter) {
    const std::string before = query.filter();
    query.close();
    query.filterBy(filter);
    try {
        query.open({engine.gSmCodigoEmpresa, prototype});
    } catch (...) {
        query.setFilter(before);
        throw;
    }
}

void showPrototype(DaysAndBases& engine, Dataset& lines, int prototype, std::string_view condition) {
    SQuery& query = engine.companion().QryPrototipos;
    const bool isOpenOnIt = query.isOpen() && query.parameter("PSiCodEmpr") == Variant(engine.gSmCodigoEmpresa) &&
                            query.parameter("PSiCodProt") == Variant(prototype);
    // Put together plainly: this runs for every base of every contract.
    std::string filter = "cod_prot = " + std::to_string(prototype);
    if (!condition.empty())
        filter.append(" and ").append(condition);
    // A condition of the caller's may be in error, and must then leave the rows opened under the filter that they had.
    if (!isOpenOnIt && &lines == &query && query.isOpen() && query.isFiltered() && condition.empty()) {
        openFiltered(engine, query, prototype, filter);
    } else {
        if (!isOpenOnIt)
            query.open({engine.gSmCodigoEmpresa, prototype});
        lines.filterBy(filter);
    }
    if (lines.isEmpty())
        throw Error(fmt::format("Código de base = {} No encontrado\r"
                                "Verifique Información General del Empleado\r"
                                " en Conceptos, Prototipos, Tipos de Prototipos.\r"
                                "Posiblemente No Existe Relación Conceptos/Prototipo!!!",
                                prototype));
}

DateRange averagingWindow(const DaysAndBases& engine, const BaseRequest& request, const Row& prototype) {
    // A definitive service bonus counts back from the liquidation, and still takes in what is paid after it.
    const Date end = request.PDtFecCont;
    const Date anchor = engine.gBoPrimaDefinitiva ? std::min(end, engine.GDtFec_liqu) : end;
    DateRange window = windowOfBase(engine, request.QryEmpleados, WindowUnit{prototype.letter("uni_prom")},
                                    prototype.integer("ran_prom"), anchor);
    window.to = end;

    if (engine.gBoUsaFechaIniMboni)
        window.from = std::max(window.from, engine.GDtFec_Mbon);
    if (engine.gBoUsaFechaIniPlipr) {
        window.from = std::max(window.from, engine.GDtFec_Inic);
        if (engine.GDtFec_Fibp > Date())
            window.to = std::min(window.to, engine.GDtFec_Fibp);
    }
    if (engine.gBoUsaFechaCausacion)
        window.from = std::max(window.from, engine.GDtFec_Cau1);
    window.from = engine.VerificarLiqDefPrima(window.from);
    return window;
}

/// The answer serves every base of one concept, but for withholding, which must see the rows written meanwhile.
void findConceptsWithValues(const BaseValuation& base, int prototype) {
    DaysAndBases& engine = base.engine;
    const Row& parameters = base.request.QryParametros;
    const bool isWithholding =
        engine.gExCodConc == parameters.integer("cod_rete") || engine.gExCodConc == parameters.integer("cod_rtpl");
    BaseSearch search{base.contract, base.window, prototype, engine.gSmCodConc};
    if (engine.QryProtBase.isOpen() && search == engine.lastBaseSearch && !isWithholding)
        return;
    engine.QryProtBase = engine.select(conceptsWithValues, search.contract, search.window, prototype);
    engine.protBaseCodes = conceptCodesOf(engine.QryProtBase);
    engine.lastBaseSearch = std::move(search);
}

/// When nothing at all has values, no line is passed over.
bool mayHaveValue(const DaysAndBases& engine, int conceptCode) {
    if (engine.QryProtBase.isEmpty() || engine.protBaseCodes.contains(conceptCode))
        return true;
    return engine.LstConceptos != nullptr &&
           std::ranges::find(*engine.LstConceptos, conceptCode, &TDatosLiq::lSiCodConc) != engine.LstConceptos->end();
}

/// The columns of a prototype's rows that its valuation reads, each found once for all the rows. A column that is
/// missing, or a value that does not read, is read again by its name, which fails as any reading by name does.
class LineColumns {
public:
    enum Name {
        conceptCode,
        averageKind,
        includesVariation,
        variationUnit,
        variationLength,
        percentage,
        conceptKind,
        count
    };

    // Each position asked for apart, so that its name is hashed as the code is compiled.
    explicit LineColumns(const Dataset& lines) : LineColumns(lines.columns(), std::make_index_sequence<count>()) {}

    const Variant& field(const Row& row, Name name) const {
        const std::uint32_t position = positions_[name];
        return position != Columns::absent ? row.fieldAt(position) : row.field(names[name]);
    }
    bool isNull(const Row& row, Name name) const { return field(row, name).isNull(); }
    char letter(const Row& row, Name name) const { return field(row, name).asLetter(); }
    /// As Row::is(), but a null, which reads as empty text, is not read.
    bool is(const Row& row, Name name, std::string_view text) const {
        const Variant& value = field(row, name);
        if (value.type() == ValueType::text)
            return value.textView() == text;
        return value.isNull() ? text.empty() : value.asText() == text;
    }
    int integer(const Row& row, Name name) const {
        try {
            return field(row, name).asInteger();
        } catch (const ConversionError&) {
            return row.integer(names[name]);
        }
    }
    Extended number(const Row& row, Name name) const {
        try {
            return field(row, name).asNumber();
        } catch (const ConversionError&) {
            return row.number(names[name]);
        }
    }

private:
    template <std::size_t... name>
    LineColumns(const Columns& columns, std::index_sequence<name...>)
        : positions_{columns.positionOrAbsent(names[name])...} {}

    static constexpr std::array<std::string_view, count> names{"cod_conc", "tip_prom", "inc_vari", "uni_vari",
                                                               "ran_vari", "por_prom", "tip_conc"};
    std::array<std::uint32_t, count> positions_{};
};

/// What a row of the prototype says about whether it is valued, read once for both walks over the rows.
struct LineEntry {
    std::size_t position = 0; ///< Among the prototype's visible rows.
    int conceptCode = 0;
    bool awaitsChange = false; ///< INC_VARI "V": a concept that is no fixed value counts only once a value has changed.
};

/// The rows that may have a value, in their order; the others are never valued.
std::vector<LineEntry> entriesOf(const DaysAndBases& engine, const Dataset& lines, const LineColumns& columns) {
    std::vector<LineEntry> entries;
    entries.reserve(lines.rowCount());
    for (std::size_t position = 0; position < lines.rowCount(); ++position) {
        const Row row = lines.rowAt(position);
        const int conceptCode = columns.integer(row, LineColumns::conceptCode);
        if (mayHaveValue(engine, conceptCode))
            entries.push_back({position, conceptCode, columns.is(row, LineColumns::includesVariation, "V")});
    }
    return entries;
}

bool isValued(const BaseValuation& base, const LineEntry& entry) {
    return !entry.awaitsChange || base.engine.gBoVariaConcepto ||
           fixedValueOf(base.request.QryParametros, entry.conceptCode);
}

/// Reads a row over the line valued before it, whose percentage, sign and variation window stand in for nulls.
void readOver(BaseLine& line, const Row& row, const LineColumns& columns, int conceptCode) {
    const char kind = columns.letter(row, LineColumns::averageKind);
    if (kind == '\0')
        throw Error("Error en definicion de base: Falta definir tipo promedio");
    line.conceptCode = conceptCode;
    line.kind = AverageKind{kind};
    line.takesLastValue = columns.is(row, LineColumns::includesVariation, "S");
    if (!columns.isNull(row, LineColumns::variationUnit))
        line.variationUnit = WindowUnit{columns.letter(row, LineColumns::variationUnit)};
    if (!columns.isNull(row, LineColumns::variationLength))
        line.variationLength = columns.integer(row, LineColumns::variationLength);
    if (!columns.isNull(row, LineColumns::percentage))
        line.percentage = columns.number(row, LineColumns::percentage);
    // As isEarning() reads a concept row.
    if (!columns.isNull(row, LineColumns::conceptKind))
        line.isEarning = columns.is(row, LineColumns::conceptKind, "I");
}

/// A percentage below 1 writes a divisor in hundredths: 0.12 takes a twelfth.
Extended weighted(Extended value, Extended percentage) {
    return percentage > 0 && percentage < 1 ? value / (percentage * 100) : percentOf(value, percentage);
}

/// A negative percentage is a divisor.
Extended scaled(Extended total, Extended percentage) {
    return percentage < 0 ? total / -percentage : percentOf(total, percentage);
}

bool isVoluntaryContribution(DaysAndBases& engine, int conceptCode) {
    const Row& further = engine.furtherParameters();
    return isConfiguredAs(engine.companyParameters(), "cod_volu", conceptCode) ||
           std::ranges::any_of(voluntaryContributionColumns,
                               [&](std::string_view column) { return isConfiguredAs(further, column, conceptCode); });
}

void feedWithholding(DaysAndBases& engine, const BaseLine& line, Extended value) {
    if (line.isEarning)
        engine.ValoresRetencion.VAL_INGR += static_cast<double>(value);
    else if (isVoluntaryContribution(engine, line.conceptCode))
        engine.ValoresRetencion.APO_VOLU += static_cast<double>(value);
}

/// A share that an earlier liquidation of this payroll stored stays as it is. Those are read at the first share.
void storeShare(const BaseValuation& base, int prototype, Dataset& stored, int conceptCode, Extended value) {
    DaysAndBases& engine = base.engine;
    if (engine.gBoUsaFechaCausacion)
        engine.GDtFec_Cau2 = base.window.to;
    if (!stored.isOpen())
        stored = engine.storedShares(base.contract, prototype, engine.GDtfec_pago);
    if (!findConcept(stored, conceptCode))
        engine.insertabases(base.contract, {prototype, conceptCode, value, engine.GDtfec_pago, base.window.to});
}

/// The paid-value sums that the lines will ask for go to the server with the first statement among them, so that the
/// shares stored in between cost no round trip of their own. A line valued now is still valued in its turn: a change
/// noted on the way only admits more lines.
void readSumsAhead(const BaseValuation& base, const BaseLineValuer& valuer, std::span<const LineEntry> entries,
                   const LineColumns& columns) {
    std::vector<int> concepts;
    concepts.reserve(entries.size());
    for (const LineEntry& entry : entries) {
        if (!isValued(base, entry))
            continue;
        const Row row = base.request.QryPrototipos.rowAt(entry.position);
        if (asksPaidSum(AverageKind{columns.letter(row, LineColumns::averageKind)}))
            concepts.push_back(entry.conceptCode);
    }
    valuer.readSumsAhead(concepts);
}

/// Earnings less deductions, each weighted. The shares that are stored go under `sharesPrototype`.
Extended totalOfLines(const BaseValuation& base, int sharesPrototype) {
    DaysAndBases& engine = base.engine;
    const Dataset& lines = base.request.QryPrototipos;
    const LineColumns columns(lines);
    const std::vector<LineEntry> entries = entriesOf(engine, lines, columns);
    BaseLineValuer valuer(base);
    readSumsAhead(base, valuer, entries, columns);
    BaseLine line;
    Dataset stored;
    Extended total = 0;
    for (const LineEntry& entry : entries) {
        if (!isValued(base, entry))
            continue;
        readOver(line, lines.rowAt(entry.position), columns, entry.conceptCode);
        const Extended value = weighted(valuer.valueOf(line), line.percentage);
        total += line.isEarning ? value : -value;
        if (engine.gBoRetPrim)
            feedWithholding(engine, line, value);
        if (engine.gBoInserta && value > 0)
            storeShare(base, sharesPrototype, stored, line.conceptCode, value);
    }
    return total;
}

} // namespace

Extended DaysAndBases::pNmCalBase(const BaseRequest& request, int PSiCodProt, std::string_view PStFilProt) {
    showPrototype(*this, request.QryPrototipos, PSiCodProt, PStFilProt);
    const Row prototype = request.QryPrototipos.rowAt(0);
    const DateRange window = averagingWindow(*this, request, prototype);
    const ContractKey contract = keyOf(request.QryEmpleados);
    const BaseValuation base{*this, request, prototype, window, contract};
    // Read once for all the shares, where they are stored.
    const int sharesPrototype = gBoInserta ? prototype.integer("cod_prot") : 0;
    if (gBoInserta)
        readStoredSharesAhead(contract, sharesPrototype, GDtfec_pago);
    findConceptsWithValues(base, PSiCodProt);

    const Extended value = scaled(totalOfLines(base, sharesPrototype), prototype.number("por_base"));
    PAdicBases(contract, PSiCodProt, value);
    return value;
}

Date DaysAndBases::VerificarLiqDefPrima(Date pDtFecInic) const {
    const bool startIsGiven = gStIndProceso == "P" && gBoPrimaDefinitiva && gBoExisteIniDef;
    return startIsGiven ? std::max(pDtFecInic, gDtFechaIniPrimaDef) : pDtFecInic;
}

void DaysAndBases::PAdicBases(const ContractKey& key, int PSiCodBase, Extended PDeValBase) {
    LstBases.push_back({key.company, key.employee, key.contract, PSiCodBase, PDeValBase});
}

} // namespace nomina
