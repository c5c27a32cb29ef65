/*
 * Tests the general library: where log lines go, how a query is reopened with new values, and how
 * numbers are formatted by a mask. GrabarLog hands a line to onLog, and falls back on standard
 * error when there is no receiver or it throws, so logging does not fail its caller.
 */
#include "platform/core/errors.hpp"
#include "platform/library/DGnLibre.hpp"
#include "tests/support/test_database.hpp"

#include <gmock/gmock.h>

namespace nomina {
namespace {

TEST(GeneralLibrary, HandsLogLinesToTheReceiver) {
    std::vector<std::string> lines;
    TDtmGnLibre library;
    library.onLog = [&](const LogLine& line) { lines.push_back(line.employee.asText() + ' ' + line.message); };
    library.GrabarLog(1234567890123.0, "sin sueldo");
    // The employee number arrives as a floating value and must be written with all its digits,
    // without exponent or decimals.
    EXPECT_THAT(lines, testing::ElementsAre("1234567890123 sin sueldo"));
}

TEST(GeneralLibrary, LogsToStandardErrorWhenTheReceiverIsMissingOrFails) {
    TDtmGnLibre library;
    testing::internal::CaptureStderr();
    library.GrabarLog(7, "uno");
    library.onLog = [](const LogLine&) { throw Error("disco lleno"); };
    library.GrabarLog(8, "dos");
    // What the data holds must not recolour or clear the terminal.
    library.GrabarLog(9, "Concepto(1) Pe\x1b[2Jña\r");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Empleado 7: uno\nEmpleado 8: dos\nEmpleado 9: Concepto(1) Pe\\x1B[2Jña\\x0D\n");
}

TEST(GeneralLibrary, ReopensAQueryWithValuesInTheOrderOfItsParameters) {
    const TestDatabase database(Backend::sqlite);
    // A name used twice is one parameter and takes one value: 100 - 30 + 100 = 170, then 50 - 1 +
    // 50 = 99.
    SQuery query(*database, "SELECT :salary - :deduction + :salary AS net");
    TDtmGnLibre::ReConsultar(query, {100, 30});
    EXPECT_EQ(query.integer("net"), 170);
    TDtmGnLibre::ReConsultar(query, {50, 1});
    EXPECT_EQ(query.integer("net"), 99);
}

TEST(GeneralLibrary, FormatsByAMaskWithHalvesAwayFromZero) {
    EXPECT_EQ(TDtmGnLibre::FormatFloatDef("0", 1'300'000.5, 0), "1300001");
    // Rounding to zero must drop the sign too, or this would read -0.
    EXPECT_EQ(TDtmGnLibre::FormatFloatDef("0", -0.4, 9), "0");
    // As a double 1.005 lies slightly below itself, so rounding its binary value would give 1.00.
    EXPECT_EQ(TDtmGnLibre::FormatFloatDef("0.00", 1.005, 0), "1.01");
    // The last argument stands in only when the value is empty.
    EXPECT_EQ(TDtmGnLibre::FormatFloatDef("0.00", {}, 3), "3.00");
}

} // namespace
} // namespace nomina
