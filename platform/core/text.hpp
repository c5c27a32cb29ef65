#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8. Letter case matters only in codes and names, which are ASCII; other characters are left as they are.
namespace nomina {

/// Without blanks and control characters at either end.
std::string_view trim(std::string_view text);
/// In capitals: the letters a to z only, as formulas and names are compared.
inline char upperCase(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}
/// The first eight characters of a text as one word, any missing ones as zeros: texts of one length that share their
/// first eight characters, and only those, give the same word.
inline std::uint64_t firstEightAsWord(std::string_view text) {
    std::uint64_t word = 0;
    if (text.size() >= sizeof word) {
        std::memcpy(&word, text.data(), sizeof word);
    } else {
        for (const char character : text)
            word = word << 8 | static_cast<unsigned char>(character);
    }
    return word;
}
std::string toUpper(std::string_view text);
bool equalsIgnoringCase(std::string_view left, std::string_view right);
inline bool contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != std::string_view::npos;
}
/// The pieces between separators, empty ones included; none for an empty text.
std::vector<std::string_view> split(std::string_view text, char separator);
/// The first `characters` characters, never cutting one in two.
std::string_view leftmost(std::string_view text, std::size_t characters);
/// As it may be shown on a terminal: a control character, or a byte that is not part of a UTF-8 character, is
/// written as \xHH, and a control character of the C1 set as \uHHHH.
std::string printable(std::string_view text);
/// Trimmed, with its line breaks turned into blanks, and what else a terminal would act on shown escaped.
std::string onOneLine(std::string_view message);

/// Hashes a key of text without making a string of it, so that a map can be searched by a string_view.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// In single quotes, those inside doubled. The only way for outside text into a dataset filter.
std::string singleQuoted(std::string_view text);

/// The whole text, outer blanks aside, as a whole number.
std::optional<std::int64_t> parseInteger(std::string_view text);
/// The whole text, outer blanks aside, as a finite number whose decimal mark is the point.
std::optional<double> parseNumber(std::string_view text);

} // namespace nomina
