/*
 * Describes the payroll's stored procedures and gives Foundation its methods for paid sums,
 * prototype bases, dependants and paid days. Some figures come from a ServerProcedure, others from
 * queries over the paid rows. Concept sums are remembered in paidSums, which is trusted only while
 * its changesSeen equals the database's change count. Writes should therefore go through
 * executeWrite() or executeUnanswered(), which move that count along and drop just the sums of the
 * concept written; after any other write the next lookup empties the memory.
 */
#include "engine/foundation/server_procedure.hpp"
#include "engine/foundation/weighted_sums.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace nomina {
namespace {

using Description = ServerProcedure::Description;
using Parameters = std::vector<ServerProcedure::Parameter>;
using enum ParameterType;
using enum ServerProcedure::OracleBinding;

/// The inputs of most procedures begin with a contract and a window.
Parameters contractWindowAnd(const Parameters& rest) {
    // The order matches parameterValues(key, window, ...), where the key fills company, employee
    // and contract and the window fills its two dates. Changing one side alone would bind values
    // to the wrong parameters.
    Parameters inputs{{"PSiCodEmpr", smallInteger},
                      {"PDeCodEmpl", number},
                      {"PStNroCont", text},
                      {"PDtFecInic", date},
                      {"PDtFecFina", date}};
    inputs.insert(inputs.end(), rest.begin(), rest.end());
    return inputs;
}

// The contract number and PStTipProm are both text, so on Oracle both go as fixed text first and
// as declared on the second try.
const Description conceptAverage{
    .sqlServer = "SpNmCalPromConcepto",
    .oracle = "SPNMCALPROMCONCEPTO",
    .informix = "spnmcalpromconcept",
    .postgresql = "spnmcalpromconcepto",
    .inputs = contractWindowAnd({{"PSiCodConc", smallInteger}, {"PStTipProm", text}}),
    .outputs = {{"PDeValProm"}},
    .underscoredOnOracle = true,
    .oracleBinding = fixedTextThenDeclared,
};

// With no PostgreSQL name, a call for that family ends in throwUnknownDriver(). The binding is
// asDeclared, so Oracle gets a single try.
const Description lastValue{
    .sqlServer = "SpNmCalUltimoValor",
    .oracle = "SpNmCalUltimoValor",
    .informix = "spnmcalUltimoValor",
    .inputs = contractWindowAnd({{"PSiCodConc", smallInteger}}),
    .outputs = {{"PDeValProm"}},
};

// ProcStpCalBase() picks these outputs by index, so their order must not change without it.
const Description specialBase{
    .sqlServer = "SpNmCalBaseEspecial",
    .oracle = "SPNMCALBASEESPECIAL",
    .informix = "spnmcalbaseespecia",
    .postgresql = "spnmcalbaseespecial",
    .inputs = contractWindowAnd({{"PSiCodProt", smallInteger}}),
    .outputs = {{"PdePorBase"}, {"PdeValBase"}, {"PdeValIngr"}, {"PdeValEgre"}, {"PdeBasFija"}},
    .oracleBinding = fixedTextThenDeclared,
};

const Description dependants{
    .sqlServer = "SPNMVALDEPE",
    .oracle = "SPNMVALDEPE",
    .informix = "SPNMVALDEPE",
    .postgresql = "spnmvaldepe",
    .inputs = {{"PSiCodEmpr", smallInteger}, {"PDeCodEmpl", number}, {"PDTFECLIQU", date}},
    .outputs = {{"PSICANDEPE", smallInteger}},
};

// Here the concept comes before the window, unlike in contractWindowAnd(), and paidDaysOnOracle()
// passes its values in that order. On a second try NROCONT goes as fixed text, and CODEMPR and
// CODCONC as number.
const Description paidDays{
    .oracle = "SPNMPRENODIAS",
    .inputs = {{"CODEMPR", smallInteger},
               {"CODEMPL", number},
               {"NROCONT", text},
               {"CODCONC", smallInteger},
               {"FECINIC", date},
               {"FECFINA", date}},
    .outputs = {{"DIAVACA"}, {"PAGVACA"}},
    .oracleBinding = declaredThenFixedTextAndFloats,
};

// Serves prepare() only; ProcStpCanConc() gets the quantity from QryCalCantConc.
const Description conceptQuantity{
    .sqlServer = "SpNmCalCanConcepto",
    .oracle = "SPNMCALCANCONCEPTO",
    .inputs = contractWindowAnd({{"PSiCodConc", smallInteger}}),
    .outputs = {{"PDeCanConc"}},
    .underscoredOnOracle = true,
};

// Copies from specialBase, which must stay above it: constants of one source file are initialised
// in the order they are written.
const Description law1393Base{
    .sqlServer = "SPNMCALBASELEY1393",
    .inputs = specialBase.inputs,
    .outputs = specialBase.outputs,
};

/// spnmcalpromconcepto sums the view paid_values: the paid values of the period and those of closed periods.
constexpr std::array<std::string_view, 2> conceptAverageTables{"nm_preno", "nm_acumu"};

// There is no condition on the contract, so the sum spans all of the employee's contracts. It
// yields one row per table, which sumOf() then adds up.
const DatedStatement valueOverAllContracts{overPaidRows(R"(
    SELECT SUM(val_acum) AS val_acum FROM @paid
     WHERE cod_empr = :company AND cod_empl = :employee AND cod_conc = :concept AND @date BETWEEN :from AND :to)")};

const std::string QryCalCantConc = overPaidRows(R"(
    SELECT SUM(can_acum) AS can_acum FROM @paid
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
       AND fec_acum BETWEEN :from AND :to)");

const DatedStatement QryBaseSeguridad{overPaidRows(paidConceptsOfPrototype)};

} // namespace

Foundation::ServerProcedures::ServerProcedures(const DataModule& owner)
    : StpPromConc(owner, conceptAverage), StpUltValor(owner, lastValue), StpCalBase(owner, specialBase),
      StpValDepe(owner, dependants), StpNmDiasConcepto(owner, paidDays), StpCanConc(owner, conceptQuantity),
      StpCalBase_1393(owner, law1393Base) {}

// The driver name is read at each call, so a changed gStDrvZen takes effect at the next one, where
// describeFor() rebuilds the procedure.
ServerFamily Foundation::serverFamily() const {
    const auto family = familyNamed(gStDrvZen);
    if (!family)
        throwUnknownDriver();
    return *family;
}

// Engines other than these two are passed over; their procedures are described at first use.
// StpCalBase_1393 is absent from the Oracle list because it has no name there and preparing it
// would throw.
void Foundation::prepareServerProcedures() {
    ServerProcedures& all = *procedures_;
    if (gStDrvZen == "MSSQL") {
        for (auto* each : {&all.StpPromConc, &all.StpCanConc, &all.StpCalBase, &all.StpCalBase_1393, &all.StpValDepe})
            each->prepare(ServerFamily::sqlServer);
    } else if (gStDrvZen == "ORA") {
        for (auto* each : {&all.StpCalBase, &all.StpCanConc, &all.StpPromConc})
            each->prepare(ServerFamily::oracle);
    }
}

namespace {

/// The sum that the memory holds, once it has forgotten what a write it was not told of may have changed.
const PaidSumMemory::Entry* knownPaidSum(PaidSumMemory& memory, const SDatabase& database,
                                         const PaidSumMemory::Entry& asked) {
    if (memory.changesSeen != database.changeCount()) {
        memory.entries.clear();
        memory.changesSeen = database.changeCount();
    }
    // Every part that can alter the sum must be compared here; a new input to the procedure needs
    // a place in Entry and in this test.
    const auto known = std::ranges::find_if(memory.entries, [&](const PaidSumMemory::Entry& entry) {
        return entry.conceptCode == asked.conceptCode && entry.window == asked.window && entry.kind == asked.kind &&
               entry.family == asked.family && entry.contract == asked.contract;
    });
    // The pointer leads into the vector, so it holds only until entries are added or removed.
    return known == memory.entries.end() ? nullptr : &*known;
}

} // namespace

// The first call for a set of arguments asks the server and remembers the answer; later ones are
// served from memory until a write invalidates it.
Extended Foundation::ProcStpPromConc(const ContractKey& key, int PSiCodConc, char PChTipProm, DateRange window) {
    // With both flags set the sum covers every contract and is taken from a query. It is not
    // remembered, since an Entry is tied to one contract.
    if (gBoLiqTota && gBoLiqRete)
        return ProcStpPromConcTotal(key.company, key.employee, PSiCodConc, window);
    const ServerFamily family = serverFamily();
    PaidSumMemory::Entry asked{key, PSiCodConc, PChTipProm, static_cast<int>(family), window};
    if (const PaidSumMemory::Entry* known = knownPaidSum(paidSums, database(), asked))
        return known->sum;
    asked.sum = procedures_->StpPromConc.call(family, parameterValues(key, window, PSiCodConc, PChTipProm)).front();
    // Reached only when the call succeeded, so a failed call leaves nothing in the memory.
    paidSums.entries.push_back(asked);
    return asked.sum;
}

// Only announces the calls and stores no sum: ProcStpPromConc() still makes each call and
// remembers its result. The values must be built just as there for the two to match. Families with
// a component send nothing ahead.
void Foundation::readPaidSumsAhead(const ContractKey& key, std::span<const int> concepts, DateRange window) {
    if ((gBoLiqTota && gBoLiqRete) || !database().readsAhead())
        return;
    const ServerFamily family = serverFamily();
    for (const int conceptCode : concepts) {
        if (!knownPaidSum(paidSums, database(), {key, conceptCode, plainSum, static_cast<int>(family), window}))
            procedures_->StpPromConc.readAhead(family, parameterValues(key, window, conceptCode, plainSum),
                                               conceptAverageTables);
    }
}

namespace {

/// Runs a write and keeps the paid-value sums that it cannot have changed: those of other concepts, when the memory
/// held just before it and saw no other write.
template <class Write>
void keepPaidSumsAcross(PaidSumMemory& memory, const SDatabase& database, std::optional<int> paidConcept,
                        const Write& write) {
    // Say the memory and the database both stand at 7. If the write brings the count to 8, the
    // memory moves to 8 and loses only the entries of paidConcept. If the count ends at 9, or the
    // memory stood at 6, changesSeen stays behind and knownPaidSum() clears everything at the next
    // lookup.
    const std::uint64_t before = database.changeCount();
    write();
    if (memory.changesSeen == before && database.changeCount() == before + 1) {
        memory.changesSeen = before + 1;
        if (paidConcept)
            std::erase_if(memory.entries, [&](const auto& entry) { return entry.conceptCode == *paidConcept; });
    }
}

} // namespace

// Without a paidConcept every remembered sum is kept, so leave it empty only for writes that touch
// no paid values.
std::int64_t Foundation::executeWrite(std::optional<int> paidConcept, std::string_view sql,
                                      std::span<const Variant> values) {
    std::int64_t changed = 0;
    keepPaidSumsAcross(paidSums, database(), paidConcept, [&] { changed = database().execute(sql, values); });
    return changed;
}

void Foundation::executeUnanswered(std::optional<int> paidConcept, WriteSubject subject, std::string_view sql,
                                   std::span<const Variant> values) {
    SDatabase& connection = database();
    // Read only when a write that the server held back fails: put together without parsing a format, within 128
    // characters, and only where a write can be held back.
    std::array<char, 128> text;
    std::size_t length = 0;
    if (connection.namesUnansweredWrites()) {
        std::array<char, 16> digits;
        const std::string_view code(
            digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), subject.conceptCode).ptr);
        for (const std::string_view part : {subject.what, std::string_view(" del concepto "), code}) {
            // Takes only what still fits, so a long description is cut at 128 characters instead
            // of running past the array.
            const std::size_t taken = std::min(part.size(), text.size() - length);
            std::copy_n(part.data(), taken, text.data() + length);
            length += taken;
        }
    }
    // Points into the local array, so it is valid only until this method returns. It is empty when
    // the connection does not name its writes.
    const std::string_view named(text.data(), length);
    keepPaidSumsAcross(paidSums, connection, paidConcept,
                       [&] { connection.executeUnanswered(sql, values, named, subject.conceptCode); });
}

