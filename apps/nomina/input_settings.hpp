#pragma once

#include "engine/foundation/foundation.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace nomina {

/// Gives one of the engine's inputs a value.
using InputSetting = std::function<void(Inputs&)>;

/// From "name=value". The name ignores case; the value is S or N, a number, an ISO date or a text, as the input asks.
InputSetting parseInputSetting(std::string_view assignment);

/// Sets the inputs that stand for configuration flags, from the flags that the engine read last.
void takeFlagInputs(Foundation& engine);

/// The name, when it is one of the five database engines; otherwise an error.
std::string checkedEngineName(std::string name);

} // namespace nomina
