/*
 * Checks the in-memory table: its cursor, filters, searches, edits and calculated fields. Most
 * tests share four rows and look at two things, the codes visible under the filter and the row the
 * cursor is on. Changes go through an edit or append, then set, then post or cancel, and the
 * cursor cannot move while an edit is open.
 */
#include "platform/core/errors.hpp"
#include "platform/data/dataset.hpp"
#include "tests/support/values.hpp"

#include <gmock/gmock.h>

namespace nomina {
namespace {

using testing::ElementsAre;

class Concepts : public testing::Test {
protected:
    Concepts() {
        add(1, "I", 100);
        add(2, "E", 40);
        add(3, "I", 25.5);
        // The null amount lets the tests tell a missing value from zero.
        add(4, "E", Variant());
    }

    void add(int code, const char* kind, const Variant& value) {
        concepts.append();
        concepts.set("cod_conc", code);
        concepts.set("tip_conc", kind);
        concepts.set("val_acum", value);
        concepts.post();
    }

    void addDailyValue() {
        concepts.addCalculatedField({"val_diar", ValueType::number}, [](const Row& row) {
            // The throw on a negative amount lets a test see what an edit leaves behind when a
            // calculation fails.
            if (row.number("val_acum") < 0)
                throw Error("Valor negativo");
            return row.number("val_acum") / 10;
        });
    }

    std::vector<int> codes() const {
        std::vector<int> found;
        // Walks the visible rows without moving the cursor; a later test lists rows 4 and 6 and
        // then edits row 4.
        for (const Row row : concepts)
            found.push_back(row.integer("cod_conc"));
        return found;
    }

    int current() const { return concepts.integer("cod_conc"); }