// historyDating() decides whether FEC_ACUM or FEC_FINA must lie in the window.
Extended Foundation::ProcStpPromConcTotal(int PSiCodEmpr, EmployeeCode PDeCodEmpl, int PSiCodConc,
                                          DateRange window) const {
    return sumOf(select(valueOverAllContracts.by(historyDating()), PSiCodEmpr, PDeCodEmpl, PSiCodConc, window),
                 "val_acum");
}

Extended Foundation::ProcStpUltValor(const ContractKey& key, int PSiCodConc, DateRange window) {
    return procedures_->StpUltValor.call(serverFamily(), parameterValues(key, window, PSiCodConc)).front();
}

Extended Foundation::ProcStpCanConc(const ContractKey& key, int pSmCodConc, DateRange window) const {
    return sumOf(select(QryCalCantConc, key, pSmCodConc, window), "can_acum");
}

PrototypeSums Foundation::ProcStpCalBase(const ContractKey& key, int PSiCodProt, DateRange window) {
    // The first output, the prototype's percentage, is not passed on.
    const auto outputs = procedures_->StpCalBase.call(serverFamily(), parameterValues(key, window, PSiCodProt));
    // The positions are those of specialBase.outputs; PExPorBase takes the fifth, PdeBasFija.
    return {.PDeValBase = outputs[1], .PExValIngr = outputs[2], .PExValEgre = outputs[3], .PExPorBase = outputs[4]};
}

