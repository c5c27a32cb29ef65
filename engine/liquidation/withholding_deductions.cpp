/*
 * Works out, for one contract and month, what may be taken off the withholding base. Both entry
 * points build a MonthlyDeductions, and the presence of fee days selects the rules of a fee
 * contract. workOut reads the declared health and housing first, derives the returned deduction
 * from them, then loads the caps and grants health, housing and dependants. The deduction goes
 * back to the caller, while the granted amounts go to the shared ValoresRetencion, which an
 * ordinary contract overwrites and a fee contract adds to.
 */
#include "engine/liquidation/liquidation.hpp"

#include <algorithm>

// The deductions that lower the withholding base: prepaid health, housing interest or education, and dependants.
namespace nomina {
namespace {

constexpr int tenDayPayroll = 10;
// Day 16 still belongs to the first half; the second starts on the 17th.
constexpr int lastDayOfFirstHalf = 16;
/// A year's income is twelve salaries and the service bonus.
constexpr int salariesPerYear = 13;

enum class DeductionKind : char { health = 'S', housing = 'V', education = 'E' };

// Certificates that expired before the month are left out, but one that ends on the 1st is kept.
// They come by expiry, so the last row read is the one that lasts longest.
constexpr std::string_view QryNmDdisr = R"(
    SELECT fec_venc, val_mese, fec_reci FROM nm_ddisr
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND tip_dedu = :kind AND fec_venc >= :month_start
     ORDER BY fec_venc, fec_reci IS NOT NULL, fec_reci)";

// A missing semester income reads as -1, which keeps it below the income limit of the education
// deduction.
constexpr std::string_view declaredData = R"(
    SELECT COALESCE(ing_gra1, -1) AS ing_gra1, COALESCE(ing_gra2, -1) AS ing_gra2, val_dirf, tip_dirf, por_sem1,
           por_sem2, fec_vige, man_depe, val_salu, vig_salu
      FROM nm_disrf
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract)";

// Newest first, so the current row holds the parameters in force on the date.
constexpr std::string_view QryNmEpard = R"(
    SELECT uvt_valo, top_salu, top_depe, por_medu FROM nm_epard
     WHERE cod_empr = :company AND fec_inic <= :date
     ORDER BY fec_inic DESC)";

constexpr std::string_view QryNmBasrDepe = R"(
    SELECT SUM(ded_depe) AS ded_depe FROM nm_basre
     WHERE cod_empr = :company AND cod_empl = :employee AND nro_cont = :contract
       AND fec_acum BETWEEN :first AND :last)";

// 900,000 a month over 10 days gives 300,000.
Extended prorated(Extended monthly, Extended days) {
    return monthly / commercialMonth * days;
}

/// The dependants deduction, held to its monthly cap as the company's rounding and the period's length ask.
class DependantsCap {
public:
    // Keeps the cap both exact and rounded to thousands, because the branches below use one or the
    // other. The day counts are read from the engine here, so they must be final by then.
    DependantsCap(const Liquidation& engine, Date date, Extended claimed, Extended cap)
        : engine_(engine), claimed_(claimed), cap_(cap), roundedCap_(RedondearFloat(cap, thousands)),
          monthDays_(engine.gExDiaTraR + engine.gExDiapava + engine.gExDiaImesL),
          inFirstHalf_(date.day() <= lastDayOfFirstHalf) {}

    Extended granted() const { return engine_.gBoRetRedo ? withRounding() : withoutRounding(); }

private:
    // The order of the tests matters, as each one assumes that those above it failed. Take a claim
    // of 1,200,000, a cap of 1,500,000 and 15 days in the second half of the month. The claim
    // amounts to 2,400,000 a month, which is over the cap, so 750,000 is granted. A claim of
    // 700,000 amounts to 1,400,000 and is granted whole.
    Extended withRounding() const {
        const Extended whole = std::min(claimed_, roundedCap_);
        if ((inFirstHalf_ && monthDays_ <= commercialMonth) || monthDays_ <= 0)
            return whole;
        const bool tenDays = engine_.companion().QryNmContr.integer("dia_peri") == tenDayPayroll;
        if (!tenDays && takesWholeCap(engine_.gBoZ0000112))
            return whole;
        if (!exceedsCapOver(monthDays_))
            return claimed_;
        if (!tenDays && !inFirstHalf_ && monthDays_ != commercialMonth)
            return RedondearFloat(prorated(cap_, monthDays_), thousands);
        return roundedCap_;
    }

