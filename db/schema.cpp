#include "db/schema.hpp"

#include "embedded/procedures_postgresql_sql.hpp"
#include "embedded/procedures_sqlite_sql.hpp"
#include "embedded/schema_sql.hpp"
#include "platform/core/errors.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

/// SQLite compares dates as text, so a date written in any other form than the one the engine binds would silently
/// fall outside its ranges. Adding no days makes datetime() turn 30 February into a date that differs from the text.
std::string dateCheck(std::string_view column) {
    return fmt::format(" CONSTRAINT {0}_es_fecha CHECK ({0} IS replace(datetime({0}, '+0 days'), ' 00:00:00', ''))",
                       column);
}

std::string withDateChecks(std::string_view schema) {
    constexpr std::string_view dateType = " TIMESTAMP";
    std::string checked;
    while (!schema.empty()) {
        const std::string_view line = schema.substr(0, std::min(schema.find('\n'), schema.size() - 1) + 1);
        schema.remove_prefix(line.size());

        const auto type = line.substr(0, line.find("--")).find(dateType);
        if (type == std::string_view::npos) {
            checked += line;
            continue;
        }
        const auto name = line.find_first_not_of(' ');
        checked += line.substr(0, type + dateType.size());
        checked += dateCheck(line.substr(name, type - name));
        checked += line.substr(type + dateType.size());
    }
    return checked;
}

std::string scriptFor(Product product) {
    if (product == Product::sqlite)
        return withDateChecks(embedded::schema_sql).append(embedded::procedures_sqlite_sql);
    if (product == Product::postgresql)
        return std::string(embedded::schema_sql).append(embedded::procedures_postgresql_sql);
    throw DatabaseError("El esquema solo se puede crear en SQLite o en PostgreSQL.");
}

} // namespace

void createSchema(SDatabase& database) {
    const std::string script = scriptFor(database.product());
    Transaction transaction(database);
    database.executeScript(script);
    transaction.commit();
}

bool hasSchema(SDatabase& database) {
    try {
        database.select("SELECT cod_empr FROM nm_contr WHERE 1 = 0");
        return true;
    } catch (const MissingObjectError&) {
        return false;
    }
}

} // namespace nomina
