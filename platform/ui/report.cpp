/*
 * Lays a report out into pages of items with final positions and texts. Paginator walks the master
 * rows, printing the master and child bands and then the detail bands, and ends with the summary.
 * Each band goes through print, which opens a new page when it does not fit, and then place, which
 * expands the bracketed expressions. The row counters and the height used so far are shared state,
 * so an expression takes its value from the moment its band is placed.
 */
#include "platform/ui/report.hpp"

#include "platform/core/clock.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/format_settings.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

namespace nomina {
namespace {

class Paginator {
public:
    explicit Paginator(const Report& report)
        : report_(report), layout_(report.layout),
          footerTop_(layout_.paperHeight - 2 * layout_.margin - layout_.pageFooter.height) {}

    // Good for one call, as it moves the pages out.
    std::vector<ReportPage> run() {
        startPage();
        for (masterRow_ = 0; masterRow_ < report_.masterData.rows->rowCount(); ++masterRow_) {
            print(layout_.master);
            print(layout_.child);
            for (detailRow_ = 0; detailRow_ < report_.detailData.rows->rowCount(); ++detailRow_)
                print(layout_.detail);
        }
        // The loop is over, so masterRow_ equals the number of master rows and COUNT(MasterData1)
        // gives the total here.
        print(layout_.summary);
        return std::move(pages_);
    }

private:
    // The page is added first so that PAGE# counts it. The footer comes before the headers because
    // place moves top_ on, and top_ must end just below the column header.
    void startPage() {
        pages_.emplace_back();
        top_ = footerTop_;
        place(layout_.pageFooter);
        top_ = 0;
        place(layout_.pageHeader);
        place(layout_.columnHeader);
    }

    // A band is never split. With the footer at 250 and 245 used, a band 5 high still fits and one
    // 6 high starts a page.
    void print(const ReportBand& band) {
        if (top_ + band.height > footerTop_)
            startPage();
        place(band);
    }

    void place(const ReportBand& band) {
        // Copied, so that the template keeps its own positions and expressions.
        for (ReportItem item : band.items) {
            item.y += top_;
            item.text = expand(item.text);
            pages_.back().push_back(std::move(item));
        }
        top_ += band.height;
    }

    // Replaces the bracketed parts from left to right without expanding their results again. A "["
    // that is never closed stays as text.
    std::string expand(std::string_view text) const {
        std::string expanded;
        for (auto open = text.find('['); open != std::string_view::npos; open = text.find('[')) {
            const auto close = text.find(']', open);
            if (close == std::string_view::npos)
                break;
            expanded += text.substr(0, open);
            expanded += evaluate(text.substr(open + 1, close - open - 1));
            text.remove_prefix(close + 1);
        }
        return expanded += text;
    }

    std::string evaluate(std::string_view expression) const {
        // Splitting Emp."ACTIVE"?yes:no at the quotes gives `Emp.`, `ACTIVE` and `?yes:no`; the
        // dot and the question mark are then cut off.
        if (const auto pieces = split(expression, '"'); pieces.size() == 3) {
            const std::string text = fieldText(pieces[0].substr(0, pieces[0].size() - 1), pieces[1]);
            return pieces[2].empty() ? text : std::string(split(pieces[2].substr(1), ':').at(text == "S" ? 0 : 1));
        }
        if (expression == "PAGE#")
            return std::to_string(pages_.size());
        if (expression == "DATE")
            return formatDate(started_);
        if (expression == "TIME")
            return timeText(started_);
        if (expression == "COUNT(MasterData1)")
            return std::to_string(masterRow_);
        if (const auto value = report_.OnGetValue(expression))
            return value->asText();
        throw Error(fmt::format("El reporte usa la variable {}, que no tiene valor.", expression));
    }

    std::string fieldText(std::string_view userName, std::string_view field) const {
        // All three datasets are read here whichever is sought, so headerData.rows must be set
        // too.
        for (const auto& [data, row] :
             {std::pair{&report_.masterData, masterRow_}, std::pair{&report_.detailData, detailRow_},
              std::pair{&report_.headerData, report_.headerData.rows->position()}}) {
            if (data->userName == userName)
                return data->rows->fieldByName(field).displayText(data->rows->rowAt(row).field(field));
        }
        throw Error(fmt::format("El reporte usa los datos {}, que no existen.", userName));
    }

    const Report& report_;
    const ReportTemplate& layout_;
    // Computed from layout_, which must therefore be declared before it.
    const double footerTop_;
    // Taken once, so that all pages bear the same date and time.
    const Date started_ = now();
    std::vector<ReportPage> pages_;
    double top_ = 0;
    std::size_t masterRow_ = 0;
    std::size_t detailRow_ = 0;
};

} // namespace

std::vector<ReportPage> Report::prepare() const {
    return Paginator(*this).run();
}

} // namespace nomina
