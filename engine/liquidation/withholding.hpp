#pragma once

#include "engine/state/types.hpp"

// The arguments and results of the withholding-tax calculators.
namespace nomina {

inline constexpr int thousands = 3; ///< As a power of ten.

/// The power of ten that a withholding is rounded at: units below 100, hundreds below 10,000, then thousands.
constexpr int withholdingPower(Extended tax) {
    if (tax < 100)
        return 0;
    return tax < 10'000 ? 2 : thousands;
}

/// What the housing cap is compared with. Under any other letter the cap itself is granted.
enum class HousingComparison : char { declaredAmount = 'N', earnings = 'S' };

struct DeductionRequest {
    ContractKey key;
    Extended PDeSalMaxd = 0; ///< Semester income from which there is no education deduction.
    Extended PDeSalRetf = 0; ///< Housing cap.
    int PSiNumSeme = 1;      ///< Semester.
    Date PDtFecAcum;         ///< The deductions are those of this date's month.
    Extended PDeValBase = 0; ///< Withholding base.
    Extended PDePorMaxd = 0; ///< Percentage of the education deduction.
    HousingComparison PChComPara = HousingComparison::declaredAmount;
    Extended PDeTotDeve = 0;         ///< Earnings of the period.
    const Row* QryEmplead = nullptr; ///< The contract row; without one NM_DISRF is read.
};

struct Deductions {
    Extended PDeDisRete = 0; ///< The amount to take off the base.
    Extended PDePorRete = 0; ///< The percentage declared for the semester.
    bool pBoDisEduc = false; ///< The education deduction was worked out.
};

struct WithholdingRequest {
    ContractKey key;
    int PSiCodRang = 0;      ///< Range table of procedure 1.
    char PChTipRete = '1';   ///< '1' by that table; otherwise by the semester's percentage.
    Extended PDePorExet = 0; ///< Percentage on what exceeds the table.
    Extended PDeSalMaxd = 0; ///< Semester income from which there is no education deduction.
    Extended PDePorMaxd = 0; ///< Percentage of the education deduction.
    Date PDtFecAcum;
    bool PChDisCert = false; ///< Apply the declared deductions.
    int PSiNumSeme = 1;      ///< Semester.
    Extended PDeValBase = 0; ///< Withholding base.
    Extended PDeDiaBase = 0; ///< The days it covers.
    Extended PDeDiaDism = 0; ///< Housing cap.
    char PChTipValo = 'P';   ///< 'P' applies the bracket's percentage; otherwise its value is taken.
    HousingComparison PChComPara = HousingComparison::declaredAmount;
    Extended PDeTotDeve = 0; ///< Earnings of the period.
};

struct Withholding {
    Extended PDeValRete = 0; ///< The tax.
    Extended PDePorRete = 0; ///< Its percentage.
    Extended PDeBaseRet = 0; ///< The base it applies to.
};

struct WithholdingShareRequest {
    Extended ptotrete = 0; ///< Withholding over all the contracts.
    Extended pingtota = 0; ///< Income over all of them.
    Extended pingtemp = 0; ///< This contract's income.
    Extended pvaltoan = 0; ///< An amount to take off it.
    std::string ptiprete;  ///< "O" or empty ordinary, "M" minimum.
};

} // namespace nomina
