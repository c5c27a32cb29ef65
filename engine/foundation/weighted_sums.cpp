/*
 * Splits the paid rows of a prototype into earnings and deductions, each value first weighted by
 * its row's percentage. A net figure, in which deductions count as negative, builds the base, and
 * the part of it that comes from salary-type concepts builds a second, narrower one.
 */
#include "engine/foundation/weighted_sums.hpp"

#include <algorithm>

namespace nomina {
namespace {

/// The salary, the fixed values, the vacation taken and, of the company's incapacity concepts, the first.
bool isSalaryType(Foundation& engine, int conceptCode) {
    constexpr std::array roles{"cod_suel", "cod_con1", "cod_con2", "cod_con3", "cod_vact"};
    const Row& parameters = engine.companyParameters();
    return std::ranges::any_of(roles,
                               [&](const char* role) { return isConfiguredAs(parameters, role, conceptCode); }) ||
           isConfiguredAs(engine.incapacityConcepts().rowAt(0), "cod_conc", conceptCode);
}

} // namespace

PrototypeSums weightedSums(Foundation& engine, const Dataset& paid) {
    PrototypeSums sums;
    for (const Row& row : paid) {
        const Extended weighted = percentOf(row.number("val_acum"), row.number("por_prom"));
        // A deduction weighted to 100 adds 100 to PExValEgre but -100 to PDeValBase, and -100 to
        // PExPorBase if it is a salary type.
        const Extended net = isEarning(row) ? weighted : -weighted;
        (isEarning(row) ? sums.PExValIngr : sums.PExValEgre) += weighted;
        sums.PDeValBase += net;
        if (isSalaryType(engine, row.integer("cod_conc")))
            sums.PExPorBase += net;
    }
    return sums;
}

} // namespace nomina
