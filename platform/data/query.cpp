/*
 * Opens a statement's rows for the parameter values held beside its names, and writes edits back
 * to its table. Opening first looks for rows kept for the same values and shares them; otherwise
 * it fetches, and fetching may keep a copy. An edit that is stored goes straight to the table or
 * waits in a list, which is later applied in one transaction or undone. Names, prepared statement
 * and kept answers belong to one SQL text, so changing the text resets them together.
 */
#include "platform/data/query.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/data/table_writer.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {

// Names and values have the same length, so a position found in one is good in the other. If
// asking for the names throws, nothing is held and the next call asks again.
ParameterizedDataset::Parameters& ParameterizedDataset::parameters() const {
    if (!parameters_) {
        parameters_ = Parameters{parameterNames(), {}};
        parameters_->values.resize(parameters_->names.size());
    }
    return *parameters_;
}

Variant& ParameterizedDataset::valueOf(std::string_view name) const {
    auto& [names, values] = parameters();
    for (std::size_t position = 0; position < names.size(); ++position) {
        if (equalsIgnoringCase(names[position], name))
            return values[position];
    }
    throw Error(fmt::format("No existe el parámetro {}", name));
}

void ParameterizedDataset::setParameter(std::string_view name, Variant value) {
    valueOf(name) = std::move(value);
}

const Variant& ParameterizedDataset::parameter(std::string_view name) const {
    return valueOf(name);
}

void ParameterizedDataset::open() {
    if (auto kept = keptRows(parameterValues()))
        loadShared(std::move(kept));
    else
        load([this](ResultSet& rows) { fetch(parameterValues(), rows); });
}

void ParameterizedDataset::open(std::initializer_list<Variant> values) {
    // Closing comes first, so a wrong number of values leaves the dataset closed but the earlier
    // values untouched.
    close();
    auto& [names, kept] = parameters();
    if (values.size() != names.size()) {
        throw Error(fmt::format("La consulta tiene {} parámetros ({}) y recibió {} valores", names.size(),
                                fmt::join(names, ", "), values.size()));
    }
    std::ranges::copy(values, kept.begin());
    open();
}

SQuery::SQuery(const DataModule& owner, std::string_view sql) : owner_(&owner), sql_(sql) {}

SQuery::SQuery(SDatabase& database, std::string_view sql) : database_(&database), sql_(sql) {}

void SQuery::setSql(std::string_view sql) {
    if (sql == sql_)
        return;
    sql_ = sql;
    statement_.forget();
    // Closing also drops the pending changes, through afterClose().
    close();
    forgetParameters();
    // Answers are looked up by their values alone, so those of the former text would match the new
    // one.
    answers_.clear();
}

std::int64_t SQuery::execute() {
    return database().execute(sql_, parameterValues(), statement_);
}

std::vector<std::string> SQuery::parameterNames() const {
    return database().parameterNames(sql_);
}

void SQuery::readAhead(std::initializer_list<Variant> values, ReadTables tables) const {
    const std::span<const Variant> given(values.begin(), values.size());
    if (!std::ranges::any_of(answers_,
                             [given](const Answer& answer) { return std::ranges::equal(answer.values, given); }))
        database().readAhead(sql_, given, tables, statement_);
}

std::shared_ptr<const ResultSet> SQuery::keptRows(std::span<const Variant> values) const {
    const auto kept = std::ranges::find_if(
        answers_, [values](const Answer& answer) { return std::ranges::equal(answer.values, values); });
    return kept != answers_.end() ? kept->rows : nullptr;
}

void SQuery::fetch(std::span<const Variant> values, ResultSet& rows) {
    database().fetch(sql_, values, rows, statement_);
    // The caller owns `rows`, so the answer holds a copy. No duplicate arises from open(), which
    // fetches only after keptRows() found nothing.
    if (keepsAnswers_)
        answers_.push_back({{values.begin(), values.end()}, std::make_shared<const ResultSet>(rows)});
}

void SQuery::store(const RowChange& change) {
    if (cachesUpdates_)
        pending_.push_back(change);
    else
        writeChange(database(), tableOf(sql_), change);
}

void SQuery::setCachedUpdates(bool on) {
    if (!on && hasPendingUpdates())
        throw Error("Hay cambios pendientes: deben aplicarse o cancelarse");
    cachesUpdates_ = on;
}

void SQuery::applyUpdates() {
    // An edit still open is posted before the list is looked at; otherwise it would be missed when
    // nothing else is pending.
    if (isEditing())
        post();
    if (!hasPendingUpdates())
        return;
    const std::string_view table = tableOf(sql_);
    Transaction transaction(database());
    for (const RowChange& change : pending_)
        writeChange(database(), table, change);
    transaction.commit();
    // Reached only after the commit: if a write throws, the list stays whole for another try or
    // for cancelUpdates().
    pending_.clear();
}

void SQuery::cancelUpdates() {
    // The open edit goes first, then the changes from newest to oldest, since a later change may
    // rest on an earlier one to the same row.
    cancel();
    for (; hasPendingUpdates(); pending_.pop_back())
        undo(pending_.back());
}

} // namespace nomina
