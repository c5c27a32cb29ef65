#pragma once

#include "platform/ui/field_buttons.hpp"
#include "platform/ui/help_links.hpp"
#include "platform/ui/master_form.hpp"
#include "screens/DNmTovel.hpp"

class QGridLayout;

namespace nomina {

/// The screen of a company's overtime parameters. Its rules are in its data module, which must outlive it.
///
/// Each edit and check box has its field's name as its object name.
class TFrmNmTovel : public TfrmFormaMaestro {
public:
    explicit TFrmNmTovel(TDtmNmTovel& dataModule);
    ~TFrmNmTovel() override;

    static std::string NombProg(); ///< The program's code.
    static std::string CodiUsua(); ///< The current user.

protected:
    void cmbEmpresaChange() override;
    void BitBtnReporte() override;

private:
    struct ValueList;
    struct CodeField;
    struct LevelPage;

    // overtime_editor.cpp
    QWidget* editor();
    QLayout* codeFields();
    QLayout* windowFields();
    QLayout* limitFields();
    QWidget* conceptsPage();
    QWidget* levelPage(const LevelPage& page);
    void addCodeField(QGridLayout& layout, int row, int column, const CodeField& field);
    QLayout* editWithButton(const char* field, ActionButton* button);
    TZPField* lookupButton(const QString& name, const ValueList& list, SClientDataSet& target, const char* field);

    // UNmTovel.cpp
    void FormCreate();
    void dtsFrmStateChange();
    void linkHelp();
    std::string ObtValLumiFlagFrm(std::string_view code); ///< A configuration flag of the company; "0" when absent.

    TDtmNmTovel& dataModule_;
    TDataSource DtsDetalle;  ///< The norms by level.
    TZInfoAyuda ZInfoAyuda1; ///< The links of the code fields' labels.
    std::map<std::string, QLabel*> codeLabels_;
    TZentavDBgrid* DBGrdNivCarg = nullptr; ///< The grid of the norms by level.
};

} // namespace nomina
