/*
 * Loads a company's formula variables into a dictionary that is searched by name. The entries lie
 * in entries_, while slots_ is a hash table of pointers to them that resolves collisions by moving
 * on to the next slot. IniciarDiccionarioVariables empties the dictionary, adds the closing entry
 * and then the company's rows, and a repeated name stops the loading with an error.
 */
#include "engine/foundation/foundation.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace nomina {
namespace {

constexpr std::string_view QryVariables = R"(
    SELECT cod_vari, tip_vari, nom_camp, tip_dato, tip_dnum FROM nm_forln
     WHERE cod_empr = :company AND cod_empr > 0
     ORDER BY cod_vari)";

/// Every catalogue holds this entry, so no company may have a variable of that name.
constexpr const char* closingName = "FIN";

TVariable variableOf(const Row& row) {
    return {
        .COD_VARI = row.text("cod_vari"),
        .TIP_VARI = row.text("tip_vari"),
        .NOM_CAMP = std::string(trim(row.text("nom_camp"))),
        .TIP_DATO = row.text("tip_dato"),
        .TIP_DNUM = row.text("tip_dnum"),
    };
}

void add(VariableCatalogue& catalogue, TVariable variable) {
    // Checked before the move, because the message still needs the name.
    if (catalogue.find(variable.COD_VARI) != nullptr)
        throw Error(fmt::format("La variable {} está repetida en el catálogo de variables.", variable.COD_VARI));
    catalogue.add(std::move(variable));
}

} // namespace

const TVariable& VariableCatalogue::at(std::string_view name) const {
    const TVariable* const variable = find(name);
    if (variable == nullptr)
        throw std::out_of_range(fmt::format("La variable {} no está en el catálogo de variables.", name));
    return *variable;
}

bool VariableCatalogue::add(TVariable variable) {
    if (find(variable.COD_VARI) != nullptr)
        return false;
    entries_.push_back(std::move(variable));
    // Growing by doubling keeps at least half of the slots vacant, so that a search soon meets one.
    if (2 * entries_.size() > slots_.size()) {
        // The size must be a power of two for the mask in place(). The first entry gives 16 slots;
        // the ninth, as 18 exceeds 16, gives bit_ceil(36) = 64.
        slots_.assign(std::bit_ceil(std::max<std::size_t>(16, 4 * entries_.size())), {});
        for (TVariable& entry : entries_)
            place(entry);
    } else {
        // The earlier slots keep their pointers, so entries_ must not move its elements when it
        // grows.
        place(entries_.back());
    }
    return true;
}

void VariableCatalogue::place(TVariable& entry) {
    const std::uint64_t prefix = prefixOf(entry.COD_VARI);
    const std::size_t mask = slots_.size() - 1;
    std::size_t index = hashOf(prefix, entry.COD_VARI.size()) & mask;
    // This ends only because a vacant slot is left.
    while (slots_[index].entry != nullptr)
        index = (index + 1) & mask;
    slots_[index] = {.prefix = prefix, .entry = &entry};
}

void VariableCatalogue::clear() {
    entries_.clear();
    // The slots point into entries_, so the two are emptied together.
    slots_.clear();
}

void Foundation::IniciarDiccionarioVariables() {
    gDcVariables.clear();
    // Added first, so that a company's own variable of this name is the one reported as repeated.
    add(gDcVariables, {.COD_VARI = closingName, .TIP_VARI = "N", .NOM_CAMP = "", .TIP_DATO = "N", .TIP_DNUM = "I"});
    for (const Row& row : select(QryVariables, gSmCodigoEmpresa))
        add(gDcVariables, variableOf(row));
    gDcEmbargNvl.clear();
}

} // namespace nomina
