#include "platform/drivers/postgresql_server.hpp"

#include "platform/drivers/failure.hpp"
#include "platform/drivers/function_call.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace nomina {

namespace {

enum class Cast { none, integer, bigInteger, number, date };

std::string_view sqlOf(Cast cast) {
    switch (cast) {
    case Cast::integer: return "::int4";
    case Cast::bigInteger: return "::int8";
    case Cast::number: return "::float8";
    case Cast::date: return "::timestamp";
    default: return "";
    }
}

template <class Whole>
Cast castOfWhole(Whole value) {
    constexpr auto largest = std::numeric_limits<std::int32_t>::max();
    return value >= -largest && value <= largest ? Cast::integer : Cast::bigInteger;
}

// A whole number goes as an integer, or comparing it with a key such as COD_EMPL could not use the index. In
// arithmetic it keeps its own type: "days / :divisor" must not turn into an integer division.
Cast castOf(const Variant& value, bool isOperand) {
    constexpr double largestWhole = 1e15;
    switch (value.type()) {
    case ValueType::integer: return isOperand ? Cast::bigInteger : castOfWhole(value.asInt64());
    // A number is held as a double, whose own arithmetic tells as exactly whether it is whole.
    case ValueType::number: {
        const auto number = static_cast<double>(value.asNumber());
        const bool isWhole =
            std::abs(number) < largestWhole && static_cast<double>(static_cast<std::int64_t>(number)) == number;
        return isWhole && !isOperand ? castOfWhole(number) : Cast::number;
    }
    case ValueType::date: return Cast::date;
    default: return Cast::none;
    }
}

/// For each parameter, whether an arithmetic operator stands beside it.
std::vector<char> operandsOf(const SqlText& sql) {
    const SqlTokens& tokens = sql.tokens;
    const auto isOperator = [&tokens](std::size_t at) {
        return at < tokens.size() &&
               (tokens[at].is("+") || tokens[at].is("-") || tokens[at].is("*") || tokens[at].is("/"));
    };
    std::vector<char> operands(sql.parameterNames.size());
    for (std::size_t at = 1; at < tokens.size(); ++at)
        if (tokens[at].kind == SqlToken::Kind::parameter && (isOperator(at - 1) || isOperator(at + 1)))
            operands[tokens[at].parameter] = true;
    return operands;
}

class TypedStatement final : public Statement {
public:
    TypedStatement(const SqlText& sql, StatementMaker make)
        : sql_(sql), make_(std::move(make)), operands_(operandsOf(sql)), casts_(operands_.size()) {}

    std::int64_t run(std::span<const Variant> values, ResultSet& rows) override {
        return typed(values, [&](Statement& statement) { return statement.run(values, rows); });
    }

    void runUnanswered(std::span<const Variant> values, std::string_view subject, int owner) override {
        typed(values, [&](Statement& statement) {
            statement.runUnanswered(values, subject, owner);
            return 0;
        });
    }

    /// Only where these types of values have run before.
    void readAhead(std::span<const Variant> values, ReadTables tables) override {
        auto made = last_;
        if (!takeTheLastRunsCasts(values)) {
            castsOf(values);
            made = statements_.find(casts_);
        }
        if (made != statements_.end() && made->second)
            made->second->readAhead(values, tables);
    }

private:
    void castsOf(std::span<const Variant> values) {
        for (std::size_t position = 0; position < values.size(); ++position)
            casts_[position] = castOf(values[position], operands_[position] != 0);
    }

    /// Most statements run with the same types of values each time.
    bool takeTheLastRunsCasts(std::span<const Variant> values) const {
        if (last_ == statements_.end())
            return false;
        const std::vector<Cast>& kept = last_->first;
        for (std::size_t position = 0; position < values.size(); ++position)
            if (castOf(values[position], operands_[position] != 0) != kept[position])
                return false;
        return true;
    }

    template <class Run>
    std::int64_t typed(std::span<const Variant> values, Run run) {
        if (!takeTheLastRunsCasts(values)) {
            castsOf(values);
            last_ = statements_.try_emplace(casts_).first;
        }
        std::unique_ptr<Statement>& statement = last_->second;
        try {
            if (statement)
                return run(*statement);
        } catch (const TypeMismatchError&) {
            // Another connection has changed its tables, so it is made afresh.
        }
        try {
            statement = make_(withCasts(last_->first));
            return run(*statement);
        } catch (const TypeMismatchError&) {
            statement = make_(sql_);
            return run(*statement);
        }
    }

    SqlText withCasts(const std::vector<Cast>& casts) const {
        SqlTokens tokens;
        for (const SqlToken& token : sql_.tokens) {
            tokens.push_back(token);
            if (token.kind == SqlToken::Kind::parameter)
                append(tokens, sqlOf(casts[token.parameter]));
        }
        return SqlText(std::move(tokens));
    }

    SqlText sql_;
    StatementMaker make_;
    std::vector<char> operands_; ///< Whether each parameter is an operand of arithmetic.
    std::vector<Cast> casts_;    ///< Of the values being run.
    std::map<std::vector<Cast>, std::unique_ptr<Statement>> statements_;
    decltype(statements_)::iterator last_ = statements_.end(); ///< Where the last run's types are.
};

/// The function's name, and then the names of its inputs, each beside whether the function may write.
constexpr std::string_view signatureSql = R"(
    WITH chosen AS (
        SELECT * FROM pg_proc
         WHERE proname ILIKE :pattern ESCAPE '!' AND pg_function_is_visible(oid)
         ORDER BY length(proname), proname, oid LIMIT 1)
    SELECT name, (provolatile = 'v')::int AS writes FROM (
        SELECT proname::text AS name, 0 AS place, provolatile FROM chosen
        UNION ALL
        SELECT COALESCE(proargnames[place], ''), place, provolatile
          FROM chosen, generate_series(1, COALESCE(cardinality(proargmodes), pronargs)) place
         WHERE COALESCE(proargmodes[place], 'i') IN ('i', 'b')) names
     ORDER BY place)";

} // namespace

std::string lockWaitSetting(const ConnectOptions& options) {
    if (options.lockWait == ConnectOptions{}.lockWait)
        return {};
    // No wait at all would be 0, which the server reads as waiting for ever.
    return fmt::format("SET lock_timeout = {}", std::max<std::int64_t>(options.lockWait.count(), 1));
}

std::unique_ptr<Statement> typedByItsValues(const SqlText& sql, StatementMaker make) {
    return std::make_unique<TypedStatement>(sql, std::move(make));
}

std::unique_ptr<Procedure> preparePostgresqlFunction(Driver& driver, const std::string& name,
                                                     const StatementMaker& prepareWriter) {
    const Variant pattern = functionPattern(name, driver.engineName());
    ResultSet names;
    driver.prepare(SqlText(tokenizeSql(signatureSql)))->run({&pattern, 1}, names);
    if (names.values.empty())
        throwMissingProcedure(name);
    const std::size_t width = names.columns->size();
    FunctionSignature function{.name = names.values.front().asText()};
    for (std::size_t input = width; input < names.values.size(); input += width)
        function.inputs.push_back(names.values[input].asText());
    const bool mayWrite = names.values[1].asInteger() != 0;
    return prepareFunctionCall(driver, std::move(function), mayWrite ? prepareWriter : StatementMaker());
}

} // namespace nomina
