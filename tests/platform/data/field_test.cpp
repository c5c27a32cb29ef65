#include "platform/data/field.hpp"
#include "platform/data/remote_server.hpp"
#include "tests/support/every_backend.hpp"

namespace nomina {
namespace {

using enum FieldType;

TEST(Field, ReadsWhatPeopleType) {
    const std::vector<std::tuple<FieldType, const char*, Variant>> cases{
        {smallInteger, " -32768 ", -32768},
        {integer, "1000000000000", 1'000'000'000'000},
        {number, "7,5", 7.5},
        {number, "7.5", 7.5},
        {date, "29/2/2024", on("2024-02-29")},
        {date, "01-12-2024", on("2024-12-01")},
        {FieldType::time, "6", on("1899-12-30 06:00:00")},
        {FieldType::time, "23:59:58", on("1899-12-30 23:59:58")},
        {text, " a b ", "a b"},
        {date, "  ", {}},
    };
    for (const auto& [type, typed, value] : cases)
        EXPECT_EQ((TField{.type = type}.parse(typed, "dd/MM/yyyy")), value) << typed;
    EXPECT_EQ(TField{.type = date}.parse("2024-02-03", "yyyy-MM-dd"), on("2024-02-03"));
}

TEST(Field, RefusesWhatIsNotOfItsTypeAndSaysWhere) {
    for (const auto& [type, typed] : std::vector<std::pair<FieldType, const char*>>{{smallInteger, "32768"},
                                                                                    {integer, "1.5"},
                                                                                    {number, "1.234,5"},
                                                                                    {date, "29/02/2023"},
                                                                                    {date, "1/2/24"},
                                                                                    {date, "1/2"},
                                                                                    {FieldType::time, "24:00"},
                                                                                    {FieldType::time, "1:2:3:4"}}) {
        const auto parse = [field = TField{"TOP_MENS", type, "Tope"}, text = typed] {
            field.parse(text, "dd/MM/yyyy");
        };
        EXPECT_THAT(parse, failsNaming<ConversionError>("para Tope")) << typed;
    }
}

TEST(CommaText, SplitsAtCommasAndBlanksOutsideQuotes) {
    using Items = std::vector<std::string>;
    EXPECT_EQ(splitCommaText(R"(a b, "c, ""d""",,e,)"), (Items{"a", "b", R"(c, "d")", "", "e", ""}));
    EXPECT_EQ(splitCommaText(" "), Items{});
    EXPECT_EQ(joinCommaText({"a b", "", R"(c"d)"}), R"("a b","","c""d")");
}

} // namespace
} // namespace nomina
