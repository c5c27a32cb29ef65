#include "platform/data/table_writer.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace nomina {
namespace {

bool isNameCharacter(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) != 0 || contains("_.$", {&character, 1});
}

/// Names are written bare, so that each server folds their case its own way.
std::string_view plainName(std::string_view name) {
    if (name.empty() || !std::ranges::all_of(name, isNameCharacter))
        throw Error(fmt::format("No se puede guardar en \"{}\": no es un nombre de tabla o de columna", name));
    return name;
}

/// The names, keywords and commas of a statement outside quoted texts. Whatever is in parentheses counts as one ")".
std::vector<std::string_view> outerWords(std::string_view sql) {
    std::vector<std::string_view> words;
    int depth = 0;
    for (auto start = sql.begin(); start != sql.end();) {
        auto end = start + 1;
        if (*start == '\'') {
            end = std::find(end, sql.end(), '\'');
            end += end != sql.end() ? 1 : 0;
        } else if (*start == '(' || *start == ')') {
            depth += *start == '(' ? 1 : -1;
        } else if (isNameCharacter(*start)) {
            end = std::find_if_not(start, sql.end(), isNameCharacter);
        }
        if (depth == 0 && (isNameCharacter(*start) || *start == ',' || *start == ')'))
            words.emplace_back(start, end);
        start = end;
    }
    return words;
}

auto oneOf(std::vector<std::string_view> keywords) {
    return [keywords = std::move(keywords)](std::string_view word) {
        return std::ranges::any_of(keywords, [word](auto keyword) { return equalsIgnoringCase(word, keyword); });
    };
}

/// The parameters of a statement being put together, which must appear in it in the order they are added.
struct Bindings {
    std::vector<Variant> values;

    std::string add(Variant value) {
        values.push_back(std::move(value));
        return fmt::format(":p{}", values.size());
    }
};

Date nextSecond(Date date) {
    constexpr int lastSecond = 24 * 60 * 60 - 1;
    return date.secondOfDay() == lastSecond ? date.atMidnight() + 1 : date.atSecond(date.secondOfDay() + 1);
}

/// A value as read may lack the padding or the fraction of a second that the table holds.
std::string holdsValue(std::string_view column, const Variant& value, Bindings& bindings) {
    if (value.isNull())
        return fmt::format("{} IS NULL", column);
    std::string exact = fmt::format("{} = {}", column, bindings.add(value));
    if (value.type() == ValueType::text)
        return fmt::format("({} OR RTRIM({}) = {})", exact, column, bindings.add(value));
    if (value.type() != ValueType::date)
        return exact;
    const std::string from = bindings.add(value);
    const std::string until = bindings.add(nextSecond(value.asDate()));
    return fmt::format("({0} OR {1} > {2} AND {1} < {3})", exact, column, from, until);
}

std::string holdsOldValues(const RowChange& change, Bindings& bindings) {
    std::vector<std::string> tests;
    for (std::size_t position = 0; position < change.columns->size(); ++position)
        tests.push_back(holdsValue(plainName((*change.columns)[position].name), change.before[position], bindings));
    return fmt::to_string(fmt::join(tests, " AND "));
}

[[noreturn]] void failGone(std::string_view table) {
    throw DatabaseError(fmt::format("El registro de {} fue modificado o eliminado por otro usuario", table));
}

/// Whether the table has the row more than once, in which case any of the copies will do.
bool isRepeated(SDatabase& database, std::string_view table, const RowChange& change) {
    Bindings bindings;
    const std::string sql = fmt::format("SELECT * FROM {} WHERE {}", table, holdsOldValues(change, bindings));
    const Dataset matches = database.select(sql, bindings.values);
    if (matches.isEmpty())
        failGone(table);
    for (const Row match : matches) {
        for (std::size_t position = 0; position < matches.columns().size(); ++position) {
            if (match.fieldAt(position) != matches.fieldAt(position))
                throw DatabaseError(fmt::format("Los campos leídos de {} no identifican un único registro", table));
        }
    }
    return matches.rowCount() > 1;
}

