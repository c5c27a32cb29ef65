/*
 * Builds the texts of statements over paid rows, and sums or searches the rows they return. The
 * marks "@paid" and "@date" are filled in by plain text replacement, so they must be spelled
 * exactly so in the statements. The searches take a concept's code from the cod_conc column and
 * give nothing for an empty dataset.
 */
#include "engine/foundation/sql.hpp"

#include <algorithm>
#include <cmath>

namespace nomina {
namespace {

std::string replaced(std::string_view text, std::string_view mark, std::string_view replacement) {
    std::string result(text);
    // The search resumes after the inserted text, so a replacement that contains the mark is not
    // replaced again.
    for (auto at = result.find(mark); at != std::string::npos; at = result.find(mark, at + replacement.size()))
        result.replace(at, mark.size(), replacement);
    return result;
}

std::string unionOfPaidRows(std::string_view prePayroll, std::string_view accumulated) {
    return replaced(prePayroll, "@paid", "nm_preno") + "\n UNION ALL " + replaced(accumulated, "@paid", "nm_acumu");
}

/// The hint must follow the table's alias, which is told from a keyword by being in lower case.
std::string withoutLocks(std::string_view select) {
    std::string hinted(select);
    // Only the first "@paid" gets the hint, and the statement must contain one.
    std::size_t end = hinted.find("@paid") + std::string_view("@paid").size();
    // In "FROM @paid a, nm_conce c" the lower-case "a" is an alias and the hint goes after it; in
    // "FROM @paid WHERE" it goes right after "@paid".
    if (end + 1 < hinted.size() && hinted[end] == ' ' && hinted[end + 1] >= 'a' && hinted[end + 1] <= 'z')
        end = std::min(hinted.find_first_of(" ,)\n", end + 1), hinted.size());
    return hinted.insert(end, " {IF MSSQL}WITH (NOLOCK){fi}");
}

} // namespace

std::string overPaidRows(std::string_view select) {
    return unionOfPaidRows(select, select);
}

std::string overPaidRowsWithoutLocks(std::string_view select) {
    // The hint is added while "@paid" is still in the text, since that mark shows where it
    // belongs.
    return unionOfPaidRows(withoutLocks(select), select);
}

DatedStatement::DatedStatement(std::string_view sql)
    : byAccrual_(replaced(sql, "@date", "fec_acum")), byPeriodEnd_(replaced(sql, "@date", "fec_fina")) {}

Extended sumOf(const Dataset& rows, std::string_view field) {
    Extended sum = 0;
    for (const Row& row : rows)
        sum += row.number(field);
    return sum;
}

Amount paidAmount(const Dataset& rows) {
    return {.value = sumOf(rows, "val_acum"), .quantity = sumOf(rows, "can_acum")};
}

std::optional<Row> findConcept(const Dataset& rows, int conceptCode) {
    if (rows.isEmpty())
        return std::nullopt;
    const std::size_t column = rows.columns().positionOf("cod_conc");
    const Variant wanted(conceptCode);
    for (const Row& row : rows) {
        // Codes are read as whole numbers; anything else compares as the dataset's values always do.
        const Variant& code = row.fieldAt(column);
        if (code.type() == ValueType::integer ? code.asInt64() == conceptCode : code == wanted)
            return row;
    }
    return std::nullopt;
}

std::optional<Row> findConceptInOrder(const Dataset& rows, int conceptCode) {
    if (rows.isEmpty())
        return std::nullopt;
    const std::size_t column = rows.columns().positionOf("cod_conc");
    // The code, if present, lies from low up to but not including high. Among 10, 20, 30, 40,
    // looking for 20 tries 30, lowers high to 2, and then meets 20.
    for (std::size_t low = 0, high = rows.rowCount(); low < high;) {
        const std::size_t middle = low + (high - low) / 2;
        const Row row = rows.rowAt(middle);
        const Variant& code = row.fieldAt(column);
        // A code that is not an integer cannot steer the halving, so the row-by-row search takes
        // over.
        if (code.type() != ValueType::integer)
            break;
        if (code.asInt64() == conceptCode)
            return row;
        if (code.asInt64() < conceptCode)
            low = middle + 1;
        else
            high = middle;
    }
    // A code that is truly absent also ends here, at the cost of a full pass.
    return findConcept(rows, conceptCode);
}

ConceptCodeSet conceptCodesOf(const Dataset& rows) {
    ConceptCodeSet codes;
    if (rows.isEmpty())
        return codes;
    const std::size_t column = rows.columns().positionOf("cod_conc");
    for (const Row& row : rows) {
        // As findConcept compares: a whole number, or a number of the same value; text, dates and nulls never match.
        const Variant& code = row.fieldAt(column);
        // A number 12.0 is added as 12, while 12.5 is left out. The bound of 1e18 keeps the
        // conversion within the range of a 64-bit integer.
        if (code.type() == ValueType::integer)
            codes.add(code.asInt64());
        else if (code.type() == ValueType::number && std::trunc(code.asNumber()) == code.asNumber() &&
                 std::abs(code.asNumber()) < 1e18)
            codes.add(static_cast<std::int64_t>(code.asNumber()));
    }
    return codes;
}

} // namespace nomina
