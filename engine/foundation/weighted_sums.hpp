#pragma once

#include "engine/foundation/foundation.hpp"

namespace nomina {

/// Whose paid rows count.
enum class Contracts : char { thisOne = 'N', all = 'S' };

/// What each concept of a prototype was paid, for overPaidRows and DatedStatement. Its parameters are a contract,
/// which Contracts count, the prototype and a window.
inline constexpr std::string_view paidConceptsOfPrototype = R"(
    SELECT c.cod_conc, c.tip_conc, p.por_prom, p.inc_vari, SUM(v.val_acum) AS val_acum, SUM(v.can_acum) AS can_acum
      FROM nm_tprot t
      JOIN nm_proto p ON p.cod_empr = t.cod_empr AND p.cod_prot = t.cod_prot
      JOIN nm_conce c ON c.cod_empr = p.cod_empr AND c.cod_conc = p.cod_conc
      JOIN @paid v ON v.cod_empr = p.cod_empr AND v.cod_conc = p.cod_conc
     WHERE t.cod_empr = :company AND v.cod_empl = :employee AND (v.nro_cont = :contract OR :allContracts = 'S')
       AND t.cod_prot = :prototype AND v.@date BETWEEN :from AND :to
     GROUP BY c.cod_conc, c.tip_conc, p.por_prom, p.inc_vari)";

/// Adds those rows up, each by its percentage. Every concept that is not an earning is a deduction.
PrototypeSums weightedSums(Foundation& engine, const Dataset& paid);

} // namespace nomina
