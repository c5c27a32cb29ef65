#pragma once

#include "engine/foundation/foundation.hpp"

#include <span>

namespace nomina {

/// The family that an engine name stands for. Only "PG" may come in either case.
std::optional<ServerFamily> familyNamed(std::string_view name);

/// The query by which PostgreSQL calls a function.
std::string functionCall(std::string_view columns, std::string_view function, std::size_t inputCount);

/// One of the schema's procedures, callable in the way of each family of servers.
class ServerProcedure {
public:
    struct Parameter {
        std::string_view name;
        ParameterType type = ParameterType::number;
    };

    /// Oracle servers differ in how they take a CHAR parameter, so a failed call may be tried once in the other way.
    enum class OracleBinding {
        asDeclared,
        fixedTextThenDeclared,
        declaredThenFixedTextAndFloats,
    };

    struct Description {
        // Its name in each family; empty where the family lacks it.
        std::string_view sqlServer = {};
        std::string_view oracle = {};
        std::string_view informix = {};
        std::string_view postgresql = {};
        std::vector<Parameter> inputs;
        std::vector<Parameter> outputs;
        bool underscoredOnOracle = false; ///< "PSiCodEmpr" is "P_SICODEMPR" there.
        OracleBinding oracleBinding = OracleBinding::asDeclared;
    };

    ServerProcedure(const DataModule& owner, const Description& description);

    /// Fails when the server lacks the procedure.
    void prepare(ServerFamily family);
    /// The outputs for the inputs, both in the order of the description.
    std::vector<Extended> call(ServerFamily family, std::span<const Variant> inputs);
    /// Says that call() is expected soon with these inputs; only a call by a query can be sent ahead.
    void readAhead(ServerFamily family, std::span<const Variant> inputs, ReadTables tables);

private:
    void describeFor(ServerFamily family);
    std::string parameterName(std::string_view name, std::size_t position) const;
    void bind(std::span<const Variant> inputs, bool retrying);
    void execute(std::span<const Variant> inputs);

    const DataModule& owner_;
    const Description& description_;
    std::optional<ServerFamily> family_;     ///< The one that the two below were last made for.
    std::optional<TADStoredProc> component_; ///< For every family but PostgreSQL.
    std::string functionCall_;               ///< For PostgreSQL.
    HeldStatement functionCallStatement_;    ///< For functionCall_.
};

struct Foundation::ServerProcedures {
    explicit ServerProcedures(const DataModule& owner);

    ServerProcedure StpPromConc;       ///< Value of a concept.
    ServerProcedure StpUltValor;       ///< Its last value.
    ServerProcedure StpCalBase;        ///< Base of a prototype.
    ServerProcedure StpValDepe;        ///< Number of dependants.
    ServerProcedure StpNmDiasConcepto; ///< Days and value of a concept.
    // Set-up asks the server for these two, though the engine works their figures out by queries.
    ServerProcedure StpCanConc;
    ServerProcedure StpCalBase_1393;
};

[[noreturn]] void throwUnknownDriver();

} // namespace nomina