    // Here gBoZ0000112 works the other way round: it withholds the whole cap from long periods and
    // allows the prorated one instead.
    Extended withoutRounding() const {
        if (takesWholeCap(!engine_.gBoZ0000112))
            return std::min(claimed_, roundedCap_);
        if (inFirstHalf_ && monthDays_ <= commercialMonth)
            return std::min(claimed_, cap_);
        if (engine_.gExDiaTraR + engine_.gExDiapava + engine_.gExCan_Anti <= 0)
            return claimed_;
        const Extended paidDays = monthDays_ + engine_.gExCan_Anti;
        // With 20 paid days of which 15 were worked, a cap of 1,500,000 and a claim of 1,200,000,
        // the monthly rate is 1,800,000, so the cap is prorated to 1,000,000.
        if (paidDays != engine_.gExDiaTraR && engine_.gBoZ0000112)
            return exceedsCapOver(paidDays) ? prorated(cap_, paidDays) : claimed_;
        return roundedCap_ < claimed_ ? cap_ : claimed_;
    }

    /// Whether one month's cap stands, however many days are paid.
    bool takesWholeCap(bool inLongPeriods) const {
        // In a settlement gBoZ0000146 alone decides. Elsewhere the period must exceed a commercial
        // month and the caller must allow it.
        return engine_.GboLiqDefi ? engine_.gBoZ0000146 : inLongPeriods && monthDays_ > commercialMonth;
    }

    // Projects the claim to a full month before comparing: 600,000 over 10 days counts as
    // 1,800,000. Zero days give 0 and so never exceed the cap.
    bool exceedsCapOver(Extended days) const { return divideOrZero(claimed_, days) * commercialMonth > roundedCap_; }

    const Liquidation& engine_;
    const Extended claimed_;
    const Extended cap_;
    const Extended roundedCap_;
    const Extended monthDays_;
    const bool inFirstHalf_;
};

/// A health or housing amount that the employee declared for the month.
struct Declared {
    Extended amount = 0;
    // For certificates this is limited to the month; for the contract's own figure it is the
    // declared date as it stands.
    Date validUntil;
    Extended days = 0;
    bool certified = false; ///< It comes from certificates in NM_DDISR, not from the contract's one declared figure.
};

// The amounts bound for ValoresRetencion, held to their caps apart from the Deductions returned to
// the caller.
struct Granted {
    Extended health = 0;
    Extended housing = 0;
    Extended dependants = 0;
};

/// What one contract declared for one month, and what that entitles it to.
class MonthlyDeductions {
public:
    /// `feeDays` are the days that a fee contract worked; an ordinary contract has none.
    MonthlyDeductions(Liquidation& engine, const DeductionRequest& request, std::optional<Extended> feeDays)
        : engine_(engine), request_(request), feeDays_(feeDays), date_(request.PDtFecAcum),
          month_(monthOf(date_)), ownKey_{engine.gSmCodigoEmpresa, request.key.employee, request.key.contract},
          stored_(request.QryEmplead != nullptr ? Dataset() : engine.select(declaredData, request.key)),
          data_(request.QryEmplead != nullptr ? *request.QryEmplead : stored_) {}

