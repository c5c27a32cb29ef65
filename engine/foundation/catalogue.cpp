#include "engine/foundation/foundation.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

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

void add(VariableCatalogue& catalogue, const TVariable& variable) {
    if (!catalogue.emplace(variable.COD_VARI, variable).second)
        throw Error(fmt::format("La variable {} está repetida en el catálogo de variables.", variable.COD_VARI));
}

} // namespace

void Foundation::IniciarDiccionarioVariables() {
    gDcVariables.clear();
    add(gDcVariables, {.COD_VARI = closingName, .TIP_VARI = "N", .NOM_CAMP = "", .TIP_DATO = "N", .TIP_DNUM = "I"});
    for (const Row& row : select(QryVariables, gSmCodigoEmpresa))
        add(gDcVariables, variableOf(row));
    gDcEmbargNvl.clear();
}

} // namespace nomina
