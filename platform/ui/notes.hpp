#pragma once

#include "platform/data/client_dataset.hpp"

class QWidget;

namespace nomina {

/// The notes of a screen: one free text for each company, which whoever uses the screen reads and writes in a small
/// dialog. They are read afresh each time the dialog opens, and stored through the application server with the audit
/// columns, 'A' when written first and 'M' after.
class TZNotas {
public:
    TZNotas();

    std::string title;         ///< The dialog's.
    std::string form;          ///< The name of the form whose notes these are.
    SClientDataSet CdsGnNotas; ///< The current company's notes of the form: one row or none.

    /// Shows the current company's notes, whose name and title `company` gives, until the user closes them. A change
    /// is saved or, if the user says so, thrown away; it is never lost without asking.
    void show(QWidget* parent, const std::string& company);
};

} // namespace nomina
