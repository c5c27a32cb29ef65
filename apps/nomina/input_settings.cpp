/*
 * Gives the engine's inputs their values, from --entrada words or from configuration flags. On
 * both routes std::visit can pick the Reader overload for the type of an input's member, which
 * parses the text or throws an Error naming the input. What comes back is a function that sets the
 * value: takeFlagInputs calls it at once, while parseInputSetting returns it for its caller to
 * apply.
 */
#include "apps/nomina/input_settings.hpp"

#include "engine/state/input_table.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace nomina {
namespace {

constexpr std::array<std::string_view, 5> engineNames{"MSSQL", "SYBASE", "ORA", "INFORMIX", "PG"};

/// Reads a text as the value of one input.
struct Reader {
    std::string_view name;
    std::string_view text;

    InputSetting operator()(bool Inputs::*member) const {
        const bool yes = equalsIgnoringCase(text, "S");
        return setting(member, yes || equalsIgnoringCase(text, "N") ? std::optional(yes) : std::nullopt, "S o N");
    }
    InputSetting operator()(char Inputs::*member) const {
        // The length is counted in bytes, and an empty text is accepted.
        return setting(member, text.size() <= 1 ? std::optional(Variant(text).asLetter()) : std::nullopt, "una letra");
    }
    InputSetting operator()(int Inputs::*member) const {
        const auto number = parseInteger(text);
        // A number that an int cannot hold is refused like a text that is no number, not
        // truncated.
        const bool fits = number && std::in_range<int>(*number);
        return setting(member, fits ? std::optional(static_cast<int>(*number)) : std::nullopt, "un número entero");
    }
    InputSetting operator()(Extended Inputs::*member) const { return setting(member, parseNumber(text), "un número"); }
    InputSetting operator()(Date Inputs::*member) const {
        return setting(member, Date::parseIso(text), "una fecha AAAA-MM-DD");
    }
    InputSetting operator()(std::string Inputs::*member) const {
        return setting(member, std::optional<std::string>(text), "un texto");
    }

    template <class Member, class Value>
    InputSetting setting(Member member, std::optional<Value> read, std::string_view expected) const {
        if (!read)
            throw Error(fmt::format("La entrada {} debe ser {}, no «{}».", name, expected, text));
        // The function keeps the parsed value and not the text, a view that may be gone by the
        // time it runs.
        return [member, value = *std::move(read)](Inputs& inputs) { inputs.*member = value; };
    }
};

/// "Z0000034" for gSmZ0000034; empty for an input that is not named after a flag.
std::string_view flagCodeOf(std::string_view inputName) {
    const auto start = inputName.find("Z0000");
    return start == std::string_view::npos ? std::string_view() : inputName.substr(start);
}

} // namespace

InputSetting parseInputSetting(std::string_view assignment) {
    // Only the first equals sign separates: «CAMPO=a=b» gives the value «a=b». Spaces are trimmed
    // around the name, not the value.
    const auto equals = assignment.find('=');
    if (equals == std::string_view::npos)
        throw Error(fmt::format("--entrada debe ser CAMPO=VALOR, no «{}».", assignment));
    const std::string_view name = trim(assignment.substr(0, equals));
    const InputField* field = findInput(name);
    if (field == nullptr)
        throw Error(fmt::format("El motor no tiene la entrada «{}».", name));
    return std::visit(Reader{field->name, assignment.substr(equals + 1)}, field->member);
}

void takeFlagInputs(Foundation& engine) {
    for (const InputField& field : inputFields()) {
        const std::string_view code = flagCodeOf(field.name);
        if (code.empty())
            continue;
        // An empty flag turns a switch off but leaves any other input as it was; a text that does
        // not fit such an input throws.
        const std::string value = engine.flagAsLastRead(code);
        // A switch is on for "S" alone, and off for whatever else the flag holds.
        if (const auto* isOn = std::get_if<bool Inputs::*>(&field.member))
            engine.** isOn = value == "S";
        else if (!value.empty())
            std::visit(Reader{field.name, value}, field.member)(engine);
    }
    // This name does not carry the flag's code, so the loop could not match it.
    engine.gStLumFlag30 = engine.flagAsLastRead("Z0000030");
}

std::string checkedEngineName(std::string name) {
    // The comparison is case-sensitive; liquidate passes the name in upper case.
    if (std::ranges::find(engineNames, name) == engineNames.end())
        throw Error(fmt::format("El motor «{}» no existe: use {}.", name, fmt::join(engineNames, ", ")));
    return name;
}

} // namespace nomina
