#pragma once

#include "engine/days_bases/types.hpp"

namespace nomina {

/// What the built-in names work out once for an employee, grouped by the file that does so.
struct VariableCaches {
    // context_names.cpp

    // worked_day_names.cpp

    // calendar_names.cpp

    // seniority_names.cpp

    // vacation_pay_names.cpp

    // vacation_day_names.cpp

    // incapacity_names.cpp

    // contribution_names.cpp

    // salary_names.cpp

    // position_names.cpp

    // salary_change_names.cpp

    // designation_names.cpp

    // public_sector_names.cpp

    // family_names.cpp

    // base_names.cpp

    // garnishment_names.cpp

    // withholding_names.cpp
};

} // namespace nomina
