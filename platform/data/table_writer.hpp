#pragma once

#include "platform/data/database.hpp"

namespace nomina {

/// The one table that a SELECT reads. It is an error if it joins, groups or combines rows, since none of its rows is
/// then a row of a table.
std::string_view tableOf(std::string_view select);

/// Stores a change in a table, which needs no key.
///
/// An insertion names the columns that were set or hold a value, and leaves the others to their defaults. An update or
/// a removal finds its row by the values it had, and changes only one of several that are wholly alike. It is an error
/// if the row has since been changed or removed, or if the change's columns do not tell it from a different row.
/// Defaults are not read back: a row that took one must be read again before it can be changed.
void writeChange(SDatabase& database, std::string_view table, const RowChange& change);

} // namespace nomina