    /// Works the deductions out; none when the contract has no declared data.
    std::pair<Deductions, Granted> workOut() {
        // A row passed in by the caller is taken as declared data without this test.
        if (request_.QryEmplead == nullptr && stored_.isEmpty())
            return {};
        health_ = declaredHealth();
        housing_ = declaredHousing();
        Deductions result = housingOrEducation();
        // Health that is valid beyond the 1st replaces the housing or education amount. Without
        // it, only a fee contract keeps that amount. pBoDisEduc is not touched in either case.
        if (health_.validUntil > month_.from)
            result.PDeDisRete = health_.amount;
        else if (!feeDays_)
            result.PDeDisRete = 0;

        // The three grants below convert their caps with these parameters, so the row has to be
        // loaded before them.
        caps_ = engine_.select(QryNmEpard, ownKey_.company, date_);
        const Granted granted{grantedHealth(), grantedHousing(), grantedDependants()};

        result.PDePorRete = ofSemester("por_sem1", "por_sem2");
        // The requested semester's figures are published under the second semester's names,
        // whichever semester it is.
        engine_.ValoresRetencion.POR_SEM2 = static_cast<double>(result.PDePorRete);
        engine_.ValoresRetencion.ING_GRA2 = static_cast<double>(ofSemester("ing_gra1", "ing_gra2"));
        return {result, granted};
    }

private:
    Extended ofSemester(std::string_view first, std::string_view second) const {
        return data_.number(request_.PSiNumSeme == 1 ? first : second);
    }

    Extended inPesos(Extended taxUnits) const { return taxUnits * caps_.number("uvt_valo"); }

    /// The days of the month that a validity reaching into it covers.
    int daysUntil(Date end) const { return end >= month_.to ? commercialMonth : end.day(); }

    /// The days of the month that a certificate covers, up to `end`.
    int certifiedDays(Date received, Date end) const {
        // Without gBoZ0000117 a certificate counts for the whole month or not at all, and a fee
        // contract does not depend on the date of receipt.
        if (!engine_.gBoZ0000117)
            return feeDays_ || received <= end ? commercialMonth : 0;
        if (received > date_)
            return 0;
        const int days = DiasEntre(std::max(received, month_.from), end, DayMode::commercial);
        if (feeDays_)
            return end.day() == 31 || end.day() == 28 ? days : days + 1;
        return std::min(days, commercialMonth);
    }

    // Amounts add up over the certificates, but the validity and the days are those of the last
    // one. An ordinary contract's value is prorated here, so 600,000 a month for 15 days adds
    // 300,000. A fee contract's stays monthly, because the grants prorate it by the days worked.
    Declared certificates(DeductionKind kind) const {
        Declared declared;
        for (const Row& row : engine_.select(QryNmDdisr, ownKey_, kind, month_.from)) {
            const Date expiry = row.date("fec_venc");
            const bool endsOnThe1st = expiry <= month_.from;
            // A certificate that outlives the accrual date counts to the month's end, even if it
            // expires before that.
            declared.validUntil = expiry > date_ ? month_.to : expiry;
            declared.days = endsOnThe1st ? 1 : certifiedDays(row.date("fec_reci"), declared.validUntil);
            declared.amount += feeDays_ ? row.number("val_mese") : prorated(row.number("val_mese"), declared.days);
            declared.certified = true;
        }
        return declared;
    }

    // The contract's own figure is used only when there are no certificates, and only if it is
    // valid beyond the 1st. Otherwise amount and days stay 0. The whole days are also left in
    // gSmDiaDisa.
    Declared declaredHealth() const {
        Declared health = certificates(DeductionKind::health);
        if (!health.certified) {
            health.validUntil = data_.date("vig_salu");
            if (health.validUntil > month_.from) {
                health.amount = data_.number("val_salu");
                health.days = declaredHealthDays(health.validUntil);
            }
        }
        engine_.gSmDiaDisa = wholePart(health.days);
        return health;
    }

    // Without the caller's row the validity is always counted. With it, an ordinary contract gets
    // the full month unless gBoZ0000117 is set.
    int declaredHealthDays(Date validUntil) const {
        if (request_.QryEmplead == nullptr)
            return daysUntil(validUntil);
        if (feeDays_)
            return validUntil > month_.to ? commercialMonth : validUntil.day();
        return engine_.gBoZ0000117 ? daysUntil(validUntil) : commercialMonth;
    }

    Declared declaredHousing() const {
        Declared housing = certificates(DeductionKind::housing);
        if (housing.certified)
            return housing;
        housing = {.amount = data_.number("val_dirf"), .validUntil = data_.date("fec_vige"), .days = commercialMonth};
        // Only a validity that ends inside the month shortens the amount: 900,000 valid until the
        // 10th becomes 300,000. One that ended earlier keeps its amount here and is turned away by
        // its date later.
        if (month_.contains(housing.validUntil)) {
            housing.days = daysUntil(housing.validUntil);
            housing.days = std::min(housing.days, feeDays_.value_or(housing.days));
            housing.amount = prorated(housing.amount, housing.days);
        }
        return housing;
    }

