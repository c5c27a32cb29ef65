/*
 * Liquidates one contract for one period: it counts the days, leaves them on the engine with the
 * run's arguments, and then walks the concepts. The engine is the shared state, so the order in
 * PNmLiqEstandar matters. Dating a settlement reads the partial days that countDays finds, and the
 * concept arguments copy the days worked.
 */
#include "engine/liquidation/steps.hpp"
#include "platform/core/guards.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {
namespace {

constexpr int daysPerWeek = 7;

constexpr std::string_view QryNmProtEspe =
    "SELECT cod_conc FROM nm_proto WHERE cod_empr = :company AND cod_prot = :prototype";

constexpr std::string_view QryNovConc = R"(
    SELECT cod_empr FROM nm_noved
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract AND cod_conc = :concept
       AND fec_real BETWEEN :first AND :last)";

DayCounts daysIn(Liquidation& engine, const RunArguments& run, DateRange window, DayMode mode) {
    return engine.PNmDiasTrabajados(run.QryEmpleados, run.QryDiasNoTrab, window, mode, run.PChIncTodo);
}

/// An incapacity of over 180 days that reaches the end of February leaves no commercial day to pay.
DayCounts afterLongIncapacity(const Liquidation& engine, const RunArguments& run, DayCounts days) {
    // With 28 days worked and 2 not worked, the result is 0 and 30: the days change sides and
    // their sum stays.
    if (engine.gBoIncapFeb180 && run.PChDiaToma == DayMode::commercial)
        return {.worked = 0, .notWorked = days.worked + days.notWorked};
    return days;
}

/// Finds the days of the period that a vacation payroll has paid already. A severance payroll has none.
void findPartialDays(Liquidation& engine, const RunArguments& run, Extended daysWorked) {
    // A severance payroll keeps this default, counting from the first day of the period.
    PartialDays partial{.countsFrom = run.pDtFecInic};
    if (run.PChTipNomi != PayrollType::severance) {
        engine.gBoValFech = run.PChTipNomi == PayrollType::ordinary;
        partial = engine.AjustarDiasPorVacaciones(run.QryEmpleados, run.period(), engine.gDtFec_Cont);
        // The cap keeps days paid beforehand from exceeding the days worked from which countDays
        // subtracts them.
        partial.days = std::min(partial.days, daysWorked);
    }
    engine.gExDia_Cont = partial.days;
    engine.gDtFec_Cont = partial.countsFrom;
    if (!partial.paidToPeriodEnd)
        return;
    // None of the period is left to pay. A settlement still counts the contract from the last day, by which it knows
    // that every day was paid beforehand.
    engine.gDtFeObAcu = run.PDtFecFina + 1;
    // For a period that ends on 15 March, gDtFeObAcu is 16 March, and so is gDtFec_Cont unless
    // this is a settlement.
    if (!run.PBoLiqDefi)
        engine.gDtFec_Cont = engine.gDtFeObAcu;
}

void giveBackThe31st(Liquidation& engine, const RunArguments& run) {
    const bool commercial = run.PChDiaToma == DayMode::commercial;
    // 20 days worked and 10 not worked become 21 and 9. When the extra day would pass
    // commercialMonth, the days worked stay at that limit and none are left as not worked.
    if (engine.gBoIncapDia31 && engine.gBoDesDi31 && commercial && engine.GExdia_trab > 0) {
        const bool overflows = ++engine.GExdia_trab > commercialMonth;
        engine.GExdia_trab = overflows ? commercialMonth : engine.GExdia_trab;
        engine.GExdia_ntra = overflows ? 0 : engine.GExdia_ntra - 1;
    }
    // One country pays the 31st to whoever was hired in the period.
    const bool hiredInPeriod = DateRange{run.pDtFecInic, run.PDtFecLiqu}.contains(run.QryEmpleados.date("fec_ingr"));
    if (engine.gSmPaisEmpr == Country::paidDay31 && run.PDtFecLiqu.day() == 31 && hiredInPeriod) {
        ++engine.GExdia_trab;
        if (commercial)
            engine.GExdia_trab = std::min<Extended>(engine.GExdia_trab, commercialMonth);
    }
}

