#include "platform/drivers/postgresql_connection.hpp"

#include "platform/core/text.hpp"
#include "platform/drivers/failure.hpp"
#include "platform/drivers/postgresql_server.hpp"

#include <fmt/format.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cctype>
#include <limits>
#include <utility>

namespace nomina {

namespace {

/// Marks a command that belongs to no queued write.
constexpr std::size_t noWrite = std::numeric_limits<std::size_t>::max();
/// Marks a pipeline that does not set the transaction's first guard.
constexpr std::size_t noGuard = std::numeric_limits<std::size_t>::max();
/// The commands that may wait in the pipeline. Each has an answer that nobody reads until the pipeline is sent, and
/// the server must not fill the socket with them.
constexpr std::size_t maxWaiting = 300;
/// The runs after which a statement's plan is first made again; then it is made again at each doubling.
constexpr std::uint64_t firstReplanning = 64;
/// More than a storm of cancels would refuse in a row.
constexpr int maxUndoAttempts = 10;
/// More reads sent ahead than any caller expects at once.
constexpr std::size_t maxReadsAhead = 16;

bool succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY;
}

std::string fieldOf(const PGresult* result, int field) {
    const char* text = PQresultErrorField(result, field);
    return text ? text : "";
}

/// The table named by an INSERT INTO, UPDATE or DELETE FROM; empty for any other statement, and for a name that
/// may not be the table's own (qualified, quoted, or a keyword such as ONLY), which count as changing every table.
std::string tableChangedBy(std::string_view sql) {
    std::size_t at = 0;
    const auto isBlank = [&] { return sql[at] == ' ' || sql[at] == '\n' || sql[at] == '\r' || sql[at] == '\t'; };
    const auto word = [&] {
        while (at < sql.size() && isBlank())
            ++at;
        const std::size_t start = at;
        while (at < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[at])) != 0 || sql[at] == '_'))
            ++at;
        return sql.substr(start, at - start);
    };
    const std::string_view verb = word();
    const bool isWrite = equalsIgnoringCase(verb, "UPDATE") ||
                         (equalsIgnoringCase(verb, "INSERT") && equalsIgnoringCase(word(), "INTO")) ||
                         (equalsIgnoringCase(verb, "DELETE") && equalsIgnoringCase(word(), "FROM"));
    if (!isWrite)
        return {};
    const std::string_view table = word();
    const bool endsThere = at == sql.size() || isBlank() || sql[at] == '(';
    if (table.empty() || !endsThere || std::isdigit(static_cast<unsigned char>(table.front())) != 0 ||
        equalsIgnoringCase(table, "ONLY"))
        return {};
    return std::string(table);
}

/// How long each step of connecting may wait for the server, as the connection's settings say: by default, for ever.
int connectionWait(PGconn* connection) {
    constexpr int shortest = 2;
    constexpr int millisecondsPerSecond = 1000;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfo(connection), PQconninfoFree);
    for (const PQconninfoOption* option = options.get(); option != nullptr && option->keyword != nullptr; ++option)
        if (option->val != nullptr && std::string_view(option->keyword) == "connect_timeout")
            if (const auto seconds = parseInteger(option->val); seconds && *seconds > 0)
                return static_cast<int>(std::max<std::int64_t>(*seconds, shortest)) * millisecondsPerSecond;
    return -1;
}

/// Connects as PQconnectdb does, but a refusal's message carries its SQLSTATE, which tells a refused password or a
/// missing database from a server that cannot be reached.
PGconn* connectTellingWhy(const std::string& uri) {
    PGconn* const connection = PQconnectStart(uri.c_str());
    if (connection == nullptr || PQstatus(connection) == CONNECTION_BAD)
        return connection;
    PQsetErrorVerbosity(connection, PQERRORS_VERBOSE);
    const int wait = connectionWait(connection);
    for (PostgresPollingStatusType status = PGRES_POLLING_WRITING;
         status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED; status = PQconnectPoll(connection)) {
        pollfd socket{.fd = PQsocket(connection),
                      .events = static_cast<short>(status == PGRES_POLLING_READING ? POLLIN : POLLOUT),
                      .revents = 0};
        if (poll(&socket, 1, wait) == 0)
            break;
    }
    PQsetErrorVerbosity(connection, PQERRORS_DEFAULT);
    return connection;
}

} // namespace

