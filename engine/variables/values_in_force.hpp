#pragma once

#include "engine/variables/variables.hpp"

// The salary and fixed values of the contract being liquidated, for the names that look them up at a date.
namespace nomina {

/// By the latest change on or before a date; nothing when the history starts later.
inline std::optional<Extended> valueInHistory(const Variables& engine, FixedValue which, Date date) {
    Dataset history = engine.AbrirHSuelMaximosFijo(engine.runEmployee(), date, which);
    if (history.isEmpty())
        return std::nullopt;
    history.last();
    return history.number(columnsOf(which).value);
}

/// What stands in for the history: the client's value, or the employee row's for the part of the period being valued.
inline Extended valueOfRun(const Variables& engine, FixedValue which) {
    constexpr Extended Inputs::*fromClient[] = {&Inputs::GExsue_basi_r, &Inputs::GExcon_fij1_r, &Inputs::GExcon_fij2_r,
                                                &Inputs::GExcon_fij3_r};
    if (engine.gBoCalFijos)
        return engine.*fromClient[static_cast<int>(which)];
    const FixedValueColumns columns = columnsOf(which);
    return engine.runEmployee().number(engine.GBoIndAume ? columns.previous : columns.value);
}

} // namespace nomina
