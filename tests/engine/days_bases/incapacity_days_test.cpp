/*
 * Checks how days of incapacity are counted: by window, by scope, by kind and along chains of
 * extended certificates. An absence row gives the days and a certificate row, tied to it by
 * number, tells its kind and what it extends. Several counts also leave flags or dates in the
 * engine, so a test reads those right after the call that sets them, before another one overwrites
 * them.
 */
#include "platform/core/errors.hpp"
#include "tests/engine/fixture/absences.hpp"

namespace nomina {
namespace {

class IncapacityDays : public PayrollWithAbsences {
protected:
    /// An absence with its certificate, which takes the next number.
    void certify(DateRange days, Fields fields = {}, std::string_view kind = "IGE") {
        ++certificates_;
        addAbsence(sickLeave, days, {{"rmt_dias", certificates_}});
        fields.insert(fields.end(), {{"cod_conc", sickLeave},
                                     {"rmt_dias", certificates_},
                                     {"rmt_inca", certificates_},
                                     {"num_reso", std::to_string(certificates_)},
                                     {"tip_inca", kind},
                                     {"fec_inic", days.from},
                                     {"fec_desd", days.from},
                                     {"fec_hast", days.to},
                                     {"num_dias", days.to - days.from + 1}});
        insert("nm_incap", fields);
    }

    // num_inpr names the certificate being extended; num_diat is the length of the whole chain,
    // not of this link.
    static Fields extensionOf(std::string_view number, int daysOfChain) {
        return {{"ind_prga", "S"}, {"num_inpr", number}, {"num_diat", daysOfChain}};
    }

