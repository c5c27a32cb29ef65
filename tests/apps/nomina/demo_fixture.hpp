#pragma once

#include "apps/nomina/command_line.hpp"
#include "platform/drivers/connect.hpp"
#include "tests/support/test_database.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace nomina {

using Words = std::vector<std::string>;

struct Printed {
    ExitCode code;
    std::string out;
    std::string err;
};

inline Printed runNomina(const Words& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const ExitCode code = runCommandLine(arguments, {out, err});
    return {code, out.str(), err.str()};
}

inline Words operator+(Words words, const Words& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

/// March's payroll of the demo company.
inline Words liquidationOf(const std::string& database, const Words& options = {}, const std::string& company = "1") {
    return Words{"liquidar", database,  "--empresa",  company,   "--prototipo",
                 "1",        "--desde", "2025-03-01", "--hasta", "2025-03-31"} +
           options;
}

/// Each row as its values between blanks.
inline Words rowsOf(SDatabase& database, std::string_view sql) {
    Words lines;
    for (const Dataset found = database.select(sql); const Row& row : found) {
        std::string& line = lines.emplace_back();
        for (std::size_t column = 0; column < found.columns().size(); ++column)
            line += (column == 0 ? "" : " ") + row.fieldAt(column).asText();
    }
    return lines;
}

/// All that a run writes, but for the time of day and the two columns that "SYBASE" leaves out.
inline Words writtenIn(SDatabase& database) {
    return rowsOf(database,
                  R"(SELECT cod_empl, nro_cont, cod_conc, sec_conc, cod_acum, num_cuot, tip_nomi, per_acum, mes_acum,
                          num_dias, num_diar, fec_acum, fec_inic, fec_fina, can_acum, val_acum, val_tota, val_real,
                          cod_ccos, cod_gpro, obs_erva, act_usua, act_esta
                     FROM nm_preno ORDER BY 1, 2, 3, 4)") +
           rowsOf(database, R"(SELECT cod_empl, con_liqu, cod_prot, cod_conc, val_base, fec_base, fec_liqu, obs_erva
                     FROM nm_bases ORDER BY 1, 2, 3, 4)") +
           rowsOf(
               database,
               "SELECT cod_empl, cod_conc, sec_conc, val_nove, nov_gene, fec_pago FROM nm_nosde ORDER BY 1, 2, 3, 6");
}

/// A folder of its own for the files of one test, and what it holds.
class Folder {
public:
    Folder() : path_(made()) {
        // Open to all, so that the test may look at it as another user.
        std::filesystem::permissions(path_, std::filesystem::perms::all);
    }
    ~Folder() { std::filesystem::remove_all(path_); }

    std::string file(std::string_view name) const { return (path_ / name).string(); }

    /// Each file by name and bytes.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> files;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(path_)) {
            std::ostringstream bytes;
            bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            files[entry.path().filename().string()] = bytes.str();
        }
        return files;
    }

private:
    // A name nobody holds, whatever an earlier run left behind.
    static std::filesystem::path made() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nomina-files-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::filesystem::filesystem_error("mkdtemp", pattern,
                                                    std::error_code(errno, std::generic_category()));
        return pattern;
    }

    std::filesystem::path path_;
};

/// Runs a command in a mount namespace of its own, where a tmpfs of so many bytes is mounted over a folder. As root it
/// needs no more; otherwise the kernel must let a user make a namespace. Returns the shell's exit code.
inline int onSmallFilesystem(const std::string& folder, std::size_t bytes, const std::string& script) {
    Words words{"unshare", "--mount", "--propagation", "private"};
    if (geteuid() != 0)
        words.insert(words.begin() + 1, {"--user", "--map-root-user"});
    words.insert(words.end(),
                 {"sh", "-ec", fmt::format("mount -t tmpfs -o size={} tmpfs {}\n{}", bytes, folder, script)});
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    pid_t id = 0;
    if (posix_spawnp(&id, "unshare", nullptr, nullptr, pointers.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(id, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A database that `nomina crear --demo` has filled.
class DemoCompany {
public:
    explicit DemoCompany(Backend backend = Backend::sqlite, int contracts = 12) : database_(backend) {
        const Printed created = runNomina({"crear", name(), "--demo", "--contratos", std::to_string(contracts)});
        EXPECT_EQ(created.code, ExitCode::success) << created.err;
    }

    const std::string& name() const { return database_.name(); }
    SDatabase* operator->() const { return &*database_; }

    Words command(const std::string& from = "2025-03-01", const std::string& to = "2025-03-31",
                  const std::string& prototype = "1") const {
        return {"liquidar", name(), "--empresa", "1", "--prototipo", prototype, "--desde", from, "--hasta", to};
    }
    Printed liquidateMarch(const Words& options = {}) const { return runNomina(command() + options); }

    /// Each row as its values between blanks.
    Words rows(std::string_view sql) const { return rowsOf(*database_, sql); }

    /// "concept value" for each row of an employee's pre-payroll.
    Words paid(long long employee) const {
        return rows("SELECT cod_conc, val_acum FROM nm_preno WHERE cod_empl = " + std::to_string(employee) +
                    " ORDER BY cod_conc, val_acum");
    }

    Words written() const { return writtenIn(*database_); }

private:
    TestDatabase database_;
};

/// What an undisturbed run of March writes.
inline Words unbrokenMarch(int contracts = 12) {
    const DemoCompany demo(Backend::sqlite, contracts);
    EXPECT_EQ(demo.liquidateMarch().code, ExitCode::success);
    return demo.written();
}

} // namespace nomina
