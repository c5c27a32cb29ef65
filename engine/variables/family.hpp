#pragma once

#include "platform/data/row.hpp"

#include <utility>

// What the names about an employee's family share with the count of dependants.
namespace nomina {

/// Age in whole years; 0 before the birth. Who was born on 29 February gains a year on 1 March of a common year.
inline int CalculoEdad(Date birth, Date date) {
    if (birth > date)
        return 0;
    const bool beforeBirthday = std::pair(date.month(), date.day()) < std::pair(birth.month(), birth.day());
    return date.year() - birth.year() - (beforeBirthday ? 1 : 0);
}

// Readings of a row of BI_FAMIL.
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
