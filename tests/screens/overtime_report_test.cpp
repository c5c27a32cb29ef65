#include "overtime_screen.hpp"
#include "platform/ui/report_preview.hpp"

#include <QBuffer>
#include <QTemporaryDir>

namespace nomina {
namespace {

using testing::HasSubstr;

class OvertimeReport : public OvertimeScreen {
protected:
    void savePdf() {
        rules.QryNmTovel.moveTo(0);
        user.inDialog([](QDialog& preview) { click(preview, "Guardar PDF…"); });
        user.inDialog([&](QDialog& files) {
            child<QLineEdit>(files, "fileNameEdit").setText(QString::fromStdString(pdf));
            files.accept();
        });
        click(form, "spbPreview");
    }

    /// Line by line, with single blanks.
    std::string pdfText() const {
        return outputOf("pdftotext -layout " + pdf + " - | tr -d '\\f' | tr -s ' \\n' | sed 's/^ //'");
    }

    QTemporaryDir folder;
    std::string pdf = folder.filePath("extras.pdf").toStdString();
};

TEST_F(OvertimeReport, ThePdfHoldsEveryBand) {
    savePdf();
    const std::string text = pdfText();
    for (const char* piece :
         {"Industrias Andinas", "NIT: 8001234567", "Página: 1", "Fecha: 02/03/2026", "Hora: 10:30:00",
          "NOMINA - Parámetros Horas Extras", "Reporte de Parámetros Horas Extras",
          "Calendario: 1 Lunes a viernes\nRango: 4 Topes\nMax. Horas: 48\n",
          "Horario Diurno: Horario Nocturno: Horario Dominical:\nInicio: 06:00:00 Inicio: Inicio:\n",
          "Conceptos Horas Extras\nExtra Diurno Ordinario: 110 Extra diurna\n",
          "Recargo Nocturno: 111 Recargo del 35%\n", "Meses de Prescripción: 36 Registro Único Mes : Si",
          "Niveles de Cargos\n01 Asistencial\nNúmero de Registros de Detalle: 1\n", "ZentaV: ZNmTovel", "Usuario: ANA"})
        EXPECT_THAT(text, HasSubstr(piece));
    EXPECT_THAT(outputOf("pdfinfo " + pdf), HasSubstr("(letter)"));
}

TEST_F(OvertimeReport, ManyLevelsRunOnToAnotherPageUnderTheCompanysPicture) {
    QImage logo(30, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QBuffer file;
    logo.save(&file, "PNG");
    database->execute("UPDATE gn_empre SET bmp_repo = :picture", {file.data().toBase64().toStdString()});
    form.CdsGnEmpre.open();
    for (int level = 10; level < 50; ++level)
        database->execute("INSERT INTO nm_pheag (cod_empr, cod_nive, fnr_desd, fnr_hast) "
                          "VALUES (1, :level, '2026-01-01', '2026-01-01')",
                          {std::to_string(level)});
    savePdf();

    const std::string text = pdfText();
    EXPECT_THAT(text.substr(text.find("Página: 2")), HasSubstr("48\n49\nNúmero de Registros de Detalle: 1"));
    EXPECT_EQ(outputOf("pdfimages -list " + pdf + " | grep -c 'image *30 *20'"), "2\n");
}

TEST_F(OvertimeReport, AFileThatCannotBeWrittenIsAnError) {
    ReportPreview preview(&form, rules.frxRptNmTovel.layout, rules.frxRptNmTovel.prepare());
    EXPECT_THAT([&] { preview.exportPdf(folder.filePath("nowhere/extras.pdf")); }, failsNaming<Error>("extras.pdf"));
}

} // namespace
} // namespace nomina
