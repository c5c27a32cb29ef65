#include "engine/liquidation/pre_payroll_store.hpp"

#include "platform/core/clock.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/guards.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace nomina {
namespace {

// clang-format off
constexpr std::array<std::string_view, 43> columns{
    "cod_empr", "rmt_nomi", "cod_empl", "nro_cont", "tip_sala", "cod_tnom", "cod_cenp", "cod_conc", "sec_conc",
    "cod_acum", "num_cuot", "tip_nomi", "per_acum", "mes_acum", "num_dias", "fec_acum", "fec_inic", "fec_fina",
    "can_acum", "val_acum", "val_tota", "num_diar", "val_real", "cod_arbo", "ide_arbo", "cod_ccos",
    "cod_niv1", "cod_niv2", "cod_niv3", "cod_niv4", "cod_niv5", "cod_niv6", "cod_niv7", "rmt_nive",
    "obs_erva", "act_usua", "act_hora", "act_esta", "cod_carg", "cod_gpro", "cod_terc", "ind_pr11", "str_res1"};
// clang-format on

/// The client's dataset takes all but the last two.
constexpr std::size_t columnsOfClientsDataset = columns.size() - 2;

const std::string QryInsPreno =
    fmt::format("INSERT INTO nm_preno ({}) VALUES (:{})", fmt::join(columns, ", "), fmt::join(columns, ", :"));

constexpr std::string_view QryBasreContr = R"(
    SELECT a.nro_cont, b.tip_cont, b.tip_cnfj, a.tip_lito, a.por_rete, a.val_rete, a.val_base, a.vlr_minr, a.bas_minr
      FROM nm_basre a JOIN nm_contr b ON b.cod_empr = a.cod_empr AND b.cod_empl = a.cod_empl AND b.nro_cont = a.nro_cont
     WHERE a.cod_empr = :company AND a.cod_empl = :employee AND a.fec_acum = :accrued
     ORDER BY a.nro_cont, a.tip_nomi)";

const std::string QryRetencion = overPaidRows(R"(
    SELECT SUM(v.val_acum) AS val_rete
      FROM @paid v JOIN nm_parco p
        ON p.cod_empr = v.cod_empr AND v.cod_conc IN (p.cod_rete, p.cod_remi, p.cod_rcrc, p.cod_hrmi)
     WHERE v.cod_empr = :company AND v.cod_empl = :employee AND v.nro_cont = :contract
       AND v.fec_acum BETWEEN :first AND :last)");

/// The values of one NM_PRENO row, in the order of `columns`.
struct StoredRow {
    std::array<Variant, columns.size()> values;

    Variant& operator[](std::string_view column) {
        return values.at(static_cast<std::size_t>(std::ranges::find(columns, column) - columns.begin()));
    }
};

/// Takes the entry's texts.
StoredRow rowOf(const Liquidation& engine, PrePayrollEntry& entry, int conceptCode) {
    const Row& employee = entry.QryEmpleados;
    // Most of these codes are null, which reads as 0 without going the long way round of a conversion. A value that
    // does not read is read again by its name, which says which column it is.
    const auto code = [&](std::string_view column) {
        const Variant& value = employee.field(column);
        if (value.isNull())
            return 0;
        try {
            return value.asInteger();
        } catch (const ConversionError&) {
            return employee.integer(column);
        }
    };
    // A text is taken as it is held, which is what reading it as text would give.
    const auto asText = [](const Variant& value) { return value.type() == ValueType::text ? value : value.asText(); };
    const auto text = [&](std::string_view column) { return asText(employee.field(column)); };
    const auto tree = [&] {
        const Variant& value = employee.field("ide_arbo");
        return value.isNull() ? Variant("BI") : asText(value);
    };
    // Copied once, straight into their values.
    const auto copy = [](const std::string& kept) { return Variant(std::string_view(kept)); };
    // clang-format off
    return {{
        engine.gSmCodigoEmpresa, 0, employee.int64("cod_empl"), text("nro_cont"), text("tip_sala"),
            code("cod_tnom"), code("cod_cenp"), conceptCode, entry.PSiSecConc,
        entry.QryConceptos.integer("cod_acum"), entry.PSiNumCuot, entry.PChTipNomi, entry.PSiPerAcum, entry.PSiMesAcum,
            entry.PDeNumDias, entry.PDtFecLiqu, entry.pDtFecInic, entry.PDtFecFina,
        entry.PDeCanAcum, entry.PDeValResu, entry.PDeValTota, entry.PDeNumDRea, entry.PDeValReal, code("cod_arbo"),
            tree(),
            entry.PVrCodCcos != 0 ? entry.PVrCodCcos : code("cod_ccos"),
        code("cod_niv1"), code("cod_niv2"), code("cod_niv3"), code("cod_niv4"), code("cod_niv5"), code("cod_niv6"),
            code("cod_niv7"), code("rmt_nive"),
        std::move(entry.PStObsErva), std::move(entry.PStCodUsua), now(), copy(engine.gStActEsta),
            std::move(entry.pStCodCarg), entry.pSmCodGpro,
            entry.pDoCodTerc, copy(engine.gStGasPers), engine.gStNumInca == "0" ? Variant("") : copy(engine.gStNumInca)}};
    // clang-format on
}

