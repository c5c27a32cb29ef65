/*
 * Lets a user state criteria field by field and reopens a dataset with the rows that meet them. A
 * click runs askAndRun, which builds a CriteriaDialog from the dataset's fields and the criteria
 * kept from last time; accepting it passes what was typed to run. There each criterion becomes an
 * SQL condition with a numbered parameter, and the dataset opens with those conditions appended to
 * its command text. SetDataset has to come before any of this, because the dataset pointer starts
 * null and is used unchecked.
 */
#include "platform/ui/query_by_example.hpp"

#include "platform/core/text.hpp"
#include "platform/ui/messages.hpp"
#include "platform/ui/qt_text.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <fmt/format.h>

namespace nomina {
namespace {

using Test = Criterion::Test;

// The entry at index n belongs to the Test whose value is n, so both lists must change together.
struct Operator {
    const char* sql;
    const char* caption;
};

/// In the order of Criterion::Test.
constexpr Operator operators[] = {{"=", "igual a"},        {"<>", "distinto de"}, {"<", "menor que"},
                                  {"<=", "hasta"},         {">", "mayor que"},    {">=", "desde"},
                                  {"LIKE", "empieza por"}, {"LIKE", "contiene"}};

bool isPattern(Test test) {
    return test == Test::startsWith || test == Test::contains;
}

/// A pattern in which the text stands for itself, whatever wildcards it holds.
std::string likePattern(Test test, std::string_view text) {
    // Containing "50%" gives "%50!%%": the typed percent sign is escaped, and the outer two are
    // wildcards. Starting with it gives "50!%%".
    std::string pattern = test == Test::contains ? "%" : "";
    for (const char character : text) {
        // The escape character is itself in the list, or a typed "!" would swallow the character
        // after it.
        if (contains("%_[!", {&character, 1}))
            pattern += '!';
        pattern += character;
    }
    return pattern + '%';
}

/// One line of test and text for each field that can be asked about.
class CriteriaDialog : public QDialog {
public:
    CriteriaDialog(QWidget* parent, std::function<void(const std::vector<Criterion>&)> run) : QDialog(parent) {
        setWindowTitle("Consulta por ejemplo");
        auto* buttons = acceptOrCancelButtons(this, [this, run = std::move(run)] { run(criteria()); });
        // Only the texts are emptied. That is enough, since run drops criteria without a text
        // whatever their test.
        connect(buttons->addButton("&Limpiar", QDialogButtonBox::ResetRole), &QPushButton::clicked, this, [this] {
            for (const Line& line : lines_)
                line.text->clear();
        });
        auto* sheet = new QWidget;
        sheet->setLayout(table_);
        table_->setAlignment(Qt::AlignTop);
        scroll_->setWidget(sheet);
        scroll_->setWidgetResizable(true);
        scroll_->setFocusPolicy(Qt::NoFocus);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel("Se muestran los registros que cumplen todos los criterios escritos."));
        layout->addWidget(scroll_);
        layout->addWidget(buttons);
    }

    void addLine(const TField& field, const std::vector<Criterion>& previous) {
        const Line line{field.name, new QComboBox, new QLineEdit};
        const bool isText = field.type == FieldType::text;
        // Entries are added in the order of Test, so the index of an entry is the value of its
        // test and criteria() can cast it back. Fields that are not text stop at atLeast, which
        // leaves out the two LIKE tests.
        for (int test = 0; test <= static_cast<int>(isText ? Test::contains : Test::atLeast); ++test)
            line.test->addItem(operators[test].caption);
        line.test->setCurrentIndex(static_cast<int>(isText ? Test::startsWith : Test::equal));
        line.text->setObjectName(toQt(field.name));
        line.text->setMinimumWidth(180);
        // A field that took part in the last query starts with the same test and text.
        if (const auto last = std::ranges::find(previous, field.name, &Criterion::field); last != previous.end()) {
            line.test->setCurrentIndex(static_cast<int>(last->test));
            line.text->setText(toQt(last->text));
        }
        const int row = static_cast<int>(lines_.size());
        table_->addWidget(new QLabel(toQt(field.displayLabel())), row, 0);
        table_->addWidget(line.test, row, 1);
        table_->addWidget(line.text, row, 2);
        lines_.push_back(line);
        lines_.front().text->setFocus();
        scroll_->setMinimumWidth(table_->sizeHint().width() + 2 * scroll_->verticalScrollBar()->sizeHint().width());
    }

private:
    struct Line {
        std::string field;
        QComboBox* test;
        QLineEdit* text;
    };

