#include "engine/foundation/formula_text.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

namespace nomina {
namespace {

constexpr char balanceMark = '$';
constexpr char quantityMark = ':';
constexpr int lastMonthOfFirstHalfYear = 6;
/// Anything smaller is what arithmetic left of a zero.
constexpr double leastValue = 0.0001;

bool isNameCharacter(char character) {
    return character == '_' || std::isalnum(static_cast<unsigned char>(character)) != 0;
}

/// Line breaks and tabs leave no blank behind in a formula.
bool isLeftOut(char character) {
    return character == '\r' || character == '\n' || character == '\t';
}

/// Takes one kind of mark out of a text, and lists the names that carried it.
void takeMarks(std::string& text, char mark, std::vector<std::string>& names) {
    names.clear();
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.erase(at, 1);
        std::size_t end = at + 1;
        while (end < text.size() && isNameCharacter(text[end]))
            ++end;
        names.push_back(text.substr(at, end - at));
    }
}

void takeMarks(Foundation& engine, std::string& text) {
    takeMarks(text, balanceMark, engine.StlSaldosConce);
    takeMarks(text, quantityMark, engine.StlCantidConce);
}

/// The texts of a pair that could not be read where they lie: a field that is not text, or one put in capitals.
struct FormulaCopies {
    std::string condition;
    std::string value;
};

/// A formula column as text, read where it lies when it is one; `copy` keeps the text of any other value.
std::string_view textOf(const Variant& field, std::string& copy) {
    if (field.type() == ValueType::text) [[likely]]
        return field.textView();
    copy = field.asText();
    return copy;
}

FormulaPair PNmLeerformulas(const Row& formulas, FormulaKind kind, FormulaCopies& copies) {
    // Each kind names its columns as constants, whose places are found without hashing them at run time.
    const auto read = [&](std::string_view condition, std::string_view value) -> FormulaPair {
        return {.condition = trim(textOf(formulas.field(condition), copies.condition)),
                .value = trim(textOf(formulas.field(value), copies.value))};
    };
    return kind == FormulaKind::automatic ? read("eva_auto", "fli_auto") : read("eva_nove", "fli_nove");
}

bool hasSinglePair(const Row& conceptRow) {
    return conceptRow.isYes("for_unic");
}

/// Consecutive rows of a dataset, read where they lie.
struct RowsBetween {
    Dataset::Iterator first;
    Dataset::Iterator last;
    Dataset::Iterator begin() const { return first; }
    Dataset::Iterator end() const { return last; }
};

/// A concept's rows of QryDeCon, in the order they are tried. A search finds them, since it runs for every concept.
RowsBetween guardedFormulasOf(const Dataset& QryDeCon, const Row& conceptRow) {
    if (!QryDeCon.isOpen())
        throw Error("Perdida conexión con Detalle de Conceptos");
    const int code = conceptRow.integer("cod_conc");
    const std::size_t column = QryDeCon.columns().positionOf("cod_conc");
    const auto conceptAt = [&](std::size_t position) {
        const Row row = QryDeCon.rowAt(position);
        try {
            return row.fieldAt(column).asInteger();
        } catch (const ConversionError&) {
            return row.integer("cod_conc"); // which names the field in its error
        }
    };
    std::size_t first = 0;
    for (std::size_t last = QryDeCon.rowCount(); first < last;) {
        const std::size_t middle = std::midpoint(first, last);
        if (conceptAt(middle) < code)
            first = middle + 1;
        else
            last = middle;
    }
    std::size_t end = first;
    while (end < QryDeCon.rowCount() && conceptAt(end) == code)
        ++end;
    return {{QryDeCon, first}, {QryDeCon, end}};
}

/// The column of a novelty that holds its own formula for a type of payroll; empty when the concept's formulas apply.
std::string_view noveltyFormulaColumn(PayrollType type, Date paymentDate) {
    switch (type) {
    case PayrollType::bonus: return paymentDate.month() <= lastMonthOfFirstHalfYear ? "for_pri1" : "for_pri2";
    case PayrollType::vacation: return "for_vaca";
    case PayrollType::severance: return "for_cesa";
    default: return {};
    }
}

/// The outcome of a concept's formulas, and the value formula that was read last, where it lies or in the copies.
struct Valuation {
    PairResult outcome;
    std::string_view formula;
};

Valuation byNoveltyFormula(Foundation& engine, const Row* novelty, std::string_view column, FormulaCopies& copies) {
    if (novelty == nullptr)
        throw Error("Error interno, no ha sido recibido una consulta de novedades");
    const FormulaPair formulas{.condition = "", .value = textOf(novelty->field(column), copies.value)};
    if (formulas.value.empty())
        return {};
    return {engine.PNmEvaluarConcepto(formulas), formulas.value};
}

/// The text put in capitals in `copy`. Out of line, as most formulas are typed in capitals already.
[[gnu::noinline]] std::string_view capitalCopy(std::string_view text, std::string& copy) {
    copy.assign(text);
    std::transform(copy.begin(), copy.end(), copy.begin(), upperCase);
    return copy;
}

/// The text in capitals, in `copy` when it has a small letter.
std::string_view inCapitals(std::string_view text, std::string& copy) {
    // One pass without a branch for each character, which the compiler does many characters at a time.
    unsigned char smallLetters = 0;
    for (const char character : text)
        smallLetters |= static_cast<unsigned char>(static_cast<unsigned char>(character) - 'a') <= 'z' - 'a';
    return smallLetters == 0 ? text : capitalCopy(text, copy);
}

/// Whether the text, in capitals, contains the piece; without making the capital copy.
bool containsInCapitals(std::string_view text, std::string_view piece) {
    const auto sameInCapitals = [](char inText, char inPiece) { return upperCase(inText) == inPiece; };
    return piece.empty() ||
           std::search(text.begin(), text.end(), piece.begin(), piece.end(), sameInCapitals) != text.end();
}

Valuation bySinglePair(Foundation& engine, const Row& conceptRow, FormulaKind kind, FormulaCopies& copies) {
    const FormulaPair read = PNmLeerformulas(conceptRow, kind, copies);
    const FormulaPair formulas{.condition = inCapitals(read.condition, copies.condition),
                               .value = inCapitals(read.value, copies.value)};
    return {engine.PNmEvaluarConcepto(formulas), formulas.value};
}

Valuation byGuardedFormulas(Foundation& engine, const Row& conceptRow, FormulaKind kind, FormulaCopies& copies) {
    Valuation last;
    for (const Row& row : guardedFormulasOf(engine.QryDeCon, conceptRow)) {
        const FormulaPair formulas = PNmLeerformulas(row, kind, copies);
        last.formula = formulas.value;
        if (!row.isYes("utl_proc"))
            last.outcome = engine.PNmEvaluarConcepto(formulas);
        else if (!formulas.value.empty())
            last.outcome = engine.PNmEvaluarProcedure(formulas, row.integer("cod_conc"), row.integer("sec_eval"));
        else
            continue;
        if (last.outcome.holds || last.outcome.failed)
            break;
    }
    return last;
}

template <class Test>
bool anyFormula(const Row& formulas, Test test) {
    constexpr std::array columns{"eva_auto", "eva_nove", "fli_auto", "fli_nove"};
    return std::ranges::any_of(columns, [&](const char* column) { return test(formulas.field(column).textView()); });
}

} // namespace

