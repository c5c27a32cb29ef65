/*
 * Holds the readme to the program: its sample code is compiled here and run against a demo
 * company, and its sample output must be what the demo run prints.
 */
#include "demo_fixture.hpp"

#include <readme_example.hpp>

#include <fstream>

namespace nomina {
namespace {

TEST(Readme, ItsExamplePreviewsAMinimumWage) {
    const DemoCompany demo;
    const std::vector<PayLine> lines = previewMarch(demo.name(), 1001);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().name, "Sueldo básico");
    EXPECT_EQ(lines.front().amount.value, 1'423'500);
    EXPECT_THAT(demo.paid(1001), testing::IsEmpty());
}

TEST(Readme, ShowsWhatTheDemoPrints) {
    std::ostringstream readme;
    readme << std::ifstream(README_PATH).rdbuf();
    const Printed printed = DemoCompany().liquidateMarch();
    ASSERT_EQ(printed.code, ExitCode::success);
    // The closing fence makes the match end where the output does.
    EXPECT_THAT(readme.str(), testing::HasSubstr("2025-03-31\n" + printed.out + "```"));
}

} // namespace
} // namespace nomina
