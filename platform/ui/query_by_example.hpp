#pragma once

#include "platform/ui/field_controls.hpp"

namespace nomina {

/// What a user asks of one field.
struct Criterion {
    enum class Test { equal, different, less, atMost, greater, atLeast, startsWith, contains };

    std::string field;
    Test test = Test::equal;
    std::string text;
};

/// Query by example: a button that asks for criteria and reopens a dataset with the rows that meet them all.
///
/// What the user types reaches the server only as the values of parameters.
class TZSDBQbe : public ActionButton {
public:
    TZSDBQbe();

    int Tag = 0;                    ///< 1 when the dataset's command text has a WHERE already, else 0.
    std::string dateFormat;         ///< Of typed dates; when empty, the process's.
    bool upperCase = false;         ///< Upper-cases the conditions, so that texts match whatever their case.
    std::optional<Criterion> scope; ///< A condition that holds beside the user's, and that they cannot change.
    /// Asked before the dialog opens; false leaves the dataset alone.
    std::function<bool()> OnBeforeQuery;

    void SetDataset(SClientDataSet& dataset) { dataset_ = &dataset; }
    /// Gets ready for another round of queries, whose dialog starts with the last criteria or blank.
    void Inicializar(bool keepCriteria);
    /// Opens the dataset with a condition of the program's own appended to its command text.
    void Zquery(std::string_view condition) { dataset_->open({}, condition); }
    /// Opens the dataset within its scope. Criteria without a text are left out.
    void run(const std::vector<Criterion>& criteria);
    bool hasCriteria() const { return !criteria_.empty(); }

private:
    void askAndRun();
    std::string conditionOf(const Criterion& criterion, std::vector<Variant>& values) const;

    SClientDataSet* dataset_ = nullptr;
    std::vector<Criterion> criteria_;
};

} // namespace nomina