PostgresqlConnection::PostgresqlConnection(const std::string& uri, StatementRecorder* recorder)
    : handle_(connectTellingWhy(uri), PQfinish), recorder_(recorder) {
    PGconn* const connection = handle_.get();
    if (PQstatus(connection) != CONNECTION_OK)
        throwRefusedConnection(connection == nullptr ? "" : PQerrorMessage(connection));
    // libpq would print the server's notices on the standard error of the host.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    executeNow(postgresqlSessionSettings);
    for (const char* sql : {setGuard, releaseGuard}) {
        ++roundTrips_;
        if (const Result result(PQprepare(connection, sql, sql, 0, nullptr), PQclear); !succeeded(result.get()))
            fail(result.get());
    }
}

PostgresqlConnection::Result PostgresqlConnection::run(Query& query, std::span<const char* const> values) {
    if (!query.isRead)
        dropAnswersAhead(query);
    else if (Result answer = takeReadAhead(query, values))
        return answer;
    PGconn* const connection = handle_.get();
    const bool isGuarded = isInTransaction();
    if (isDueForPlan(query)) {
        retire(query);
        query.preparedName.clear();
    }
    const bool isNew = query.preparedName.empty();
    const std::string name = isNew ? fmt::format("s{}", ++preparedCount_) : query.preparedName;
    record(query.sql, values);

    openPipeline();
    moveGuard();
    for (const std::string& retired : std::exchange(retiredNames_, {}))
        send(PQsendQueryParams(connection, ("DEALLOCATE " + retired).c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0),
             noWrite);
    const std::size_t preparation =
        isNew ? send(PQsendPrepare(connection, name.c_str(), query.sql.c_str(), 0, nullptr), noWrite) : 0;
    const std::size_t execution = sendPrepared(name.c_str(), values, noWrite);
    ++query.runs;
    // Until the guard is first set, a failure ends the transaction, so the statement that opened it needs one after.
    bool isGuardAfter = query.isRead && hasGuard();
    if (!readsAhead_.empty()) {
        // What they see must not depend on whether they fail, so a write's guard goes before them.
        if (!isGuardAfter) {
            on(Event::sent);
            moveGuard();
            isGuardAfter = true;
        }
        sendReadsAhead(query, values);
    }

    Answers answers = collect();
    if (isNew && succeeded(answers.results[preparation].get()))
        query.preparedName = name;
    const bool aheadFailed = keepReadsAhead(answers);
    requireSuccess(answers);
    if (isGuarded && !isGuardAfter)
        on(Event::sent);
    // Only reads followed the guard, and they are undone with the failure.
    if (aheadFailed && PQtransactionStatus(connection) == PQTRANS_INERROR)
        executeNow("ROLLBACK TO guard");
    Result answer = std::move(answers.results[execution]);
    recycle(answers);
    return answer;
}

void PostgresqlConnection::readAhead(Query& query, std::span<const char* const> values,
                                     std::span<const std::string_view> tables) {
    if (!query.isRead || !isInTransaction() || query.preparedName.empty() || readsAhead_.size() >= maxReadsAhead ||
        std::ranges::any_of(readsAhead_, [&](const ReadAhead& ahead) { return isReadOf(ahead, query, values); }))
        return;
    ReadAhead& ahead = readsAhead_.emplace_back(
        ReadAhead{.query = &query, .tables = {tables.begin(), tables.end()}, .command = noWrite});
    ahead.values.reserve(values.size());
    for (const char* value : values)
        ahead.values.push_back(value ? std::optional<std::string>(value) : std::nullopt);
}

bool PostgresqlConnection::isReadOf(const ReadAhead& ahead, const Query& query, std::span<const char* const> values) {
    return ahead.query == &query && std::ranges::equal(ahead.values, values, [](const auto& kept, const char* value) {
               return kept ? value != nullptr && *kept == value : value == nullptr;
           });
}

void PostgresqlConnection::dropAnswersAhead(Query& write) {
    if (!write.changedTable)
        write.changedTable = tableChangedBy(write.sql);
    const std::string& table = *write.changedTable;
    const auto dependsOnIt = [&](const std::string& read) { return equalsIgnoringCase(read, table); };
    // Those still waiting go after the write, and see it.
    std::erase_if(readsAhead_, [&](const ReadAhead& ahead) {
        return ahead.answer &&
               (table.empty() || ahead.tables.empty() || std::ranges::any_of(ahead.tables, dependsOnIt));
    });
}

