#pragma once

#include "engine/state/results.hpp"
#include "engine/state/types.hpp"
#include "platform/data/query.hpp"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The engine's working state, grouped by how long it lives. Resetting a group is one assignment.
namespace nomina {

class Variables;

/// One entry of the catalogue of formula variables, NM_FORLN.
struct TVariable {
    std::string COD_VARI; ///< The name that formulas use.
    std::string TIP_VARI; ///< Kind: where the value comes from.
    std::string NOM_CAMP; ///< The column or concept code that the kind reads.
    std::string TIP_DATO; ///< "D" date, "N" number, "S" text.
    std::string TIP_DNUM; ///< Subtype, for the parameters of registered procedures.
    /// The handler of the built-in name COD_VARI, null for none, once the resolver has looked it up.
    std::optional<std::optional<Variant> (*)(Variables&)> builtIn;
};

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

/// Rows that no run changes, such as the range tables and the calendar, as read for each statement and values.
struct UnchangingRows {
    mutable std::unordered_map<std::string, ResultSet, NameHash, std::equal_to<>> answers;
};

/// Kept from one set-up to the next. The datasets are read on first use.
struct CompanyState {
    Country gSmPaisEmpr = Country::unknown; ///< The company's country.
    int gSmProtEspcConcDnmL = 0;            ///< Prototype of the special concepts, which write NM_TLESP; 0 for none.
    Dataset QryGnLumif;                     ///< Configuration flags, as last read.
    Dataset QryNmEparc;                     ///< The company's further payroll parameters.
    Dataset QryNmPocof;                     ///< Which concepts are fixed values 4 and up.
    Dataset QryNmPainc;                     ///< The incapacity concepts, which no run changes.
    UnchangingRows unchangingRows;          ///< Read by selectUnchanging().
    Dataset QryNmStPro;                     ///< Procedures registered for concepts.
};

/// Published by each run for the formulas, and left standing until the next run or set-up.
struct RunState {
    Dataset* QryVarEmple = nullptr;      ///< On the contract being liquidated.
    Dataset* QryVarParam = nullptr;      ///< The company's payroll parameters.
    Dataset* QryVarConceptos = nullptr;  ///< On the concept being liquidated.
    SQuery* QryVarDiasN = nullptr;       ///< The contract's absences.
    Dataset* QryVarPrototipo = nullptr;  ///< The rows of a base prototype.
    Dataset* QryVarPeriodo = nullptr;    ///< Pay periods.
    ConceptList* LstConceptos = nullptr; ///< The client's concept list, only while the run lasts.

    Date GDtFec_Inic;         ///< Start of the period, or of the part of it being valued.
    Date GDtFec_fina;         ///< Its end.
    Date GDtFec_liqu;         ///< Liquidation date.
    int GSmMes_Peri = 0;      ///< Month of the period.
    int GSmPer_DMes = 0;      ///< Its number within the month.
    Extended GExnum_peri = 0; ///< The employee's NUM_PERI.
    Extended GExdia_peri = 0; ///< Days of the period.
    Extended GExdia_trab = 0; ///< Days worked in it.
    Extended GExdia_ntra = 0; ///< Days not worked.
    Extended GExdia_tmes = 0; ///< Days worked in the month so far.
    Extended GExdia_ntme = 0; ///< Days not worked in it.
    Extended gDeDiaTrab = 0;  ///< Days worked in the period, on the commercial calendar.
    bool gBoValFech = false;  ///< An ordinary payroll: without partial days there is no contract date to find.
    bool gBofec_cont = false; ///< A settlement whose contract date is the period's end.
    bool GBoGraPren = false;  ///< Pre-payroll rows are written.
};

/// What the concepts with values in an averaging window were looked up for.
struct BaseSearch {
    ContractKey contract;
    DateRange window;
    int prototype = 0;
    int gSmConceProtBase = 0; ///< The concept being liquidated.
    friend bool operator==(const BaseSearch&, const BaseSearch&) = default;
};

/// Concept codes gathered once and asked of line after line: one bit for each of the usual codes. A code beyond them
/// is looked for among the others.
class ConceptCodeSet {
public:
    void add(std::int64_t code) {
        if (code >= 0 && code < bitCount)
            usual_[static_cast<std::size_t>(code)] = true;
        else
            others_.insert(std::ranges::upper_bound(others_, code), code);
    }
    bool contains(int conceptCode) const {
        if (conceptCode >= 0 && conceptCode < bitCount)
            return usual_[static_cast<std::size_t>(conceptCode)];
        return !others_.empty() && std::ranges::binary_search(others_, std::int64_t{conceptCode});
    }

private:
    static constexpr int bitCount = 1024;

