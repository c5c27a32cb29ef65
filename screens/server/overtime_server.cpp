/*
 * Defines the overtime screen's application server purely as data: its identity, the providers
 * that the client datasets name, and the menu paths of related programs. Providers differ in what
 * they carry, which may be a table with its key and order, a fixed statement, or nothing but their
 * name.
 */
#include "screens/server/overtime_server.hpp"

namespace nomina {
namespace {

constexpr auto companySql = R"(
SELECT COD_EMPR, INI_EMPR, NOM_EMPR, BMP_REPO, NIT_EMPR, PAI_EMPR
  FROM GN_EMPRE
 WHERE COD_EMPR = :PSM_COD_EMPR)";

// Zero in PAI_VARI or EMP_VARI matches whatever country or company is asked for, so one flag can
// come back in several rows. For company 1, a row with EMP_VARI 1 precedes one with 0 thanks to
// the provider's descending order, and readers depend on that.
constexpr auto flagsSql = R"(
SELECT COD_VARI, VAL_VARI, TIP_DATO
  FROM GN_LUMIF
 WHERE (PAI_VARI = :P_PAI_VARI OR PAI_VARI = 0) AND (EMP_VARI = :P_EMP_VARI OR EMP_VARI = 0))";

} // namespace

ServerDefinition overtimeServer() {
    return {
        .guid = overtimeServerGuid,
        .name = overtimeServerName,
        .databaseName = suiteDatabaseName,
        .providers =
            {
                {"DtsPNmTovel", {.table = "NM_TOVEL", .key = {"COD_EMPR"}}},
                {"DtsPNmPheag",
                 {.order = "COD_NIVE, FNR_DESD, FNR_HAST",
                  .table = "NM_PHEAG",
                  .key = {"COD_EMPR", "COD_NIVE", "FNR_DESD", "FNR_HAST"}}},
                {"DtsPNmPhetp", {.order = "COD_NIVE, FNR_DESD, GRA_CARG", .table = "NM_PHETP"}},
                {"DtsPNmConce", {}},
                {"DtsPGnTipca", {}},
                {"DtsPNmRango", {}},
                {"DtsPAcNivel", {}},
                {"DtsPNmProto", {}},
                {"DtsGnEmpre", {.sql = companySql}},
                // A company's own flag comes before its country's, and that before the general one.
                {"DtsPGnLumif", {.sql = flagsSql, .order = "EMP_VARI DESC, PAI_VARI DESC"}},
            },
        .programPaths =
            {
                {"ZGnTipca", "General > Tipos de Calendario (ZGnTipca)"},
                {"ZNmRango", "Nómina > Rangos (ZNmRango)"},
                {"ZNmTprot", "Nómina > Prototipos (ZNmTprot)"},
                {"ZNmConce", "Nómina > Conceptos (ZNmConce)"},
            },
    };
}

} // namespace nomina
