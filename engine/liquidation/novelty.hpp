#pragma once

#include "engine/liquidation/steps.hpp"

// What the walks over earning and deduction novelties share.
namespace nomina {

/// One row of a novelty dataset, and the concept and contract that it is liquidated for.
struct Novelty {
    Novelty(Liquidation& liquidation, const ConceptArguments& arguments, const Row& noveltyRow);

    /// It recurs in every period, as the instalments of a loan do.
    bool isFixed() const { return row.letter("tip_nove") == 'F'; }
    /// It is paid once.
    bool isVariable() const { return row.letter("tip_nove") == 'V'; }
    bool runsDownABalance() const { return isFixed() && call.QryConceptos.isYes("res_sald"); }
    /// Whether ABR_APLI says that it comes from there.
    bool comesFrom(std::string_view origin) const { return row.is("abr_apli", origin); }

    Liquidation& engine;
    const ConceptArguments& call;
    const Row row;
    const ContractKey key;
    const int conceptCode;
    const int sequence;
    const Date start; ///< Its real date or, without one, the start of the period.
};

/// Liquidates the novelties of the call's contract and concept, in the dataset's order. One that fails is logged and
/// counted, and the next goes on. `only`, when given, chooses among them.
void walkNovelties(Liquidation& engine, const ConceptArguments& call, Dataset& novelties,
                   void (*liquidate)(const Novelty&), bool (*only)(const Novelty&) = nullptr);

/// NUM_RESO and RMT_INCA of the incapacity that the novelty applies to.
Dataset incapacityOf(const Novelty& novelty);
/// As the tax authority wants it: the record number, a hyphen, and the last six characters of the resolution.
std::string shortResolutionNumber(const Row& incapacity);

/// Lets the formulas see the novelty, with what is left of its balance, and the totals so far.
void publish(const Novelty& novelty, Extended balance);
/// The line that the novelty's formula gives; without evaluating it, and worth 0, when it was paid already.
Line valuedLine(const Novelty& novelty, bool alreadyPaid);
/// No more than the contract and the novelty have left; in a settlement, all of that.
Extended heldToBalances(const Novelty& novelty, Extended value, Extended balance);
/// The line that gives an overpayment back, in place of the novelty's own.
Line readjustmentLine(const Novelty& novelty, const Line& own, const Row& conceptRow, Amount amount);

} // namespace nomina