std::string PNmLimpiarFormula(std::string_view text) {
    std::string cleaned(trim(text));
    std::erase_if(cleaned, isLeftOut);
    return cleaned;
}

namespace {

/// The text as the evaluator takes it, without its marks, whose names become those in force. Most texts carry no
/// mark and are read where they lie; `copy` keeps one that had to change.
std::string_view unmarked(Foundation& engine, std::string_view text, std::string& copy) {
    if (text.find(balanceMark) == std::string_view::npos && text.find(quantityMark) == std::string_view::npos) {
        engine.clearMarks();
        return text;
    }
    copy.assign(text);
    takeMarks(engine, copy);
    return copy;
}

/// The same as PNmLimpiarFormula, read where it lies when there is nothing to take out but blanks around it.
std::string_view cleaned(std::string_view text, std::string& copy) {
    const std::string_view trimmed = trim(text);
    const auto lacks = [trimmed](char character) { return trimmed.find(character) == std::string_view::npos; };
    if (lacks('\r') && lacks('\n') && lacks('\t'))
        return trimmed;
    copy = PNmLimpiarFormula(text);
    return copy;
}

/// Which text of a pair is in error, and what the evaluator says of it. Out of line, as it is seldom needed.
[[gnu::cold]] std::string reasonOf(std::string_view text, const std::string& error) {
    return fmt::format("{}: {}", text, error);
}

/// A condition whose marks are taken already.
PairResult conditionOutcome(Foundation& engine, std::string_view condition) {
    if (trim(condition).empty())
        return {};
    const auto analysis = engine.AnaCondicion.Analisis(condition);
    return {.holds = analysis.holds,
            .failed = analysis.failed,
            .result = {},
            .reason = analysis.failed ? reasonOf("Condición", engine.AnaCondicion.lastError()) : ""};
}

} // namespace

