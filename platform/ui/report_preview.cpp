/*
 * Shows prepared report pages in a dialog and sends them to a printer or a PDF file. The preview,
 * printing and export each have their own QPrinter, but all pass through setUp, which fixes the
 * paper, and then paint, which draws every item in millimetres scaled to the printer's resolution.
 * Before a PDF file is opened for writing, its path is compared with the database files of the
 * session, since replacing one would destroy data. Failures travel as Error to the guarded calls
 * around the dialog's actions.
 */
#include "platform/ui/report_preview.hpp"

#include "platform/core/errors.hpp"
#include "platform/library/session.hpp"
#include "platform/ui/field_controls.hpp"
#include "platform/ui/messages.hpp"
#include "platform/ui/qt_text.hpp"

#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <fmt/format.h>

#include <filesystem>

namespace nomina {
namespace {

constexpr double millimetresPerInch = 25.4;
constexpr double ruleThickness = 0.2;

Qt::Alignment alignmentOf(const ReportItem& item) {
    switch (item.align) {
    case ReportItem::Align::centre: return Qt::AlignHCenter;
    case ReportItem::Align::right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

/// A text too long for its place is printed smaller, so that none of it is lost.
void drawText(QPainter& painter, const QRectF& box, const ReportItem& item) {
    const QString text = toQt(item.text);
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setBold(item.bold);
    font.setPointSizeF(item.points);
    painter.setFont(font);
    // The width is measured with the font already set on the painter. A text 60 wide in a box of
    // 40 goes from 9 points to 6.
    if (const double needed = painter.fontMetrics().horizontalAdvance(text); needed > box.width()) {
        font.setPointSizeF(item.points * box.width() / needed);
        painter.setFont(font);
    }
    painter.drawText(box, static_cast<int>(alignmentOf(item) | Qt::AlignVCenter) | Qt::TextDontClip, text);
}

void drawPicture(QPainter& painter, const QRectF& box, const ReportItem& item) {
    // Data that is not base64 of a readable image gives a null image, and nothing is drawn.
    const QImage image = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(item.text)));
    // Scaled to fit from the top left corner without distortion: a picture of 200 by 100 in a box
    // of 50 by 50 takes 50 by 25.
    if (!image.isNull())
        painter.drawImage(QRectF(box.topLeft(), QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio)), image);
}

// Items are measured from the corner of the margins and the painter from that of the paper, hence
// the added margin. At 10 dots per millimetre, a margin of 10 and an x of 15 give 250 dots.
void draw(QPainter& painter, const ReportItem& item, double margin, double dotsPerMillimetre) {
    // A rule ignores the item's own height.
    const double height = item.kind == ReportItem::Kind::rule ? ruleThickness : item.height;
    const QRectF box(QPointF(margin + item.x, margin + item.y) * dotsPerMillimetre,
                     QSizeF(item.width, height) * dotsPerMillimetre);
    switch (item.kind) {
    case ReportItem::Kind::text: return drawText(painter, box, item);
    case ReportItem::Kind::picture: return drawPicture(painter, box, item);
    case ReportItem::Kind::rule: return painter.fillRect(box, Qt::black);
    }
}

/// The path with every link and every "." and ".." of it followed, as far as it exists. A link to a file that is yet
/// to be made is followed too, since writing through it makes that file.
std::filesystem::path resolved(std::filesystem::path path) {
    // As many as the system itself follows before it gives up on a loop.
    constexpr int mostLinks = 40;
    // Following links by hand is needed for one whose target does not exist, where
    // weakly_canonical would keep the link's own name. The loop ends at the first path that is not
    // a link.
    for (int links = 0; links < mostLinks; ++links) {
        std::error_code unreadable;
        const std::filesystem::path target = std::filesystem::read_symlink(path, unreadable);
        if (unreadable)
            break;
        // A relative target counts from the folder of the link, so /a/link to data.db becomes
        // /a/data.db. An absolute one replaces the whole path.
        path = path.parent_path() / target;
    }
    std::error_code error;
    std::filesystem::path found = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : found;
}

/// Whether writing to the path would replace a file of a database in use: the database itself, or the log, its index
/// or the journal that SQLite keeps beside it, by whichever path or link the file is reached.
bool isDatabaseFile(const QString& path) {
    const std::filesystem::path target = path.toStdString();
    const std::filesystem::path place = resolved(target);
    for (const std::string& database : session().databaseFiles)
        for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
            const std::filesystem::path file = database + companion;
            std::error_code missing;
            // The first test recognises the same file under another name, such as a hard link, but
            // needs both to exist. The second compares resolved paths, which also covers a
            // companion file that SQLite has not made yet.
            if (std::filesystem::equivalent(target, file, missing) || resolved(file) == place)
                return true;
        }
    return false;
}