    Extended count(DateRange window, IncapacityScope scope = IncapacityScope::all) {
        return engine.CalcDiasIncapacidad(contract, commercial, window, scope);
    }

private:
    int certificates_ = 0;
};

TEST_F(IncapacityDays, ALone31stIsTakenOffAndFlagged) {
    addAbsence(sickLeave, inMarch(31, 31));
    addAbsence(sickLeave, inMarch(3, 5));
    addAbsence(paidLeave, inMarch(10, 12));
    addAbsence(sickLeave, between("2025-05-28", "2025-06-02"));
    // Days 3 to 5 count; the lone 31st does not but raises both flags, and the paid leave is no
    // incapacity.
    EXPECT_EQ(count(march), 3);
    EXPECT_TRUE(engine.gBoIncapDia31 && engine.gBoPasIn31);
    // 28 to 30 May count. The 31st is passed over as part of a longer absence, so only gBoPasIn31
    // is raised.
    EXPECT_EQ(count(monthOf(on("2025-05-01"))), 3);
    EXPECT_TRUE(!engine.gBoIncapDia31 && engine.gBoPasIn31);
    EXPECT_EQ(count(inMarch(5, 15)), 1);
    EXPECT_FALSE(engine.gBoPasIn31);
    // The monthly total does count the lone 31st: 4 and 5 March, 31 March, 28 and 29 May.
    EXPECT_EQ(engine.CalcDiasTotalesIncapacidadMes(contract, between("2025-03-04", "2025-05-29")), 2 + 1 + 2);
}

TEST_F(IncapacityDays, FebruaryCountsRealDaysAndFlagsALongChain) {
    certify(february2025, extensionOf("0", 180));
    // February stays at its 28 real days and is not raised to thirty.
    EXPECT_EQ(count(february2025, IncapacityScope::extensions), 28);
    update("nm_incap", {{"num_diat", 181}});
    EXPECT_EQ(count(february2025), 28);
    EXPECT_FALSE(engine.gBoIncapFeb180);
    // Only a count limited to extensions sets the flag, and the chain must exceed 180 days; the
    // same 181 left it down under the general scope.
    count(february2025, IncapacityScope::extensions);
    EXPECT_TRUE(engine.gBoIncapFeb180);
    update("nm_incap", {{"ind_prga", "N"}});
    EXPECT_EQ(count(february2025, IncapacityScope::extensions), 0);
}

TEST_F(IncapacityDays, LeavePaidAtOnceCountsWholeWhereItStarts) {
    update("nm_painc", {{"gen_unpa", "S"}, {"tip_inca", "LMA"}});
    certify(between("2025-02-20", "2025-03-21"));
    // The leave runs into March, but all thirty days belong to February, where it starts.
    EXPECT_EQ(count(march), 0);
    EXPECT_EQ(count(february2025), 30);
    EXPECT_EQ(count(february2025, IncapacityScope::certifiedWithMaternity), 30);
    update("nm_painc", {{"lic_pate", "S"}});
    count(february2025, IncapacityScope::certifiedWithMaternity);
    EXPECT_EQ(engine.gDoDiaIncaMate, 30);
}

TEST_F(IncapacityDays, AnExtendedCertificateCountsThroughItsChain) {
    certify(between("2025-02-26", "2025-03-07"));
    // February is filled up to thirty: 26 to 30 give five days, and March adds seven.
    EXPECT_EQ(engine.CalcDiasTotalesIncapacidad(contract, march), 12);
    certify(between("2025-03-08", "2025-04-03"), extensionOf("1", 37));
    // The chain's 37 days less the three that fall in April.
    EXPECT_EQ(engine.CalcDiasTotalesIncapacidad(contract, march), 34);
}

TEST_F(IncapacityDays, CertifiedDaysAreOfOneKindOrOfTheLatestChain) {
    certify(inMarch(3, 4));
    certify(inMarch(6, 8), {}, "ATR");
    certify(inMarch(10, 14));
    EXPECT_EQ(engine.CalcDiasIncapTotal(contract, march, IncapacityKind::illness), 7);
    EXPECT_EQ(engine.CalcDiasIncapTotal(contract, march, IncapacityKind::workAccident), 3);
    EXPECT_EQ(engine.CalcDiasIncapTotal(contract, march, IncapacityKind::maternity), 0);
    // A kind outside the named ones applies no filter: 2 + 3 + 5.
    EXPECT_EQ(engine.CalcDiasIncapTotal(contract, march, IncapacityKind{'X'}), 10);
    certify(inMarch(15, 24), extensionOf("3", 15));
    // Once the latest certificate extends another, its chain alone counts, 5 + 10, and the
    // separate 3 to 4 March is dropped.
    EXPECT_EQ(engine.CalcDiasIncapTotal(contract, march, IncapacityKind::illness), 15);
    // The extended certificate ended before this window, so only the extension's own ten days
    // remain.
    EXPECT_EQ(engine.CalcDiasIncapTotal(contract, inMarch(16, 31), IncapacityKind::illness), 10);
}

TEST_F(IncapacityDays, OnlyTheFirstAbsencePast180DaysCounts) {
    addAbsence(unpaidLeave, inMarch(20, 28));
    addAbsence(unpaidLeave, between("2025-02-20", "2025-03-05"));
    stand(march);
    // The flag names the concept to look for; until it is set nothing is counted.
    EXPECT_EQ(engine.CalcDiasIGEM180(contract, commercial, march), 0);
    setFlag("Z0000095", std::to_string(unpaidLeave));
    // The absences were inserted in reverse, so the date decides which is first: it has five days
    // in March. gDtFecI180 keeps its true start in February.
    EXPECT_EQ(engine.CalcDiasIGEM180(contract, commercial, march), 5);
    EXPECT_EQ(engine.gDtFecI180, on("2025-02-20"));
    setFlag("Z0000095", " ");
    EXPECT_THROW(engine.CalcDiasIGEM180(contract, commercial, march), ConversionError);
}

TEST_F(IncapacityDays, The31stsOfInterruptionsCountOnlyByCommercialDays) {
    const DateRange year = between("2025-01-01", "2025-12-31");
    addAbsence(unpaidLeave, between("2025-01-31", "2025-03-31"));
    addAbsence(paidLeave, between("2025-05-31", "2025-06-02"));
    stand(march);
    // 31 January and 31 March count. 31 May does not, as paid leave is no interruption; with
    // onlyAtStart just the January one, where the absence begins, is left.
    EXPECT_EQ(engine.Dias31NoTrab(employee(), absences(), year, Day31::every), 2);
    EXPECT_EQ(engine.Dias31NoTrab(employee(), absences(), year, Day31::onlyAtStart), 1);
    update("nm_pares", {{"dia_toma", "A"}});
    stand(march);
    EXPECT_EQ(engine.Dias31NoTrab(employee(), absences(), year, Day31::every), 0);
}

} // namespace
} // namespace nomina