PairResult checkCondition(Foundation& engine, std::string_view condition) {
    std::string copy;
    return conditionOutcome(engine, unmarked(engine, condition, copy));
}

ConceptValue Foundation::PNmValorConcepto(const Row& conceptRow, const Row* novelty, PayrollType PChTipNomi,
                                          FormulaKind pChTipForm) {
    const bool automatic = pChTipForm == FormulaKind::automatic;
    gStTipForm = automatic ? "1" : "2";

    const auto column = pChTipForm == FormulaKind::novelty ? noveltyFormulaColumn(PChTipNomi, GDtfec_pago) : "";
    FormulaCopies copies;
    auto [outcome, formula] = !column.empty()             ? byNoveltyFormula(*this, novelty, column, copies)
                              : hasSinglePair(conceptRow) ? bySinglePair(*this, conceptRow, pChTipForm, copies)
                                                          : byGuardedFormulas(*this, conceptRow, pChTipForm, copies);
    gStForLiqu = formula;
    if (outcome.failed)
        throw FormulaError(
            fmt::format("Hay error en la formula de liquidación {}", automatic ? "Automatica" : "de novedad"),
            std::move(outcome.reason));
    if (std::abs(static_cast<double>(outcome.result.value)) < leastValue)
        outcome.result.value = 0;
    return outcome.result;
}

PairResult Foundation::PNmEvaluarConcepto(const FormulaPair& formulas) {
    std::string cleanedValue;
    std::string cleanedCondition;
    std::string unmarkedValue;
    std::string unmarkedCondition;
    const std::string_view value = cleaned(formulas.value, cleanedValue);
    gStFormula = value;
    PairResult outcome =
        conditionOutcome(*this, unmarked(*this, cleaned(formulas.condition, cleanedCondition), unmarkedCondition));
    const std::string_view formula = unmarked(*this, value, unmarkedValue);
    if (!outcome.holds || outcome.failed || trim(formula).empty())
        return outcome;

    const auto parsed = MpsEvaluador.Parse(formula);
    outcome.failed = parsed.failed;
    outcome.result = {.value = parsed.value,
                      .quantity = contains(formula, "CANT(") ? parsed.quantity : notGiven,
                      .base = contains(formula, "BASE(") ? parsed.base : notGiven};
    gBoInsCero = contains(formula, "INS_CERO");
    if (parsed.failed)
        outcome.reason = reasonOf("Fórmula", MpsEvaluador.lastError());
    return outcome;
}

bool Foundation::FBoItemEnFormula(const Row& conceptRow, std::string_view PstVarBusc, std::string_view noveltyFormula) {
    return anyItemInFormula(conceptRow, {&PstVarBusc, 1}, noveltyFormula);
}

bool Foundation::anyItemInFormula(const Row& conceptRow, std::span<const std::string_view> texts,
                                  std::string_view noveltyFormula) {
    const auto containsAny = [texts](std::string_view formula, auto containsText) {
        return std::ranges::any_of(texts, [&](std::string_view text) { return containsText(formula, text); });
    };
    const auto asTyped = [](std::string_view formula, std::string_view text) { return contains(formula, text); };
    if (containsAny(noveltyFormula, asTyped))
        return true;
    // A single pair is evaluated in capitals, however it was typed.
    if (hasSinglePair(conceptRow)) {
        const auto capitals = [](std::string_view formula, std::string_view text) {
            return containsInCapitals(formula, text);
        };
        return anyFormula(conceptRow, [&](std::string_view formula) { return containsAny(formula, capitals); });
    }
    for (const Row& row : guardedFormulasOf(QryDeCon, conceptRow)) {
        if (anyFormula(row, [&](std::string_view formula) { return containsAny(formula, asTyped); }))
            return true;
    }
    return false;
}

std::string Foundation::noveltyFormula(const Row& novelty, PayrollType PChTipNomi) const {
    const std::string_view column = noveltyFormulaColumn(PChTipNomi, GDtfec_pago);
    return column.empty() ? std::string() : novelty.text(column);
}

bool Foundation::PNmValidarEvaluacion(std::string_view pStForEval) {
    return pStForEval.empty() || pStForEval == " " || AnaCondicion.Analisis(pStForEval).holds;
}

Marks Foundation::marksOf(std::string_view name) const {
    const auto isName = [name](const std::string& marked) { return equalsIgnoringCase(marked, name); };
    return {.balance = std::ranges::any_of(StlSaldosConce, isName),
            .quantity = std::ranges::any_of(StlCantidConce, isName)};
}

void Foundation::clearMarks() {
    StlSaldosConce.clear();
    StlCantidConce.clear();
}

} // namespace nomina