// With 30 days worked, 10 of them paid beforehand and 5 of vacation, GExdia_trab is 15 and
// GExdia_ntra is 5. The 10 paid days go to neither, while vacation moves from one to the other.
void countDays(Liquidation& engine, const RunArguments& run) {
    const DayCounts period = afterLongIncapacity(engine, run, daysIn(engine, run, run.period(), run.PChDiaToma));
    // gDeDiaTrab is in commercial days whatever mode the run uses, so a second count is needed
    // only in the other modes.
    const Extended commercialDays = run.PChDiaToma == DayMode::commercial
                                        ? period.worked
                                        : daysIn(engine, run, run.period(), DayMode::commercial).worked;
    findPartialDays(engine, run, period.worked);

    const Extended vacation = engine.gExDiaVafe;
    // Runs from the first of the month to the period's end, so a period that covers the second
    // half of a month also sees the first half here.
    DayCounts month = daysIn(engine, run, {PrimerDiaDelMes(run.PDtFecFina), run.PDtFecFina}, run.PChDiaToma);
    month = afterLongIncapacity(engine, run, {month.worked - vacation, month.notWorked + vacation});

    engine.GExdia_peri = DiasEntre(run.period(), run.PChDiaToma);
    engine.GExdia_trab = period.worked - engine.gExDia_Cont - vacation;
    engine.gDeDiaTrab = commercialDays - engine.gExDia_Cont - vacation;
    engine.GExdia_ntra = period.notWorked + vacation;
    engine.GExdia_tmes = month.worked;
    engine.GExdia_ntme = month.notWorked;
    // Last, because it corrects GExdia_trab and GExdia_ntra once they are set; gDeDiaTrab and the
    // month's figures stay as they are.
    giveBackThe31st(engine, run);
}

// The engine keeps the addresses of the run's datasets and list, not copies, so they must outlive
// every use made through these pointers.
void publishArguments(Liquidation& engine, const RunArguments& run) {
    engine.QryVarEmple = &run.QryEmpleados;
    engine.QryVarParam = &run.QryParametros;
    engine.QryVarConceptos = &run.QryConceptos;
    engine.QryVarDiasN = &run.QryDiasNoTrab;
    engine.QryVarPrototipo = &run.QryPrototipos;
    engine.QryVarPeriodo = &run.QryPeriodos;
    engine.LstConceptos = &run.PLsConLiqu;
    engine.GDtFec_Inic = run.pDtFecInic;
    engine.GDtFec_fina = run.PDtFecFina;
    engine.GDtFec_liqu = run.PDtFecLiqu;
    engine.GSmMes_Peri = run.PSiMesLiqu;
    engine.GSmPer_DMes = run.PSiPerLiqu;
    engine.GExnum_peri = run.QryEmpleados.number("num_peri");
    engine.GBoGraPren = run.PChGraPren;
}

// Needs countDays to have set gDtFec_Cont and gExDia_Cont. If some days were paid beforehand, the
// settlement is dated on the liquidation date, otherwise on the first day of the period.
void dateSettlement(Liquidation& engine, const RunArguments& run) {
    engine.gBofec_cont = run.PBoLiqDefi && engine.gDtFec_Cont == run.PDtFecFina;
    if (!run.PBoLiqDefi)
        return;
    engine.gDtFec_Defi = engine.gExDia_Cont > 0 ? run.PDtFecLiqu : run.pDtFecInic;
    const int daysPerPeriod = run.QryEmpleados.integer("dia_peri");
    // True for periods of 7 or 14 days; one of 15 gives false.
    engine.gBoDiaPeri = daysPerPeriod == daysPerWeek || daysPerPeriod == 2 * daysPerWeek;
}

/// Hours reported under the ordinary salary would be paid again under the integral one, and the other way round.
void refuseHoursOfOtherSalary(const Liquidation& engine, const RunArguments& run, int conceptCode) {
    // For cod_suel it looks for novelties under cod_inte, and for any other code under cod_suel.
    // One novelty from the period's start to the liquidation date is enough to throw.
    const Row& parameters = engine.companyParameters();
    const int other = parameters.integer(conceptCode == parameters.integer("cod_suel") ? "cod_inte" : "cod_suel");
    if (!engine.select(QryNovConc, engine.keyOf(run.QryEmpleados), other, run.pDtFecInic, run.PDtFecLiqu).isEmpty())
        throw Error(fmt::format("El Sueldo del Funcionario es el Concepto {}"
                                " y se Encuentran Novedades Generadas por el Concepto {}!!!",
                                conceptCode, other));
}

