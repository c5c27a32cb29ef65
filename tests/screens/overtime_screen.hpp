#pragma once

#include "platform/library/session.hpp"
#include "screens/DLLUFORM.hpp"
#include "screens/UFrmHora.hpp"
#include "screens/UNmTovel.hpp"
#include "screens/server/overtime_server.hpp"
#include "tests/screens/fixture/overtime_company.hpp"
#include "tests/screens/fixture/user.hpp"

namespace nomina {

/// The screen and its two dialogs, showing company 1.
class OvertimeScreen : public OvertimeCompany {
protected:
    OvertimeScreen() {
        session().gStServerGUID = overtimeServerGuid;
        session().gStServerName = overtimeServerName;
        Captura = std::make_unique<TCaptura>();
        FrmHorario = std::make_unique<TFrmHorario>();
        showAndActivate(form);
    }

    ~OvertimeScreen() override {
        Captura.reset();
        FrmHorario.reset();
    }

    /// Moves to the next company down or up the selector.
    void stepCompany(Qt::Key direction) {
        showAndActivate(form);
        child(form, "cmbEmpresa").setFocus();
        press(direction);
    }

    User user;
    TDtmNmTovel rules;
    TFrmNmTovel form{rules};
};

} // namespace nomina
