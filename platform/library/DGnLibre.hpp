#pragma once

#include "platform/core/calendar.hpp"
#include "platform/core/variant.hpp"
#include "platform/data/query.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace nomina {

class SClientDataSet;

struct LogLine {
    Variant employee;
    std::string message;
};

/// The host's general library: its log, and the date, rounding and dataset routines that modules share.
class TDtmGnLibre {
public:
    /// Receives each line of the log; without a receiver the lines go to the standard error stream.
    std::function<void(const LogLine&)> onLog;

    /// Appends a message to the log under an employee. Never throws.
    void GrabarLog(const Variant& employee, std::string_view message) const noexcept;

    /// Reopens a dataset with these values for its parameters, in their order.
    static void ReConsultar(ParameterizedDataset& dataset, std::initializer_list<Variant> values) {
        dataset.open(values);
    }
    static void ReConsultar(SClientDataSet& dataset, std::initializer_list<Variant> values);

    /// `value`, or `fallback` when it is null, formatted by a mask such as "0" or "0.00".
    static std::string FormatFloatDef(std::string_view mask, const Variant& value, Extended fallback);

    static int Day(Date date) { return date.day(); }
    static int Month(Date date) { return date.month(); }
    static int Year(Date date) { return date.year(); }

    // The routines of platform/core, for clients that reach everything through the library.
    static constexpr int (&DiasEntre)(Date, Date, DayMode) = nomina::DiasEntre;
    static constexpr auto& IntersecRangNum = nomina::IntersecRangNum;
    static constexpr auto& SumaAFecha = nomina::SumaAFecha;
    static constexpr auto& PrimerDiaDelMes = nomina::PrimerDiaDelMes;
    static constexpr auto& UltimoDiaDelMes = nomina::UltimoDiaDelMes;
    static constexpr auto& EneroPrimero = nomina::EneroPrimero;
    static constexpr auto& DiciembreUltimo = nomina::DiciembreUltimo;
    static constexpr auto& RedondearFloat = nomina::RedondearFloat;
    static constexpr auto& RedondearVenez = nomina::RedondearVenez;
};

} // namespace nomina
