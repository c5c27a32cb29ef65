#pragma once

#include "platform/ui/report.hpp"

#include <QDialog>
#include <QPrinter>

class QPrintPreviewWidget;

namespace nomina {

/// Shows the pages of a report, which cannot be changed there, and prints them or saves them as a PDF.
class ReportPreview : public QDialog {
public:
    ReportPreview(QWidget* parent, const ReportTemplate& layout, std::vector<ReportPage> pages);

    /// Throws Error when the file cannot be written.
    void exportPdf(const QString& path) const;

private:
    QLayout* toolbar(QPrintPreviewWidget* view);
    void askAndPrint();
    void askAndExport();
    void setUp(QPrinter& printer) const;
    void paint(QPrinter& printer) const;

    const ReportTemplate& layout_;
    std::vector<ReportPage> pages_;
    QPrinter previewed_{QPrinter::HighResolution};
};

} // namespace nomina
