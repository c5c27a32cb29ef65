/*
 * Counts an employee's dependants on a given date. ValidarDependientes picks one of two sources,
 * the declarations or the family records, and countAt walks its rows with the test that belongs to
 * that source. The tests depend on nothing but the row and the date.
 */
#include "engine/variables/family.hpp"
#include "engine/variables/variables.hpp"

namespace nomina {
namespace {

constexpr std::string_view declaredDependants = R"(
    SELECT fec_inic, fec_venc, dis_capa FROM bi_hdepe WHERE cod_empr = :company AND cod_empl = :employee)";

constexpr std::string_view QryBiFamil = R"(
    SELECT tip_rela, fec_naci, est_disc, tra_estu, fec_vncr FROM bi_famil
     WHERE cod_empr = :company AND cod_empl = :employee AND ver_fica = 'S' AND fam_depe = 'S' AND fec_indr <= :since)";

constexpr int oldestChild = 18;
constexpr int oldestStudent = 23;

bool hasEnded(const Row& row, std::string_view column, Date date) {
    // A row without the date has no end, and one that ends on the date itself has not ended yet.
    return row.optionalDate(column).value_or(date) < date;
}

bool declaredCounts(const Row& dependant, Date date) {
    if (dependant.isNull("fec_inic") || dependant.date("fec_inic") > date)
        return false;
    // A disability outweighs the expiry date, but not the start date checked above.
    return dependant.isYes("dis_capa") || !hasEnded(dependant, "fec_venc", date);
}

bool relativeCounts(const Row& relative, Date date) {
    // Tested first, so that neither expiry nor age rules out a disabled relative.
    if (isDisabled(relative))
        return true;
    if (hasEnded(relative, "fec_vncr", date))
        return false;
    if (!isChild(relative))
        return true;
    const std::optional<Date> birth = relative.optionalDate("fec_naci");
    // Both limits are included: a child born on 10 May 2005 who does not study passes up to 9 May
    // 2024, the last day at 18. A child without a birth date does not count.
    return birth && Variables::CalculoEdad(*birth, date) <= (isStudent(relative) ? oldestStudent : oldestChild);
}

int countAt(Date date, const Dataset& people, bool (*counts)(const Row&, Date)) {
    int count = 0;
    for (const Row& person : people) {
        if (counts(person, date))
            ++count;
    }
    return count;
}

} // namespace

int Variables::ValidarDependientes(int PSiCodEmpr, EmployeeCode pExCodEmpl, Date PDtFecAcum) const {
    // Any declaration, even one that does not count, takes the place of the family records.
    if (const Dataset declared = select(declaredDependants, PSiCodEmpr, pExCodEmpl); !declared.isEmpty())
        return countAt(PDtFecAcum, declared, declaredCounts);
    return countAt(PDtFecAcum, select(QryBiFamil, PSiCodEmpr, pExCodEmpl, PDtFecAcum), relativeCounts);
}

} // namespace nomina
