#include "platform/drivers/failure.hpp"

#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace nomina {

namespace {

struct StateReason {
    std::string_view state; ///< Five characters, or the two of a class.
    Reason reason;
};

constexpr std::array stateReasons{
    // No such table and no such column, in ODBC's codes and in PostgreSQL's.
    StateReason{"42S02", Reason::missingObject},
    StateReason{"42S22", Reason::missingObject},
    StateReason{"42P01", Reason::missingObject},
    StateReason{"42703", Reason::missingObject},
    StateReason{"23505", Reason::uniqueKeyTaken},
    StateReason{"42501", Reason::noPermission},
    StateReason{"25006", Reason::readOnly},
    StateReason{"28P01", Reason::refusedLogin},
    StateReason{"28000", Reason::refusedLogin},
    StateReason{"3D000", Reason::missingDatabase},
    StateReason{"53100", Reason::diskFull},
    StateReason{"58030", Reason::diskError},
    StateReason{"XX001", Reason::damaged},
    StateReason{"XX002", Reason::damaged},
    // A lock that the statement would wait no longer for (PostgreSQL), and a time out (ODBC).
    StateReason{"55P03", Reason::busy},
    StateReason{"HYT00", Reason::busy},
    // The connection could not be made, or the server rejected it.
    StateReason{"08001", Reason::cannotConnect},
    StateReason{"08004", Reason::cannotConnect},
    // The server shut down or restarted under the session, or will not take it now. Class 08 is the connection's own.
    StateReason{"57P01", Reason::connectionLost},
    StateReason{"57P02", Reason::connectionLost},
    StateReason{"57P03", Reason::connectionLost},
    StateReason{"08", Reason::connectionLost},
    // No such function or operator, more than one, a value of another type, and a result whose columns have changed.
    StateReason{"42883", Reason::typeMismatch},
    StateReason{"42725", Reason::typeMismatch},
    StateReason{"42804", Reason::typeMismatch},
    StateReason{"0A000", Reason::typeMismatch},
};

/// What the user reads before the database's own message; nothing where the codes tell no more than that message.
std::string_view wordsOf(Reason reason) {
    switch (reason) {
    case Reason::missingFile: return "el archivo no existe";
    case Reason::missingFolder: return "la carpeta del archivo no existe";
    case Reason::cannotOpenFile: return "no se puede abrir el archivo";
    case Reason::notADatabase: return "el archivo no es una base de datos";
    case Reason::noPermission: return "el usuario no tiene permiso";
    case Reason::readOnly: return "la base de datos es de solo lectura";
    case Reason::readOnlyMount: return "el disco está montado solo para lectura";
    case Reason::busy: return "otra conexión tiene bloqueados los datos";
    case Reason::diskFull: return "el disco está lleno";
    case Reason::diskError: return "falló la lectura o la escritura del disco";
    case Reason::damaged: return "la base de datos está dañada";
    case Reason::cannotConnect: return "no se pudo conectar con el servidor";
    case Reason::connectionLost: return "se perdió la conexión con el servidor";
    case Reason::refusedLogin: return "el servidor rechazó el usuario o la contraseña";
    case Reason::missingDatabase: return "la base de datos no existe en el servidor";
    case Reason::missingObject: return "falta una tabla o una columna";
    case Reason::uniqueKeyTaken: return "ya hay una fila con la misma clave";
    case Reason::typeMismatch:
    case Reason::unknown: break;
    }
    return {};
}

std::string forUser(Reason reason, std::string_view text) {
    const std::string_view words = wordsOf(reason);
    const std::string message = asTheServerWords(text);
    if (words.empty())
        return fmt::format("Error de la base de datos: {}", message);
    if (message.empty())
        return fmt::format("Error de la base de datos: {}.", words);
    return fmt::format("Error de la base de datos: {}. Detalle: {}", words, message);
}

/// The SQLSTATE in "FATAL:  28P01: password authentication failed…", and the message without it or the line that
/// says where in the server the failure arose.
std::pair<std::string, std::string> stateAndTextOf(std::string_view verbose) {
    constexpr std::size_t stateSize = 5;
    constexpr std::string_view after = ":  ";
    std::string text;
    std::string state;
    for (std::string_view line : split(verbose, '\n')) {
        if (line.starts_with("LOCATION:"))
            continue;
        const std::size_t at = line.find(after);
        const std::string_view rest = at == std::string_view::npos ? "" : line.substr(at + after.size());
        const bool isState = rest.size() > stateSize + 1 && rest.substr(stateSize, 2) == ": " &&
                             std::ranges::all_of(rest.substr(0, stateSize), [](char each) {
                                 return std::isupper(static_cast<unsigned char>(each)) != 0 ||
                                        std::isdigit(static_cast<unsigned char>(each)) != 0;
                             });
        if (isState && state.empty())
            state = rest.substr(0, stateSize);
        text += isState ? fmt::format("{}{}{}\n", line.substr(0, at), after, rest.substr(stateSize + 2))
                        : fmt::format("{}\n", line);
    }
    return {state, text};
}

} // namespace

std::string asTheServerWords(std::string_view message) {
    std::string line;
    for (const std::string_view part : split(message, '\n'))
        if (const std::string_view words = trim(part); !words.empty())
            line += line.empty() ? std::string(words) : fmt::format(" {}", words);
    if (line.ends_with('.'))
        line.pop_back();
    return line;
}

Reason reasonOfState(std::string_view state) {
    const auto found = std::ranges::find_if(stateReasons, [state](const StateReason& each) {
        return each.state.size() == state.size() ? each.state == state : state.starts_with(each.state);
    });
    return found == stateReasons.end() ? Reason::unknown : found->reason;
}

void throwFailure(Reason reason, std::string_view message) {
    std::string text = forUser(reason, message);
    switch (reason) {
    case Reason::diskFull: throw StorageFullError(text);
    case Reason::cannotConnect:
    case Reason::connectionLost: throw ConnectionLostError(text);
    case Reason::busy: throw DatabaseBusyError(text);
    case Reason::missingObject: throw MissingObjectError(text);
    case Reason::typeMismatch: throw TypeMismatchError(text);
    default: throw DatabaseError(text);
    }
}

void throwServerError(std::string_view message, bool isMissingObject) {
    throwFailure(isMissingObject ? Reason::missingObject : Reason::unknown, message);
}

void throwServerState(std::string_view state, std::string_view message) {
    throwFailure(reasonOfState(state), message);
}

void throwStorageFull(std::string_view message) {
    throwFailure(Reason::diskFull, message);
}

void throwConnectionLost(std::string_view message) {
    throwFailure(Reason::connectionLost, message);
}

void throwBusy(std::string_view message) {
    throwFailure(Reason::busy, message);
}

void throwRefusedConnection(std::string_view verboseMessage) {
    const auto [state, text] = stateAndTextOf(verboseMessage);
    const Reason reason = reasonOfState(state);
    // A server that is starting or stopping takes no session, which is not one that was lost.
    throwFailure(reason == Reason::unknown || reason == Reason::connectionLost ? Reason::cannotConnect : reason, text);
}

void throwMissingProcedure(std::string_view name) {
    throw DatabaseError(fmt::format("El procedimiento {} no existe en la base de datos.", name));
}

void throwUnknownParameter(std::string_view procedure, std::string_view parameter) {
    throw DatabaseError(fmt::format("El procedimiento {} no tiene el parámetro {}.", procedure, parameter));
}

} // namespace nomina
