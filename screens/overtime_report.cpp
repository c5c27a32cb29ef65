/*
 * Describes the printed overtime parameters as a template of bands, whose items have a position
 * and a text with bracketed expressions over the report's datasets. While a band is being built,
 * its height doubles as the cursor: the helpers place items at the current height and then
 * increase it, so the order of the calls is the order on paper. The page header and footer are
 * instead laid out at fixed positions. overtimeReport assembles the bands and fills the remaining
 * ones with the same helpers.
 */
#include "screens/overtime_report.hpp"

#include "platform/ui/icons.hpp"
#include "screens/overtime_datasets.hpp"

#include <fmt/format.h>

namespace nomina {
namespace {

using Align = ReportItem::Align;
using Kind = ReportItem::Kind;

// Letter paper in millimetres, the unit of all the positions and widths below. With the margins
// taken off, 195.9 remain for the items.
constexpr double letterWidth = 215.9;
constexpr double letterHeight = 279.4;
constexpr double margin = 10;
constexpr double fullWidth = letterWidth - 2 * margin;
constexpr double line = 5.5;
constexpr double indent = 5;
constexpr auto title = "Reporte de Parámetros Horas Extras";

// Gives the expression for a field of the parameters: MAX_HOEX becomes [QryNmTovel."MAX_HOEX"].
std::string parameter(std::string_view field) {
    return fmt::format(R"([QryNmTovel."{}"])", field);
}

ReportItem rule(double y) {
    return {.y = y, .width = fullWidth, .kind = Kind::rule};
}

/// Adds a caption and its value to the band's last line.
void addValue(ReportBand& band, double x, double captionWidth, std::string caption, std::string value) {
    // Both items use the height as it stands and leave it alone, so another value can share the
    // line. The value runs to the right edge: at x 0 with a caption of 68, it is 127.9 wide.
    band.items.push_back({x, band.height, captionWidth, std::move(caption), true});
    band.items.push_back({x + captionWidth, band.height, fullWidth - x - captionWidth, std::move(value)});
}

// Adds the value and then closes the line, so whatever comes next starts 5.5 lower.
void addLine(ReportBand& band, double x, double captionWidth, std::string caption, std::string value) {
    addValue(band, x, captionWidth, std::move(caption), std::move(value));
    band.height += line;
}

// Leaves half a line free, puts the rule one line below the heading's top and starts the content
// 1.5 under it. The band grows by 2.75 + 7 = 9.75 in all.
void addHeading(ReportBand& band, const char* heading) {
    band.height += line / 2;
    band.items.push_back({0, band.height, fullWidth, heading, true, Align::left, 10});
    band.items.push_back(rule(band.height + line));
    band.height += line + 1.5;
}

ReportBand pageHeader() {
    // Equal sides keep the middle, 119.9 wide, centred on the page. The picture is 3 narrower than
    // its side, so it does not touch the text.
    constexpr double side = 38;
    constexpr double middle = fullWidth - 2 * side;
    return {25,
            {{.width = side - 3, .text = R"([QryGnEmpre."BMP_REPO"])", .kind = Kind::picture, .height = 22},
             {side, 0, middle, R"([QryGnEmpre."NOM_EMPR"])", true, Align::centre, 12},
             {side, line, middle, R"(NIT: [QryGnEmpre."NIT_EMPR"])", false, Align::centre},
             {side, 2.3 * line, middle, "NOMINA - Parámetros Horas Extras", true, Align::centre, 10},
             {side, 3.2 * line, middle, title, false, Align::centre, 10},
             {side + middle, 0, side, "Página: [PAGE#]", false, Align::right, 8},
             {side + middle, 4.5, side, "Fecha: [DATE]", false, Align::right, 8},
             {side + middle, 9, side, "Hora: [TIME]", false, Align::right, 8}}};
}

void addWindows(ReportBand& band) {
    // The three windows share this top and stand side by side, each a third of the width.
    const double top = band.height + line / 2;
    double x = 0;
    for (const auto& [start, end, caption] : timeWindows) {
        band.items.push_back({x, top, fullWidth / 3, fmt::format("Horario {}:", caption), true, Align::left, 10});
        // Goes back up for each window, since addLine has moved the height down for the one
        // before. As each has two lines, the height left by the last one fits all three.
        band.height = top + line;
        addLine(band, x + indent, 14, "Inicio:", parameter(start));
        addLine(band, x + indent, 14, "Final:", parameter(end));
        x += fullWidth / 3;
    }
}

ReportBand masterBand() {
    const auto codeAndName = [](const char* code, const char* name) {
        return parameter(code) + "   " + parameter(name);
    };
    ReportBand band;
    addLine(band, 0, 24, "Calendario:", codeAndName("COD_TIPC", "DtfNmbCodTipc"));
    addLine(band, 0, 24, "Rango:", codeAndName("COD_RANG", "DtfNmbRango"));
    addLine(band, 0, 24, "Max. Horas:", parameter("MAX_HOEX"));
    addWindows(band);
    addHeading(band, "Conceptos Horas Extras");
    // The hour concepts alone: COM_DOFE is not printed.
    for (const auto& [code, name, caption] : hourConceptColumns)
        addLine(band, indent, 50, std::string(caption) + ":", codeAndName(code, name));
    band.height += line / 2;
    // addValue and not addLine, so that the single record per month lands on this same line, at
    // 110.
    addValue(band, 0, 68, "Meses de Prescripción:", parameter("MES_PRES"));
    addLine(band, 110, 36, "Registro Único Mes :", R"([QryNmTovel."REG_UNME"?Si:No])");
    addLine(band, 0, 68, "Meses Interrupción de Prescripción:", parameter("INT_PRES"));
    addLine(band, 0, 68, "Tiempo Límite Disfrute Compensatorio:", parameter("TIE_LIMI"));
    return band;
}

ReportBand pageFooter() {
    constexpr double half = fullWidth / 2;
    return {10,
            {rule(0.5),
             {0, 1, half, "ZentaV: [gStNomProg]", false, Align::left, 8},
             {0, 5, half, "Usuario: [gStCodUsua]", false, Align::left, 8},
             {half, 1, half, productCredits[0], false, Align::right, 8},
             {half, 5, half, productCredits[1], false, Align::right, 8}}};
}

} // namespace

ReportTemplate overtimeReport() {
    ReportTemplate report{.title = title,
                          .paperWidth = letterWidth,
                          .paperHeight = letterHeight,
                          .margin = margin,
                          .pageHeader = pageHeader(),
                          .columnHeader = {5, {rule(0), rule(1)}},
                          .master = masterBand(),
                          .summary = {line},
                          .pageFooter = pageFooter()};
    // The heading goes in the child band, apart from the detail, so it is not part of what the
    // detail band prints for the levels.
    addHeading(report.child, "Niveles de Cargos");
    addLine(report.detail, indent, 14, R"([QryNmPheag."COD_NIVE"])", R"([QryNmPheag."DtfNmbNivel"])");
    // The summary was created with a height of one line, so the count starts 5.5 down and the band
    // ends at 11.
    addLine(report.summary, 0, 68, "Número de Registros de Detalle:", "[COUNT(MasterData1)]");
    return report;
}

} // namespace nomina
