#pragma once

#include "platform/data/database.hpp"
#include "platform/data/dataset.hpp"

namespace nomina {

/// A dataset that fetches its rows for the values of its parameters, which it keeps between openings.
class ParameterizedDataset : public Dataset {
public:
    /// By name, without regard to case. An unknown name is an error.
    void setParameter(std::string_view name, Variant value);
    const Variant& parameter(std::string_view name) const;

    /// Fetches the rows afresh and stands on the first. After a failure the dataset is closed.
    void open();
    /// Gives the values to the distinct parameters in order of appearance, and opens.
    void open(std::initializer_list<Variant> values);
};

/// An SQL statement with named parameters, and its rows.
///
/// The rows of a query over one table can be edited. Posting changes exactly that row of the table, at once or, with
/// cached updates, at applyUpdates().
class SQuery : public ParameterizedDataset {
public:
    explicit SQuery(const DataModule& owner, std::string_view sql = {});
    explicit SQuery(SDatabase& database, std::string_view sql = {});

    const std::string& sql() const;
    /// Closes the query and forgets its parameters, unless the text is the one it has.
    void setSql(std::string_view sql);
    /// Runs a statement that returns no rows; gives the number changed.
    std::int64_t execute();

    void setCachedUpdates(bool on);
    bool hasPendingUpdates() const;
    /// Stores all the pending changes or, failing, none.
    void applyUpdates();
    void cancelUpdates();
};

} // namespace nomina
