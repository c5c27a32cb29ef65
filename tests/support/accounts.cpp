/*
 * Lets a test act with fewer rights, on files for the length of one call or on the PostgreSQL
 * server through a role of its own. Login's methods share the role's name, which ends in the
 * current schema so that tests in different schemas don't collide.
 */
#include "tests/support/accounts.hpp"

#include "platform/core/guards.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace nomina {

void asNobody(const std::function<void()>& action) {
    constexpr uid_t nobody = 65534;
    const bool isRoot = geteuid() == 0;
    if (isRoot)
        setfsuid(nobody);
    // Set up before the action runs, so that root's file access returns even when the action
    // throws.
    const OnExit asBefore([isRoot] {
        if (isRoot)
            setfsuid(0);
    });
    action();
}

Login::Login(SDatabase& database, std::string_view suffix, std::string_view setUp)
    : database_(database), schema_(database.select("SELECT current_schema() AS name").text("name")),
      name_(fmt::format("{}_{}", suffix, schema_)) {
    database_.executeScript(fmt::format("CREATE ROLE {} LOGIN PASSWORD 'secreto'", name_));
    database_.executeScript(
        fmt::format(fmt::runtime(setUp), fmt::arg("login", name_), fmt::arg("schema", schema_),
                    fmt::arg("owner", database.select("SELECT current_user AS name").text("name"))));
}

Login::~Login() {
    // PostgreSQL refuses to drop a role that still owns objects or holds grants, so those go
    // first.
    database_.executeScript(fmt::format("DROP OWNED BY {0}; DROP ROLE {0}", name_));
}

std::string Login::reach(Backend backend, std::string_view settings) const {
    const std::string options = fmt::format("-csearch_path={} {}", schema_, settings);
    if (backend == Backend::postgresql) {
        std::string encoded;
        // "-csearch_path=a" becomes "-csearch_path%3Da".
        for (const char each : trim(options))
            encoded += each == ' ' ? "%20" : each == '=' ? "%3D" : std::string(1, each);
        return fmt::format("postgresql://{}:secreto@?options={}", name_, encoded);
    }
    return fmt::format("odbc:Driver=PostgreSQL Unicode;UID={};PWD=secreto;Pqopt={{options='{}'}}", name_,
                       trim(options));
}

} // namespace nomina
