/*
 * Reads configuration flags and checks what a user may do. ObtValLumiFlag fetches the flags in
 * force into QryGnLumif at each call, and flagAsLastRead searches that copy without another query,
 * so it sees values only as fresh as the last fetch.
 */
#include "engine/foundation/foundation.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

namespace nomina {
namespace {

constexpr std::string_view countryOfCompany = "SELECT pai_empr FROM gn_empre WHERE cod_empr = :company";

// 0 stands for every country or company, so the most specific row of a flag comes first.
constexpr std::string_view flagsInForce = R"(
    SELECT cod_vari, val_vari, tip_dato FROM gn_lumif
     WHERE pai_vari IN (:country, 0) AND emp_vari IN (:company, 0)
     ORDER BY ABS(emp_vari) DESC, ABS(pai_vari) DESC, val_vari)";

constexpr std::string_view userType = "SELECT tip_usua FROM gn_usuar WHERE UPPER(cod_usua) = :name ORDER BY cod_usua";

constexpr std::string_view additionalPermission = R"(
    SELECT cod_usua FROM gn_permi
     WHERE UPPER(cod_usua) = :name AND UPPER(cod_prog) = :program AND per_adic = 'S')";

constexpr std::string_view userWithEveryRight = "D";
constexpr const char* absentFlag = "0";

template <class Failure>
Failure readingFlag(std::string_view code, const Failure& failure) {
    // The failure keeps its own type, so a caller can still tell a missing object from another
    // database error.
    return Failure(fmt::format("Error leyendo LUMIFLAG {}: {}", singleQuoted(code), failure.what()));
}

} // namespace

std::string Foundation::ObtValLumiFlag(std::string_view pStCodVari) {
    try {
        // The country is looked up once and kept, so a change of company needs it set back to
        // unknown.
        if (gSmPaisEmpr == Country::unknown)
            gSmPaisEmpr = Country{select(countryOfCompany, gSmCodigoEmpresa).integer("pai_empr")};
        QryGnLumif = select(flagsInForce, gSmPaisEmpr, gSmCodigoEmpresa);
        return flagAsLastRead(pStCodVari);
    } catch (const MissingObjectError& failure) {
        throw readingFlag(pStCodVari, failure);
    } catch (const DatabaseError& failure) {
        throw readingFlag(pStCodVari, failure);
    } catch (const Error& failure) {
        throw readingFlag(pStCodVari, failure);
    }
}

std::string Foundation::flagAsLastRead(std::string_view code) const {
    // The first match wins. A company's row for every country beats a country's row for every
    // company, since the company is sorted first. A flag with a blank value gives an empty text,
    // not "0".
    for (const Row& flag : QryGnLumif) {
        if (flag.is("cod_vari", code))
            return std::string(trim(flag.text("val_vari")));
    }
    return absentFlag;
}

bool Foundation::ValidarUsuario(std::string_view PStCodUsua, std::string_view pStCodProg) const {
    // The queries compare in capitals, so the name must be put in capitals too. The permission
    // query runs only for a user without every right.
    const std::string user = toUpper(PStCodUsua);
    return select(userType, user).is("tip_usua", userWithEveryRight) ||
           !select(additionalPermission, user, toUpper(pStCodProg)).isEmpty();
}

} // namespace nomina