PostgresqlConnection::Result PostgresqlConnection::takeReadAhead(const Query& query,
                                                                 std::span<const char* const> values) {
    const auto found = std::ranges::find_if(
        readsAhead_, [&](const ReadAhead& ahead) { return ahead.answer && isReadOf(ahead, query, values); });
    if (found == readsAhead_.end())
        return {nullptr, PQclear};
    Result answer = std::move(found->answer);
    readsAhead_.erase(found);
    return answer;
}

void PostgresqlConnection::sendReadsAhead(const Query& ran, std::span<const char* const> values) {
    std::erase_if(readsAhead_, [&](const ReadAhead& ahead) { return !ahead.answer && isReadOf(ahead, ran, values); });
    std::vector<const char*>& texts = aheadTexts_;
    for (ReadAhead& ahead : readsAhead_) {
        // A plan due to be made again is made when the read is asked for; one sent before it may have made it due.
        if (ahead.answer || isDueForPlan(*ahead.query))
            continue;
        texts.clear();
        for (const std::optional<std::string>& value : ahead.values)
            texts.push_back(value ? value->c_str() : nullptr);
        record(ahead.query->sql, texts);
        ahead.command = sendPrepared(ahead.query->preparedName.c_str(), texts, noWrite);
        ++ahead.query->runs;
    }
}

bool PostgresqlConnection::keepReadsAhead(Answers& answers) {
    std::size_t first = answers.sent.size();
    bool failed = false;
    for (ReadAhead& ahead : readsAhead_) {
        if (ahead.command == noWrite)
            continue;
        first = std::min(first, ahead.command);
        if (succeeded(answers.results[ahead.command].get()))
            ahead.answer = std::move(answers.results[ahead.command]);
        else
            failed = true;
        ahead.command = noWrite;
    }
    std::erase_if(readsAhead_, [](const ReadAhead& ahead) { return !ahead.answer; });
    // They were sent last, after the statement whose answers the caller reads.
    const auto count = static_cast<std::ptrdiff_t>(answers.sent.size() - first);
    answers.sent.erase(answers.sent.begin() + static_cast<std::ptrdiff_t>(first), answers.sent.end());
    answers.results.erase(answers.results.begin() + static_cast<std::ptrdiff_t>(first),
                          answers.results.begin() + static_cast<std::ptrdiff_t>(first) + count);
    return failed;
}

void PostgresqlConnection::queue(Query& query, std::span<const char* const> values, std::string_view subject,
                                 int owner) {
    dropAnswersAhead(query);
    // A query that has not been prepared yet may still be refused for the types of its values, and be made again.
    if (!isInTransaction() || query.preparedName.empty() || isDueForPlan(query)) {
        run(query, values);
        return;
    }
    if (sent_.size() >= maxWaiting)
        flush();
    record(query.sql, values);
    openPipeline();
    // The writes that have had their answer stay whatever becomes of this one; those waiting with it do not.
    if (sent_.empty())
        moveGuard();
    const std::size_t write = queuedWrites_.size();
    queuedWrites_.push_back(
        {.subjectStart = queuedSubjects_.size(), .subjectSize = subject.size(), .query = &query, .owner = owner});
    queuedSubjects_ += subject;
    assert(stage_ != Stage::none && stage_ != Stage::beginDue);
    sendPrepared(query.preparedName.c_str(), values, write);
    on(Event::sent);
    ++query.runs;
}

void PostgresqlConnection::retire(const Query& query) {
    std::erase_if(readsAhead_, [&](const ReadAhead& ahead) { return ahead.query == &query; });
    for (Write& write : queuedWrites_)
        if (write.query == &query)
            write.retiredSql = std::exchange(write.query, nullptr)->sql;
    if (!query.preparedName.empty())
        retiredNames_.push_back(query.preparedName);
}