    /// The contract's one declared figure is either housing interest or education.
    Deductions housingOrEducation() const {
        // Cleared first, so that the early returns do not leave the figure of the previous
        // contract.
        engine_.gExValRealDism = 0;
        if (housing_.certified || housing_.validUntil < month_.from)
            return {};
        // An enum over char can hold any letter, so an unknown tip_dirf is legal here and ends in
        // no deduction.
        const DeductionKind kind{data_.letter("tip_dirf")};
        if (kind == DeductionKind::housing) {
            engine_.gExValRealDism = housingIsUnderCap() ? housing_.amount : request_.PDeSalRetf;
            return {.PDeDisRete = engine_.gExValRealDism};
        }
        if (kind != DeductionKind::education)
            return {};
        engine_.gExValRealDism = housing_.amount;
        // An income that reaches the limit bars the deduction, though the declared amount stays in
        // gExValRealDism.
        if (ofSemester("ing_gra1", "ing_gra2") >= request_.PDeSalMaxd)
            return {};
        // The lesser of the percentage and the declared amount: 15% of 4,000,000 is 600,000, so a
        // declared 500,000 is what counts.
        return {.PDeDisRete = std::min(percentOf(educationIncome(), request_.PDePorMaxd), housing_.amount),
                .pBoDisEduc = true};
    }

    bool housingIsUnderCap() const {
        switch (request_.PChComPara) {
        case HousingComparison::declaredAmount: return request_.PDeSalRetf >= housing_.amount;
        case HousingComparison::earnings: return request_.PDeSalRetf >= request_.PDeTotDeve;
        }
        // Reached only by a letter outside the enum; false makes the caller take the cap.
        return false;
    }

    /// The monthly income that the education deduction is a percentage of.
    Extended educationIncome() const {
        // Unless all three conditions for using the semester income hold, the percentage is taken
        // on the withholding base.
        if (request_.QryEmplead == nullptr || !data_.is("tip_rete", "2") ||
            !engine_.furtherParameters().isYes("bas_seme"))
            return request_.PDeValBase;
        const Extended income = ofSemester("ing_gra1", "ing_gra2");
        const Extended days = ofSemester("dia_sem1", "dia_sem2");
        // Over a full commercial year, 52,000,000 gives 4,000,000 a month through the thirteen
        // salaries. Over 180 days, 24,000,000 gives the same by the day. Zero days give 0, which
        // avoids a division by zero.
        if (days == commercialYear)
            return income / salariesPerYear;
        return days > 0 ? income / days * commercialMonth : 0;
    }

    Extended grantedHealth() const {
        // Certificates are paid by the days worked; the contract's own figure by those days or its
        // days of validity, whichever are fewer.
        if (feeDays_)
            return prorated(health_.amount, health_.certified ? *feeDays_ : std::min(health_.days, *feeDays_));
        const Extended cap = inPesos(caps_.number("top_salu"));
        if (health_.certified || request_.QryEmplead != nullptr)
            return std::min(health_.amount, cap);
        const Extended proratedCap = prorated(cap, health_.days);
        return proratedCap < health_.amount ? proratedCap : prorated(health_.amount, health_.days);
    }

    Extended grantedHousing() const {
        const auto& [amount, validUntil, days, certified] = housing_;
        // A contract figure that ends on the 1st grants nothing, whereas a certificate ending that
        // day still counts for one day.
        if (!certified && validUntil <= month_.from)
            return 0;
        if (feeDays_)
            return prorated(amount, std::min(days, *feeDays_));
        if (amount <= 0)
            return 0;
        const Extended monthlyCap = inPesos(request_.PDeSalRetf);
        // With no days the whole monthly cap stands, since prorating would bring it to zero.
        const Extended cap = days > 0 ? prorated(monthlyCap, days) : monthlyCap;
        if (!engine_.gBoRetRedo)
            return amount > cap ? roundHalfEven(cap) : amount;
        const Extended roundedCap = RedondearFloat(cap, thousands);
        const Extended forTheDays = days > 0 ? prorated(amount, days) : amount;
        if (forTheDays > roundedCap)
            return roundedCap;
        // Certified amounts were already prorated when they were read, so they are returned as
        // they are.
        return certified ? amount : forTheDays;
    }

