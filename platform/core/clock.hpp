#pragma once

#include "platform/core/date.hpp"

namespace nomina {

/// The local date and time.
Date now();

/// Holds now() at one instant for as long as it lives.
class FixedClock {
public:
    explicit FixedClock(Date instant);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    std::optional<Date> previous_;
};

} // namespace nomina
