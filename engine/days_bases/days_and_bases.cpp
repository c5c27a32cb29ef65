/*
 * Builds the absences query by appending one contract's filter and order to a shared statement,
 * which must end within its WHERE clause.
 */
#include "engine/days_bases/days_and_bases.hpp"

#include "engine/foundation/selections.hpp"

namespace nomina {
namespace {

constexpr std::string_view ofOneContract = R"(
       AND a.cod_empr = :codempr AND a.cod_empl = :codempl AND a.nro_cont = :nrocont
     ORDER BY a.fec_desd, a.rmt_dias)";

} // namespace

DaysAndBases::DaysAndBases() : QryDiaNTotal(*this, std::string(absencesWithTheirConcept).append(ofOneContract)) {}

} // namespace nomina