/// A report written there would leave the database unreadable, and every later save lost.
void refuseDatabaseFile(const QString& path) {
    if (isDatabaseFile(path))
        throw Error(fmt::format(
            "El reporte no se guardó en «{}», que es un archivo de la base de datos abierta: elija otro nombre.",
            path.toStdString()));
}

/// Refuses the files of a database in use before it would ask whether to replace one, and stays open for another name.
class ReportFileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The refusal throws inside guarded, which then gives false, so the base accept is not reached
    // and the dialog stays open.
    void accept() override {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty() || guarded(this, [&] { refuseDatabaseFile(chosen.constFirst()); }))
            QFileDialog::accept();
    }
};

} // namespace

// The template is kept by reference and must outlive the dialog; the pages are its own.
ReportPreview::ReportPreview(QWidget* parent, const ReportTemplate& layout, std::vector<ReportPage> pages)
    : QDialog(parent), layout_(layout), pages_(std::move(pages)) {
    setWindowTitle("Vista previa - " + toQt(layout_.title));
    // This printer has no file name, so paint skips the database check for the preview.
    previewed_.setOutputFormat(QPrinter::PdfFormat);
    setUp(previewed_);
    auto* view = new QPrintPreviewWidget(&previewed_);
    view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // The view asks for its pages through this signal, so paint has to give the same result
    // however often it runs.
    connect(view, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { guardedInPassing(this, [&] { paint(*printer); }); });

    auto* column = new QVBoxLayout(this);
    column->addLayout(toolbar(view));
    column->addWidget(view);
    resize(900, 700);
}

QLayout* ReportPreview::toolbar(QPrintPreviewWidget* view) {
    auto* row = new QHBoxLayout;
    const auto add = [&](const QIcon& icon, const char* caption, std::function<void()> action) {
        auto* button = new QPushButton(icon, caption);
        // Push buttons in a dialog are otherwise auto-default, and Enter could set one off.
        button->setAutoDefault(false);
        // The action is moved into the connection, because it has to outlast this call.
        connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] { guarded(this, action); });
        row->addWidget(button);
    };
    add(iconOf(Glyph::print), "&Imprimir…", [this] { askAndPrint(); });
    add(iconOf(Glyph::page), "&Guardar PDF…", [this] { askAndExport(); });
    row->addSpacing(12);
    add({}, "&Ampliar", [view] { view->zoomIn(); });
    add({}, "&Reducir", [view] { view->zoomOut(); });
    row->addStretch();
    row->addWidget(new QLabel(QString(pages_.size() == 1 ? "%1 página" : "%1 páginas").arg(pages_.size())));
    row->addSpacing(12);
    add({}, "&Cerrar", [this] { reject(); });
    return row;
}

void ReportPreview::askAndPrint() {
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    QPrintDialog dialog(&printer, this);
    // paint prints all the pages, so a range chosen by the user would have no effect.
    dialog.setOption(QPrintDialog::PrintPageRange, false);
    if (dialog.exec() == Accepted)
        paint(printer);
}

void ReportPreview::askAndExport() {
    ReportFileDialog dialog(this, "Guardar como PDF", {}, "Documentos PDF (*.pdf)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setViewMode(QFileDialog::List);
    // A name typed without an ending gets this one.
    dialog.setDefaultSuffix("pdf");
    dialog.selectFile(toQt(layout_.title) + ".pdf");
    if (dialog.exec() == Accepted)
        exportPdf(dialog.selectedFiles().constFirst());
}

void ReportPreview::exportPdf(const QString& path) const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUp(printer);
    paint(printer);
}

// Must run before painting begins. With the full page in use the origin is the corner of the
// paper, which is what draw relies on when it adds the margin.
void ReportPreview::setUp(QPrinter& printer) const {
    printer.setDocName(toQt(layout_.title));
    printer.setPageSize(QPageSize(QSizeF(layout_.paperWidth, layout_.paperHeight), QPageSize::Millimeter));
    printer.setFullPage(true);
}

void ReportPreview::paint(QPrinter& printer) const {
    // QPainter and QPrinter report failure only by returning false; this turns it into an Error
    // that names the printer or the file.
    const auto require = [&](bool succeeded) {
        if (!succeeded)
            throw Error(("No se pudo escribir el reporte en " + printer.printerName() + printer.outputFileName() + ".")
                            .toStdString());
    };
    // Checked here as well as in the file dialog, since exportPdf can be called with any path. It
    // must come before begin, which opens the file for writing.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        refuseDatabaseFile(printer.outputFileName());
    QPainter painter;
    require(painter.begin(&printer));
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    for (const ReportPage& page : pages_) {
        // begin has already opened the first page, so three pages need two calls of newPage.
        if (&page != &pages_.front())
            require(printer.newPage());
        for (const ReportItem& item : page)
            draw(painter, item, layout_.margin, printer.resolution() / millimetresPerInch);
    }
    // Ended explicitly, because the painter's destructor would end it without telling of a
    // failure.
    require(painter.end());
}

} // namespace nomina
