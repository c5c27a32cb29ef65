#pragma once

#include <string_view>

// Statements, and beginnings of statements, that the engine and its companion module share.
namespace nomina {

/// A contract's novelties that are still to be processed.
inline constexpr std::string_view pendingNovelties = R"(
    SELECT cod_empl, nro_cont, cod_conc, sec_conc, fec_real, can_nove, val_cuot, num_cuot, val_tota, sal_nove, cod_ccos,
           obs_erva, tip_nove, for_vaca, for_pri1, for_pri2, for_cesa, cod_terc, est_nove, fec_pago, abr_apli, sec_apli
      FROM nm_noved
     WHERE cod_empr = :PSiCodEmpr AND cod_empl = :CODEMPL AND nro_cont = :PST_NRO_CONT AND est_nove <> 'P')";

/// A company's guarded formulas: those of one concept together, in the order they are tried.
inline constexpr std::string_view guardedFormulas =
    "SELECT * FROM nm_evcon WHERE cod_empr = :PSiCodEmpr ORDER BY cod_conc, sec_eval";

/// Absences, each with whether its concept interrupts the contract.
inline constexpr std::string_view absencesWithTheirConcept = R"(
    SELECT a.*, c.int_cont FROM nm_diasn a, nm_conce c
     WHERE c.cod_empr = a.cod_empr AND c.cod_conc = a.cod_conc)";

} // namespace nomina
