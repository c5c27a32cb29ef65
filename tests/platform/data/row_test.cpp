#include "platform/core/errors.hpp"
#include "platform/data/row.hpp"
#include "tests/support/values.hpp"

#include <gmock/gmock.h>

#include <array>

namespace nomina {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Columns, OnlyLetterCaseIsIgnoredAndTheFirstOfTwoNamesakesIsFound) {
    const Columns columns({{"cod_empr"}, {"COD_EMPR"}, {"DtfConFij1"}, {"DtfConFij2"}, {"Az"}, {"@["}, {""}});

    EXPECT_EQ(columns.find("Cod_Empr"), 0U);
    EXPECT_EQ(columns.find("DTFCONFIJ2"), 3U);
    EXPECT_EQ(columns.find("aZ"), 4U);
    EXPECT_EQ(columns.find(""), 6U);
    for (const char* unknown : {"cod_emp", "cod_empre", "DtfConFij3", "`[", "@{",
                                "cod\x7f"
                                "empr"})
        EXPECT_EQ(columns.find(unknown), std::nullopt) << unknown;
}

TEST(Columns, EveryNameOfAWideRowIsFound) {
    std::vector<Column> list;
    for (int number = 0; number < 256; ++number)
        list.push_back({"cod_n" + std::to_string(number)});
    const Columns columns(list);

    for (std::size_t number = 0; number < 256; ++number)
        EXPECT_EQ(columns.find("COD_N" + std::to_string(number)), number);
    EXPECT_EQ(columns.find("COD_N256"), std::nullopt);
}

TEST(Row, NullReadsAsZeroButCanBeToldFromIt) {
    const Columns columns({{"fec_deja"}, {"fec_ingr"}});
    const std::array<Variant, 2> values{Variant(), Date()};
    const Row row(&columns, values.data());

    EXPECT_EQ(row.integer("fec_deja"), 0);
    EXPECT_TRUE(row.is("fec_deja", ""));
    EXPECT_EQ(row.date("fec_deja"), row.date("fec_ingr"));
    EXPECT_EQ(row.optionalDate("fec_deja"), std::nullopt);
    EXPECT_EQ(row.optionalDate("fec_ingr"), Date());
}

TEST(Row, ErrorsNameTheField) {
    const Columns columns({{"nro_cont"}});
    const Variant value = "A-1";
    const Row row(&columns, &value);

    EXPECT_THAT([&] { row.number("nro_cont"); }, ThrowsMessage<ConversionError>(HasSubstr("nro_cont")));
    EXPECT_THAT([&] { row.text("cod_empl"); }, ThrowsMessage<MissingObjectError>(HasSubstr("cod_empl")));
    EXPECT_THAT([&] { Row().text("cod_empl"); }, ThrowsMessage<Error>(HasSubstr("cod_empl")));
    EXPECT_THROW(row.fieldAt(1), MissingObjectError);
}

} // namespace
} // namespace nomina
