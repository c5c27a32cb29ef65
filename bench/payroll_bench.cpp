// Creates the demo company in an empty database and times its payroll, shared among some processes by employee range.
// With "analysed", statistics are taken first, while the pre-payroll is empty, as at the start of a period.
//
// usage: bench_payroll DATABASE CONTRACTS [PROCESSES [analysed]]

#include "db/demo.hpp"
#include "demo_run.hpp"
#include "platform/core/errors.hpp"
#include "platform/drivers/connect.hpp"

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>

namespace nomina {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

/// What one process reports to the one that started it.
struct Cost {
    // Written by one process and read by another through shared memory, so the fields must stay
    // plain values without pointers.
    std::uint64_t statements = 0;
    Seconds insideSqlite{};
    // Linux gives ru_maxrss in kilobytes.
    long peakKilobytes = 0;
};

// Each forked process adds to its own copy. It stays zero on PostgreSQL, and print then leaves the
// share out.
Seconds insideSqlite{};

template <class Call>
int timed(Call call) {
    const auto start = Clock::now();
    const int status = call();
    insideSqlite += Clock::now() - start;
    return status;
}

/// Runs `work(0)` to `work(count - 1)` side by side, each in a process whose peak memory is its own.
template <class Work>
void inProcesses(int count, Work work) {
    for (int index = 0; index < count; ++index) {
        // The parent goes on to the next index. A failed fork returns -1 and passes here too; the
        // loop below then waits for one child too many, wait fails and the error is thrown.
        if (fork() != 0)
            continue;
        try {
            work(index);
        } catch (const std::exception& failure) {
            fmt::print(stderr, "{}\n", failure.what());
            // _exit skips the exit handlers and the flushing of inherited output buffers, which
            // would otherwise print the parent's pending text again.
            _exit(EXIT_FAILURE);
        }
        _exit(EXIT_SUCCESS);
    }
    for (int status = 0; count-- > 0;) {
        // The status is non-zero both for a failure exit and for a death by signal.
        if (wait(&status) < 0 || status != 0)
            throw Error("A process of the benchmark failed.");
    }
}

Cost liquidate(const std::string& name, EmployeeRange employees) {
    // Opened after the fork, because neither an SQLite nor a libpq connection may be carried into
    // a child process.
    const auto database = connectTo(name);
    liquidateMarch(*database, employees);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {database->statementCount(), insideSqlite, usage.ru_maxrss};
}

void print(int contracts, Seconds elapsed, std::span<const Cost> costs, std::string_view state) {
    Cost total;
    for (const Cost& cost : costs) {
        total.statements += cost.statements;
        total.insideSqlite += cost.insideSqlite;
        // The peak is that of the largest single process, not a sum.
        total.peakKilobytes = std::max(total.peakKilobytes, cost.peakKilobytes);
    }
    const double seconds = elapsed.count();
    fmt::print(
        "{:>7} contracts, {} process(es): {:6.2f} s, {:5.0f} contracts/s, {:5.0f} µs and {:.1f} statements each, "
        "{:3} MB",
        contracts, costs.size(), seconds, contracts / seconds, seconds * 1e6 / contracts,
        double(total.statements) / contracts, total.peakKilobytes / 1024);
    // The summed time is divided by the elapsed time and the number of processes: two processes
    // with 3 s each inside SQLite during 4 s give 100 * 6 / 4 / 2 = 75 %.
    if (total.insideSqlite > Seconds::zero())
        fmt::print(", {:.0f} % inside SQLite", 100 * total.insideSqlite / elapsed / double(costs.size()));
    fmt::print("{}\n", state);
}

void measure(const std::string& name, int contracts, int processes, bool isAnalysed) {
    // The demo is made in a child of its own, so that its memory and its time inside SQLite are
    // not inherited by the processes measured later.
    inProcesses(1, [&](int) {
        createDemo(name, contracts);
        if (isAnalysed)
            connectTo(name)->executeScript("ANALYZE");
    });

    const auto count = static_cast<std::size_t>(processes);
    // Mapped before the fork and shared, so what the children write is visible to the parent.
    void* shared = mmap(nullptr, count * sizeof(Cost), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    const std::span costs(static_cast<Cost*>(shared), count);
    // Multiplying before dividing spreads the remainder, and each share ends just before the next
    // begins. Ten contracts among three processes give 1001-1003, 1004-1006 and 1007-1010.
    const auto firstOf = [=](int share) { return firstDemoEmployee + EmployeeCode{contracts} * share / processes; };

    const auto start = Clock::now();
    inProcesses(processes, [&](int share) {
        // Each process writes its own slot only, so no lock is needed.
        costs[share] = liquidate(name, {firstOf(share), firstOf(share + 1) - 1});
    });
    const bool isServer = name.starts_with("postgresql:");
    print(contracts, Clock::now() - start, costs,
          !isServer    ? ""
          : isAnalysed ? ", analysed while empty"
                       : ", never analysed");
    fmt::print("  written: {}\n", writtenRows(*connectTo(name)));
}

} // namespace
} // namespace nomina

// The linker's --wrap sends the driver's calls through these.
extern "C" {
// With --wrap the linker binds the __real_ names to SQLite's own functions; calling the plain
// names here would lead back into the wrappers.
decltype(sqlite3_step) __real_sqlite3_step;
decltype(sqlite3_exec) __real_sqlite3_exec;

int __wrap_sqlite3_step(sqlite3_stmt* statement) {
    return nomina::timed([=] { return __real_sqlite3_step(statement); });
}

int __wrap_sqlite3_exec(sqlite3* connection, const char* sql, sqlite3_callback onRow, void* context, char** error) {
    return nomina::timed([=] { return __real_sqlite3_exec(connection, sql, onRow, context, error); });
}
}

int main(int argc, char** argv) try {
    if (argc < 3 || argc > 5 || (argc == 5 && std::string_view(argv[4]) != "analysed"))
        throw nomina::Error("usage: bench_payroll DATABASE CONTRACTS [PROCESSES [analysed]]");
    nomina::measure(argv[1], std::stoi(argv[2]), argc >= 4 ? std::stoi(argv[3]) : 1, argc == 5);
} catch (const std::exception& failure) {
    fmt::print(stderr, "{}\n", failure.what());
    return EXIT_FAILURE;
}