    std::bitset<bitCount> usual_;
    std::vector<std::int64_t> others_; ///< Sorted.
};

/// Paid-value sums already read. They hold while the database has changed only by the writes that the engine has
/// reported, and each of those drops the sums of its concept.
struct PaidSumMemory {
    struct Entry {
        ContractKey contract;
        int conceptCode = 0;
        char kind = 0;  ///< The sum's kind of average.
        int family = 0; ///< The server family that it was asked of.
        DateRange window;
        Extended sum = 0;
    };
    std::vector<Entry> entries;
    std::uint64_t changesSeen = 0; ///< The database's change count that the entries hold for.
};

/// Derived for one employee. IniciarBanderasDeFormulacion resets it, so that nobody's pay depends on who went before.
struct EmployeeState {
    // Read on first use.
    Dataset QryNmDecon; ///< The additional variable read last.

    // Days.
    bool Gvadia_ntra = false;    ///< The last count of days worked found days not worked.
    Extended gExDia_Cont = 0;    ///< Partial days: those of the period that an earlier payroll already paid.
    Date gDtFec_Cont;            ///< The day from which the contract counts in the period.
    Extended gExDiaParc = 0;     ///< The partial days as found, before the run lowers them.
    Date gDtFeObAcu;             ///< The contract date as found; after a period paid whole, the day after it.
    Date gDtFecFDisVac;          ///< End of a vacation that ends inside the period.
    Extended GExdia_domi = 0;    ///< Sundays without absence.
    Extended GExdia_fest = 0;    ///< Holidays without absence.
    bool GBodia_domi = false;    ///< The two are counted already.
    bool gBoDia_Tren = false;    ///< DIA_TREN is counted already.
    bool gBoIncapDia31 = false;  ///< An incapacity covered a lone 31st, which was not counted.
    bool gBoPasIn31 = false;     ///< An incapacity passes over a 31st.
    bool gBoIncapFeb180 = false; ///< An incapacity of over 180 days reaches the end of February.
    Extended gDoDiaIncaMate = 0; ///< Maternity-leave days found.
    Date gDtFecI180;             ///< First day of the absence past 180 days of incapacity.
    bool gBoVal_Ener = false;    ///< January is complete when worked from its first business day.

    // Bases.
    Dataset QryProtBase;                     ///< The concepts that had values for the last base.
    ConceptCodeSet protBaseCodes;            ///< Their codes.
    BaseSearch lastBaseSearch;               ///< Which base that was.
    int gExCodConc = 0;                      ///< The concept whose base is being worked out.
    bool gBoVariaConcepto = false;           ///< A fixed value changed, which admits base rows marked "V".
    bool gBoRanConc = false;                 ///< Changed values are averaged from their variation window.
    Date GDtFec_Cau2;                        ///< End of the last averaging window, under accrual dates.
    std::optional<Extended> specialQuantity; ///< From the last base row of kind E; overrides GExcan_espe.
    Extended gExBaReCo19 = 0;                ///< The COVID-19 base without its completion.
    Extended gExCanHola = 0;  ///< Net quantity of the rows marked INC_VARI in the last ProcStpCalBaseSQL.
    Extended GExpor_mran = 0; ///< Percentage of a range table's top bracket.
    Extended GExtot_ingr = 0; ///< Earnings so far, as formulas see them.
    Extended GExtot_egre = 0; ///< Deductions so far.
    Extended GExval_dley = 0; ///< Fixed deductions so far.
    PaidSumMemory paidSums;   ///< What ProcStpPromConc has read.

    // The formula evaluated last.
    std::string gStTipForm;                  ///< "1" automatic, "2" of a novelty.
    std::string gStFormula;                  ///< Its text, cleaned.
    std::string gStForLiqu;                  ///< Its text as read.
    std::vector<std::string> StlSaldosConce; ///< Names marked "$": their balance is wanted.
    std::vector<std::string> StlCantidConce; ///< Names marked ":": their quantity is wanted.
    std::string gStTipoDato;                 ///< TIP_DATO of the name resolved last.
    std::string gStTipDnum;                  ///< Its TIP_DNUM.

    // Left by formula variables for the liquidation.
    Extended gExCan_Pase = 0;  ///< Quantity already paid, from VAL_PASE or CAN_PASE.
    Extended gExValorNeto = 0; ///< Size of the net pay, from VAL_NETO.
    Extended gDoTrmValo = 0;   ///< The exchange rate found last.