/// How a statement is held to the first of the rows that meet its condition.
struct RowLimit {
    std::string_view top;       ///< Follows UPDATE or DELETE.
    std::string_view condition; ///< A format of the table and the unlimited condition.
};

constexpr RowLimit noLimit{"", "{1}"};

RowLimit oneRowLimit(const SDatabase& database) {
    if (database.product() == Product::postgresql)
        return {"", "(tableoid, ctid) = (SELECT tableoid, ctid FROM {0} WHERE {1} LIMIT 1)"};
    if (database.product() == Product::other && database.engineName() == "MSSQL")
        return {"TOP (1) ", "{1}"};
    if (database.product() == Product::other && database.engineName() == "SYBASE")
        return {"TOP 1 ", "{1}"};
    // SQLite, Oracle and Informix.
    return {"", "rowid = (SELECT MIN(rowid) FROM {0} WHERE {1})"};
}

std::string assignments(const RowChange& change, Bindings& bindings) {
    std::vector<std::string> changed;
    for (std::size_t position = 0; position < change.columns->size(); ++position) {
        if (const Variant& value = change.after[position]; value != change.before[position])
            changed.push_back(fmt::format("{} = {}", plainName((*change.columns)[position].name), bindings.add(value)));
    }
    return fmt::to_string(fmt::join(changed, ", "));
}

void insertRow(SDatabase& database, std::string_view table, const RowChange& change) {
    Bindings bindings;
    std::vector<std::string_view> names;
    std::vector<std::string> markers;
    for (std::size_t position = 0; position < change.columns->size(); ++position) {
        if (change.assigned[position] || !change.after[position].isNull()) {
            names.push_back(plainName((*change.columns)[position].name));
            markers.push_back(bindings.add(change.after[position]));
        }
    }
    if (names.empty())
        throw Error(fmt::format("No se puede guardar un registro vacío en {}", table));
    database.execute(
        fmt::format("INSERT INTO {} ({}) VALUES ({})", table, fmt::join(names, ", "), fmt::join(markers, ", ")),
        bindings.values);
}

void updateOrRemoveRow(SDatabase& database, std::string_view table, const RowChange& change) {
    const RowLimit limit = isRepeated(database, table, change) ? oneRowLimit(database) : noLimit;
    if (change.after == change.before)
        return;
    Bindings bindings;
    const std::string action = change.kind == RowChange::Kind::update
                                   ? fmt::format("UPDATE {}{} SET {}", limit.top, table, assignments(change, bindings))
                                   : fmt::format("DELETE {}FROM {}", limit.top, table);
    const std::string condition = fmt::format(fmt::runtime(limit.condition), table, holdsOldValues(change, bindings));

    // Another user may have removed or repeated the row in the meantime.
    Transaction transaction(database);
    if (database.execute(fmt::format("{} WHERE {}", action, condition), bindings.values) != 1)
        failGone(table);
    transaction.commit();
}

} // namespace

std::string_view tableOf(std::string_view select) {
    const std::vector<std::string_view> words = outerWords(select);
    const auto from = std::ranges::find_if(words, oneOf({"from"}));
    const auto tablesEnd = std::find_if(from, words.end(), oneOf({"where", "order"}));
    if (tablesEnd - from < 2 || from[1] == ")" || std::any_of(from, tablesEnd, oneOf({","})) ||
        std::ranges::any_of(words, oneOf({"join", "distinct", "group", "union", "intersect", "except", "minus"})))
        throw Error("La consulta no puede modificarse porque no lee los registros de una sola tabla");
    return from[1];
}

void writeChange(SDatabase& database, std::string_view table, const RowChange& change) {
    if (change.kind == RowChange::Kind::insert)
        insertRow(database, plainName(table), change);
    else
        updateOrRemoveRow(database, plainName(table), change);
}

} // namespace nomina
