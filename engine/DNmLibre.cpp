/*
 * Resets the state of the payroll module between companies, runs and employees. The full
 * initialisation clears all the state groups except the accumulators, which have their own reset,
 * then reads a flag, prepares the server procedures and reopens the company's queries. The
 * formulation reset can also be called alone.
 */
#include "engine/DNmLibre.hpp"

#include "platform/core/format_settings.hpp"

namespace nomina {
namespace {

constexpr std::string_view specialConceptsFlag = "Z0000010";

} // namespace

TdtmNmLibNomina::TdtmNmLibNomina() {
    formatSettings() = {.shortDateFormat = "dd/MM/yyyy", .followsRegionalSettings = false};
}

TdtmNmLibNomina::~TdtmNmLibNomina() = default;

void TdtmNmLibNomina::InicializarDtmLibnomina() {
    reset<CompanyState>();
    reset<RunState>();
    reset<ConceptState>();
    IniciarBanderasDeFormulacion();
    GLsNomina.clear();
    GlsConcLiq.clear();
    LstBases.clear();

    gSmProtEspcConcDnmL = Variant(ObtValLumiFlag(specialConceptsFlag)).asInteger();
    prepareServerProcedures();
    // Left open on the last company, these would value this one's concepts by the other's formulas.
    for (SQuery* ofCompany : {&QryDeCon, &QryNmConce, &QryNmParen, &QryProtEmba, &QryNmPaemb}) {
        // A query that is still closed holds no other company's rows, so it is left closed.
        if (ofCompany->isOpen())
            ofCompany->open({gSmCodigoEmpresa});
    }

    gExNum_uvtm = gExNum_uvta = gExBasHops = gExDedHops = 0;
    gBoRedRete = false;
    gBoVaLiquiS = true;
}

void TdtmNmLibNomina::IniciarBanderasDeFormulacion() {
    reset<EmployeeState>();
    reset<VariableCaches>();
}

void TdtmNmLibNomina::clearAccumulators() {
    reset<Accumulators>();
}

} // namespace nomina
