#include "engine/variables/built_in.hpp"
#include "platform/core/errors.hpp"

// The garnishment is the one whose number is the sequence of the novelty being liquidated.
namespace nomina {
namespace {

/// As a contract's number, it stands for all of the employee's.
constexpr std::string_view everyContract = "N";

template <auto sum>
Extended deducted(Variables& engine) {
    return (engine.*sum)(engine.runContract(), engine.gSmSecConc, engine.runPeriod());
}

template <auto sum>
Extended inMinimumWages(Variables& engine) {
    const Extended minimumWage = engine.runParameters().number("sal_minl");
    if (minimumWage == 0)
        throw Error("No tiene definido el salario mínimo. Verifique");
    return deducted<sum>(engine) / minimumWage;
}

template <auto sum>
Extended underThisConcept(Variables& engine) {
    return (engine.*sum)(engine.runContract(), engine.gSmCodConc, engine.gSmSecConc, engine.runPeriod());
}

Amount paidForNovelty(const Variables& engine, const ContractKey& key) {
    return engine.CalcularValorPagadoSec(key, engine.gSmCodConc, engine.gSmSecConc, engine.runPeriod());
}

/// The quantity is left for the run, which takes it off a concept that comes out negative.
template <Extended Amount::*figure>
Answer paidUnderContract(Variables& engine) {
    const Amount paid = paidForNovelty(engine, engine.runContract());
    engine.gExCan_Pase = paid.quantity;
    return paid.*figure;
}

template <Extended Amount::*figure>
Answer paidUnderAllContracts(Variables& engine) {
    const ContractKey key = engine.runContract();
    return paidForNovelty(engine, {key.company, key.employee, std::string(everyContract)}).*figure;
}

constexpr BuiltIn names[] = {
    // Of every garnishment with this one's court and beneficiary.
    {"VAL_EMBS", computed<deducted<&Variables::CalcularValorEmbargo>>},
    {"VAL_EMSM", computed<inMinimumWages<&Variables::CalcularValorEmbargo>>},
    {"VAL_COEM", computed<deducted<&Variables::CalcularValorComision>>},
    {"VAL_IVAE", computed<underThisConcept<&Variables::CalcularValorIva>>},

    // Of this one alone.
    {"VAL_EBSS", computed<deducted<&Variables::CalcularValorEmbargoSec>>},
    {"VAL_ESMS", computed<inMinimumWages<&Variables::CalcularValorEmbargoSec>>},
    {"VAL_COES", computed<deducted<&Variables::CalcularValorComisionSec>>},
    {"VAL_IVAS", computed<underThisConcept<&Variables::CalcularValorIvaSec>>},

    // Of any novelty.
    {"CAN_PASE", paidUnderContract<&Amount::quantity>},
    {"VAL_PASE", paidUnderContract<&Amount::value>},
    {"CAN_PASC", paidUnderAllContracts<&Amount::quantity>},
    {"VAL_PASC", paidUnderAllContracts<&Amount::value>},
    {"IND_REMB", field<&Variables::gExIndRemb>},
};

} // namespace

BuiltIns garnishmentNames() {
    return names;
}

} // namespace nomina
