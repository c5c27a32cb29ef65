/*
 * Makes labels clickable: a click shows in a message box where a code is administered and which
 * value the current record holds. AsignarEventosMouseDown gives the paths and
 * CrearLlavesInformacion the keys; both fill the entry that linkOf finds or makes, so they may run
 * in either order. The message is built at the click, so it follows the dataset's current row.
 */
#include "platform/ui/help_links.hpp"

#include "platform/core/text.hpp"
#include "platform/ui/messages.hpp"
#include "platform/ui/qt_text.hpp"

#include <QLabel>
#include <fmt/format.h>

namespace nomina {

void TZInfoAyuda::AsignarEventosMouseDown(const std::vector<QLabel*>& labels, const std::vector<std::string>& paths) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        Link& link = linkOf(labels[i]);
        link.path = i < paths.size() ? paths[i] : "";
        const QString caption = toQt(link.caption);
        const QString anchor = "<a href='#' style='color: #1f5fa8; text-decoration: none'>%1</a>";
        // Escaped because the anchor makes the label read its text as markup.
        labels[i]->setText(link.path.empty() ? caption : anchor.arg(caption.toHtmlEscaped()));
        labels[i]->setToolTip(toQt(link.path));
    }
}

void TZInfoAyuda::CrearLlavesInformacion(std::string key, std::string field, QLabel* label) {
    Link& link = linkOf(label);
    link.key = std::move(key);
    link.field = std::move(field);
}

TZInfoAyuda::Link& TZInfoAyuda::linkOf(QLabel* label) {
    // Only the first call's caption is kept; by a later call the label may already hold the
    // anchor.
    const auto [entry, isNew] = links_.try_emplace(label, Link{.caption = label->text().toStdString()});
    Link& link = entry->second;
    if (isNew) {
        // The handler can keep `link` by reference because std::map entries stay in place as
        // others are added.
        QObject::connect(label, &QLabel::linkActivated, label,
                         [this, label, &link] { guarded(label, [&] { showMessage(label, describe(link)); }); });
    }
    return link;
}

std::string TZInfoAyuda::describe(const Link& link) const {
    std::string text = fmt::format("{} se administra en:\n{}", link.caption, link.path);
    if (!link.field.empty() && !dataset_.isNull(link.field))
        text += fmt::format("\n\nRegistro: {} = {}", toUpper(link.key), dataset_.displayText(link.field));
    return text;
}

} // namespace nomina
