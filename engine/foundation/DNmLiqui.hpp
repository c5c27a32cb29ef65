#pragma once

#include "platform/data/query.hpp"

namespace nomina {

/// The datasets of a liquidation. The engine's client creates this module, opens what it needs and hands it over.
///
/// Each comment ends with the query's parameters, in the order that open() takes them.
class TDtmNmLiquidacion : public DataModule {
public:
    explicit TDtmNmLiquidacion(SDatabase& database);

    SQuery QryNmContr;     ///< Every contract that is not inactive, with its group's parameters. None.
    SQuery QryParametros;  ///< The company's payroll parameters. Company.
    SQuery QryPeriodos;    ///< The pay period around a window, or those of a month. Company, code, window, month.
    SQuery QryPrototipos;  ///< The rows of a base prototype. Company, prototype.
    SQuery QryConceptos;   ///< The concepts of a liquidation prototype, by priority. Company, prototype.
    SQuery QryConEspec;    ///< Its withholding and contribution concepts. Company, further prototype, prototype.
    SQuery QryNmBenes;     ///< Special beneficiaries. Company.
    SQuery QryConsBases;   ///< For the client's own use.
    SQuery QryVariables;   ///< The catalogue of formula variables. Company.
    SQuery QryNmPreno;     ///< Empty, with cached updates: takes the pre-payroll rows under "SYBASE". None.
    SQuery QryVacaciones;  ///< A contract's vacations. Company, employee, contract.
    SQuery QryDeCon;       ///< The concepts' guarded formulas. Company.
    SQuery QryConsulPreno; ///< A concept's pre-payroll rows. Company, employee, contract, concept, window.
    SQuery QryNmStPro;     ///< Procedures registered for concepts. Company.
    SQuery QryNovedades;   ///< A contract's novelties. Company, employee, contract, last payment date.
    SQuery QryDiasNotrab;  ///< The company's absences. Company.
};

} // namespace nomina