    TClientDataSet concepts{
        {{"cod_conc", ValueType::integer}, {"tip_conc", ValueType::text}, {"val_acum", ValueType::number}}};
};

TEST_F(Concepts, TheCursorStaysOnTheRowAtEitherEnd) {
    std::vector<int> walked;
    for (concepts.first(); !concepts.eof(); concepts.next())
        walked.push_back(current());
    EXPECT_EQ(current(), 4);
    // Passing the last row sets eof but leaves the cursor on row 4, so the walk back begins there
    // and 4 appears twice.
    for (; !concepts.bof(); concepts.prior())
        walked.push_back(current());
    EXPECT_EQ(current(), 1);
    EXPECT_THAT(walked, ElementsAre(1, 2, 3, 4, 4, 3, 2, 1));
}

TEST_F(Concepts, WithoutARowFieldsReadAsNullAndOnceClosedTheyFail) {
    // No row matches, so both ends are reached at once. Reading then gives null, but changing a
    // row throws; after close, reading throws as well.
    concepts.filterBy("cod_conc = 9");
    concepts.next();
    EXPECT_TRUE(concepts.isEmpty() && concepts.bof() && concepts.eof());
    EXPECT_TRUE(concepts.isNull("cod_conc"));
    EXPECT_THROW(concepts.edit(), Error);
    EXPECT_THROW(concepts.remove(), Error);

    concepts.close();
    EXPECT_THROW(current(), Error);
    EXPECT_THROW(concepts.append(), Error);
}

TEST_F(Concepts, FilterTextAndSwitchAreSeparateAndEitherGoesToTheFirstRow) {
    // This stores the text without applying it: all four rows remain, and the cursor goes from the
    // last row to the first.
    concepts.setFilter("tip_conc = 'E'");
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(concepts.rowCount(), 4U);

    concepts.setFiltered(true);
    EXPECT_THAT(codes(), ElementsAre(2, 4));
    concepts.last();
    // The same text set again still sends the cursor from row 4 back to the first match.
    concepts.filterBy("tip_conc = 'E'");
    EXPECT_EQ(current(), 2);

    concepts.setFiltered(false);
    EXPECT_EQ(concepts.filter(), "tip_conc = 'E'");
    EXPECT_THAT(codes(), ElementsAre(1, 2, 3, 4));
}

TEST_F(Concepts, ABadFilterChangesNothing) {
    concepts.filterBy("tip_conc = 'I'");
    concepts.last();
    // An unfinished condition, an unknown field and a comparison of text with a number. The last
    // one holds for row 1 before its faulty half matters, yet it must be refused whole, with the
    // old text, rows and cursor kept.
    for (const char* text : {"cod_conc =", "cod_prot = 1", "cod_conc = 1 or tip_conc = 5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(concepts.setFilter(text), Error);
        EXPECT_EQ(concepts.filter(), "tip_conc = 'I'");
        EXPECT_THAT(codes(), ElementsAre(1, 3));
        EXPECT_EQ(current(), 3);
    }
}

TEST_F(Concepts, LocateMatchesEveryValueAmongTheVisibleRowsOrStaysPut) {
    EXPECT_TRUE(concepts.locate("cod_conc", 2.0));
    EXPECT_TRUE(concepts.locate("val_acum", 100));
    EXPECT_TRUE(concepts.locate({{"tip_conc", "I"}, {"val_acum", 25.5}}));
    // Text is matched with regard to case, and below, 0 does not match the null of row 4. Both
    // failures leave the cursor on row 3, the last one found.
    EXPECT_FALSE(concepts.locate("tip_conc", "e"));
    EXPECT_FALSE(concepts.locate("val_acum", 0));
    EXPECT_EQ(current(), 3);
    // The unknown field throws even though no row has code 9.
    EXPECT_THROW(concepts.locate({{"cod_conc", 9}, {"cod_prot", 1}}), MissingObjectError);

    concepts.filterBy("tip_conc = 'E'");
    EXPECT_FALSE(concepts.locate("cod_conc", 3));
}

TEST_F(Concepts, AnEditShowsAtOnceAndHoldsTheCursorUntilItEnds) {
    // Positions count from zero, so this is the row with code 2 and amount 40.
    concepts.moveTo(1);
    concepts.edit();
    EXPECT_FALSE(concepts.isModified());
    // The text is converted to the column's type as it is set, so a bad one fails here and not at
    // post.
    concepts.set("val_acum", "41.5");
    EXPECT_TRUE(concepts.isModified());
    EXPECT_EQ(concepts.field("val_acum"), Variant(41.5));
    EXPECT_EQ(concepts.beforeEdit().number("val_acum"), 40);
    EXPECT_THROW(concepts.set("val_acum", "mucho"), ConversionError);
    EXPECT_THROW(concepts.next(), Error);
    EXPECT_THROW(concepts.append(), Error);

    concepts.cancel();
    EXPECT_EQ(concepts.number("val_acum"), 40);
    EXPECT_THROW(concepts.set("val_acum", 1), Error);
}

TEST_F(Concepts, RemovingARowBeingAppendedSparesTheOthers) {
    concepts.append();
    EXPECT_EQ(concepts.editState(), EditState::insert);
    EXPECT_TRUE(concepts.beforeEdit().isNull("cod_conc"));
    // Discards only the unfinished row; the cursor's earlier row must not be deleted in its place.
    concepts.remove();
    EXPECT_EQ(concepts.editState(), EditState::browse);
    EXPECT_THAT(codes(), ElementsAre(1, 2, 3, 4));
}

TEST_F(Concepts, ChangesUnderAFilterReachTheRightRows) {
    concepts.filterBy("tip_conc = 'E'");
    // Row 5 does not pass the filter but is stored all the same, as the last check shows. Row 6
    // passes and takes the cursor.
    add(5, "I", 0);
    add(6, "E", 0);
    EXPECT_EQ(current(), 6);

    concepts.first();
    concepts.remove();
    EXPECT_THAT(codes(), ElementsAre(4, 6));
    concepts.edit();
    // The edited row 4 no longer passes the filter once posted, so the cursor goes on to row 6.
    concepts.set("tip_conc", "I");
    concepts.post();
    EXPECT_EQ(current(), 6);

    concepts.filterBy("tip_conc = 'I'");
    EXPECT_THAT(codes(), ElementsAre(1, 3, 4, 5));
}

/// Rows laid out anew at each opening, as a query reopened may find its columns in another order.
class Relaid : public Dataset {
public:
    void open(std::vector<Column> columns, std::vector<Variant> values) {
        // The values come flat, row after row: six values under two columns make three rows.
        load([&](ResultSet& rows) { rows = {std::make_shared<const Columns>(std::move(columns)), std::move(values)}; });
    }
    std::vector<int> codes() const {
        std::vector<int> found;
        for (const Row row : *this)
            found.push_back(row.integer("cod_conc"));
        return found;
    }
};

TEST(Dataset, AFilterSetAgainFindsItsFieldsAndRowsAsTheyAreNow) {
    Relaid rows;
    rows.open({{"cod_conc"}, {"tip_conc"}}, {1, "I", 2, "E", 3, "I"});
    rows.filterBy("tip_conc = 'I'");
    rows.filterBy("cod_conc > 1");
    // The columns have changed places, so a filter that kept the positions found earlier would
    // compare the wrong field. This holds for the active filter and for the one set before it.
    rows.open({{"tip_conc"}, {"cod_conc"}}, {"E", 1, "I", 2, "I", 3});
    EXPECT_THAT(rows.codes(), ElementsAre(2, 3));
    rows.filterBy("tip_conc = 'I'");
    EXPECT_THAT(rows.codes(), ElementsAre(2, 3));

    rows.edit();
    // Row 2 is the current one. Its new kind must count when the earlier filter text returns, so
    // rows found before the edit cannot be used again.
    rows.set("tip_conc", "E");
    rows.post();
    rows.filterBy("cod_conc > 1");
    rows.filterBy("tip_conc = 'I'");
    EXPECT_THAT(rows.codes(), ElementsAre(3));

    // Many texts between a filter and its return.
    for (int code = 0; code < 12; ++code) {
        // Codes 1 to 3 each hide one row; the other codes hide none.
        rows.filterBy("cod_conc <> " + std::to_string(code));
        EXPECT_EQ(rows.rowCount(), code >= 1 && code <= 3 ? 2U : 3U) << code;
    }
    rows.filterBy("tip_conc = 'I'");
    EXPECT_THAT(rows.codes(), ElementsAre(3));
    rows.filterBy("cod_conc <> 2");
    EXPECT_THAT(rows.codes(), ElementsAre(1, 3));
}

TEST_F(Concepts, CalculatedFieldsFollowEditsAndReopenings) {
    addDailyValue();
    // The daily values are 10, 4, 2.55 and 0, the last from a null amount read as 0, so two rows
    // pass.
    concepts.filterBy("val_diar >= 4");
    EXPECT_THAT(codes(), ElementsAre(1, 2));

    concepts.edit();
    concepts.set("val_acum", 70);
    EXPECT_EQ(concepts.number("val_diar"), 7);
    // The calculation throws on the negative amount, and the field must be back at 70.
    EXPECT_THROW(concepts.set("val_acum", -1), Error);
    EXPECT_EQ(concepts.number("val_acum"), 70);
    EXPECT_THROW(concepts.set("val_diar", 1), Error);

    // Removes the rows but keeps the columns, the calculation and the filter: row 8 has a daily
    // value of 1 and is hidden, row 9 has 5 and shows.
    concepts.clear();
    add(8, "I", 10);
    add(9, "I", 50);
    EXPECT_THAT(codes(), ElementsAre(9));
    EXPECT_EQ(concepts.columns().size(), 4U);
}

TEST_F(Concepts, AMovedDatasetKeepsItsPlaceAndItsFilter) {
    concepts.filterBy("tip_conc = 'I'");
    concepts.next();
    Dataset moved = std::move(concepts);

    EXPECT_EQ(moved.integer("cod_conc"), 3);
    // Goes from row 3 to row 1, past the hidden row 2, which shows that the filter moved along
    // with the cursor.
    moved.prior();
    EXPECT_EQ(moved.integer("cod_conc"), 1);
}

} // namespace
} // namespace nomina
