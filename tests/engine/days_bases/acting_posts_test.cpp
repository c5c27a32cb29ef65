/*
 * Checks how acting posts in nm_encar stand in for the salary history in nm_hsuel when the engine
 * looks at a window of days. The fixture seeds one history row of 1000; a test writes its posts
 * through hold() or its own helper, calls stand(), and asks for the average, the change within
 * April or the days counted by scale. Posts rewritten after stand() still reach the engine, so a
 * loop of cases stands only once.
 */
#include "tests/engine/fixture/payroll.hpp"

namespace nomina {
namespace {

/// Days of April, counted on into its neighbours, and what the post pays.
struct Post {
    // Day 1 is 1 April, so 0 is 31 March, -5 is 26 March and 31 is 1 May.
    int first;
    int last;
    double salary;
};

/// The history has paid 1000 since January.
class ActingPostsInBases : public Payroll {
protected:
    const DateRange april = between("2025-04-01", "2025-04-30");

    ActingPostsInBases() { insert("nm_hsuel", {{"fec_nove", on("2025-01-01")}, {"sue_basi", 1000}}); }

    void hold(const std::vector<Post>& posts) {
        // The posts of the previous case must go, or they would overlap those of the next.
        database->execute("DELETE FROM nm_encar");
        for (const auto& [first, last, salary] : posts)
            insert("nm_encar", {{"fec_ienc", april.from + first - 1},
                                {"fec_fenc", april.from + last - 1},
                                {"tip_enca", "D"},
                                {"sue_basr", salary}});
    }
    double average(DateRange window) {
        return static_cast<double>(engine.CalculaPromedioEncargo(parameters(), employee(), salaryConcept, window));
    }
    ActingChange change() { return engine.FNmCambioCuotaEncargo(parameters(), employee(), salaryConcept, april); }
};

TEST_F(ActingPostsInBases, DaysInAPostAreWorthItsSalaryAndTheRestTheHistorys) {
    // The averages weigh 30 days: "apart" gives (10 * 1300 + 5 * 1600 + 15 * 1000) / 30 = 1200.
    // The exception is the post of 29 days, where the 30th leaves the divisor too; counted at 1000
    // it would give 1290.
    const std::vector<std::tuple<std::string, std::vector<Post>, double>> cases{
        {"second half", {{16, 40, 1300}}, 1150},
        {"back to back", {{1, 10, 1300}, {11, 30, 1600}}, 1500},
        {"apart", {{-5, 10, 1300}, {21, 25, 1600}}, 1200},
        {"a last lone day is dropped", {{1, 29, 1300}}, 1300},
        {"the later of two overlapping posts wins", {{1, 30, 1300}, {11, 20, 1600}}, 1400},
    };
    stand(april);
    for (const auto& [name, posts, expected] : cases) {
        hold(posts);
        EXPECT_DOUBLE_EQ(average(april), expected) << name;
    }
}

TEST_F(ActingPostsInBases, WithoutAPostInTheWindowOnlyTheWindowsHistoryCounts) {
    // Fifteen days at 1000 and fifteen at 2000 make 1500. The post ends on 11 March, so its 5000
    // has no weight.
    insert("nm_hsuel", {{"fec_nove", on("2025-04-16")}, {"sue_basi", 2000}});
    hold({{-40, -20, 5000}});
    stand(april);

    EXPECT_DOUBLE_EQ(average(april), 1500);
}

TEST_F(ActingPostsInBases, TheEmployeesDayCountWeighsTheDays) {
    hold({{-500, 400, 1200}});
    stand(april);
    EXPECT_DOUBLE_EQ(average(between("2024-04-01", "2025-04-30")), 1300) << "390 days over 360";

    // Now both 31sts count as days of their own: (31 * 1000 + 31 * 1310) / 62 = 1155.
    update("nm_pares", {{"cal_liqc", "A"}});
    hold({{31, 90, 1310}});
    stand(april);
    // 31 March to 30 April, 31 days of history; then the 31 of May in the post.
    EXPECT_DOUBLE_EQ(average(between("2025-03-31", "2025-05-31")), 1155);
}

TEST_F(ActingPostsInBases, APostFromA31stToA31stWeighsADayLess) {
    hold({{0, 61, 1400}});
    stand(april);

    // 31 March to 31 May are 60 days in the post, and June's 30 follow.
    EXPECT_DOUBLE_EQ(average(between("2025-03-31", "2025-06-30")), (60 * 1400 + 30 * 1000) / 90.0);
}

TEST_F(ActingPostsInBases, TheValueChangesWhenAPostPaysOtherwiseThanItsNeighbours) {
    struct Case {
        std::string name;
        std::vector<Post> posts;
        bool changed;
        bool acting;
        double wholeWindow;
    };
    // The change compares salaries and not rows, so a post at the history's 1000, or two adjoining
    // posts at 1300, leave it false. The last figure is set only where a single post spans April;
    // two alike that cover it together give 0.
    const std::vector<Case> cases{
        {"none that pays", {{1, 30, 0}}, false, false, 0},
        {"throughout", {{-5, 40, 1300}}, false, true, 1300},
        {"starts inside", {{16, 40, 1300}}, true, true, 0},
        {"ends inside", {{-5, 15, 1300}}, true, true, 0},
        {"pays the same", {{10, 15, 1000}}, false, true, 0},
        {"two alike", {{-5, 15, 1300}, {16, 40, 1300}}, false, true, 0},
        {"two unlike", {{-5, 15, 1300}, {16, 40, 1400}}, true, true, 0},
        {"another in between", {{-5, 10, 1300}, {11, 20, 1400}, {21, 40, 1300}}, true, true, 0},
    };
    stand(april);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        hold(each.posts);
        const ActingChange found = change();
        EXPECT_EQ(found.changed, each.changed);
        EXPECT_EQ(found.gBoEncargo, each.acting);
        EXPECT_EQ(found.gDoSueEncar, each.wholeWindow);
    }
}

TEST_F(ActingPostsInBases, OnlyTheDaysWorkedInMarkedScalesAreCounted) {
    insert("nm_escar", {{"cod_esca", "A"}, {"div_pafe", "S"}});
    insert("nm_escar", {{"cod_esca", "B"}, {"div_pafe", "N"}});
    const auto addPost = [&](DateRange days, const Variant& scale) {
        insert("nm_encar", {{"fec_ienc", days.from}, {"fec_fenc", days.to}, {"cod_escr", scale}});
    };
    addPost(between("2025-03-20", "2025-04-10"), "A");
    addPost(between("2025-04-11", "2025-04-15"), {});
    addPost(between("2025-04-16", "2025-04-20"), "B");
    addPost(between("2025-04-21", "2025-04-30"), "Z");
    addConcept(40);
    addAbsence(40, between("2025-04-02", "2025-04-03"));
    stand(april);

    // Scale A gives its ten days of April less the two of the absence. Scale Z has no row in
    // nm_escar, and its ten days are left out.
    EXPECT_EQ(engine.PNmDiasTren(april), 10 - 2 + 5);
}

} // namespace
} // namespace nomina
