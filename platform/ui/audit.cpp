/*
 * Builds the audit line of a row, taking a null ACT_HORA to mean that it was never stored.
 */
#include "platform/ui/audit.hpp"

#include "platform/data/field.hpp"

#include <fmt/format.h>

namespace nomina {

std::string auditText(const Row& row) {
    if (row.isNull("ACT_HORA"))
        return {};
    // Any ACT_ESTA other than "A" reads as modified.
    return fmt::format("{} por {} el {} a las {}", row.is("ACT_ESTA", "A") ? "Creado" : "Modificado",
                       row.text("ACT_USUA"), row.text("ACT_HORA"), timeText(row.date("ACT_HORA")));
}

} // namespace nomina
