/*
 * Counts heap allocations by replacing the global operators new and delete, and checks that a
 * parser or analyser allocates nothing when it evaluates the same text again. The throwing new
 * goes through the counting nothrow one, so a request is counted once, and both forms of delete
 * call free to match its malloc. The counter serves the whole program, so the tests compare
 * readings of it and never its absolute value.
 */
#include "platform/formula/condition_analyser.hpp"
#include "platform/formula/math_parser.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

std::size_t allocations = 0;

} // namespace

// Out of line, or the compiler takes the pairing of new with free() for a mistake.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size);
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* memory = operator new(size, std::nothrow))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace nomina {
namespace {

template <class Evaluation>
void expectAllocationsOnlyTheFirstTime(Evaluation evaluate) {
    const std::size_t atStart = allocations;
    ASSERT_FALSE(evaluate().failed);
    const std::size_t afterFirst = allocations;
    evaluate();
    EXPECT_EQ(allocations, afterFirst);
    // Shows that the counter sees the evaluator at all: were the replaced operators bypassed, the
    // equality above would hold for nothing.
    EXPECT_GT(afterFirst, atStart);
}

TEST(Allocations, NoneForAKnownFormula) {
    TMathParser parser;
    parser.OnGetVar = [](std::string_view) { return 30.0L; };
    expectAllocationsOnlyTheFirstTime(
        [&] { return parser.Parse("ROUND(BASE(A_NAME_TOO_LONG_FOR_A_SHORT_STRING) / 30 * CANT(MIN(DIA_TRAB, 30)))"); });
}

TEST(Allocations, NoneForAKnownCondition) {
    TZsAnalExpr analyser;
    analyser.SetupVariables = [](std::string_view) { return Variant("12"); };
    expectAllocationsOnlyTheFirstTime(
        [&] { return analyser.Analisis("TIP_SALA <> 'a text too long for a short string' AND COD_AREA > 10"); });
}

} // namespace
} // namespace nomina
