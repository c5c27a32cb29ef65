#pragma once

#include "platform/data/database.hpp"
#include "tests/support/test_database.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace nomina {

/// Runs the action with the files seen as by another user than their owner. The owner, when root, may read and write
/// whatever the permissions say; as anyone else it runs as it is.
void asNobody(const std::function<void()>& action);

/// A login of its own on the server of a test's database, dropped with the test, with the rights that the set-up gives
/// it. In the set-up, {login}, {schema} and {owner} stand for the login, the test's schema and the test's own role.
class Login {
public:
    Login(SDatabase& database, std::string_view suffix, std::string_view setUp);
    ~Login();
    Login(const Login&) = delete;
    Login& operator=(const Login&) = delete;

    /// The same database as this login, straight or through ODBC, with the session's settings.
    std::string reach(Backend backend, std::string_view settings = "") const;

private:
    SDatabase& database_;
    std::string schema_;
    std::string name_;
};

} // namespace nomina
