/*
 * Splits the session's parameter text into items and sets the condition among them apart.
 * ProcesarParametros has takeItem shorten a view of the text until only blanks are left, then
 * stores the results back in the session.
 */
#include "module/parameters.hpp"

#include "platform/core/text.hpp"

#include <algorithm>

namespace nomina {
namespace {

constexpr char quote = '"';

/// Takes the item at the start of `rest`. A quote that is never closed gives an empty item.
std::string_view takeItem(std::string_view& rest) {
    const std::size_t stop = std::min(rest.find_first_of(" \""), rest.size());
    std::string_view item = rest.substr(0, stop);
    if (stop == rest.size() || rest[stop] != quote) {
        rest = trim(rest.substr(stop));
        return trim(item);
    }
    rest.remove_prefix(1);
    const std::size_t closing = rest.find(quote);
    // Only the opening quote has been consumed here, so the words after it are still read: "ab c
    // with no closing quote gives an empty item, then ab, then c.
    if (closing == std::string_view::npos)
        return {};
    item = rest.substr(0, closing);
    rest = trim(rest.substr(closing + 1));
    return trim(item);
}

bool isCondition(const std::string& item) {
    return toUpper(item).starts_with("AND");
}

} // namespace

void ProcesarParametros(Session& globals) {
    std::vector<std::string> items;
    // The items are copies, because the views point into gStParHpv, which is overwritten below.
    for (std::string_view rest = globals.gStParHpv; !trim(rest).empty();)
        items.emplace_back(takeItem(rest));

    const auto condition = std::ranges::find_if(items, isCondition);
    // Must come before the erasure, which invalidates the iterator.
    globals.gStParHpv = condition == items.end() ? "" : *condition;
    std::erase_if(items, isCondition);
    globals.gSlParams = std::move(items);
}

} // namespace nomina
