/*
 * Splits and joins comma texts. What joinCommaText() writes, splitCommaText() reads back as the
 * same items, even those with commas, blanks or quotes inside.
 */
#include "platform/data/remote_server.hpp"

#include "platform/core/text.hpp"

#include <iomanip>
#include <sstream>

namespace nomina {
namespace {

constexpr char quote = '"';

// Takes the item and its closing quote off the front: "a""b",c gives a"b and leaves ,c behind.
// Without a closing quote the item runs to the end.
std::string takeQuotedItem(std::string_view& text) {
    std::string item;
    for (text.remove_prefix(1); !text.empty(); text.remove_prefix(1)) {
        if (text.front() == quote) {
            text.remove_prefix(1);
            if (!text.starts_with(quote))
                break;
        }
        item += text.front();
    }
    return item;
}

// May give an empty item, as between the commas of a,,b.
std::string takePlainItem(std::string_view& text) {
    std::string item(text.substr(0, text.find_first_of(", ")));
    text.remove_prefix(item.size());
    return item;
}

} // namespace

std::vector<std::string> splitCommaText(std::string_view text) {
    std::vector<std::string> items;
    for (text = trim(text); !text.empty(); text = trim(text)) {
        items.push_back(text.starts_with(quote) ? takeQuotedItem(text) : takePlainItem(text));
        text = trim(text);
        // A comma at the very end still has an empty item after it, which the loop would not
        // reach: "a," gives two items.
        if (text == ",")
            items.emplace_back();
        if (text.starts_with(','))
            text.remove_prefix(1);
    }
    return items;
}

std::string joinCommaText(const std::vector<std::string>& items) {
    std::ostringstream text;
    for (const auto& item : items)
        text << (&item == &items.front() ? "" : ",") << std::quoted(item, quote, quote);
    return text.str();
}

} // namespace nomina