// Besides returning the sums, this leaves in gExCanHola the net quantity of the rows marked
// inc_vari. An earning of 8 and another such row of 3 that is not an earning leave 5. It is reset
// first, so no earlier prototype's quantity is carried over.
PrototypeSums Foundation::ProcStpCalBaseSQL(const ContractKey& key, int PSiCodProt, DateRange window, PaidBy dating) {
    gExCanHola = 0;
    const Dataset paid = select(QryBaseSeguridad.by(dating), key, Contracts::thisOne, PSiCodProt, window);
    for (const Row& row : paid) {
        if (row.isYes("inc_vari"))
            gExCanHola += isEarning(row) ? row.number("can_acum") : -row.number("can_acum");
    }
    return weightedSums(*this, paid);
}

int Foundation::ProcStpValDepe(int PSiCodEmpr, EmployeeCode PDeCodEmpl, Date PDtFecLiqu) {
    const ServerFamily family = serverFamily();
    // PostgreSQL gets the company from gSmCodigoEmpresa, not from the argument, and the date as a
    // value at midnight.
    const auto inputs = family == ServerFamily::postgresql
                            ? parameterValues(gSmCodigoEmpresa, PDeCodEmpl, PDtFecLiqu.atMidnight())
                            : parameterValues(PSiCodEmpr, PDeCodEmpl, PDtFecLiqu);
    return wholePart(procedures_->StpValDepe.call(family, inputs).front());
}

Amount Foundation::paidDaysOnOracle(const ContractKey& key, int conceptCode, DateRange window) {
    const auto outputs =
        procedures_->StpNmDiasConcepto.call(ServerFamily::oracle, parameterValues(key, conceptCode, window));
    // The procedure gives the days first and the payment second, the reverse of the order in
    // Amount.
    return {.value = outputs[1], .quantity = outputs[0]};
}

} // namespace nomina
