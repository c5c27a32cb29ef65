#include "apps/nomina/command_line.hpp"

#include <unistd.h>

#include <csignal>
#include <iostream>

namespace {

volatile std::sig_atomic_t interrupted = 0;

/// The first Ctrl-C lets the contract in hand finish; a second one ends the program at once.
void stopAtNextContract(int signal) {
    interrupted = 1;
    std::signal(signal, SIG_DFL);
}

} // namespace

int main(int argc, char** argv) {
    const nomina::Console console{
        .out = std::cout,
        .err = std::cerr,
        .showsProgress = isatty(STDERR_FILENO) != 0,
        .onRunStart = [] { std::signal(SIGINT, stopAtNextContract); },
        .stopRequested = [] { return interrupted != 0; },
    };
    return static_cast<int>(nomina::runCommandLine({argv + 1, argv + argc}, console));
}
