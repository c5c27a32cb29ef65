#pragma once

#include "engine/liquidation/liquidation.hpp"
#include "platform/core/errors.hpp"

// What the files of this folder share among themselves. Clients have no use for it.
namespace nomina {

// lines.cpp

/// One liquidated value, on its way to a result record and a pre-payroll row.
struct Line {
    Row conceptRow; ///< The concept it is paid under: the one being liquidated, or its readjustment concept.
    Amount amount;
    Extended base = 0;
    Extended daysWorked = 0;
    Extended realDays = 0;
    Extended daysNotWorked = 0;
    Date start;
    int sequence = 0;
    int instalment = 0;
    Extended balance = 0;
    std::string observation;
    int costCentre = 0; ///< 0 for the employee's own.
    Extended thirdParty = 0;
};

/// A line as a fixed concept has it: the call's start and days, GExdia_ntra, gStObserva and the instalment count.
Line lineOf(const Liquidation& engine, const ConceptArguments& call, Row conceptRow, Amount amount, Extended base);
void record(Liquidation& engine, const ConceptArguments& call, const Line& line);
PrePayrollEntry entryOf(const Liquidation& engine, const ConceptArguments& call, const Line& line);
/// Also leaves the line's instalment number in gSmNumCuot. False when the row could not be stored.
bool write(Liquidation& engine, const ConceptArguments& call, const Line& line);
bool recordAndWrite(Liquidation& engine, const ConceptArguments& call, const Line& line);

/// The number of the vacation period that the last formula paid, when it divides DIA_TOVT by DIA_DERE.
std::optional<int> instalmentCount(const Liquidation& engine);
/// As amounts are stored: half up, to whole units or else to cents plus a thousandth.
Extended roundAsStored(Extended value, bool wholeUnits);
/// Logs "Concepto(code) message" under an employee.
void logConcept(const Liquidation& engine, const Row& employee, int conceptCode, std::string_view message);

// readjustment.cpp

/// The concept that DIA_CONT of the call's concept names for what was overpaid; nothing when it names none. It is an
/// error for it not to exist, and logged when it stores quantities by another factor.
std::optional<Row> ownReadjustmentConcept(const Liquidation& engine, const ConceptArguments& call);
/// That concept; without one, the error that no refund concept is defined.
Row requiredReadjustmentConcept(const Liquidation& engine, const ConceptArguments& call);
/// That concept or, for the salary and the fixed values, the one that the company's parameters name.
std::optional<Row> fixedValueReadjustmentConcept(Liquidation& engine, const ConceptArguments& call);
/// The error of a concept whose readjustment concept does not exist.
Error missingReadjustment(int conceptCode);
/// An overpayment as its readjustment row carries it: the signs turned, and whatever is then below 1 dropped.
Amount asRefund(Amount overpaid);
/// The same for a whole line, to be written under a readjustment concept.
Line asRefund(Line overpaid, Row readjustmentConcept);

// concepts.cpp

/// One of the company's concepts, from QryNmConce. The code 0 names none.
std::optional<Row> companyConcept(const Liquidation& engine, int conceptCode);
/// A concept's line in a prototype, with its INC_VARI; empty when it is not in it.
Dataset prototypeLine(const Liquidation& engine, int prototype, int conceptCode);
/// Whether a concept pays the salary or one of the fixed values 1 to 8.
bool paysFixedValue(Liquidation& engine, const Row& parameters, int conceptCode);
/// Whether a concept is a salary that the company pays by the hour.
bool isPaidByTheHour(const Liquidation& engine, int conceptCode);
/// A stored quantity of a concept, without the factor that it was stored with.
Extended withoutFactor(const Liquidation& engine, int conceptCode, Extended storedQuantity);
/// Leaves nothing of the last concept for the next.
void startConcept(Liquidation& engine);

// settlement_adjustment.cpp

/// The sums of VAL_ACUM and CAN_ACUM over the rows that have a value.
Amount valuedAmount(const Dataset& rows);
/// AjusteDefinitivo for the call's contract and concept, at the run's settlement date.
Amount leftToSettle(Liquidation& engine, const ConceptArguments& call, Amount amount, int sequence = 0);

// concept_base.cpp

/// Whether a concept manages a base or a range; if so, publishes them for the concept or, when given, the novelty of
/// it that is about to be valued.
bool publishBase(Liquidation& engine, const ConceptArguments& call, const Row* novelty = nullptr);
/// Whether the call's concept is `covidConcept` and wants the COVID-19 base; if so, publishes it while the measure
/// lasts.
bool publishCovidBase(Liquidation& engine, const ConceptArguments& call, int covidConcept,
                      const Row* novelty = nullptr);
/// The base that a formula recorded, when above 0; else the concept's.
Extended baseOf(const Liquidation& engine, const ConceptValue& valued);

struct CovidAdjustment {
    Extended value = 0;       ///< Scaled to the real base, in thousands, less what was paid.
    Extended alreadyPaid = 0; ///< Since gDtFecInicPer.
};
/// Nothing unless the call's concept is `covidConcept` and the measure applies to this run.
std::optional<CovidAdjustment> adjustForCovid(Liquidation& engine, const ConceptArguments& call, int covidConcept,
                                              Extended value);

// fixed_concept.cpp

/// Values a fixed concept once for the whole period and writes its rows. False when the employee is not hired yet.
bool liquidateRegularValue(Liquidation& engine, const ConceptArguments& call);

// mid_period_change.cpp

/// Values and writes a fixed concept by parts, when it follows a value that changed inside the period. False when the
/// concept is left to its regular valuation.
bool liquidateAcrossChange(Liquidation& engine, ConceptArguments& call);

// indebtedness.cpp

/// A deduction that does not fit under the employee's limit. It ends its concept or novelty, but is no failure.
class DeductionRefused : public Error {
public:
    DeductionRefused() : Error("El empleado pasa el nivel de endeudamiento.") {}
};

/// The part of a fixed concept's value that may be deducted. Throws DeductionRefused when none may.
Extended limitFixedDeduction(Liquidation& engine, const ConceptArguments& call, Extended value);

/// Runs one concept or novelty of a concept. What goes wrong in it is logged and, unless it is a refusal, counted in
/// `failed`.
template <class Step>
void attempt(Liquidation& engine, const RunArguments& run, int conceptCode, int& failed, Step step) {
    try {
        step();
    } catch (const DeductionRefused& refusal) {
        logConcept(engine, run.QryEmpleados, conceptCode, refusal.what());
    } catch (const RunStoppingError&) {
        throw;
    } catch (const EarlierWriteError& failure) {
        // A row of an earlier concept, sent with this one's statement, was refused: the failure is that concept's.
        ++failed;
        logConcept(engine, run.QryEmpleados, failure.owner() != 0 ? failure.owner() : conceptCode, failure.what());
    } catch (const std::exception& failure) {
        ++failed;
        logConcept(engine, run.QryEmpleados, conceptCode, failure.what());
        if (const auto* formula = dynamic_cast<const FormulaError*>(&failure); formula && !formula->reason().empty())
            logConcept(engine, run.QryEmpleados, conceptCode, formula->reason());
    }
}

} // namespace nomina
