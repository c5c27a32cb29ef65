#pragma once

#include "platform/data/database.hpp"

#include <memory>
#include <string>

namespace nomina {

enum class Backend { sqlite, postgresql, odbc };

/// SQLite, or PostgreSQL when NOMINA_TEST_BACKEND says "postgresql": the suites of engine and screens run on both.
Backend engineBackend();

/// An empty database for one test, gone when the test ends. The server is the one that PGHOST and its kin name.
class TestDatabase {
public:
    explicit TestDatabase(Backend backend, const std::string& engineName = {});
    ~TestDatabase();

    SDatabase& operator*() const;
    SDatabase* operator->() const { return &**this; }
    /// What connectTo() takes to reach the same database, from this process or another.
    const std::string& name() const;

private:
    Backend backend_;
    std::string place_; ///< The folder of the file, or the schema on the server.
    std::string name_;
    std::unique_ptr<SDatabase> database_;
};

} // namespace nomina
