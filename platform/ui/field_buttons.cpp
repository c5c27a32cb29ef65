/*
 * Builds the buttons that help to fill a field and ties whether they are enabled to the state of
 * their dataset. Each button sets the handler on a data source of its own; the date button also
 * runs its dialog and writes the choice.
 */
#include "platform/ui/field_buttons.hpp"

#include "platform/core/clock.hpp"
#include "platform/ui/messages.hpp"
#include "platform/ui/qt_text.hpp"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace nomina {
namespace {

void enableWith(TDataSource& source, QWidget* button) {
    // The handler keeps a reference to the source and a pointer to the button, so the source must
    // stay in place as long as the handler can run.
    source.OnStateChange = [&source, button] { button->setEnabled(takesInput(source.dataset())); };
    // Called once by hand, so that the button starts out right without waiting for a change of
    // state.
    source.OnStateChange();
}

} // namespace

// A new source on the same dataset leaves OnStateChange of the caller's source alone.
FieldButton::FieldButton(Glyph glyph, const QString& hint, const TDataSource& source, std::string field)
    : ActionButton(glyph, hint), source_(source.dataset()), field_(std::move(field)) {
    enableWith(source_, this);
}

TZsHora::TZsHora(const TDataSource& source, std::string field)
    : FieldButton(Glyph::clock, "Elegir la hora (F4)", source, std::move(field)) {}

TZsFecha::TZsFecha(const TDataSource& source, std::string field)
    : FieldButton(Glyph::calendar, "Elegir la fecha (F4)", source, std::move(field)) {
    OnClick = [this] { pickDate(); };
}

void TZsFecha::pickDate() {
    SClientDataSet& dataset = GetDataSource().dataset();
    // An empty field opens the calendar on today.
    const Date start = dataset.optionalDate(LeerCampo()).value_or(now());

    QDialog dialog(window());
    dialog.setWindowTitle(toQt(dataset.fieldByName(LeerCampo()).displayLabel()));
    auto* calendar = new QCalendarWidget;
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setMinimumSize(400, 220);
    calendar->setSelectedDate({start.year(), start.month(), start.day()});
    // Activating a day, by double click or Enter, accepts without the button.
    connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(acceptOrCancelButtons(&dialog));
    if (dialog.exec() != QDialog::Accepted)
        return;

    const QDate chosen = calendar->selectedDate();
    // The edit starts only after acceptance, so cancelling leaves the row untouched.
    dataset.edit();
    dataset.set(LeerCampo(), Date(chosen.year(), chosen.month(), chosen.day()));
}

TZPField::TZPField(const QString& name, Lookup lookup)
    : ActionButton(Glyph::search, "Buscar en la lista (F4)"), Lookup(std::move(lookup)) {
    setObjectName(name);
    OnClick = [this] { OnLookup(*this); };
    // Without a dataset there is no state to follow, and the button stays enabled.
    if (DataSet)
        enableWith(source_.emplace(*DataSet), this);
}

} // namespace nomina
