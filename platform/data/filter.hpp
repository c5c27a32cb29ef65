#pragma once

#include "platform/data/row.hpp"

#include <memory>
#include <string>
#include <unordered_map>

namespace nomina {

/// A condition on the fields of a row, such as `cod_prot = 3 and (tip_conc = 'I' or not val_maxi <= -0.5)`.
///
/// Comparisons (`= <> < <= > >=`) are joined by NOT, AND and OR, which bind in that order, and by parentheses. They
/// compare fields, numbers and texts in single quotes (see singleQuoted()). Keywords and field names ignore case, and
/// texts do not. A text that meets a number or a date is read as one, and it is an error if it is not. A null field
/// differs from everything, and is neither less nor greater. A blank filter accepts every row.
class Filter {
public:
    Filter() = default;
    /// Throws an Error that tells where the text goes wrong. A text is parsed once, and its form is kept for the
    /// filters that are made of it later.
    explicit Filter(std::string_view text);

    /// Finds the fields among the columns of the rows to come. Throws MissingObjectError.
    void bind(const Columns& columns);
    bool accepts(const Variant* row) const { return root_ == nullptr || root_->holds(row, positions_.data()); }

private:
    enum class Operator { all, any, none, equal, unequal, less, lessOrEqual, greater, greaterOrEqual };

    struct Operand {
        std::string field;    ///< Empty for a constant.
        std::size_t slot = 0; ///< Of a field: where its position is, among those that bind() finds.
        Variant constant;

        const Variant& valueIn(const Variant* row, const std::size_t* positions) const {
            return field.empty() ? constant : row[positions[slot]];
        }
    };

    /// A comparison of two operands, or a junction of any number of conditions: a long list makes no deep tree.
    struct Condition {
        Operator operation = Operator::all;
        std::vector<Condition> parts;
        Operand left;
        Operand right;

        void bind(const Columns& columns, std::vector<std::size_t>& positions) const;
        bool holds(const Variant* row, const std::size_t* positions) const;
    };

    class Parser;

    static std::shared_ptr<const Condition> parsed(std::string_view text);

    std::shared_ptr<const Condition> root_; ///< Shared by the filters of one text; null for a blank one.
    std::vector<std::size_t> positions_;    ///< Of the fields, in the columns last bound.
};

} // namespace nomina
