#pragma once

#include "platform/data/client_dataset.hpp"

#include <optional>

// Reports are laid out without drawing anything. All measures are millimetres from the corner of the margins.
namespace nomina {

struct ReportItem {
    enum class Kind { text, rule, picture };
    enum class Align { left, centre, right };

    double x = 0;
    double y = 0;
    double width = 0;
    /// With expressions in brackets: [Dataset."FIELD"], [Dataset."FIELD"?yes:no] for 'S' or anything else, [PAGE#],
    /// [DATE], [TIME], [COUNT(MasterData1)] or a variable. A picture's gives its file in base64.
    std::string text;
    bool bold = false;
    Align align = Align::left;
    double points = 9;
    Kind kind = Kind::text;
    double height = 5;
};

struct ReportBand {
    double height = 0;
    std::vector<ReportItem> items;
};

struct ReportDataset {
    std::string userName; ///< What expressions call it.
    const SClientDataSet* rows = nullptr;
};

struct ReportTemplate {
    std::string title;
    double paperWidth = 0;
    double paperHeight = 0;
    double margin = 0;
    ReportBand pageHeader;
    ReportBand columnHeader;
    ReportBand master; ///< Once for each master row, followed by the child band and by the details.
    ReportBand child;
    ReportBand detail;
    ReportBand summary;
    ReportBand pageFooter;
};

/// Items in their final places, with their final texts.
using ReportPage = std::vector<ReportItem>;

/// A report in bands over a master dataset and its details. Preparing it does not move them.
struct Report {
    ReportTemplate layout;
    ReportDataset masterData;
    ReportDataset detailData;
    ReportDataset headerData; ///< Read on its current row.
    /// The value of a variable, if it has one.
    std::function<std::optional<Variant>(std::string_view name)> OnGetValue;
    /// Puts the prepared pages before the user.
    std::function<void(const std::vector<ReportPage>&)> preview;

    std::vector<ReportPage> prepare() const;
    /// Prepares the pages anew and previews them.
    void show() const { preview(prepare()); }
};

} // namespace nomina
