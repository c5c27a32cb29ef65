/*
 * Describes the three editable datasets of the overtime screen as plain data: provider, query and
 * fields, from which the data module builds its client datasets. The handlers there find fields by
 * these names, so a name changed here must change there too. Calculated fields are filled by those
 * handlers and not by the query.
 */
#include "screens/overtime_datasets.hpp"

namespace nomina {
namespace {

using enum FieldType;

// Leaves the type at TField's default, as these fields hold only names to show.
TField calculated(std::string name, std::string label, std::size_t width = 40) {
    return {.name = std::move(name), .label = std::move(label), .width = width, .calculated = true};
}

TField key(TField field) {
    field.required = true;
    return field;
}

// Adds the fields that stamp and startRow write, so a dataset handed to either of them needs this
// call. The company is required, and startRow fills it in on each new row.
std::vector<TField> withAuditAndCompany(std::vector<TField> fields) {
    fields.insert(fields.end(), {{"ACT_USUA", text, "Usuario", 8},
                                 {"ACT_HORA", date, "Fecha"},
                                 {"ACT_ESTA", text, "Operación", 1},
                                 key({"COD_EMPR", smallInteger, "Empresa"})});
    return fields;
}

} // namespace

SClientDataSet::Definition parametersDefinition() {
    std::vector<TField> fields{
        {"COD_TIPC", smallInteger, "Calendario"},
        {"COD_RANG", smallInteger, "Rango"},
        {"MAX_HOEX", number, "Máximo Horas Extas"},
        {"COD_PROT", smallInteger, "Prototipo"},
        {"FEC_MAXI", date, "Fecha Maxima de ingreso de Novedades"},
        {"LIQ_MAES", text, "habilitar liquidacion", 1},
        {"MAN_GRAD", text, "Maneja Grado de Cargo", 1},
        {"JRD_MGRA", text, "Maneja Grad Cargo Jornada", 1},
        {"MES_PRES", smallInteger, "Meses Prescripción"},
        {"INT_PRES", smallInteger, "Meses Interrupción Prescripción"},
        {"TIE_LIMI", smallInteger, "Tiempo Limite Disfrute Compensatorio"},
        {"REG_UNME", text, "Registro Unico Mes", 1},
        {"COM_DOFE", smallInteger, "Compensatorio Dominical y Festivo"},
        calculated("DtfNomDofe", "Nombre Concepto Compensaciones Dominicales  y Festivos"),
        calculated("DtfNmbEmpresa", "Nombre Empresa", 80),
        calculated("DtfNmbCodTipc", "Nombre Calendario", 30),
        calculated("DtfNmbRango", "Nombre Rango"),
        calculated("DtfNomProt", "Nombre Prototipo"),
    };
    // Each entry gives a code field followed by its calculated name: a caption X yields the labels
    // "Concepto X" and "Nombre Concepto X". ConsultarNomConcepto relies on both fields being
    // there.
    for (const auto& [code, name, caption] : hourConceptColumns) {
        fields.push_back({code, smallInteger, std::string("Concepto ") + caption});
        fields.push_back(calculated(name, std::string("Nombre Concepto ") + caption));
    }
    for (const auto& [start, end, caption] : timeWindows) {
        fields.push_back({start, FieldType::time, std::string("Inicio ") + caption});
        fields.push_back({end, FieldType::time, std::string("Final ") + caption});
    }
    // This query takes no parameter, unlike the two below, which are opened with the current
    // company.
    return {"DtsPNmTovel", "SELECT * FROM NM_Tovel", withAuditAndCompany(std::move(fields))};
}

// A norm needs its level, both validity dates and the company; the other fields are not marked as
// required. The grades are text here, so the data module's checks are what make them numbers in
// the right order.
SClientDataSet::Definition levelNormsDefinition() {
    return {"DtsPNmPheag", "SELECT * FROM NM_PHEAG WHERE COD_EMPR = :CODEMPR",
            withAuditAndCompany({
                key({"COD_NIVE", text, "Nivel de Cargo", 2}),
                calculated("DtfNmbNivel", "Nombre Nivel de Cargo"),
                {"GRA_CARG", text, "Grado Cargo Inicial", 4},
                {"GRA_CARF", text, "Grado Cargo Final", 4},
                {"TOP_COMP", number, "Tope Dias Compensatorio"},
                key({"FNR_DESD", date, "Fecha Norma Desde"}),
                key({"FNR_HAST", date, "Fecha Norma Hasta"}),
                {"CTL_RNOC", text, "Control Recargo Nocturno", 1},
                {"NUM_RESO", text, "Núm. Resolución", 20},
                {"FEC_RESO", date, "Fec. Resolución"},
                {"LIQ_COMP", text, "Liquidar Compensatorio", 1},
            })};
}

// Only the company is required. Level, grades and dates may stay empty, which agrees with
// checkOptionalGrade letting an empty grade through. The three tops are numbers that a new row
// starts at 999, and DtfNmbNivel is filled by the same nameLevel that serves the norms.
SClientDataSet::Definition workingDaysDefinition() {
    return {"DtsPNmPhetp", "SELECT * FROM NM_PHETP WHERE COD_EMPR = :COD_EMPR",
            withAuditAndCompany({
                {"COD_NIVE", text, "Nivel de Cargo", 2},
                {"JOR_NADA", number, "Jornada"},
                {"TOP_MENS", number, "Tope Mensual"},
                {"TOP_DOMI", number, "Tope Dominical y Festivos"},
                {"TOP_RECN", number, "Tope Recargo Nocturno"},
                {"GRA_CARG", text, "Grado Cargo Inicial", 4},
                {"GRA_CARF", text, "Grado Cargo Final", 4},
                {"FCT_SSDM", date, "Fecha Control Sobresueldo/Dominicales"},
                calculated("DtfNmbNivel", "Nombre Nivel de Cargo"),
                {"FNR_DESD", date, "Fecha Norma Desde"},
                {"FNR_HAST", date, "Fecha Norma Hasta"},
                {"NUM_RESO", text, "Núm. Resolución", 20},
                {"FEC_RESO", date, "Fec. Resolución"},
            })};
}

} // namespace nomina
