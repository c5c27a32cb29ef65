/*
 * Scripts the overtime screen's time dialog and checks the time it opens on and what typing sends
 * to the dataset. Steps are queued before the click or CapturarHora call that opens the dialog. A
 * filled field supplies the starting time, and an empty one leaves it to the clock.
 */
#include "overtime_screen.hpp"

namespace nomina {
namespace {

class TimeDialog : public OvertimeScreen {
protected:
    void willSeeAndType(QTime start, const char* keys, const char* button = "Aceptar") {
        user.inDialog([=](QDialog& dialog) {
            EXPECT_EQ(child<QTimeEdit>(dialog).time(), start);
            EXPECT_EQ(textOf(dialog, "EdtHoraActual"), "10:30:00");
            type(keys);
            click(dialog, button);
        });
    }
};

TEST_F(TimeDialog, StartsOnTheFieldOrTheClockAndWritesOnlyWhenAccepted) {
    willSeeAndType({6, 0}, "07", "Cancelar");
    click(form, "ZsHora1");
    EXPECT_FALSE(rules.QryNmTovel.isEditing());

    willSeeAndType({10, 30}, "07");
    click(form, "ZsHora4");
    // Typing 07 replaces the hour alone, so 10:30 becomes 07:30, stored under the date 1899-12-30.
    EXPECT_EQ(rules.QryNmTovel.field("NOC_FINA"), on("1899-12-30 07:30:00"));
    EXPECT_EQ(textOf(form, "NOC_FINA"), "07:30:00");
}

TEST_F(TimeDialog, WritesATextFieldInTwelveHoursAndInsertsIntoAnEmptyDataset) {
    rules.QryNmPhetp.remove();
    willSeeAndType({10, 30}, "19");
    CapturarHora(rules.DtsNmPhetp, "NUM_RESO");
    EXPECT_EQ(rules.QryNmPhetp.state(), DatasetState::inserting);
    EXPECT_EQ(rules.QryNmPhetp.text("NUM_RESO"), "07:30 PM");

    // Reads back the text 07:30 PM as 19:30.
    willSeeAndType({19, 30}, "", "Cancelar");
    CapturarHora(rules.DtsNmPhetp, "NUM_RESO");
}

TEST_F(TimeDialog, DoesNotShowForAClosedDataset) {
    rules.QryNmPhetp.close();
    CapturarHora(rules.DtsNmPhetp, "FCT_SSDM");
    EXPECT_FALSE(rules.QryNmPhetp.isOpen());
}

} // namespace
} // namespace nomina
