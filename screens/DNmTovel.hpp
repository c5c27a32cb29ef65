#pragma once

#include "platform/ui/report.hpp"
#include "screens/overtime_datasets.hpp"

namespace nomina {

/// The data and the rules of the overtime screen: defaults, audit stamps, names of codes, checks, and the report.
///
/// It needs no window. Every check refuses a value by throwing an Error whose message is for the user.
class TDtmNmTovel {
public:
    /// What the data module takes from its form.
    struct Form {
        RemoteServer* DCOMCnction = nullptr;
        const SClientDataSet* CdsGnEmpre = nullptr; ///< The companies, standing on the current one.
        std::function<std::string()> CodiUsua;      ///< The current user.
        std::function<std::string()> NombProg;      ///< The program's code.
    };

    TDtmNmTovel();
    /// The form is made after its data module, and calls this before any dataset is opened.
    void attach(Form form);

    SClientDataSet QryNmTovel{parametersDefinition()};  ///< The overtime parameters, one row for a company.
    SClientDataSet QryNmPheag{levelNormsDefinition()};  ///< The company's norms by post level and validity.
    SClientDataSet QryNmPhetp{workingDaysDefinition()}; ///< The company's working day and tops by post level.
    TDataSource DtsNmPhetp{QryNmPhetp};
    SClientDataSet QryGnEmpre{{.providerName = "DtsGnEmpre"}};  ///< One company.
    SClientDataSet QryGnLumif{{.providerName = "DtsPGnLumif"}}; ///< The flags of a country and a company.

    Variant gVaLumif97;   ///< Flag Z0000097: "S" when the company says by level whether compensatory rest is paid.
    Report frxRptNmTovel; ///< The parameters on paper.

private:
    void wireParameters();
    void wireLevelNorms();
    void wireWorkingDays();

    void stamp(SClientDataSet& rows, char operation) const;
    void startRow(SClientDataSet& rows, std::initializer_list<FieldValue> defaults) const;
    void RefrescarDetalles();

    void QryNmTovelCalcFields();
    void ConsultarNomConcepto(const ConceptColumn& column);
    void nameLevel(SClientDataSet& rows);
    void ValidarConcepto(const TField& field);
    void requireExisting(const TField& field, bool exists) const;
    bool findCode(SClientDataSet& names, std::string_view field) const;

    std::optional<Variant> frxRptNmTovelGetValue(std::string_view name) const;

    Form form_;
    SClientDataSet QryNmConce; ///< The company's concepts, read once.
    SClientDataSet QryAcNivel; ///< The company's post levels, read once.
    SClientDataSet QryGnTipca; ///< One calendar of employees.
    SClientDataSet QryNmRango; ///< One range table.
    SClientDataSet QryNmProto; ///< One prototype.
};

} // namespace nomina
