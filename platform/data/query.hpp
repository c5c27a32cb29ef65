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

protected:
    /// The distinct names in order of appearance. Asked for when first needed, and again after forgetParameters().
    virtual std::vector<std::string> parameterNames() const = 0;
    /// Replaces `rows` with those for the values, which come in the order of the names; null where none was given.
    virtual void fetch(std::span<const Variant> values, ResultSet& rows) = 0;
    /// Rows kept from an earlier fetch of the same values, which the dataset then shares; null when there are none.
    virtual std::shared_ptr<const ResultSet> keptRows(std::span<const Variant> values) const {
        static_cast<void>(values);
        return nullptr;
    }

    std::span<const Variant> parameterValues() const { return parameters().values; }
    void forgetParameters() { parameters_.reset(); }

private:
    struct Parameters {
        std::vector<std::string> names;
        std::vector<Variant> values;
    };

    Parameters& parameters() const;
    Variant& valueOf(std::string_view name) const;

    // Found late, because a data module's queries are made before it has a connection.
    mutable std::optional<Parameters> parameters_;
};

/// An SQL statement with named parameters, and its rows.
///
/// The rows of a query over one table can be edited. Posting changes exactly that row of the table, at once or, with
/// cached updates, at applyUpdates().
class SQuery : public ParameterizedDataset {
public:
    explicit SQuery(const DataModule& owner, std::string_view sql = {});
    explicit SQuery(SDatabase& database, std::string_view sql = {});

    const std::string& sql() const { return sql_; }
    /// Closes the query and forgets its parameters, unless the text is the one it has.
    void setSql(std::string_view sql);
    /// Runs a statement that returns no rows; gives the number changed.
    std::int64_t execute();
    /// Says that open() is expected soon with these values, in the order of the parameters, so that the database may
    /// send that read ahead with another; its answer then serves until a write to `tables` (any table, when none).
    void readAhead(std::initializer_list<Variant> values, ReadTables tables = {}) const;

    /// For definitions that hold as long as the query lives, and are not edited through it: from now on the database is
    /// asked only once for each set of parameter values.
    void keepAnswers() { keepsAnswers_ = true; }

    /// Closing or reopening drops the pending changes; switching off while there are any is an error.
    void setCachedUpdates(bool on);
    bool hasPendingUpdates() const { return !pending_.empty(); }
    /// Stores all the pending changes or, failing, none.
    void applyUpdates();
    /// Puts the rows back as they were before the pending changes.
    void cancelUpdates();

private:
    struct Answer {
        std::vector<Variant> values;
        std::shared_ptr<const ResultSet> rows;
    };

    std::vector<std::string> parameterNames() const override;
    void fetch(std::span<const Variant> values, ResultSet& rows) override;
    std::shared_ptr<const ResultSet> keptRows(std::span<const Variant> values) const override;
    void store(const RowChange& change) override;
    void afterClose() override { pending_.clear(); }
    SDatabase& database() const { return owner_ != nullptr ? owner_->database() : *database_; }

    const DataModule* owner_ = nullptr;
    SDatabase* database_ = nullptr;
    std::string sql_;
    mutable HeldStatement statement_; ///< For sql_.
    bool cachesUpdates_ = false;
    std::vector<RowChange> pending_;
    bool keepsAnswers_ = false;
    std::vector<Answer> answers_;
};

} // namespace nomina