    // The novelty walked last.
    Date GDtFec_nove;        ///< Its payment date.
    Date GDtFec_real;        ///< Its real date.
    std::string gStabr_apli; ///< Its application code.
    bool gBoDesEmba = false; ///< It is a garnishment.

    // Settlement and rows.
    bool GboLiqDefi = false;       ///< A value of a definitive settlement is being liquidated.
    Date gDtFec_Defi;              ///< From this date on, what was paid is set against the settlement.
    bool gBoDiaPeri = false;       ///< The pay period is 7 or 14 days.
    bool gBoDescLiquPreno = false; ///< The value is a fixed one, which a settlement adjusts.
    bool gBoDescLey = false;       ///< The next value written is a legal deduction.
    std::string gStObserva;        ///< Observation of the rows.
};

/// Reset before each concept, so that a concept without base, range or novelties sees none of the last one's.
struct ConceptState {
    int gSmCodConc = 0;            ///< The concept.
    int gSmNum_peri = 0;           ///< Its NUM_PERI, the factor by which its quantities are stored.
    int gSmNumCuot = 0;            ///< Instalment number of its row.
    bool gBoLiqConEspDnmL = false; ///< It is one of the special concepts.
    bool gBoInsCero = false;       ///< Its formula asks for a row even when the value is 0.
    bool gBoLiqConcDefi = false;   ///< Its formula counts Sundays or holidays.
    bool gBoEgreso = false;        ///< The next value written is settled already.

    // Base and range.
    Extended GExval_base = 0; ///< Value of the base.
    int GExcod_base = 0;      ///< Its prototype.
    Extended GExbas_Co19 = 0; ///< Value of the COVID-19 base.
    Extended GExval_rang = 0; ///< Value of the concept's bracket.
    Extended GExpor_rang = 0; ///< Its percentage.
    Extended GExval_inic = 0; ///< Its lower bound.
    Extended GExval_fina = 0; ///< Its upper bound.
    Extended GExval_ini1 = 0; ///< Lower bound of the bracket looked up last, by anyone.
    Extended GExval_fin1 = 0; ///< Its upper bound.

    // The novelty being valued.
    int gSmSecConc = 0;           ///< Sequence.
    Extended GExcan_nove = 0;     ///< Quantity.
    Extended GExval_nove = 0;     ///< Instalment.
    Extended gExval_enca = 0;     ///< Likewise, as VAL_ENCA.
    Extended GExval_tota = 0;     ///< Total.
    Extended GExval_ntot = 0;     ///< Likewise, as VAL_NTOT.
    Extended GExsal_nove = 0;     ///< Balance.
    Extended GExsal_desc = 0;     ///< Likewise, of an earning only.
    Extended GExcod_terc = 0;     ///< Third party.
    Extended gExDia_Nove = 0;     ///< Commercial days from its real date to the liquidation.
    int GSinum_cuot = 0;          ///< Number of instalments.
    int GSicod_ncco = 0;          ///< Cost centre.
    char GChtip_nove = ' ';       ///< 'F' fixed, 'V' variable.
    char GChest_nove = ' ';       ///< State.
    std::string gStNumInca = "0"; ///< Resolution number of its incapacity; "0" for none.
    int gInRmtInca = 0;           ///< Record number of that incapacity.

    // A salary or fixed value that changed inside the period.
    bool GBoIndAume = false;   ///< The part before the change is being valued.
    bool GBoIndAump = false;   ///< Quantities of other concepts are read by part.
    bool gBoInAuhsu = false;   ///< The earlier values are the four below, not the employee row's.
    Extended gExHSueBas = 0;   ///< Salary, from the history.
    Extended gExHConfi1 = 0;   ///< Fixed value 1.
    Extended gExHConfi2 = 0;   ///< Fixed value 2.
    Extended gExHConfi3 = 0;   ///< Fixed value 3.
    Extended gDoSueCambio = 0; ///< When above 0, what every column of the employee row reads as.

    // Variables worked out once for each concept.
    bool gBoSue_Nove = false; ///< SUE_NOVE is worked out already.
    bool GBodia_vaca = false; ///< DIA_VACA is to be worked out afresh.
    bool GBodia_tovt = false; ///< So is DIA_TOVT.
    Extended GExdia_tovt = 0; ///< DIA_TOVT: days in the contract's vacation rows.
    Extended GExdia_dere = 0; ///< DIA_DERE: their instalments.
};

} // namespace nomina