/// Appends the first `count` values, each under the name that `nameAt` gives its position.
template <class NameAt>
void post(Dataset& rows, const StoredRow& row, std::size_t count, NameAt nameAt) {
    rows.append();
    const OnExit dropWhatWasNotPosted([&] {
        if (rows.isEditing())
            rows.cancel();
    });
    for (std::size_t position = 0; position < count; ++position)
        rows.set(nameAt(position), row.values[position]);
    rows.post();
}

void postToClientsDataset(const PrePayrollEntry& entry, StoredRow row) {
    if (entry.QryNmPreno == nullptr)
        throw Error("Con SYBASE las filas se escriben a través de QryNmPreno, que no se ha asignado.");
    if (!entry.QryNmPreno->isOpen())
        entry.QryNmPreno->open();
    row["cod_arbo"] = entry.QryEmpleados.field("cod_arbo");
    row["ide_arbo"] = entry.QryEmpleados.text("ide_arbo");
    post(*entry.QryNmPreno, row, columnsOfClientsDataset, [](std::size_t position) { return columns[position]; });
}

/// Holds a withholding back for the client, until the employee's last contract.
void InsertaDtClientTempPreno(Dataset& deferred, const StoredRow& row) {
    const Columns& names = deferred.columns();
    post(deferred, row, names.size(), [&](std::size_t position) { return std::string_view(names[position].name); });
}

/// Gives each of the employee's contracts the part of its own withholding that is not recorded yet.
void insertWithholdingByContract(Liquidation& engine, const PrePayrollEntry& entry, StoredRow row) {
    ContractKey key = engine.keyOf(entry.QryEmpleados);
    // The window reaches the row's own date, or a payment after the period would not see what it has just written.
    const DateRange recorded{std::min(entry.pDtFecInic, entry.PDtFecLiqu),
                             std::max(entry.PDtFecFina, entry.PDtFecLiqu)};
    for (const Row& base : engine.select(QryBasreContr, key.company, key.employee, entry.PDtFecLiqu)) {
        key.contract = base.text("nro_cont");
        const bool ordinary = base.is("tip_lito", "O");
        const Extended due = base.number(ordinary ? "val_rete" : "vlr_minr") -
                             sumOf(engine.select(QryRetencion, key, recorded), "val_rete");
        if (due <= 0)
            continue;
        row["nro_cont"] = key.contract;
        row["cod_conc"] = row["cod_acum"] = withholdingConcept(engine, base, ordinary);
        row["can_acum"] = ordinary ? base.number("por_rete") : 0;
        row["val_acum"] = due;
        row["val_tota"] = base.number(ordinary ? "val_base" : "bas_minr");
        engine.executeWrite(row["cod_conc"].asInteger(), QryInsPreno, std::span<const Variant>(row.values));
    }
}

} // namespace

int withholdingConcept(const Liquidation& engine, const Row& contract, bool ordinary) {
    const bool fees = contract.is("tip_cont", "F") && contract.is("tip_cnfj", "J");
    const std::string_view ofFees = ordinary ? "cod_rcrc" : "cod_hrmi";
    const std::string_view ofSalary = ordinary ? "cod_rete" : "cod_remi";
    const int code = engine.companyParameters().integer(fees ? ofFees : ofSalary);
    if (code == 0)
        throw Error(fmt::format("No existe parametrizado el concepto de Retención {}{}!!!",
                                ordinary ? "Ordinaria" : "Mínima", fees ? " Para Honoraios" : ""));
    return code;
}

void storeRow(Liquidation& engine, PrePayrollEntry&& entry, int conceptCode, WithholdingRole role) {
    StoredRow row = rowOf(engine, entry, conceptCode);
    if (equalsIgnoringCase(engine.gStDrvZen, "SYBASE")) {
        postToClientsDataset(entry, std::move(row));
        return;
    }
    if (role == WithholdingRole::deferred && !engine.gBoInsCero) {
        InsertaDtClientTempPreno(engine.CtDtsNmpreno, row);
        return;
    }
    const bool byContract =
        role != WithholdingRole::none && engine.gInNumCont > 1 && engine.gBoLiqTota && engine.gBoZ0000083;
    if (!byContract || (role == WithholdingRole::current && entry.PDeValResu > 0)) {
        engine.executeUnanswered(conceptCode, {"la prenómina", conceptCode}, QryInsPreno,
                                 std::span<const Variant>(row.values));
        ++engine.gSmConteoPreno;
        engine.commitOnOracle();
    }
    if (byContract)
        insertWithholdingByContract(engine, entry, std::move(row));
}

} // namespace nomina
