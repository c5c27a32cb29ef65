#pragma once

#include "db/schema.hpp"
#include "tests/support/test_database.hpp"

#include <gtest/gtest.h>

namespace nomina {

/// A fresh schema on the product that the test's parameter names.
class OnEachProduct : public testing::TestWithParam<Backend> {
protected:
    OnEachProduct() { createSchema(*database); }

    TestDatabase database{GetParam()};
};

inline const auto bothProducts = testing::Values(Backend::sqlite, Backend::postgresql);

inline std::string productName(const testing::TestParamInfo<Backend>& test) {
    return test.param == Backend::sqlite ? "SQLite" : "PostgreSQL";
}

} // namespace nomina
