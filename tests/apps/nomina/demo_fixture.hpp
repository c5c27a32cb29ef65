#pragma once

#include "apps/nomina/command_line.hpp"
#include "platform/drivers/connect.hpp"
#include "tests/support/test_database.hpp"

#include <gmock/gmock.h>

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
    Words rows(std::string_view sql) const {
        Words lines;
        for (const Dataset found = database_->select(sql); const Row& row : found) {
            std::string& line = lines.emplace_back();
            for (std::size_t column = 0; column < found.columns().size(); ++column)
                line += (column == 0 ? "" : " ") + row.fieldAt(column).asText();
        }
        return lines;
    }

    /// "concept value" for each row of an employee's pre-payroll.
    Words paid(long long employee) const {
        return rows("SELECT cod_conc, val_acum FROM nm_preno WHERE cod_empl = " + std::to_string(employee) +
                    " ORDER BY cod_conc, val_acum");
    }

    /// All that a run writes, but for the time of day and the two columns that "SYBASE" leaves out.
    Words written() const {
        return rows(R"(SELECT cod_empl, nro_cont, cod_conc, sec_conc, cod_acum, num_cuot, tip_nomi, per_acum, mes_acum,
                              num_dias, num_diar, fec_acum, fec_inic, fec_fina, can_acum, val_acum, val_tota, val_real,
                              cod_ccos, cod_gpro, obs_erva, act_usua, act_esta
                         FROM nm_preno ORDER BY 1, 2, 3, 4)") +
               rows(R"(SELECT cod_empl, con_liqu, cod_prot, cod_conc, val_base, fec_base, fec_liqu, obs_erva
                         FROM nm_bases ORDER BY 1, 2, 3, 4)") +
               rows(
                   "SELECT cod_empl, cod_conc, sec_conc, val_nove, nov_gene, fec_pago FROM nm_nosde ORDER BY 1, 2, 3, 6");
    }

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
