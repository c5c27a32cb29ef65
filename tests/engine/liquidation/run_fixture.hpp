#pragma once

#include "engine/variables/built_in.hpp"
#include "tests/engine/fixture/novelties.hpp"

#include <functional>

namespace nomina {

/// A payroll of fixed concepts as well as novelties. Its formulas may name any built-in variable, the salary and the
/// fixed values 1 to 3.
class PayrollRun : public NoveltyPayroll {
protected:
    using Arguments = std::function<void(RunArguments&)>;
    static constexpr std::string_view salaryFormula = "SUE_BASI / 30 * CANT(DIA_TRAB)";

    PayrollRun() {
        Transaction transaction(*database);
        database->execute("DELETE FROM nm_forln");
        for (const std::string_view name : builtInNames())
            database->execute(
                "INSERT INTO nm_forln (cod_empr, cod_vari, tip_vari, tip_dato) VALUES (:company, :name, 'N', 'N')",
                {contract.company, name});
        for (const char* column : {"SUE_BASI", "CON_FIJ1", "CON_FIJ2", "CON_FIJ3"}) {
            database->execute("DELETE FROM nm_forln WHERE cod_vari = :name", {column});
            addVariable(column, "E", column);
        }
        transaction.commit();
    }

    /// An earning that every payroll values by this formula, but for these columns of NM_CONCE.
    void addFixed(int code, std::string_view formula, Fields fields = {}) {
        fields.insert(fields.end(), {{"con_fijo", "S"}, {"fli_auto", formula}});
        addEarning(code, fields);
    }
    void addFixedDeduction(int code, std::string_view formula, Fields fields = {}) {
        fields.push_back({"tip_conc", "E"});
        addFixed(code, formula, fields);
    }

    /// Liquidates a period without the engine's earlier rows and log. `adjust` is called once the engine is set up, to
    /// change the arguments of an ordinary payroll or what set-up has cleared.
    void run(DateRange period, const Arguments& adjust = {}) {
        database->execute("DELETE FROM nm_preno WHERE act_usua = 'ANA'");
        logged.clear();
        prepare(period);
        RunArguments arguments = runFor(period);
        if (adjust)
            adjust(arguments);
        engine.PNmLiqEstandar(arguments);
    }
    static void asSettlement(RunArguments& arguments) {
        arguments.PChTipNomi = PayrollType::settlement;
        arguments.PBoLiqDefi = true;
    }

    /// The records of GLsNomina, each as "concept value quantity".
    Texts recorded() const {
        Texts lines;
        for (const TDatosLiq& record : engine.GLsNomina)
            lines.push_back(fmt::format("{} {:.12g} {:.12g}", record.lSiCodConc, static_cast<double>(record.LExValLiqu),
                                        static_cast<double>(record.LExCanConc)));
        return lines;
    }
    /// The rows that the engine wrote, in the same form.
    Texts rows() { return written("cod_conc, val_acum, can_acum"); }
};

} // namespace nomina
