/*
 * Finds the server behind a connection by its pair of identity and name in the session, where
 * servers are listed as they start.
 */
#include "platform/server/connection.hpp"

#include "platform/core/errors.hpp"
#include "platform/library/session.hpp"

#include <fmt/format.h>

namespace nomina {

RemoteServer& SDCOMConnection::server() const {
    const auto found = session().servers.find({ServerGUID, ServerName});
    if (found == session().servers.end())
        throw DatabaseError(fmt::format("El servidor de aplicaciones {} no está disponible.", ServerName));
    return *found->second;
}

} // namespace nomina
