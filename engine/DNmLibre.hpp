#pragma once

#include "engine/liquidation/liquidation.hpp"

namespace nomina {

/// The payroll engine: the one object that a client holds. It serves one company, on one thread.
///
/// A client calls connect(), lends gDtmGnLibre and gDtmNmLiquidacion, sets the Inputs, opens the company's datasets,
/// and calls InicializarDtmLibnomina() and IniciarDiccionarioVariables(). Then, for each contract, it calls
/// IniciarBanderasDeFormulacion(), clearAccumulators() and PNmLiqEstandar().
class TdtmNmLibNomina final : public Liquidation {
public:
    /// Also fixes the process's short date format at "dd/MM/yyyy".
    TdtmNmLibNomina();
    ~TdtmNmLibNomina() override;

    /// Sets the engine up for gSmCodigoEmpresa and gStDrvZen, dropping all that it kept for another company.
    void InicializarDtmLibnomina();
    /// Forgets all that was derived for the last employee. Inputs, result lists and accumulators stay.
    void IniciarBanderasDeFormulacion();
    /// Clears the totals, counters and withholding values, which only the client knows when to start afresh.
    void clearAccumulators();

private:
    template <class Group>
    void reset() {
        static_cast<Group&>(*this) = Group{};
    }
};

} // namespace nomina
