#pragma once

#include "engine/state/inputs.hpp"

#include <span>
#include <string_view>
#include <variant>

namespace nomina {

/// One of the client's inputs, for clients that set them by name. The kind of member pointer is its type.
struct InputField {
    std::string_view name;
    std::variant<bool Inputs::*, char Inputs::*, int Inputs::*, Extended Inputs::*, Date Inputs::*,
                 std::string Inputs::*>
        member;
};

std::span<const InputField> inputFields();
/// By name, without regard to case; null when there is none.
const InputField* findInput(std::string_view name);

} // namespace nomina
