#pragma once

#include <array>
#include <string_view>

namespace nomina {

/// The columns of NM_POCOF that name the concepts of the further fixed values, from number `firstSlot` on.
inline constexpr std::array<std::string_view, 12> slotColumns{"con_fij4", "con_fij5", "con_fij6", "con_fij7",
                                                              "con_fij8", "con_fij9", "con_fi10", "con_fi11",
                                                              "con_fi12", "con_fi13", "con_fi14", "con_fi15"};
inline constexpr int firstSlot = 4;

} // namespace nomina
