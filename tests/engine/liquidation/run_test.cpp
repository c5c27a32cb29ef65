#include "platform/core/errors.hpp"
#include "tests/engine/fixture/run_fixture.hpp"

namespace nomina {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ContractRun : public PayrollRun {};

TEST_F(ContractRun, PaysTheDaysWorked) {
    addFixed(salaryConcept, salaryFormula);
    run(march);
    EXPECT_THAT(rows(), ElementsAre("1 3000000 30"));
}

} // namespace
} // namespace nomina
