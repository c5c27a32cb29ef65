#pragma once

#include <QIcon>

class QLabel;

namespace nomina {

enum class Glyph {
    first,
    prior,
    next,
    last,
    insert,
    remove,
    edit,
    post,
    cancel,
    search,
    clock,
    calendar,
    filter,
    print,
    page,
    notes
};

/// Drawn, not read from files, so that a module needs nothing beside itself.
QIcon iconOf(Glyph glyph);

/// The suite's emblem, with its hint.
QLabel* productPicture();

/// Who made the suite, for its dialogs and reports.
inline constexpr const char* productCredits[] = {"ZentaV", "Gestión Administrativa de Recursos Humanos"};

} // namespace nomina
