#pragma once

#include "platform/data/row.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    /// Throws an Error that tells where the text goes wrong. Most texts carry the values of one employee and are
    /// met once, so the text is read in a single pass rather than kept in its parsed form.
    explicit Filter(std::string_view text);

    const std::string& text() const { return text_; }
    /// Finds the fields among the columns of the rows to come. Throws MissingObjectError.
    void bind(const Columns& columns);
    bool accepts(const Variant* row) const { return nodes_.empty() || holds(nodes_.data(), row); }
    /// Into the storage of `accepted`: the places of the rows accepted among `count` rows of `width` values each.
    void findAccepted(const Variant* rows, std::size_t count, std::size_t width,
                      std::vector<std::size_t>& accepted) const;

private:
    enum class Operator : std::uint8_t { compare, all, any, none };

    struct Operand {
        std::size_t at = 0;         ///< A field's position in the columns last bound, or a constant's in `constants_`.
        std::size_t nameStart = 0;  ///< Where a field's name lies in the text.
        std::size_t nameLength = 0; ///< Zero for a constant.
    };

    /// A comparison of two operands, or a junction of any number of conditions: a long list makes no deep tree.
    struct Node {
        Operator operation = Operator::compare;
        std::uint8_t outcomes = 0; ///< Of a comparison: those of less, equal, greater and unordered that it accepts.
        std::size_t size = 1;      ///< This node and those of its parts, which follow it.
        Operand left;
        Operand right;
    };

    class Parser;

    bool comparisonHolds(const Node& node, const Variant* row) const;
    bool holds(const Node* node, const Variant* row) const;
    const Variant& valueOf(const Operand& operand, const Variant* row) const {
        return operand.nameLength != 0 ? row[operand.at] : constants_[operand.at];
    }

    std::string text_;
    std::vector<Node> nodes_; ///< The root first, each junction before its parts; none for a blank filter.
    std::vector<Variant> constants_;
};

} // namespace nomina
