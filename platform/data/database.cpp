#include "platform/data/database.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/data/driver.hpp"
#include "platform/data/sql_dialect.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <unordered_map>

namespace nomina {

struct KeptStatement {
    std::vector<std::string> parameterNames;
    std::unique_ptr<Statement> statement;
    bool mayChangeRows = true;
    std::string_view text; ///< Its key in the cache.
};

namespace {

/// Far more texts than a payroll uses. It only keeps a client that builds endless ones from exhausting the server.
constexpr std::size_t maxKeptStatements = 2'000;

template <class Value>
using ByText = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

/// Where a text was last seen in memory, and its statement. The engine's texts are constants, so nearly every
/// statement is found here without hashing its whole text; the text is still compared, since other text may come to
/// lie where it lay.
struct SeenText {
    const char* data = nullptr;
    KeptStatement* kept = nullptr;
};
constexpr std::size_t seenTextSlots = 512;

std::size_t slotOfText(std::string_view text) {
    return (reinterpret_cast<std::uintptr_t>(text.data()) >> 3 ^ text.size()) % seenTextSlots;
}

/// No two sets of a process's connections' entries share one, so that what a caller holds serves only the set that
/// gave it.
std::uint64_t nextGeneration() {
    static std::atomic<std::uint64_t> generations = 0;
    return ++generations;
}

bool isCommit(SqlSpan tokens) {
    return tokens.size() == 1 && tokens.front().is("COMMIT");
}

bool changesSchema(SqlSpan tokens) {
    return startsWith(tokens, {"CREATE"}) || startsWith(tokens, {"ALTER"}) || startsWith(tokens, {"DROP"});
}

void checkCount(std::span<const std::string> names, std::span<const Variant> values) {
    if (values.size() != names.size())
        throw DatabaseError(fmt::format("La sentencia tiene {} parámetros ({}) y recibió {} valores.", names.size(),
                                        fmt::join(names, ", "), values.size()));
}

} // namespace

struct SDatabase::Cache {
    ByText<KeptStatement> statements;
    ByText<std::unique_ptr<Procedure>> procedures;
    std::array<SeenText, seenTextSlots> seen{};
    /// Texts in the connection's dialect that were asked for their parameters before their first run, which then
    /// takes them.
    ByText<SqlText> translated;
    /// Changes whenever an entry may be let go.
    std::uint64_t generation = nextGeneration();

