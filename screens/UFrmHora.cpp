/*
 * Asks for a time of day in a modal dialog and stores the answer in a dataset field. A field
 * button comes in through AbrirHorario, which hands its dataset and field to CapturarHora; that
 * works out a starting time, runs the shared dialog and writes the result in the form the field's
 * type needs. FrmHorario must hold the dialog before either function is called.
 */
#include "screens/UFrmHora.hpp"

#include "platform/core/clock.hpp"
#include "platform/ui/messages.hpp"
#include "platform/ui/qt_text.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace nomina {

std::unique_ptr<TFrmHorario> FrmHorario;

namespace {

constexpr auto twelveHourFormat = "hh:mm AP";

QTime timeOf(Date moment) {
    return QTime(0, 0).addSecs(moment.secondOfDay());
}

/// The time that a value holds or, when it holds none, the current one.
QTime startingTime(const Variant& value) {
    if (value.type() == ValueType::date)
        return timeOf(value.asDate());
    // The twelve-hour form comes first because CapturarHora writes it to text fields. "02:30 PM"
    // gives 14:30, while "14:30" fails the first two formats and matches the last. The C locale
    // keeps AM and PM independent of the user's language.
    for (const char* format : {twelveHourFormat, "H:mm:ss", "H:mm"})
        if (const QTime time = QLocale::c().toTime(toQt(value.textView()), format); time.isValid())
            return time;
    return timeOf(now());
}

} // namespace

TFrmHorario::TFrmHorario() {
    setWindowTitle("ZentaV - Horario - ");
    EdtHoraActual.setObjectName("EdtHoraActual");
    EdtHoraActual.setReadOnly(true);
    EdtHoraActual.setFocusPolicy(Qt::NoFocus);
    DateTimePicker1.setDisplayFormat("HH:mm:ss");
    DateTimePicker1.setWrapping(true);

    auto* fields = new QFormLayout;
    fields->addRow("Formato de Fecha :", &LblFormato);
    fields->addRow("Hora Actual :", &EdtHoraActual);
    fields->addRow("HORA :", &DateTimePicker1);
    auto* buttons = acceptOrCancelButtons(this);
    buttons->button(QDialogButtonBox::Ok)->setText("Aceptar   ");
    buttons->button(QDialogButtonBox::Cancel)->setText("Cancelar ");

    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(12);
    layout->addWidget(productPicture(), 0, 0, Qt::AlignTop);
    layout->addLayout(fields, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);

    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1.start(std::chrono::seconds(1));
}

void TFrmHorario::Timer1Timer() {
    EdtHoraActual.setText(toQt(timeText(now())));
}

std::optional<QTime> TFrmHorario::ask(QTime start) {
    LblFormato.setText(toQt(shortTimeFormat));
    // Fills in the clock at once, instead of leaving old text until the timer's next tick.
    Timer1Timer();
    DateTimePicker1.setTime(start);
    DateTimePicker1.setFocus();
    DateTimePicker1.setSelectedSection(QDateTimeEdit::HourSection);
    return exec() == Accepted ? std::optional(DateTimePicker1.time()) : std::nullopt;
}

void AbrirHorario(const TZsHora& button) {
    CapturarHora(button.GetDataSource(), button.LeerCampo());
}

void CapturarHora(const TDataSource& source, std::string_view field) {
    SClientDataSet& rows = source.dataset();
    if (!rows.isOpen())
        return;
    const auto time = FrmHorario->ask(startingTime(rows.field(field)));
    if (!time)
        return;
    // The edit starts only after the user has accepted, so cancelling leaves the row as it was.
    rows.edit();
    // For 14:30:00 a time or date field gets second 52200 of an empty Date, and any other field
    // gets the text "02:30 PM", which drops the seconds.
    if (const FieldType type = rows.fieldByName(field).type; type == FieldType::time || type == FieldType::date)
        rows.set(field, Date().atSecond(QTime(0, 0).secsTo(*time)));
    else
        rows.set(field, QLocale::c().toString(*time, twelveHourFormat).toStdString());
}

} // namespace nomina
