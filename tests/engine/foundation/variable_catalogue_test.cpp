/*
 * Checks a catalogue that finds variables by name: exact matching, refusal of duplicates, entries
 * that stay in place while it grows, and reuse after it is emptied.
 */
#include "engine/foundation/variable_catalogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nomina {
namespace {

TVariable named(std::string name, std::string field = "") {
    return {
        .COD_VARI = std::move(name), .TIP_VARI = "E", .NOM_CAMP = std::move(field), .TIP_DATO = "N", .TIP_DNUM = ""};
}

TEST(VariableCatalogue, FindsEachNameExactlyAsWrittenWhileItGrows) {
    // Names that share their first eight characters, or all but their case, or differ only in length.
    std::vector<std::string> names{"A",       "SUE_BASI",       "SUE_BASIC",      "SUE_BASIX", "sue_basi",
                                   "SUE_BAS", "VAL_PROMEDIO_1", "VAL_PROMEDIO_2", "B"};
    for (int number = 0; number < 300; ++number)
        names.push_back("N" + std::to_string(number));

    VariableCatalogue catalogue;
    // Each name is looked up just before it is added, while its near twins are already there:
    // SUE_BASIC must not be found because SUE_BASI is. The numbered names bring the total to 309,
    // so that the catalogue has to grow on the way.
    for (const std::string& name : names) {
        EXPECT_EQ(catalogue.find(name), nullptr) << name;
        EXPECT_TRUE(catalogue.add(named(name, name + " field"))) << name;
    }
    EXPECT_EQ(catalogue.size(), names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const TVariable* variable = catalogue.find(name);
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(variable->NOM_CAMP, name + " field");
        // Both lookups lead to the same entry, not to a copy; they differ on a missing name, where
        // find gives a null pointer and at throws.
        EXPECT_EQ(&catalogue.at(name), variable);
    }
    for (const char* absent : {"", "SUE_BAS1", "SUE_BASICO", "Sue_Basi", "N300", "VAL_PROMEDIO_3"}) {
        EXPECT_EQ(catalogue.find(absent), nullptr) << absent;
        EXPECT_THROW(catalogue.at(absent), std::out_of_range) << absent;
    }
}

TEST(VariableCatalogue, KeepsTheFirstEntryOfANameAndItsPlaceUntilEmptied) {
    VariableCatalogue catalogue;
    ASSERT_TRUE(catalogue.add(named("SUELDO", "first")));
    const TVariable* first = catalogue.find("SUELDO");
    EXPECT_FALSE(catalogue.add(named("SUELDO", "second")));
    for (int number = 0; number < 100; ++number)
        catalogue.add(named("V" + std::to_string(number)));
    // Callers may hold a pointer across later additions: a hundred new names must not move the
    // entry, nor may the refused duplicate overwrite it. Emptying the catalogue ends that promise,
    // so the pointer is not used after clear.
    EXPECT_EQ(catalogue.find("SUELDO"), first);
    EXPECT_EQ(first->NOM_CAMP, "first");

    catalogue.clear();
    EXPECT_EQ(catalogue.size(), 0U);
    EXPECT_EQ(catalogue.find("SUELDO"), nullptr);
    EXPECT_TRUE(catalogue.add(named("SUELDO")));
}

} // namespace
} // namespace nomina
