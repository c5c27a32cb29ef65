#pragma once

#include "platform/data/database.hpp"

namespace nomina {

enum class ParameterType { smallInteger, integer, number, text, fixedText, date };
enum class ParameterDirection { input, output };

struct ProcedureParameter {
    std::string name;
    ParameterType type = ParameterType::number;
    ParameterDirection direction = ParameterDirection::input;
    Variant value;
};

/// A call of a server procedure. Parameter names ignore case; procedure and schema names must be plain identifiers.
class TADStoredProc {
public:
    explicit TADStoredProc(const DataModule& owner, std::string_view name = {}, std::string_view schema = {});

    const std::string& procedureName() const;
    /// Another name, like any change of the parameter list, undoes prepare().
    void setProcedureName(std::string_view name);

    void clearParameters();
    void createParameter(ProcedureParameter parameter);
    ProcedureParameter& parameter(std::string_view name);
    std::span<ProcedureParameter> parameters();

    /// Fails when the server lacks the procedure.
    void prepare();
    bool isPrepared() const;

    /// Passes the inputs by name and leaves the results in the output parameters.
    void execute();
    /// Passes the inputs by position and returns the procedure's rows.
    Dataset open();

private:
    Procedure& startCall();

    const DataModule& owner_;
    std::string name_;
    std::string schema_;
    std::vector<ProcedureParameter> parameters_;
    std::string preparedName_; ///< As the server is asked for it; empty while not prepared.
    HeldProcedure procedure_;  ///< For preparedName_.
};

/// A name in double quotes, those inside doubled: the only way for an outside name into an SQL text.
std::string quotedIdentifier(std::string_view name);

} // namespace nomina