    KeptStatement* find(std::string_view sql) {
        SeenText& slot = seen[slotOfText(sql)];
        if (slot.kept != nullptr && slot.data == sql.data() && slot.kept->text == sql)
            return slot.kept;
        const auto kept = statements.find(sql);
        if (kept == statements.end())
            return nullptr;
        slot = {sql.data(), &kept->second};
        return &kept->second;
    }
    KeptStatement& keep(std::string_view sql, KeptStatement statement) {
        if (statements.size() >= maxKeptStatements) {
            statements.clear();
            seen = {};
            generation = nextGeneration();
        }
        const auto kept = statements.emplace(sql, std::move(statement)).first;
        kept->second.text = kept->first;
        seen[slotOfText(sql)] = {sql.data(), &kept->second};
        return kept->second;
    }
};

SDatabase::SDatabase(std::unique_ptr<Driver> driver) : driver_(std::move(driver)), cache_(std::make_unique<Cache>()) {
    // Each connection counts from its own point, far beyond where the one before can reach.
    static std::atomic<std::uint64_t> connections = 0;
    changeCount_ = ++connections << 40;
}

SDatabase::~SDatabase() = default;

const std::string& SDatabase::engineName() const {
    return driver_->engineName();
}

Product SDatabase::product() const {
    return driver_->product();
}

Dataset SDatabase::select(std::string_view sql, std::span<const Variant> values) {
    ResultSet rows;
    fetch(sql, values, rows);
    return Dataset(std::move(rows));
}

Dataset SDatabase::select(std::string_view sql, std::span<const Variant> values, HeldStatement& held) {
    ResultSet rows;
    fetch(sql, values, rows, held);
    return Dataset(std::move(rows));
}

void SDatabase::fetch(std::string_view sql, std::span<const Variant> values, ResultSet& rows) {
    run(sql, values, rows, nullptr);
}

void SDatabase::fetch(std::string_view sql, std::span<const Variant> values, ResultSet& rows, HeldStatement& held) {
    run(sql, values, rows, &held);
}

std::int64_t SDatabase::execute(std::string_view sql, std::span<const Variant> values) {
    ResultSet ignored;
    return run(sql, values, ignored, nullptr);
}

std::int64_t SDatabase::execute(std::string_view sql, std::span<const Variant> values, HeldStatement& held) {
    ResultSet ignored;
    return run(sql, values, ignored, &held);
}

void SDatabase::executeScript(std::string_view script) {
    startStatement();
    ++changeCount_;
    // What was prepared may no longer fit the tables and procedures.
    *cache_ = {};
    driver_->executeScript(script);
}

// Inline: every statement goes through it.
inline KeptStatement* SDatabase::keptFor(std::string_view sql, const HeldStatement* held) const {
    if (held != nullptr && held->entry_ != nullptr && held->generation_ == cache_->generation)
        return held->entry_;
    return cache_->find(sql);
}

void SDatabase::readAhead(std::string_view sql, std::span<const Variant> values, ReadTables tables) {
    HeldStatement none;
    readAhead(sql, values, tables, none);
}

void SDatabase::readAhead(std::string_view sql, std::span<const Variant> values, ReadTables tables,
                          HeldStatement& held) {
    if (!driver_->readsAhead())
        return;
    KeptStatement* const kept = keptFor(sql, &held);
    if (kept == nullptr || kept->mayChangeRows || kept->parameterNames.size() != values.size() ||
        !std::ranges::all_of(values, isStorable))
        return;
    kept->statement->readAhead(values, tables);
}

std::vector<std::string> SDatabase::parameterNames(std::string_view sql) const {
    if (const KeptStatement* kept = cache_->find(sql))
        return kept->parameterNames;
    auto found = cache_->translated.find(sql);
    if (found == cache_->translated.end()) {
        if (cache_->translated.size() >= maxKeptStatements)
            cache_->translated.clear();
        found = cache_->translated.emplace(sql, inDialect(sql, engineName(), product())).first;
    }
    return found->second.parameterNames;
}

std::uint64_t SDatabase::statementCount() const {
    return statementCount_;
}

std::int64_t SDatabase::run(std::string_view sql, std::span<const Variant> values, ResultSet& rows,
                            HeldStatement* held) {
    Statement* const statement = statementFor(sql, values, rows, held);
    return statement ? statement->run(values, rows) : 0;
}

void SDatabase::executeUnanswered(std::string_view sql, std::span<const Variant> values, std::string_view subject,
                                  int owner) {
    ResultSet ignored;
    if (Statement* const statement = statementFor(sql, values, ignored, nullptr))
        statement->runUnanswered(values, subject, owner);
}

bool SDatabase::readsAhead() const {
    return driver_->readsAhead();
}

bool SDatabase::namesUnansweredWrites() const {
    return driver_->holdsWritesBack();
}

Statement* SDatabase::statementFor(std::string_view sql, std::span<const Variant> values, ResultSet& rows,
                                   HeldStatement* held) {
    KeptStatement* kept = keptFor(sql, held);
    if (kept == nullptr) {
        SqlText text = translated(sql);
        if (text.tokens.empty())
            throw DatabaseError("La sentencia SQL está vacía.");
        if (isCommit(text.tokens) || changesSchema(text.tokens)) {
            checkCount({}, values);
            isCommit(text.tokens) ? commitWorkSoFar() : executeScript(sql);
            rows = {.columns = std::make_shared<Columns>(std::vector<Column>{})};
            return nullptr;
        }
        kept = &cache_->keep(sql, {text.parameterNames, driver_->prepare(text), !startsWith(text.tokens, {"SELECT"})});
    }
    if (held != nullptr) {
        held->entry_ = kept;
        held->generation_ = cache_->generation;
    }
    checkCount(kept->parameterNames, values);
    kept->statement->accept(values, kept->parameterNames);
    startStatement();
    if (kept->mayChangeRows)
        ++changeCount_;
    return kept->statement.get();
}

SqlText SDatabase::translated(std::string_view sql) const {
    const auto found = cache_->translated.find(sql);
    if (found == cache_->translated.end())
        return inDialect(sql, engineName(), product());
    SqlText text = std::move(found->second);
    cache_->translated.erase(found);
    return text;
}

Procedure& SDatabase::procedure(const std::string& name, HeldProcedure& held) {
    if (held.entry_ != nullptr && held.generation_ == cache_->generation)
        return *held.entry_;
    auto kept = cache_->procedures.find(name);
    if (kept == cache_->procedures.end())
        kept = cache_->procedures.emplace(name, driver_->prepareProcedure(name)).first;
    held.entry_ = kept->second.get();
    held.generation_ = cache_->generation;
    return *kept->second;
}

void SDatabase::startStatement() {
    requireTransactionIntact();
    ++statementCount_;
}

// A full disk makes a server give up the whole transaction. What followed would be stored piecemeal.
void SDatabase::requireTransactionIntact() const {
    if (openScopes_ > 0 && !driver_->isConnected())
        throw ConnectionLostError("Se perdió la conexión con la base de datos, y con ella la transacción.");
    if (openScopes_ > 0 && !driver_->isInTransaction())
        throw DatabaseError("La transacción se perdió por un error anterior de la base de datos o de la conexión.");
}

void SDatabase::commitWorkSoFar() {
    startStatement();
    if (openScopes_ > 0)
        driver_->commit(0);
    for (int level = 0; level < openScopes_; ++level)
        driver_->begin(level);
}

Transaction::Transaction(SDatabase& database) : database_(database), level_(database.openScopes_) {
    database_.requireTransactionIntact();
    database_.driver_->begin(level_);
    ++database_.openScopes_;
}

Transaction::~Transaction() {
    if (committed_)
        return;
    database_.openScopes_ = level_;
    ++database_.changeCount_;
    try {
        if (database_.driver_->isInTransaction())
            database_.driver_->rollback(level_);
    } catch (const std::exception&) {
        // Only a lost connection refuses a rollback, and then the server discards the work itself.
    }
}

void Transaction::commit() {
    if (committed_ || database_.openScopes_ != level_ + 1)
        throw DatabaseError("Solo se puede confirmar la transacción abierta más reciente.");
    database_.requireTransactionIntact();
    database_.driver_->commit(level_);
    database_.openScopes_ = level_;
    committed_ = true;
}

SDatabase& DataModule::database() const {
    if (!database_)
        throw DatabaseError("No se ha asignado la conexión a la base de datos.");
    return *database_;
}

} // namespace nomina
