#pragma once

#include "engine/state/types.hpp"

#include <map>
#include <string>
#include <vector>

namespace nomina {

/// One liquidated value.
struct TDatosLiq {
    int lSiCodConc = 0;      ///< Concept.
    Extended LExValLiqu = 0; ///< Value, rounded as the concept asks.
    Extended LExValBase = 0; ///< Base, in whole units.
    Extended LExDiaTrab = 0; ///< Days worked.
    Extended LExDiaNtra = 0; ///< Days not worked.
    Extended LExCanConc = 0; ///< Quantity.
    Extended LExSalConc = 0; ///< Balance of the novelty.
    int LInSecConc = 0;      ///< Sequence of the novelty.
    std::string LStIndConc;  ///< INC_VARI of the concept.
};
using ConceptList = std::vector<TDatosLiq>;

/// One computed base.
struct TDatosBase {
    int LSiCodEmpr = 0;          ///< Company.
    EmployeeCode LDeCodEmpl = 0; ///< Employee.
    std::string LStNroCont;      ///< Contract.
    int LSiCodBase = 0;          ///< Base prototype.
    Extended LDeValBase = 0;     ///< Its value.
};

/// One garnishment instalment set aside for the client, in place of its pre-payroll row.
struct TEmbarNvl {
    int COD_EMPR = 0;
    EmployeeCode COD_EMPL = 0;
    std::string NRO_CONT;
    int COD_CONC = 0;
    int SEC_NOVE = 0; ///< Sequence of the novelty, which is the garnishment's RMT_EMBA.
    double VAL_NOVE = 0;
};

/// The lists that the client reads after a run.
struct ResultLists {
    ConceptList GLsNomina;            ///< What was liquidated, unless GInser_list sends it to the client's.
    ConceptList GlsConcLiq;           ///< Filled by the client, for FnNmValorConcepto.
    std::vector<TDatosBase> LstBases; ///< The bases of the last run.
    std::map<std::string, TEmbarNvl> gDcEmbargNvl; ///< By "employee-contract-concept-sequence".
};

/// The working values of the withholding tax. Those without a comment are only carried for the client.
struct TValoresRetencion {
    std::string TIP_LITO; ///< Kind of withholding: "O" and "OV" ordinary, "M" minimum.
    double BAS_ORIG = 0, DIA_BASE = 0;
    double VAL_INGR = 0; ///< Earnings in the base.
    double VAL_DEPE = 0; ///< Dependants deduction granted.
    double VAL_PREP = 0; ///< Prepaid-health deduction granted.
    double VAL_SALO = 0, VAL_SALU = 0;
    double VAL_VIVI = 0; ///< Housing-interest deduction granted.
    double APO_OBLI = 0, REA_OBLI = 0;
    double APO_VOLU = 0; ///< Voluntary contributions in the base.
    double REA_VOLU = 0, POR_BASE = 0, VAL_EXCE = 0, POR_RETE = 0, VAL_RETE = 0, ACU_SEGS = 0;
    double POR_SEM2 = 0; ///< Percentage declared for the semester being liquidated, first or second.
    double ING_GRA2 = 0; ///< Taxable income declared for it.
    Extended BAS_CESA = 0, EXE_CESA = 0, GRA_CESA = 0, ING_CESA = 0, EGR_CESA = 0, POR_BCES = 0;
    std::int16_t COD_BACE = 0, COD_RANC = 0;
    double VAL_SALD = 0, VAL_INIC = 0, POR_TABL = 0, VAL_TABL = 0, CAN_UVTS = 0, UVT_VALO = 0, DED_INCA = 0,
           VAL_SODE = 0;

    bool isOrdinary() const { return TIP_LITO == "O" || TIP_LITO == "OV"; }
};

/// Carried for the client: the minimum withholding.
struct TValoresReteMini {
    double VAL_INGR = 0, VAL_APOB = 0, VAL_SALU = 0, UVT_MINR = 0, VLR_MINR = 0, MIN_EXCE = 0, MIN_TOEX = 0;
};

/// Carried for the client: voluntary withholding.
struct TValoresReteVolu {
    double UVT_VOLR = 0, VLR_VOLR = 0;
};

/// Carried for the client: the gross-up iteration.
struct TValoresGrossUp {
    std::int16_t NUM_CICL = 0;
    double RET_SINF = 0, RET_CONF = 0;
};

/// What went wrong, was logged, and did not stop the run. A deduction refused by the indebtedness limit is no failure.
struct Failures {
    int concepts = 0;
    int novelties = 0;
    int writes = 0;

    bool any() const { return concepts + novelties + writes > 0; }
};

/// Totals and counters that run on from one contract to the next until the client clears them.
struct Accumulators {
    Failures failures;

    Extended gExIngreso = 0;         ///< Earnings handled.
    Extended gExEgreso = 0;          ///< Deductions handled.
    Extended gDeTotDeveNiv_Ende = 0; ///< Earnings that count for indebtedness.
    Extended gDeTotDeduNiv_Ende = 0; ///< Deductions that do.
    Extended gDeTotDevpNiv_Ende = 0; ///< Earnings less deductions, of those whose PRI_ENDE is 0.
    Extended gExValdley = 0;         ///< Legal deductions, net of legal earnings.
    Extended gExValdrle = 0;         ///< Legal deductions alone.
    Extended gExValRete = 0;         ///< The value that gBoReterel moved out of its row.

    Extended gExDia_Anre = 0; ///< Days of concepts that interrupt the contract.
    Extended gExDia_Arem = 0; ///< Days of paid absences that have no NM_DIASN row.
    Extended gExDia_Aref = 0; ///< Days of fixed day concepts.
    Extended gExDiaOtro = 0;  ///< Days of paid absences that have one.

    int gSmConteoPreno = 0;   ///< Main rows inserted into NM_PRENO.
    int gInContRegiPreno = 0; ///< Values stored, in whichever way.
    int Gvanum_inse = 0;      ///< Likewise.
    int Gwocanconc = 0;       ///< Concepts walked, for a progress display.

    TValoresRetencion ValoresRetencion;
    TValoresReteMini ValoresReteMini;
    TValoresReteVolu ValoresReteVolu;
    TValoresGrossUp gValoresGrossUp;
    Extended gExSVaSalu = 0;     ///< Health deduction over the employee's contracts.
    Extended gExSVaVivi = 0;     ///< Housing deduction over them.
    Extended gExSVaDepe = 0;     ///< Dependants deduction over them.
    Extended gEXValTAnOr = 0;    ///< Income behind the last share of ordinary withholding.
    Extended gExValTAnMi = 0;    ///< Income behind the last share of minimum withholding.
    Extended gExValRealDism = 0; ///< Housing or education amount declared for the month.
    int gSmDiaDisa = 0;          ///< Days of the last health deduction.
    std::string gStManDepe;      ///< "S" when the dependants claim stands.
};

} // namespace nomina
