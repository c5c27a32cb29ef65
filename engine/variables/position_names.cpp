/*
 * Answers the names about the post that the employee holds, or is acting in, on a given date.
 * CargoActual settles the post code, which CAR_ENCA returns as it is and CON_FCAR uses to look up
 * the concepts of the post. The two salary names share one template and differ in the kind of
 * acting post and in the date.
 */
#include "engine/variables/built_in.hpp"
#include "platform/core/text.hpp"

namespace nomina {
namespace {

// Both ends of the acting period are included; of several that cover the day, the one that began
// last comes first.
constexpr std::string_view QryCodCargEnc = R"(
    SELECT cod_carr FROM nm_encar
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_ienc <= :held AND fec_fenc >= :held
     ORDER BY fec_ienc DESC, fec_fenc DESC, COALESCE(cod_carr, ''))";

constexpr std::string_view QryNmCacon = R"(
    SELECT con_fg01, con_fg02, con_fg03, con_fg04, con_fg05, con_fg06,
           con_fg07, con_fg08, con_fg09, con_fg10, con_fg11, con_fg12
      FROM nm_cacon WHERE cod_empr = :company AND cod_carg = :post)";

std::string postAtLiquidation(Variables& engine) {
    return engine.CargoActual(engine.runContract(), engine.GDtFec_liqu, engine.runEmployee().text("cod_carg"));
}

int fixedConceptOfPost(Variables& engine) {
    const int wanted = engine.runConcept().integer("cod_acum");
    const Dataset post = engine.select(QryNmCacon, engine.gSmCodigoEmpresa, postAtLiquidation(engine));
    for (const Column& slot : post.columns()) {
        // A blank slot is passed over before it is read as a number, so it cannot match a wanted
        // concept of 0.
        if (!trim(post.text(slot.name)).empty() && post.integer(slot.name) == wanted)
            return wanted;
    }
    return 0;
}

/// An acting post that states no salary leaves the employee's own.
template <ActingPosts which, auto date>
Answer actingSalary(Variables& engine) {
    const Row& parameters = engine.runParameters();
    const Row& employee = engine.runEmployee();
    const int salaryConcept = parameters.integer("cod_suel");
    const Extended acting = engine.pNmEncargo(parameters, employee, salaryConcept, engine.*date, which).value_or(0);
    return acting != 0 ? acting : engine.pNmValorCuota(parameters, employee, salaryConcept, engine.*date);
}

constexpr BuiltIn names[] = {
    {"CAR_ENCA", computed<postAtLiquidation>},
    {"CON_FCAR", computed<fixedConceptOfPost>},
    {"SUE_ENCA", actingSalary<ActingPosts::active, &Variables::GDtFec_liqu>},
    {"SUE_ENCN", actingSalary<ActingPosts::ofKindL, &Variables::GDtFec_real>},
};

} // namespace

std::string Variables::CargoActual(const ContractKey& key, Date pDtFecLiqu, std::string_view pStCodCarg) const {
    const Dataset acting = select(QryCodCargEnc, key, pDtFecLiqu);
    // The given post is used only when no acting row is found: an acting row with a blank code
    // gives an empty text.
    return std::string(acting.isEmpty() ? trim(pStCodCarg) : trim(acting.text("cod_carr")));
}

BuiltIns positionNames() {
    return names;
}

} // namespace nomina