    Extended grantedDependants() const {
        engine_.gStManDepe = data_.isNull("man_depe") ? "N" : data_.text("man_depe");
        // A retroactive run ignores the declared answer and looks for a dependants deduction in
        // the month's stored bases up to the date. A fee contract never takes that path.
        const bool retroactive = engine_.gBoRtract && !feeDays_;
        if (!retroactive && engine_.gStManDepe != "S" && engine_.gStLumFlag30 != "S")
            return 0;
        const bool hasDependants =
            retroactive ? engine_.select(QryNmBasrDepe, ownKey_, month_.from, date_).number("ded_depe") > 0
                        : engine_.ValidarDependientes(request_.key.company, request_.key.employee, date_) > 0;
        if (!hasDependants) {
            // The published answer is turned back to N, so that it agrees with the deduction of 0.
            engine_.gStManDepe = "N";
            return 0;
        }

        // Relies on VAL_INGR having been set before this call. At 10%, an income of 5,000,000
        // gives a claim of 500,000.
        const Extended claimed = roundHalfEven(percentOf(engine_.ValoresRetencion.VAL_INGR, caps_.number("por_medu")));
        const Extended cap = inPesos(caps_.number("top_depe"));
        // The retroactive cap is rounded to thousands whatever gBoRetRedo says.
        if (retroactive)
            return std::min(claimed, RedondearFloat(cap, thousands));
        if (!feeDays_)
            return DependantsCap(engine_, date_, claimed, cap).granted();
        // A monthly cap of 1,500,000 over 12 days comes to 600,000.
        const Extended feeCap = prorated(cap, *feeDays_);
        return std::min(claimed, engine_.gBoRetRedo ? RedondearFloat(feeCap, thousands) : feeCap);
    }

    Liquidation& engine_;
    const DeductionRequest& request_;
    const std::optional<Extended> feeDays_;
    // Has to stay ahead of month_, which is built from it, because members are initialised in the
    // order of their declaration.
    const Date date_;
    const DateRange month_;
    const ContractKey ownKey_; ///< The contract in the engine's own company.
    const Dataset stored_;
    // Refers to the caller's contract row or else to stored_, so stored_ must be declared before
    // it and the caller's row must outlive this object.
    const Row& data_;
    Dataset caps_;
    Declared health_;
    Declared housing_;
};

void publish(TValoresRetencion& values, const Granted& granted) {
    values.VAL_PREP = static_cast<double>(granted.health);
    values.VAL_VIVI = static_cast<double>(granted.housing);
    values.VAL_DEPE = static_cast<double>(granted.dependants);
}

} // namespace

Deductions Liquidation::pNmDisRetefuente(const DeductionRequest& request) {
    auto [deductions, granted] = MonthlyDeductions(*this, request, std::nullopt).workOut();
    // Each sum is increased and then published as it stands: health of 200,000 and then 150,000
    // leaves VAL_PREP at 350,000. Without gBoLiqTota the contract's own amounts replace what was
    // there.
    if (gBoLiqTota)
        granted = {gExSVaSalu += granted.health, gExSVaVivi += granted.housing, gExSVaDepe += granted.dependants};
    publish(ValoresRetencion, granted);
    return deductions;
}

Deductions Liquidation::pNmDisRetefuenteHono(const DeductionRequest& request, Extended PExDiaTrab) {
    const auto [deductions, granted] = MonthlyDeductions(*this, request, PExDiaTrab).workOut();
    // Adds to whatever ValoresRetencion holds, so fee contracts have to come after the ordinary
    // one, whose call overwrites these three values.
    publish(ValoresRetencion, {ValoresRetencion.VAL_PREP + granted.health, ValoresRetencion.VAL_VIVI + granted.housing,
                               ValoresRetencion.VAL_DEPE + granted.dependants});
    return deductions;
}

} // namespace nomina
