#include "tests/support/test_database.hpp"

#include "platform/drivers/connect.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace nomina {

namespace {

std::string uniqueName() {
    std::random_device random;
    return fmt::format("nomina_test_{:08x}{:08x}", random(), random());
}

// Both ways to the server go through libpq, which takes what the name leaves out from PGHOST and its kin.
std::string serverName(Backend backend, std::string_view schema) {
    if (backend == Backend::postgresql)
        return fmt::format("postgresql://?options=-csearch_path%3D{}%20-csynchronous_commit%3Doff", schema);
    return fmt::format("odbc:Driver=PostgreSQL Unicode;Pqopt={{options='-csearch_path={} -csynchronous_commit=off'}}",
                       schema);
}

} // namespace

Backend engineBackend() {
    const char* name = std::getenv("NOMINA_TEST_BACKEND");
    return name != nullptr && std::string_view(name) == "postgresql" ? Backend::postgresql : Backend::sqlite;
}

TestDatabase::TestDatabase(Backend backend, const std::string& engineName) : backend_(backend), place_(uniqueName()) {
    if (backend_ == Backend::sqlite) {
        place_ = std::filesystem::temp_directory_path() / place_;
        std::filesystem::create_directory(place_);
    }
    name_ = backend_ == Backend::sqlite ? place_ + "/nomina.db" : serverName(backend_, place_);
    database_ = connectTo(name_, {.createIfMissing = true, .engineName = engineName});
    // A test has no use for surviving a power cut.
    database_->executeScript(backend_ == Backend::sqlite ? "PRAGMA synchronous = OFF" : "CREATE SCHEMA " + place_);
}

TestDatabase::~TestDatabase() {
    database_.reset();
    try {
        // A connection of its own, since the test may have broken the other.
        if (backend_ == Backend::sqlite)
            std::filesystem::remove_all(place_);
        else
            connectTo(name_)->executeScript(fmt::format("DROP SCHEMA {} CASCADE", place_));
    } catch (const std::exception& error) {
        ADD_FAILURE() << "The test database could not be removed: " << error.what();
    }
}

SDatabase& TestDatabase::operator*() const {
    return *database_;
}

const std::string& TestDatabase::name() const {
    return name_;
}

} // namespace nomina

/// PostgreSQL's ODBC driver loses a few bytes of its own on some failed statements. A handle that we forgot would still
/// show, since the driver manager allocates those.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() {
    return "leak:psqlodbc";
}
