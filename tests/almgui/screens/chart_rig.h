/*
 * Lets a test ask for a chart as the selection screens do and then look at what was drawn, printed
 * or opened in help. Data travels as text from income_grf or kSevenShocks through scenario_file
 * into ALM01, while request_income fills the graph globals that describe the chart. window() and
 * chart() then reach the resulting window. SetUp must install the fake renderer and printers
 * before the main window is built, and TearDown destroys the chart window before the renderer is
 * withdrawn.
 */
#pragma once
// The real main window with every screen installed over a program folder of
// one scenario, a drawing-free chart renderer and two recording printers:
// for the chart window and the chart selections that open it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "almgui/core/window_registry.h"
#include "almgui/output/chart_window.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/statement/screen_rules.h"
#include "common/chart_window.h"
#include "common/select_printer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {


// Draws nothing; says what it was asked to print.
class FakeRenderer : public chart::Renderer {
public:
    int renders = 0;
    // Holds the setting of the latest render, not of every render so far.
    bool monochrome_seen = false;
    void paint(const chart::Chart&, void*, double, double, double, double) override {}
    bool copy_to_clipboard(const chart::Chart&, int, int) override {
        ++copies;
        return true;
    }
    std::vector<std::uint32_t> render(const chart::Chart& c, int w, int h) override {
        ++renders;
        monochrome_seen = c.monochrome();
        // Returns w * h pixels with all bits set. Both sizes are widened before the
        // multiplication, so a large page does not overflow int.
        return std::vector<std::uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFFFFu);
    }
    int copies = 0;
};

// The first line gives the number of pairs that follow, one shock and one value to a line.
inline const char* const kSevenShocks =
    "7\r\n-300,-12.5\r\n-200,-8.25\r\n-100,-4\r\n0,0\r\n100,3.5\r\n200,7\r\n300,10.75\r\n";

// Record r, value v of income.grf holds r * 100 + v, so a read from the
// wrong record or place shows in the value.
inline std::string income_grf() {
    // A title line comes before six records of six values. Record 2, value 5 is 205, so a reader
    // that swapped the two would show 502.
    std::string out = "Rate shock of +200 basis points\r\n";
    for (int r = 1; r <= 6; ++r) {
        for (int v = 1; v <= 6; ++v) out += " " + std::to_string(r * 100 + v) + " ";
        out += "\r\n";
    }
    return out;
}

class ChartRig : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        reset_program_state();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        help::stand_in().clear();
        app_title = edition_title(false);
        dialogs::set_default_title(app_title);
        program_folder = dir.path().string();
        scenario_folders[1] = "ALM01";
        scenario_names[1] = "Budget";
        last_scenario_index = 1;
        current_scenario = 1;
        data_location = "alm";
        std::filesystem::create_directory(dir / "ALM01");
        laser = std::make_shared<print::RecordingPrinter>("Office Laser");
        inkjet = std::make_shared<print::RecordingPrinter>("Desk Inkjet");
        print::printers().reset({laser, inkjet});
        // The renderer is a member handed over by address, so TearDown sets it back to null before
        // the fixture goes.
        chart::set_renderer(&renderer);
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), false);
        install_screens();
        install_main_window_commands(*main);
        // Room for the whole chart window: a child larger than the MDI area
        // is fitted into it and scrolls.
        main->move(0, 0, 1600 * 15, 1200 * 15);
        main->show();
    }
    void TearDown() override {
        destroy_chart_window();
        main.reset();
        chart::set_renderer(nullptr);
        print::printers().clear();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        help::stand_in().clear();
        reset_program_state();
        forms::app().reset();
    }

    void scenario_file(const std::string& name, const std::string& bytes) { dir.write("ALM01/" + name, bytes); }
    forms::MenuItem& item(const char* name) { return main->menu().item(name); }
    common::AlmGraph& window() { return chart_window(); }
    const chart::Chart& chart() { return chart_window().chart(); }
    int help_context_now() {
        // Empties the log first, so an old call cannot pass for the answer to this click; -1 means
        // the click asked for no help.
        help::stand_in().clear();
        EXPECT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
        return help::stand_in().calls().empty() ? -1 : help::stand_in().calls().back().context;
    }
    // What the user does in the printer choice: a printer's name, or Cancel.
    void choose_printer(std::optional<std::string> name) {
        // Queued before the action that opens the printer choice. The name is captured by value
        // because the script runs later, after this call has returned.
        forms::app().script_modal("SelectPrinter", [name](forms::Form& f) {
            auto& d = dynamic_cast<common::SelectPrinter&>(f);
            if (!name) {
                d.Command2.user_click();
                return;
            }
            // A name that matches no printer leaves the list's own selection in place, and
            // Command1 is still clicked.
            for (int i = 0; i < d.List1.list_count(); ++i)
                if (d.List1.list(i) == *name) d.List1.user_select(i);
            d.Command1.user_click();
        });
    }
    // Sets the globals alone and opens nothing; a test that reads the data must also write
    // income.grf.
    void request_income(Integer mode, std::vector<Integer> series) {
        graph_mode = mode;
        graph_title = "Income Statement Graphs";
        graph_axis_title = "Income ($000s)";
        graph_file_name = "income.grf";
        graph_footnote = "Rate shock of +200 basis points\n* = Shocked Income";
        const char* labels[] = {"Year 1", "Year 1*", "Year 2*", "Year 3*", "Year 4*", "Year 5*"};
        // The axis labels are stored from index 0, while the legends and series below start at 1,
        // which is why lines[0] is blank.
        for (int j = 0; j < 6; ++j) graph_x_labels[static_cast<size_t>(j)] = labels[j];
        const char* lines[] = {"",
                               "Loan Interest Income",
                               "Investment Interest Income",
                               "Total Interest Income",
                               "Dividend & Interest Expense",
                               "Net Interest Income (NII)",
                               "Net Income(NI)"};
        for (int n = 1; n <= 6; ++n) graph_series_legend[static_cast<size_t>(n)] = lines[n];
        graph_series_count = static_cast<Integer>(series.size());
        // Series {3, 5} puts 3 in slot 1 and 5 in slot 2, with a count of 2. Slots past the count
        // keep their old contents.
        for (size_t i = 0; i < series.size(); ++i) graph_series[i + 1] = series[i];
    }

    test::TempDir dir;
    dialogs::ScriptedUser user;
    FakeRenderer renderer;
    std::shared_ptr<print::RecordingPrinter> laser, inkjet;
    std::unique_ptr<forms::Form> main;
};

}  // namespace tessaly::alm
