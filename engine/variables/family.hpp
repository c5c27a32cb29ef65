#pragma once

#include "platform/data/row.hpp"

// Readings of a row of BI_FAMIL, which the names about an employee's family share with the count of dependants.
namespace nomina {

inline bool isChild(const Row& relative) {
    return relative.is("tip_rela", "H");
}
inline bool isSpouse(const Row& relative) {
    return relative.is("tip_rela", "C") || relative.is("tip_rela", "O");
}
inline bool isStudent(const Row& relative) {
    return relative.is("tra_estu", "E");
}
inline bool isDisabled(const Row& relative) {
    return relative.isYes("est_disc");
}

} // namespace nomina
