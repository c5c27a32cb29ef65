#include "platform/drivers/connect.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/drivers/drivers.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace nomina {

namespace {

std::unique_ptr<Driver> openDriver(const std::string& name, const ConnectOptions& options) {
    constexpr std::string_view odbcPrefix = "odbc:";
    if (name.starts_with("postgresql://") || name.starts_with("postgres://"))
        return openPostgresql(name, options);
    if (name.starts_with(odbcPrefix))
        return openOdbc(name.substr(odbcPrefix.size()), options);
    return openSqlite(name, options);
}

/// From "scheme://user:password@host", and from "password=…" and "PWD=…" among the settings.
std::vector<std::string_view> passwordsIn(std::string_view name) {
    constexpr auto none = std::string_view::npos;
    std::vector<std::string_view> passwords;
    if (const std::size_t scheme = name.find("://"); scheme != none) {
        const std::size_t colon = name.find(':', scheme + 1);
        if (const std::size_t at = name.rfind('@'); at != none && colon < at)
            passwords.push_back(name.substr(colon + 1, at - colon - 1));
    }
    for (std::size_t sign = name.find('='); sign != none; sign = name.find('=', sign + 1)) {
        const std::string key = toUpper(trim(name.substr(0, sign)));
        if (!key.ends_with("PASSWORD") && !key.ends_with("PWD"))
            continue;
        const std::string_view rest = trim(name.substr(sign + 1));
        const std::size_t quotedUpTo = rest.starts_with('{') ? rest.rfind('}') : 0;
        passwords.push_back(rest.substr(0, rest.find(contains(name, "://") ? '&' : ';', quotedUpTo)));
    }
    return passwords;
}

void hide(std::string& message, std::string_view secret) {
    constexpr std::string_view mask = "***";
    if (secret.empty())
        return;
    for (auto at = message.find(secret); at != std::string::npos; at = message.find(secret, at + mask.size()))
        message.replace(at, secret.size(), mask);
}

std::string withoutPasswords(std::string message, std::string_view name) {
    for (const std::string_view password : passwordsIn(name)) {
        hide(message, password);
        // A driver cuts a badly escaped password at its punctuation, and quotes the pieces as a host or a port.
        std::string pieces(password);
        std::ranges::replace_if(
            pieces,
            [](char each) {
                return contains("@/:?&=,", {&each, 1});
            },
            '@');
        for (const std::string_view piece : split(pieces, '@'))
            hide(message, piece);
    }
    return message;
}

/// A session that may not write, such as one of a standby server or one whose role or database is set so, would fail
/// only at its first write, after work that is then lost.
void refuseReadOnly(SDatabase& database) {
    if (database.product() == Product::postgresql &&
        database.select("SELECT current_setting('transaction_read_only') AS read_only").text("read_only") == "on")
        throw DatabaseError("La base de datos es de solo lectura: la sesión no puede escribir en ella.");
}

DatabaseError cannotOpen(std::string_view name, const std::exception& error) {
    return DatabaseError(withoutPasswords(fmt::format("No se pudo abrir \"{}\". {}", name, error.what()), name));
}

} // namespace

std::unique_ptr<SDatabase> connectTo(std::string_view name, const ConnectOptions& options) {
    try {
        auto database = std::make_unique<SDatabase>(openDriver(std::string(name), options));
        refuseReadOnly(*database);
        return database;
    } catch (const DatabaseError& error) {
        throw cannotOpen(name, error);
    } catch (const RunStoppingError& error) {
        // Nothing has begun that could stop: the database cannot be opened, be it for a full disk or a lost server.
        throw cannotOpen(name, error);
    }
}

} // namespace nomina