    // Gives one criterion for each line, blank ones included; run sorts those out.
    std::vector<Criterion> criteria() const {
        std::vector<Criterion> typed;
        for (const Line& line : lines_)
            typed.push_back(
                {line.field, static_cast<Test>(line.test->currentIndex()), line.text->text().toStdString()});
        return typed;
    }

    QScrollArea* scroll_ = new QScrollArea;
    QGridLayout* table_ = new QGridLayout;
    std::vector<Line> lines_;
};

} // namespace

TZSDBQbe::TZSDBQbe() : ActionButton(Glyph::filter, "Query By Example") {
    setFocusPolicy(Qt::TabFocus);
    OnClick = [this] { askAndRun(); };
}

void TZSDBQbe::Inicializar(bool keepCriteria) {
    if (!keepCriteria)
        criteria_.clear();
}

void TZSDBQbe::askAndRun() {
    if (OnBeforeQuery && !OnBeforeQuery())
        return;
    CriteriaDialog dialog(window(), [this](const auto& criteria) { run(criteria); });
    // The field of the scope is not offered, as run adds its condition anyway.
    for (const TField& field : dataset_->fields())
        if (!field.calculated && !(scope && scope->field == field.name))
            dialog.addLine(field, criteria_);
    dialog.exec();
}

// With Tag 0, upperCase set and one criterion, NAME starting with "an", the dataset opens with "
// WHERE UPPER(NAME) LIKE UPPER(:EXAMPLE1) ESCAPE '!'" and the value "an%".
void TZSDBQbe::run(const std::vector<Criterion>& criteria) {
    std::vector<Criterion> stated = criteria;
    std::erase_if(stated, [](const Criterion& criterion) { return trim(criterion.text).empty(); });

    std::vector<std::string> conditions;
    std::vector<Variant> values;
    // The scope goes first and takes parameter 1; the user's criteria are numbered after it.
    if (scope)
        conditions.push_back(conditionOf(*scope, values));
    for (const Criterion& criterion : stated)
        conditions.push_back(conditionOf(criterion, values));
    const auto sql = fmt::format(" {} {}", Tag == 1 ? "AND" : "WHERE", fmt::join(conditions, " AND "));

    // Kept only once every condition is built, so a text that fails to parse leaves the earlier
    // criteria as they were.
    criteria_ = std::move(stated);
    dataset_->open(std::move(values), conditions.empty() ? "" : upperCase ? toUpper(sql) : sql);
}

// Appends the criterion's value to `values` and returns the condition that refers to it.
std::string TZSDBQbe::conditionOf(const Criterion& criterion, std::vector<Variant>& values) const {
    const TField& field = dataset_->fieldByName(criterion.field);
    const Variant value = dateFormat.empty() ? field.parse(criterion.text) : field.parse(criterion.text, dateFormat);
    // The value must be added before the name is made, because the name is the new size of the
    // list: the first is :example1.
    values.push_back(isPattern(criterion.test) ? likePattern(criterion.test, value.asText()) : value);

    // Column and parameter are wrapped alike, or an upper-cased column would be compared with a
    // text as typed.
    const auto operand = [&](const std::string& text) {
        return upperCase && field.type == FieldType::text ? "UPPER(" + text + ")" : text;
    };
    return fmt::format("{} {} {}{}", operand(field.name), operators[static_cast<int>(criterion.test)].sql,
                       operand(fmt::format(":example{}", values.size())),
                       isPattern(criterion.test) ? " ESCAPE '!'" : "");
}

} // namespace nomina
