#pragma once

#include <tuple>
#include <utility>

namespace nomina {

/// Puts variables back as they were when the scope ends, however it ends: `const Restore saved{first, second};`
template <class... Types>
class Restore {
public:
    explicit Restore(Types&... variables) : variables_(variables...), saved_(variables...) {}
    ~Restore() { variables_ = std::move(saved_); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    std::tuple<Types&...> variables_;
    std::tuple<Types...> saved_;
};

/// Runs an action, which must not throw, when the scope ends.
template <class Action>
class OnExit {
public:
    explicit OnExit(Action action) : action_(std::move(action)) {}
    ~OnExit() { action_(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    Action action_;
};

} // namespace nomina
