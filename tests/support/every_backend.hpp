/*
 * Runs a suite on SQLite and on PostgreSQL, the latter both directly and through ODBC. Each test
 * starts with an empty paid table, and select() flattens its rows into one list that a test can
 * compare whole. A suite takes everyBackend as its parameters and backendName to label them.
 */
#pragma once

#include "platform/core/errors.hpp"
#include "tests/support/test_database.hpp"
#include "tests/support/values.hpp"

#include <gmock/gmock.h>

#include <array>

namespace nomina {

using Values = std::vector<Variant>;

/// Every value of the rows, row after row.
inline Values valuesOf(const Dataset& rows) {
    Values values;
    for (const Row row : rows)
        for (std::size_t position = 0; position < rows.columns().size(); ++position)
            values.push_back(row.fieldAt(position));
    return values;
}

template <class Failure = DatabaseError>
auto failsNaming(const std::string& piece) {
    return testing::ThrowsMessage<Failure>(testing::HasSubstr(piece));
}

/// A suite that must give the same results on the three drivers.
class OnEveryBackend : public testing::TestWithParam<Backend> {
protected:
    OnEveryBackend() {
        database.executeScript(R"(
            CREATE TABLE paid (
                employee BIGINT PRIMARY KEY, concept SMALLINT, amount DOUBLE PRECISION, paid_on TIMESTAMP, due_on DATE,
                contract CHAR(12), note VARCHAR(2000), rate NUMERIC(7, 2)))");
    }

    Values select(std::string_view sql, std::initializer_list<Variant> values = {}) {
        return valuesOf(database.select(sql, values));
    }
    // Leaves the other columns null; a second call for the same employee breaks the primary key.
    void pay(int employee) { database.execute("INSERT INTO paid (employee) VALUES (:employee)", {employee}); }

    // Must stay ahead of the reference below, which is bound from it.
    TestDatabase testDatabase{GetParam()};
    SDatabase& database = *testDatabase;
};

inline const auto everyBackend = testing::Values(Backend::sqlite, Backend::postgresql, Backend::odbc);

inline std::string backendName(const testing::TestParamInfo<Backend>& backend) {
    // Follows the order of Backend's enumerators: odbc is 2 and picks "odbc".
    return std::array{"sqlite", "postgresql", "odbc"}.at(static_cast<std::size_t>(backend.param));
}

} // namespace nomina
