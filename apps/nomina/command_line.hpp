#pragma once

#include "apps/nomina/console.hpp"

#include <string>
#include <vector>

namespace nomina {

enum class ExitCode {
    success = 0,
    couldNotStart = 1, ///< Nothing was created or written.
    incomplete = 2,    ///< Some contracts failed, or the run was stopped before it reached them.
};

/// Runs `nomina crear` or `nomina liquidar`. The arguments are those after the program's name.
ExitCode runCommandLine(std::vector<std::string> arguments, const Console& console);

} // namespace nomina