void PostgresqlConnection::begin() {
    readsAhead_.clear();
    // BEGIN waits for the first statement: a connection known to be gone must not seem to start a transaction.
    if (!isConnected())
        fail(nullptr);
    flush();
    // A transaction left aborted by a rescue or a rollback that failed in turn would fail this one for nothing. A
    // cancel may refuse this rollback as well; should every try fail, the first statement's failure rolls back again.
    for (int attempt = 0; attempt < maxUndoAttempts && PQtransactionStatus(handle_.get()) == PQTRANS_INERROR;
         ++attempt) {
        ++roundTrips_;
        PQclear(PQexec(handle_.get(), "ROLLBACK"));
    }
    record("BEGIN");
    on(Event::begin);
    failedWrite_.reset();
    failedBeforeSavepoint_.clear();
}

void PostgresqlConnection::commit() {
    readsAhead_.clear();
    record("COMMIT");
    if (failedWrite_)
        throwFailure(*failedWrite_);
    failedBeforeSavepoint_.clear();
    // A transaction that never ran a statement has nothing to end. Else the commit releases every savepoint.
    const bool hasBegun = stage_ != Stage::beginDue;
    on(Event::ended);
    if (!hasBegun)
        return;
    if (sent_.empty()) {
        executeNow("COMMIT");
        return;
    }
    openPipeline();
    send(PQsendQueryParams(handle_.get(), "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0), noWrite);
    requireSuccess(collect());
}

void PostgresqlConnection::rollback() {
    readsAhead_.clear();
    record("ROLLBACK");
    failedWrite_.reset();
    failedBeforeSavepoint_.clear();
    const bool hasBegun = stage_ != Stage::beginDue;
    on(Event::ended);
    if (!hasBegun)
        return;
    if (!sent_.empty()) {
        // What was queued is undone whether it failed or not.
        send(PQsendQueryParams(handle_.get(), "ROLLBACK", 0, nullptr, nullptr, nullptr, nullptr, 0), noWrite);
        collect();
    }
    if (PQtransactionStatus(handle_.get()) != PQTRANS_IDLE)
        executeNow("ROLLBACK");
}

void PostgresqlConnection::executeScript(const std::string& script) {
    readsAhead_.clear();
    flush();
    record(script);
    executeNow(script.c_str());
    if (isInTransaction())
        on(Event::sent);
}

void PostgresqlConnection::executeSavepoint(const std::string& sql, SavepointChange change) {
    readsAhead_.clear();
    if (change != SavepointChange::undone) {
        flush();
    } else {
        try {
            flush();
        } catch (const DatabaseError&) {
            // A write queued since the savepoint was set failed: it is undone with the rest, and so is its failure.
        }
    }
    record(sql);
    switch (change) {
    case SavepointChange::set:
        executeNow(fmt::format("{}; {}", sql, setGuard).c_str());
        failedBeforeSavepoint_.push_back(failedWrite_);
        break;
    // The guard before the savepoint is left, before what was written after it.
    case SavepointChange::released:
        executeNow(sql.c_str());
        on(Event::sent);
        if (!failedBeforeSavepoint_.empty())
            failedBeforeSavepoint_.pop_back();
        break;
    // Back where the savepoint was set, which is where the guard before it stands.
    case SavepointChange::undone:
        goBack(sql);
        if (!failedBeforeSavepoint_.empty()) {
            failedWrite_ = std::move(failedBeforeSavepoint_.back());
            failedBeforeSavepoint_.pop_back();
        }
        break;
    }
}

void PostgresqlConnection::goBack(const std::string& sql) {
    PGconn* const connection = handle_.get();
    Result result(nullptr, PQclear);
    for (int attempt = 0; attempt < maxUndoAttempts; ++attempt) {
        ++roundTrips_;
        result.reset(PQexec(connection, sql.c_str()));
        if (succeeded(result.get()))
            return;
        // Refused by a cancel, it left the transaction aborted, where it may run again.
        if (PQtransactionStatus(connection) != PQTRANS_INERROR)
            break;
    }
    // The guard may stand after the writes to undo: the whole transaction goes, and they with it.
    on(Event::ended);
    fail(result.get());
}

bool PostgresqlConnection::isInTransaction() const {
    const PGTransactionStatusType status = PQtransactionStatus(handle_.get());
    return stage_ == Stage::beginDue || !sent_.empty() || status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

// Every change of stage is made here.
void PostgresqlConnection::on(Event event) {
    switch (event) {
    case Event::begin: stage_ = Stage::beginDue; break;
    case Event::beginSent:
        assert(stage_ == Stage::beginDue);
        stage_ = Stage::unguarded;
        break;
    case Event::sent:
        if (stage_ == Stage::unguarded)
            stage_ = Stage::firstGuardDue;
        else if (stage_ == Stage::guarded)
            stage_ = Stage::guardBehind;
        break;
    case Event::guardSet:
        assert(isGuardDue());
        stage_ = Stage::guarded;
        break;
    case Event::failed:
        if (stage_ == Stage::guardBehind)
            stage_ = Stage::guarded;
        else if (stage_ == Stage::firstGuardDue)
            stage_ = Stage::unguarded;
        break;
    case Event::firstGuardNotSet:
        if (hasGuard())
            stage_ = Stage::unguarded;
        break;
    case Event::ended: stage_ = Stage::none; break;
    }
}

void PostgresqlConnection::executeNow(const char* sql) {
    ++roundTrips_;
    if (const Result result(PQexec(handle_.get(), sql), PQclear); !succeeded(result.get()))
        fail(result.get());
}

void PostgresqlConnection::openPipeline() {
    PGconn* const connection = handle_.get();
    if (PQpipelineStatus(connection) == PQ_PIPELINE_OFF && PQenterPipelineMode(connection) == 0)
        fail(nullptr);
    if (stage_ == Stage::beginDue) {
        // The guard waits for what is first sent: until then there is nothing that a failure must keep.
        on(Event::beginSent);
        send(PQsendQueryParams(connection, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0), noWrite);
    }
}

std::size_t PostgresqlConnection::send(int accepted, std::size_t write) {
    assert(stage_ != Stage::beginDue && (write == noWrite || stage_ != Stage::none));
    if (accepted == 0)
        fail(nullptr);
    sent_.push_back({write});
    return sent_.size() - 1;
}

std::size_t PostgresqlConnection::sendPrepared(const char* name, std::span<const char* const> values,
                                               std::size_t write) {
    return send(PQsendQueryPrepared(handle_.get(), name, int(values.size()), values.data(), nullptr, nullptr, 0),
                write);
}

void PostgresqlConnection::moveGuard() {
    if (!isGuardDue())
        return;
    openPipeline();
    // A savepoint of the same name would hide the old one, but nest the transaction one level deeper.
    if (hasGuard())
        sendPrepared(releaseGuard, {}, noWrite);
    else
        firstGuard_ = sent_.size();
    sendPrepared(setGuard, {}, noWrite);
    on(Event::guardSet);
}

void PostgresqlConnection::flush() {
    if (stage_ == Stage::beginDue)
        openPipeline();
    // What runs next outside the pipeline is undone alone, should it fail.
    if (stage_ == Stage::unguarded)
        on(Event::sent);
    moveGuard();
    if (!sent_.empty()) {
        Answers answers = collect();
        requireSuccess(answers);
        recycle(answers);
    }
}

/// Sends the pipeline. Gives a result for each of its commands, and one more when its end fails.
PostgresqlConnection::Answers PostgresqlConnection::collect() {
    PGconn* const connection = handle_.get();
    assert(!sent_.empty() && stage_ != Stage::beginDue);
    Answers answers{.results = std::move(spare_.results),
                    .sent = std::exchange(sent_, std::move(spare_.sent)),
                    .writes = std::exchange(queuedWrites_, std::move(spare_.writes)),
                    .subjects = std::exchange(queuedSubjects_, std::move(spare_.subjects)),
                    .firstGuard = std::exchange(firstGuard_, noGuard)};
    answers.results.clear();
    sent_.clear();
    queuedWrites_.clear();
    queuedSubjects_.clear();
    ++roundTrips_;
    if (PQpipelineSync(connection) == 0)
        fail(nullptr);
    answers.results.reserve(answers.sent.size());
    while (answers.results.size() < answers.sent.size()) {
        answers.results.emplace_back(PQgetResult(connection), PQclear);
        PQclear(PQgetResult(connection)); // A null ends each command's results.
    }
    // Outside a transaction the commit comes at the end, and may still fail.
    if (Result end(PQgetResult(connection), PQclear); PQresultStatus(end.get()) != PGRES_PIPELINE_SYNC) {
        answers.results.push_back(std::move(end));
        PQclear(PQgetResult(connection));
        PQclear(PQgetResult(connection));
    }
    PQexitPipelineMode(connection);
    return answers;
}

void PostgresqlConnection::recycle(Answers& answers) {
    answers.results.clear();
    answers.sent.clear();
    answers.writes.clear();
    answers.subjects.clear();
    spare_ = std::move(answers);
}

/// The first failure is the cause: the commands after it were not run.
void PostgresqlConnection::requireSuccess(const Answers& answers) {
    for (std::size_t at = 0; at < answers.results.size(); ++at) {
        const PGresult* result = answers.results[at].get();
        if (succeeded(result))
            continue;
        // The transaction's first guard came after the failure, and so was not set.
        if (answers.firstGuard != noGuard && at < answers.firstGuard)
            on(Event::firstGuardNotSet);
        const std::size_t write = at < answers.sent.size() ? answers.sent[at].write : noWrite;
        if (write == noWrite)
            fail(result);
        const Write& failed = answers.writes[write];
        const std::string_view subject =
            std::string_view(answers.subjects).substr(failed.subjectStart, failed.subjectSize);
        // A person needs the table, not the statement.
        const std::string table = toUpper(tableChangedBy(failed.query ? failed.query->sql : failed.retiredSql));
        fail(result, &failed, table.empty() ? std::string(subject) : fmt::format("{} en {}", subject, table));
    }
}

bool PostgresqlConnection::isDueForPlan(const Query& query) const {
    return query.runs >= firstReplanning && std::has_single_bit(query.runs);
}

void PostgresqlConnection::record(std::string_view sql, std::span<const char* const> values) {
    if (!recorder_)
        return;
    std::vector<Variant> texts;
    texts.reserve(values.size());
    for (const char* value : values)
        texts.push_back(value ? Variant(value) : Variant());
    recorder_->sent(sql, texts);
}

void PostgresqlConnection::fail(const PGresult* result, const Write* write, std::string_view subject) {
    PGconn* const connection = handle_.get();
    const std::string state = fieldOf(result, PG_DIAG_SQLSTATE);
    Failure failure{.state = state,
                    .message = state.empty() ? asTheServerWords(PQerrorMessage(connection))
                                             : fieldOf(result, PG_DIAG_MESSAGE_PRIMARY)};
    if (failure.message.empty())
        failure.message = "se perdió la conexión con el servidor";
    if (write != nullptr) {
        failure.message = fmt::format("{}. Al escribir {}", trim(failure.message), subject);
        failure.earlierWrite = write->owner;
        failedWrite_ = failure;
    }
    if (PQpipelineStatus(connection) != PQ_PIPELINE_OFF) {
        // Only a lost connection refuses a command, and then nothing that waits will be answered.
        sent_.clear();
        queuedWrites_.clear();
        queuedSubjects_.clear();
    }
    readsAhead_.clear();
    on(Event::failed);
    // libpq tells most ways of losing the server by the connection's status alone. The transaction went with it.
    if (PQstatus(connection) == CONNECTION_BAD) {
        on(Event::ended);
        failedWrite_.reset();
        failedBeforeSavepoint_.clear();
        throwConnectionLost(failure.message);
    }
    if (PQtransactionStatus(connection) == PQTRANS_INERROR && !hasGuard()) {
        // Nothing had run before the failure: the transaction starts again with the next statement.
        ++roundTrips_;
        PQclear(PQexec(connection, "ROLLBACK"));
        // A failure while the transaction ends, as it is committed or rolled back, begins none.
        if (PQtransactionStatus(connection) == PQTRANS_IDLE && stage_ == Stage::unguarded)
            on(Event::begin);
    }
    // A transaction that cannot be rescued is ended, so that no later COMMIT seems to succeed.
    for (const char* rescue : {"ROLLBACK TO guard", "ROLLBACK"})
        if (PQtransactionStatus(connection) == PQTRANS_INERROR) {
            ++roundTrips_;
            PQclear(PQexec(connection, rescue));
        }
    if (stage_ != Stage::beginDue && PQtransactionStatus(connection) == PQTRANS_IDLE)
        on(Event::ended);
    throwFailure(failure);
}

void PostgresqlConnection::throwFailure(const Failure& failure) {
    if (!failure.earlierWrite)
        throwServerState(failure.state, failure.message);
    // Whatever its kind, it is no failure of the statement that carried it, which must not take it for its own.
    try {
        throwServerState(failure.state, failure.message);
    } catch (const DatabaseError& error) {
        throw EarlierWriteError(error.what(), *failure.earlierWrite);
    }
}

} // namespace nomina
