#include "platform/drivers/failure.hpp"

#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace nomina {

namespace {

/// No such table and no such column, in ODBC's codes and in PostgreSQL's.
constexpr std::array missingObjectStates{"42S02", "42S22", "42P01", "42703"};
/// The disk is full.
constexpr std::string_view diskFullState = "53100";
/// A lock that the statement would wait no longer for (PostgreSQL), and a time out (ODBC).
constexpr std::array busyStates{"55P03", "HYT00"};
/// The server shut down or restarted under the session, or will not take it now. Class 08 is the connection's own.
constexpr std::array goneStates{"57P01", "57P02", "57P03"};
/// No such function or operator, more than one, a value of another type, and a result whose columns have changed.
constexpr std::array typeMismatchStates{"42883", "42725", "42804", "0A000"};

std::string forUser(std::string_view message) {
    return fmt::format("Error de la base de datos: {}", trim(message));
}

} // namespace

void throwServerError(std::string_view message, bool isMissingObject) {
    if (isMissingObject)
        throw MissingObjectError(forUser(message));
    throw DatabaseError(forUser(message));
}

void throwServerState(std::string_view state, std::string_view message) {
    if (state == diskFullState)
        throwStorageFull(message);
    if (state.starts_with("08") || std::ranges::count(goneStates, state) > 0)
        throwConnectionLost(message);
    if (std::ranges::count(busyStates, state) > 0)
        throwBusy(message);
    if (std::ranges::count(typeMismatchStates, state) > 0)
        throw TypeMismatchError(forUser(message));
    throwServerError(message, std::ranges::count(missingObjectStates, state) > 0);
}

void throwStorageFull(std::string_view message) {
    throw StorageFullError(forUser(message));
}

void throwConnectionLost(std::string_view message) {
    throw ConnectionLostError(forUser(message));
}

void throwBusy(std::string_view message) {
    throw DatabaseBusyError(forUser(message));
}

void throwMissingProcedure(std::string_view name) {
    throw DatabaseError(fmt::format("El procedimiento {} no existe en la base de datos.", name));
}

void throwUnknownParameter(std::string_view procedure, std::string_view parameter) {
    throw DatabaseError(fmt::format("El procedimiento {} no tiene el parámetro {}.", procedure, parameter));
}

} // namespace nomina
