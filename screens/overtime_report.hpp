#pragma once

#include "platform/ui/report.hpp"

namespace nomina {

/// The bands of the overtime parameters' report, over the datasets "QryNmTovel", "QryNmPheag" and "QryGnEmpre".
ReportTemplate overtimeReport();

} // namespace nomina