void liquidateConcept(Liquidation& engine, ConceptArguments& call, int code, const Dataset& specialConcepts) {
    const bool special = specialConcepts.isOpen() && findConcept(specialConcepts, code);
    startConcept(engine);
    engine.gBoLiqConEspDnmL = special;
    // A special concept is only a working value: its bases are not stored.
    engine.gBoInserta = engine.gBoInserta && !special;
    // Runs on an exception too, so a special concept that fails does not leave storing switched
    // off for the next one. For other concepts it changes nothing.
    const OnExit storeBasesAgain([&] { engine.gBoInserta = special ? engine.gBoInsertaTem : engine.gBoInserta; });

    if (!call.PBoLiqDefi && engine.gStIndProceso == "N") {
        ++engine.Gwocanconc;
        if (engine.onProgress)
            engine.onProgress();
    }
    engine.PNmLiqConcepto(call, code);
    // Comes after the concept itself has been liquidated. The check precedes the adjustment of
    // hours, which is not made when the check throws.
    if (isPaidByTheHour(engine, code)) {
        refuseHoursOfOtherSalary(engine, call, code);
        engine.CalcularAjusteHorasTrabajadas(call);
    }
}

// With PBoTodosConc it goes through the run's prototype; without it, only the row on which the
// dataset stands is liquidated, with no filter set.
void walkConcepts(Liquidation& engine, const RunArguments& run, Date hired) {
    Dataset& concepts = run.QryConceptos;
    // Prototype 3 with the filter "a = 1 or b = 2" gives "cod_prot = 3 and (a = 1 or b = 2 )".
    // Without the parentheses, the "or" would let in rows of other prototypes.
    if (run.PBoTodosConc)
        concepts.filterBy(run.GStFilConcep.empty()
                              ? fmt::format("cod_prot = {}", run.PSiProLiqu)
                              : fmt::format("cod_prot = {} and ({} )", run.PSiProLiqu, run.GStFilConcep));
    // Without a special prototype the dataset stays unopened, which is why liquidateConcept asks
    // isOpen before searching it.
    const Dataset specialConcepts = engine.gSmProtEspcConcDnmL > 0
                                        ? engine.select(QryNmProtEspe, run.PSiCodEmpr, engine.gSmProtEspcConcDnmL)
                                        : Dataset();
    // One object serves all the concepts and is passed by reference, so what one changes in it
    // reaches the next.
    ConceptArguments call{run, engine.GExdia_trab, engine.GExdia_trab, hired};
    for (; !concepts.eof(); concepts.next()) {
        const int code = concepts.integer("cod_conc");
        attempt(engine, run, code, engine.failures.concepts,
                [&] { liquidateConcept(engine, call, code, specialConcepts); });
        if (!run.PBoTodosConc)
            break;
    }
}

/// The prototype dataset as the client lent it. Each base reopens it and MES_COPP reads whichever prototype it shows,
/// so the next contract must not find this one's last base there.
class LentPrototype {
public:
    explicit LentPrototype(SQuery& query)
        : query_(query), wasOpen_(query.isOpen()), company_(query.parameter("PSiCodEmpr")),
          prototype_(query.parameter("PSiCodProt")), filter_(query.filter()) {}

    // Reopens the query only if its parameters have changed, and puts the filter back in every
    // case, since the walk may have altered it alone.
    void giveBack() const {
        if (!wasOpen_)
            query_.close();
        else if (query_.parameter("PSiCodEmpr") != company_ || query_.parameter("PSiCodProt") != prototype_)
            query_.open({company_, prototype_});
        query_.setFilter(filter_);
    }

private:
    SQuery& query_;
    bool wasOpen_;
    Variant company_;
    Variant prototype_;
    std::string filter_;
};

} // namespace

void Liquidation::PNmLiqEstandar(const RunArguments& run) {
    // Set up before the checks, so that the pointer to the client's list is dropped on every way
    // out, errors and the early return included.
    const OnExit dropClientsList([this] { LstConceptos = nullptr; });
    if (run.PSiCodEmpr != gSmCodigoEmpresa)
        throw Error(fmt::format("El motor está preparado para la empresa {}, no para la {}.", gSmCodigoEmpresa,
                                run.PSiCodEmpr));
    const Date hired = run.QryEmpleados.date("fec_ingr");
    // Someone hired after the period's end has nothing to liquidate, and the bases, lists and day
    // counts are left as they were.
    if (hired > run.PDtFecFina)
        return;

    // Without PBoIniBase both lists keep their contents and this run adds to what is there.
    if (run.PBoIniBase) {
        run.PLsConLiqu.clear();
        GLsNomina.clear();
    }
    pInicBases();
    publishArguments(*this, run);
    countDays(*this, run);
    dateSettlement(*this, run);
    // Must be taken before the walk, whose bases reopen the query with other parameters.
    const LentPrototype prototype(companion().QryPrototipos);
    walkConcepts(*this, run, hired);
    prototype.giveBack();
}

} // namespace nomina
