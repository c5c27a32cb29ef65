#pragma once

#include "platform/data/driver.hpp"
#include "platform/drivers/field_text.hpp"
#include "platform/drivers/odbc_connection.hpp"

namespace nomina {

/// Where the driver finds a parameter's value while the statement runs, and leaves that of an output.
class OdbcParameter {
public:
    /// Places count from 1.
    void bindInput(const OdbcConnection& connection, const OdbcHandle& statement, std::size_t place,
                   const Variant& value);
    void bindOutput(const OdbcHandle& statement, std::size_t place, SQLSMALLINT sqlType);
    Variant output(SQLSMALLINT sqlType, std::string_view name) const;

private:
    SQLBIGINT integer_ = 0;
    SQLDOUBLE number_ = 0;
    SQL_TIMESTAMP_STRUCT date_{};
    std::string text_;
    SQLLEN length_ = 0;
};

FieldType odbcFieldType(SQLSMALLINT sqlType);

/// All the rows of the statement's current result.
ResultSet readOdbcRows(const OdbcHandle& statement);

std::unique_ptr<Statement> prepareOdbcStatement(OdbcConnection& connection, const SqlText& sql);

} // namespace nomina
