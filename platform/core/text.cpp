/*
 * Trims, compares, splits, cuts, escapes and parses text held as bytes, taken as UTF-8 where
 * characters matter. trim, split and leftmost return views into their argument, which must outlive
 * the result, while the functions that alter text return new strings. Number parsing and onOneLine
 * start with trim, and onOneLine ends with printable, which walks the text by characterLength.
 */
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace nomina {
namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative and count as blanks,
// and trim would cut into accented letters. Control characters count as blanks too.
bool isBlank(char character) {
    return static_cast<unsigned char>(character) <= ' ';
}

// Continuation bytes have the top bits 10: in "é", C3 A9, only A9 matches.
bool continuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

template <class Number>
std::optional<Number> parseWhole(std::string_view text) {
    text = trim(text);
    // from_chars accepts no plus sign, so one is dropped. "+-5" keeps its plus and is thereby
    // refused.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    Number number{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The whole text must be used up, so "12x" gives nothing, as do an empty text and a number out
    // of range.
    return error == std::errc{} && stop == end ? std::optional(number) : std::nullopt;
}

} // namespace

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string toUpper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), upperCase);
    return upper;
}

bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size())
        return false;
    // From the end: names of one family share their start (P_COD_EMPR, P_COD_EMPL) and differ at the end. Most
    // characters are equal as they are, eight at a time; only those that differ are compared in capitals.
    const auto sameFrom = [&](std::size_t start, std::size_t end) {
        // The decrement follows the comparison, so the index runs from end − 1 down to start
        // without wrapping below zero.
        for (std::size_t at = end; at-- > start;) {
            if (left[at] != right[at] && upperCase(left[at]) != upperCase(right[at]))
                return false;
        }
        return true;
    };
    constexpr std::size_t wordLength = sizeof(std::uint64_t);
    std::size_t end = left.size();
    // For 19 characters this compares bytes 11–18, then 3–10, and leaves 0–2 to the last call.
    // Words that differ may do so only in case, so sameFrom decides.
    for (; end >= wordLength; end -= wordLength) {
        std::uint64_t leftWord = 0;
        std::uint64_t rightWord = 0;
        // memcpy, because the views need not be aligned for a 64-bit read.
        std::memcpy(&leftWord, left.data() + end - wordLength, wordLength);
        std::memcpy(&rightWord, right.data() + end - wordLength, wordLength);
        if (leftWord != rightWord && !sameFrom(end - wordLength, end))
            return false;
    }
    return sameFrom(0, end);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    // A separator at the end yields a last empty piece, so "a;" gives "a" and "", while an empty
    // text gives no pieces.
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string_view leftmost(std::string_view text, std::size_t characters) {
    std::size_t started = 0;
    for (std::size_t length = 0; length < text.size(); ++length) {
        // Counts the bytes that start a character and cuts before the first one too many, so no
        // character is split: "añb" limited to 2 keeps the three bytes of "añ".
        if (!continuesCharacter(text[length]) && ++started > characters)
            return text.substr(0, length);
    }
    return text;
}

namespace {

/// The length of the UTF-8 character that starts the text, or 0 when it does not start with one.
std::size_t characterLength(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // The text must not be empty; the loop in printable sees to that.
    const unsigned char lead = byte(0);
    if (lead < 0x80U)
        return 1;
    // The least second byte that keeps the encoding shortest, and the greatest that keeps it a character.
    const auto [length, least, most] = lead >= 0xC2U && lead <= 0xDFU   ? std::tuple(1U, 0x80U, 0xBFU)
                                       : lead == 0xE0U                  ? std::tuple(2U, 0xA0U, 0xBFU)
                                       : lead == 0xEDU                  ? std::tuple(2U, 0x80U, 0x9FU)
                                       : lead >= 0xE1U && lead <= 0xEFU ? std::tuple(2U, 0x80U, 0xBFU)
                                       : lead == 0xF0U                  ? std::tuple(3U, 0x90U, 0xBFU)
                                       : lead >= 0xF1U && lead <= 0xF3U ? std::tuple(3U, 0x80U, 0xBFU)
                                       : lead == 0xF4U                  ? std::tuple(3U, 0x80U, 0x8FU)
                                                                        : std::tuple(0U, 0U, 0U);
    // `length` counts the bytes after the lead one, so the text must be longer than that. The euro
    // sign, E2 82 AC, has 2 and returns 3. E0 80 fails as an overlong form and ED A0 as a
    // surrogate, which is why E0 and ED are told apart before the general range.
    if (length == 0 || text.size() <= length || byte(1) < least || byte(1) > most)
        return 0;
    for (std::size_t at = 2; at <= length; ++at) {
        if (!continuesCharacter(text[at]))
            return 0;
    }
    return length + 1;
}

} // namespace

std::string printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        const auto lead = static_cast<unsigned char>(text.front());
        // A malformed byte or an ASCII control is shown in hexadecimal, a line feed as \x0A. The
        // next branch does the same for the controls U+0080 to U+009F, encoded as C2 and a second
        // byte.
        if (length == 0 || lead < 0x20U || lead == 0x7FU)
            shown += fmt::format("\\x{:02X}", lead);
        else if (lead == 0xC2U && static_cast<unsigned char>(text[1]) < 0xA0U)
            shown += fmt::format("\\u{:04X}", static_cast<unsigned char>(text[1]));
        else
            shown += text.substr(0, length);
        // A malformed byte has length 0 but must still be consumed, or the loop would not end;
        // reading resumes at the next byte.
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return shown;
}

std::string onOneLine(std::string_view message) {
    std::string line(trim(message));
    // Must precede printable, which would turn the line breaks into \x0D and \x0A. A CR LF pair
    // becomes two spaces.
    std::ranges::replace_if(
        line, [](char letter) { return letter == '\r' || letter == '\n'; }, ' ');
    return printable(line);
}

// Quotes inside are doubled, as in SQL literals: d'or becomes 'd''or'.
std::string singleQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char character : text)
        quoted.append(character == '\'' ? 2 : 1, character);
    return quoted + '\'';
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    return parseWhole<std::int64_t>(text);
}

std::optional<double> parseNumber(std::string_view text) {
    const auto number = parseWhole<double>(text);
    // from_chars also reads "inf" and "nan" as doubles, which are refused here.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

} // namespace nomina
