#pragma once

#include "platform/core/calendar.hpp"
#include "platform/core/numbers.hpp"
#include "platform/data/row.hpp"

#include <cstdint>
#include <string>

// The vocabulary that every layer of the engine shares.
namespace nomina {

/// A whole number of up to 13 figures.
using EmployeeCode = std::int64_t;

struct ContractKey {
    int company = 0;
    EmployeeCode employee = 0;
    std::string contract;
    friend bool operator==(const ContractKey&, const ContractKey&) = default;
};

/// Money, and the days, hours or units that it pays for.
struct Amount {
    Extended value = 0;
    Extended quantity = 0;
};

/// What the rows written so far add up to.
struct RunningTotals {
    Extended PDeTotDeve = 0; ///< Earnings.
    Extended PDeTotDedu = 0; ///< Deductions.
    Extended PDeTotFijo = 0; ///< Deductions of fixed concepts.
};

/// Stands for the quantity of a formula without CANT(), and for the base of one without BASE().
inline constexpr Extended notGiven = -1;
inline constexpr int hoursPerDay = 8;

/// TIP_NOMI. A client may use other letters, which have no rules of their own.
enum class PayrollType : char { ordinary = 'A', settlement = 'D', bonus = 'P', vacation = 'V', severance = 'C' };

/// Which absences count as days not worked.
enum class Absences : char { all = 'S', interrupting = 'N', notInterrupting = 'C' };

/// Whether a count of days starts no earlier than the contract.
enum class HireDate : char { clip = 'S', ignore = 'N' };

/// PAI_EMPR of the countries that have rules of their own.
enum class Country { unknown = 0, recodedWithholding = 1, unroundedLimit = 2, roundedToCents = 3, paidDay31 = 4 };

// Readings of an employee's contract row.
inline DayMode dayModeOf(const Row& employee) {
    return DayMode{employee.letter("dia_toma")};
}
inline bool hasIntegralSalary(const Row& employee) {
    return employee.is("tip_sala", "I");
}

// Readings of a concept row. A concept of any third kind is neither, and each rule says which side it falls on.
inline bool isEarning(const Row& conceptRow) {
    return conceptRow.is("tip_conc", "I");
}
inline bool isDeduction(const Row& conceptRow) {
    return conceptRow.is("tip_conc", "E");
}

/// Whether a concept is the one that a column of a parameter row names. A code of 0 means not configured.
inline bool isConfiguredAs(const Row& parameters, std::string_view column, int conceptCode) {
    return conceptCode != 0 && parameters.integer(column) == conceptCode;
}

} // namespace nomina
