#pragma once

#include "platform/data/client_dataset.hpp"

#include <array>
#include <span>

// What the overtime screen's datasets hold. Their rules are in TDtmNmTovel.
namespace nomina {

/// A column of NM_TOVEL that names the payroll concept of one kind of overtime.
struct ConceptColumn {
    const char* code;
    const char* name; ///< The calculated column with the concept's name.
    const char* caption;
};

inline constexpr std::array<ConceptColumn, 8> conceptColumns{{
    {"HED_ORDI", "DtfNmbHED_ORDI", "Extra Diurno Ordinario"},
    {"HED_FEST", "DtfNmbHED_FEST", "Extra Diurno Festivo"},
    {"HEN_ORDI", "DtfNmbHEN_ORDI", "Extra Nocturno Ordinario"},
    {"HEN_FEST", "DtfNmbHEN_FEST", "Extra Nocturno Festivo"},
    {"HEX_DOMI", "DtfNmbHEX_DOMI", "Dominical"},
    {"HEX_RENO", "DtfNmbHEX_RENO", "Recargo Nocturno"},
    {"HEX_RNFE", "DtfNmbHEX_RNFE", "Recargo Nocturno Festivo"},
    {"COM_DOFE", "DtfNomDofe", "Compensatorio Dominical y Festivo"},
}};

/// The concepts that pay hours, which are all but the last: that one pays the rest which makes up for them.
inline constexpr auto hourConceptColumns = std::span(conceptColumns).first<7>();

/// The two columns of NM_TOVEL that bound a part of the day.
struct TimeWindow {
    const char* start;
    const char* end;
    const char* caption;
};

inline constexpr std::array<TimeWindow, 3> timeWindows{{
    {"DIU_INIC", "DIU_FINA", "Diurno"},
    {"NOC_INIC", "NOC_FINA", "Nocturno"},
    {"DOM_INIC", "DOM_FINA", "Dominical"},
}};

SClientDataSet::Definition parametersDefinition();
SClientDataSet::Definition levelNormsDefinition();
SClientDataSet::Definition workingDaysDefinition();

} // namespace nomina
