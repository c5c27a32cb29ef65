#include "platform/core/clock.hpp"

#include <ctime>
#include <utility>

namespace nomina {
namespace {

std::optional<Date> fixedInstant;

} // namespace

Date now() {
    if (fixedInstant)
        return *fixedInstant;
    const std::time_t instant = std::time(nullptr);
    std::tm local{};
    localtime_r(&instant, &local);
    return Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)
        .atSecond((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
}

FixedClock::FixedClock(Date instant) : previous_(std::exchange(fixedInstant, instant)) {}

FixedClock::~FixedClock() {
    fixedInstant = previous_;
}

} // namespace nomina
