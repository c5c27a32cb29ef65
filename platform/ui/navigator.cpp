/*
 * Builds a row of buttons over a dataset and enables each one only while its action is possible.
 * The constructor makes the layout, then addMoves and addEdits describe the buttons as Commands,
 * which add turns into widgets. The conditions are kept in conditions_, and refresh tests them
 * again whenever the dataset reports a change of state or data.
 */
#include "platform/ui/navigator.hpp"

#include "platform/ui/field_controls.hpp"
#include "platform/ui/messages.hpp"

#include <QHBoxLayout>

namespace nomina {

// What one button needs: `run` goes to the button for its click, while `isPossible` stays with the
// navigator and is asked at every refresh, so it should be quick and change nothing.
struct TZNavegador::Command {
    const char* name;
    Glyph glyph;
    const char* hint;
    std::function<bool()> isPossible;
    std::function<void()> run;
};

void removeAfterAsking(QWidget* parent, SClientDataSet& dataset) {
    if (confirm(parent, "¿Desea eliminar el registro?"))
        dataset.remove();
}

TZNavegador::TZNavegador(const TDataSource& source, Buttons buttons) : source_(source.dataset()) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(2);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    addMoves();
    if (buttons == Buttons::movesAndEdits) {
        row->addSpacing(8);
        addEdits();
    }
    // These handlers sit on the navigator's own source, not on the one passed in. They report only
    // later changes, hence the direct refresh at the end.
    source_.OnStateChange = [this] { refresh(); };
    source_.OnDataChange = [this](std::string_view) { refresh(); };
    refresh();
}

void TZNavegador::addMoves() {
    SClientDataSet& rows = source_.dataset();
    const auto hasEarlier = [&rows] { return rows.position() > 0; };
    // Adding to the position rather than subtracting from the count keeps an empty dataset right:
    // 0 + 1 < 0 is false, where an unsigned 0 - 1 would wrap round to a huge number. In a set of 3
    // rows, position 1 has a later row and position 2 has none.
    const auto hasLater = [&rows] { return rows.position() + 1 < rows.rowCount(); };
    add({"first", Glyph::first, "Primer registro", hasEarlier, [&rows] { rows.moveTo(0); }});
    add({"prior", Glyph::prior, "Registro anterior", hasEarlier, [&rows] { rows.moveTo(rows.position() - 1); }});
    add({"next", Glyph::next, "Registro siguiente", hasLater, [&rows] { rows.moveTo(rows.position() + 1); }});
    add({"last", Glyph::last, "Último registro", hasLater, [&rows] { rows.moveTo(rows.rowCount() - 1); }});
}

void TZNavegador::addEdits() {
    SClientDataSet& rows = source_.dataset();
    const auto isEditing = [&rows] { return rows.isEditing(); };
    const auto isBrowsing = [&rows] { return !rows.isEditing(); };
    // Inserting needs no row to stand on, so it is open on an empty dataset; deleting and
    // modifying are not.
    const auto isOnRow = [&rows] { return !rows.isEditing() && !rows.isEmpty(); };
    add({"insert", Glyph::insert, "Insertar registro", isBrowsing, [&rows] { rows.append(); }});
    add({"delete", Glyph::remove, "Eliminar registro", isOnRow, [this, &rows] { removeAfterAsking(this, rows); }});
    add({"edit", Glyph::edit, "Modificar registro", isOnRow, [&rows] { rows.edit(); }});
    add({"post", Glyph::post, "Guardar cambios (Ctrl+S)", isEditing, [&rows] { rows.post(); }});
    add({"cancel", Glyph::cancel, "Cancelar cambios", isEditing, [&rows] { rows.cancel(); }});
}

void TZNavegador::add(Command command) {
    auto* button = new ActionButton(command.glyph, command.hint);
    button->setObjectName(command.name);
    button->setFocusPolicy(Qt::TabFocus);
    button->OnClick = std::move(command.run);
    // Needs the layout that the constructor makes before addMoves. The layout gives the button to
    // this widget, so the pointer in conditions_ stays valid as long as the navigator.
    layout()->addWidget(button);
    conditions_.emplace_back(button, std::move(command.isPossible));
}

void TZNavegador::refresh() {
    // When the dataset takes no input, every button is disabled, moves included, and its condition
    // is not asked.
    for (const auto& [button, isPossible] : conditions_)
        button->setEnabled(takesInput(source_.dataset()) && isPossible());
}

} // namespace nomina
