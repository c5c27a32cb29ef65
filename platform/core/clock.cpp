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
    // Every row written is stamped, and the local time of a second is worked out only once.
    thread_local std::time_t lastInstant = -1;
    thread_local Date lastDate;
    const std::time_t instant = std::time(nullptr);
    if (instant == lastInstant)
        return lastDate;
    std::tm local{};
    localtime_r(&instant, &local);
    lastDate = Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)
                   .atSecond((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
    lastInstant = instant;
    return lastDate;
}

FixedClock::FixedClock(Date instant) : previous_(std::exchange(fixedInstant, instant)) {}

FixedClock::~FixedClock() {
    fixedInstant = previous_;
}

} // namespace nomina
