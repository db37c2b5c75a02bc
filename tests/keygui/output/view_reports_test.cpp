// The View Reports items of Ostrina's main window: each shows the Report
// Editor on its report of the key data at 125 %, through the viewer's row of
// the screen list; an open viewer keeps the report it shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/report_viewer.h"
#include "keygui/output/key_report_viewer.h"
#include "keygui/screens/screen_list.h"
#include "keygui/analysis/key_analysis.h"
#include "keygui/shell/main_menu.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/richtext/rtf_reader.h"
#include "tests/keygui/output/key_output_rig.h"

namespace tessaly::test {
namespace {

struct ViewReports : KeyOutputRig {
    forms::Form main{"mainkr", forms::FormKind::MdiMain};

    ViewReports() {
        forms::screen().set_size(1024 * 15, 768 * 15);
        key::install_key_screens();
        key::build_key_main_menu(main.menu());
        main.show();
    }
    ~ViewReports() {
        if (common::TextControl* v = key::key_report_viewer(); v && v->loaded()) v->unload();
        main.unload();
    }
    bool click(const std::string& item) { return main.menu().item(item).user_click(); }
    common::TextControl& viewer() { return *key::key_report_viewer(); }
    std::string shown_text() { return viewer().TXTextControl1.control().text(); }
};

TEST(KeyViewReports, EveryItemShowsItsReportOfTheKeyDataAt125Percent) {
    struct Case {
        const char* item;
        const char* file;  // as the engine writes it
    };
    const Case cases[] = {
        {"view_key_ratios", "krpage2.rpt"}, {"view_key_ratio_inputs", "krpage1.rpt"},
        {"view_ytd_income", "ytdinc.rpt"},  {"view_loansal", "loansal.rpt"},
        {"view_hist_alm", "histalm.rpt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ViewReports t;
        t.key_file(c.file, std::string("\\A\\CReport ") + c.file + "\\c\r\nFirst line\r\nLast line of " + c.file +
                               "\r\n");
        ASSERT_TRUE(t.click(c.item));
        ASSERT_NE(key::key_report_viewer(), nullptr);
        ASSERT_TRUE(t.viewer().loaded());
        EXPECT_EQ(t.viewer().caption(), "Report Editor");
        EXPECT_EQ(t.viewer().TXTextControl1.control().zoom(), 125);
        const std::string text = t.shown_text();
        EXPECT_NE(text.find(std::string("Report ") + c.file), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("Last line of ") + c.file), std::string::npos) << text;
        // The key-ratio page of layout A.
        EXPECT_EQ(t.viewer().TXTextControl1.control().page().margin_left, 1123);
    }
}

TEST(KeyViewReports, OpenViewerKeepsItsReportUntilClosedAndOpenedAgain) {
    ViewReports t;
    t.key_file("krpage2.rpt", "\\PKey ratios\r\n");
    t.key_file("krpage1.rpt", "\\PKey ratio inputs\r\n");
    ASSERT_TRUE(t.click("view_key_ratios"));
    ASSERT_TRUE(t.click("view_key_ratio_inputs"));
    EXPECT_EQ(t.shown_text(), "Key ratios");
    t.viewer().unload();
    ASSERT_TRUE(t.click("view_key_ratio_inputs"));
    EXPECT_EQ(t.shown_text(), "Key ratio inputs");
}

TEST(KeyViewReports, ReportNotWrittenYet_SaysToRunAnAnalysisAndStaysClosed) {
    ViewReports t;
    t.user.answer_when("Report HISTALM.RPT is Missing. Run an Analysis before Viewing Reports.",
                       dialogs::Answer::OK);
    ASSERT_TRUE(t.click("view_hist_alm"));
    EXPECT_FALSE(t.viewer().loaded());
    EXPECT_EQ(t.user.pending_answers(), 0u);
}

// A new user's road: the shipped key data, Analyze from the menu bar with the
// stand-in key-ratio engine copied into the program folder (as start-ostrina
// copies it), then every View Reports item of the menu table. Each must find
// the report the run left in keydata (no "is Missing" box: the rig fails on
// any unexpected box) and convert it whole into rich text.
TEST(KeyViewReports, AfterAnalyzeOfTheShippedKeyDataEveryViewReportsItemShowsItsReport) {
    namespace fs = std::filesystem;
    ViewReports t;
    t.lay_shipped_key_data(SHIPPED_DEFAULTS, KEY_ENGINES_FOLDER);
    library::DlLoader loader(t.folder.path());
    loader.set_search_folders({t.folder.path()});
    library::set_loader(&loader);

    ASSERT_TRUE(t.click("analysis"));
    library::set_loader(nullptr);
    ASSERT_TRUE(fs::exists(t.folder / "keydata" / "donekey.rpt")) << "the run did not complete";

    int items = 0;
    for (const key::KeyMenuEntry& e : key::key_menu_table()) {
        if (e.report.empty()) continue;
        SCOPED_TRACE(std::string(e.name));
        ++items;
        if (common::TextControl* v = key::key_report_viewer(); v && v->loaded()) v->unload();
        ASSERT_TRUE(t.click(std::string(e.name)));
        ASSERT_NE(key::key_report_viewer(), nullptr);
        ASSERT_TRUE(t.viewer().loaded());
        const std::string text = t.shown_text();
        // Every stand-in report opens on its statement date and ends with the
        // figures of the key data, never an empty page.
        EXPECT_NE(text.find("Dec-24"), std::string::npos) << text;
        // The shipped ident.dat is blank until the user fills it in; every
        // other input the report names comes from the shipped key data.
        std::string inputs = text;
        inputs.erase(0, inputs.find("Institution name not supplied") + 29);
        EXPECT_EQ(inputs.find("not supplied"), std::string::npos) << text;
        const std::string rtf = t.temp_rtf();
        EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
        EXPECT_NO_THROW(richtext::parse_rtf(rtf));
    }
    EXPECT_EQ(items, 5);
}

}  // namespace
}  // namespace tessaly::test
