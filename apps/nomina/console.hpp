#pragma once

#include <functional>
#include <iosfwd>

namespace nomina {

/// Whoever runs a command.
struct Console {
    std::ostream& out;
    std::ostream& err;
    bool showsProgress = false; ///< `err` is a terminal.
    /// Called when the first contract is about to be liquidated; from then on, stopRequested is asked before each.
    std::function<void()> onRunStart = [] {};
    std::function<bool()> stopRequested = [] { return false; };
};

} // namespace nomina
