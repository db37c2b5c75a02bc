// The chart-selection family over a kind of the test's own, as the
// key-ratio program would declare one: its open flag is a plain variable of
// the program, its selection file sits in keydata and its messages carry the
// program's title. Palvera's two selections are tested through its menus in
// tests/almgui/screens/chart_selections_test.cpp.
#include "common/chart_selections.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/chart_request.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

// Both the kind's title function and the check on the message boxes use this one constant, so
// neither can drift from the other.
constexpr const char* kSelectionTitle = "KR/Tessaly";

// The kind is bound to this variable itself, not to its value at start-up: showing the window
// turns it true and unloading turns it false. It outlives the form, so a test can still read it
// after the unload.
bool window_open = false;

// The initialisers are positional and have to follow the member order of ChartSelectionKind. The
// first test reads most of them back through the window: caption, help topic, the heading in cell
// (0, 0), the chart title and the selection file.
const common::ChartSelectionKind kTestKind{window_open,
                                       "KRTestPlots",
                                       "KRTestPlotsHelp",
                                       "Key Ratio Test Graphs",
                                       "Key Ratio",
                                       "Test Ratio Graphs",
                                       "krtest.ctl",
                                       7,
                                       grid::ScrollBars::Vertical,
                                       [] { return std::string(kSelectionTitle); }};

// Two groups: rows 1 and 4 are titles, rows 2-3 and 5-7 series 1-5.
class TwoGroupPlots : public common::ChartSelection {
public:
    TwoGroupPlots() : ChartSelection(kTestKind) {
        Command2().set_caption("&Line Graph");
        // Keeps what request_chart returns, so a test can tell an accepted request (true) from one
        // refused because nothing is ticked (false).
        Command2().on_click = [this] { requested = request_chart(common::chart_kind::key_ratio_lines, ""); };
    }
    bool requested = false;

protected:
    void A_Locate_Controls() override { form().move(0, 0, 7390, 6000); }
    // Series are numbered from 1, so entry 0 of the title table is left alone.
    void fill_titles() override {
        for (int n = 1; n <= 5; ++n) common::graph_series_titles[static_cast<size_t>(n)] = "Ratio " + std::to_string(n);
    }
    // Both counters have to be back at 1 before the first row is laid out. A title row uses up a
    // row but no series number: GROUP A takes row 1, its two plots rows 2-3 as series 1-2, GROUP B
    // row 4, and its three plots rows 5-7 as series 3-5.
    void fill_rows() override {
        next_row_ = 1;
        next_series_ = 1;
        set_title_row("GROUP A");
        set_next_plot_rows(2);
        set_title_row("GROUP B");
        set_next_plot_rows(3);
        Text1().set_text(kind_.first_title);
        // Comes after the rows are laid out, because the file names series while the ticks belong
        // to rows: a saved 4 has to land on row 6.
        get_last_set_of_graphs(kind_.selection_file);
    }
};

struct SelectionRig : ::testing::Test {
    TempDir folder;
    dialogs::ScriptedUser user;

    // The forms, data context and chart request are shared by the whole process, so each test
    // starts by resetting them. With data_location at "key" the selection file is looked for in
    // keydata, which must exist before a window can save there.
    SelectionRig() {
        forms::app().reset();
        common::reset_data_context();
        common::reset_chart_request();
        common::program_folder = folder.path().string();
        common::data_location = "key";
        std::filesystem::create_directory(folder / "keydata");
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        window_open = false;
    }
    ~SelectionRig() override {
        common::reset_chart_request();
        common::reset_data_context();
        forms::app().reset();
    }
    std::string saved() const { return folder.read("keydata/krtest.ctl"); }
};

TEST_F(SelectionRig, OpenFlagHelpKeyAndSeriesNumbersComeFromTheKind) {
    // The first line is the count of saved selections and the others are their series numbers: two
    // of them, series 1 and 4.
    folder.write("keydata/krtest.ctl", " 2 \r\n 1 \r\n 4 \r\n");
    TwoGroupPlots plots;
    plots.form().show();

    EXPECT_TRUE(window_open);
    EXPECT_EQ(plots.form().caption(), "Key Ratio Test Graphs");
    EXPECT_EQ(plots.form().link_topic(), "KRTestPlotsHelp");
    EXPECT_EQ(plots.vaSpread1().text(0, 0), "Key Ratio");
    EXPECT_EQ(plots.vaSpread1().text(0, 4), "\nGROUP B");
    EXPECT_EQ(plots.vaSpread1().text(0, 5), "Ratio 3");
    const int series[] = {0, 1, 2, 0, 3, 4, 5};
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(plots.series_of_row(row), series[row - 1]) << row;
    // Series 1 and 4 read back onto rows 2 and 6, past the title row.
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(plots.ticked(row), row == 2 || row == 6) << row;

    // Row 7 is series 5. With series 1 unticked next, the ticks left are rows 6 and 7, so the
    // request must list series 4 and 5 in row order, closed up from entry 1.
    plots.vaSpread1().user_click(1, 7);
    plots.vaSpread1().user_click(1, 2);  // untick series 1
    ASSERT_TRUE(plots.Command2().user_click());
    EXPECT_TRUE(plots.requested);
    EXPECT_EQ(common::graph_series_count, 2);
    EXPECT_EQ(common::graph_series[1], 4);
    EXPECT_EQ(common::graph_series[2], 5);
    EXPECT_EQ(common::graph_mode, common::chart_kind::key_ratio_lines);
    EXPECT_EQ(common::graph_title, "Test Ratio Graphs");

    // The ticks are written when the window unloads, so the file can be compared only after this
    // call.
    plots.form().unload();
    EXPECT_FALSE(window_open);
    EXPECT_BYTES_EQ(" 2 \r\n 4 \r\n 5 \r\n", saved());
}

TEST_F(SelectionRig, RefusalsAndAFailedSaveSpeakUnderTheProgramsTitle) {
    TwoGroupPlots plots;
    plots.form().show();
    // No selection file was written for this test, so the window opens without ticks and the
    // button has nothing to chart.
    user.answer_when(common::no_graphs_selected_message, dialogs::Answer::OK);
    ASSERT_TRUE(plots.Command2().user_click());
    EXPECT_FALSE(plots.requested);

    // The keydata folder gone: the ticks cannot be kept, the window closes.
    std::filesystem::remove_all(folder / "keydata");
    user.answer_when("The graph selections could not be saved", dialogs::Answer::OK);
    plots.form().unload();
    EXPECT_FALSE(window_open);

    // One box for the refused request and one for the failed save, both under the title the kind
    // supplies.
    ASSERT_EQ(user.boxes().size(), 2u);
    for (const auto& box : user.boxes()) {
        EXPECT_EQ(box.box.title, kSelectionTitle) << box.box.text;
        EXPECT_EQ(box.box.icon, dialogs::Icon::Exclamation);
    }
}

}  // namespace
}  // namespace tessaly::test
