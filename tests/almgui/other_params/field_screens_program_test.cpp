// The screens of fields and switches and the 14B and 14C grids in the
// program: Help from each, and Print Data of the unsaved screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "almgui/output/input_report.h"
#include "almgui/output/report_printing.h"
#include "almgui/shell/analysis_run.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "platform/library/library.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "tests/almgui/other_params/field_screen_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;

// Runs the field and switch screens inside the whole program, to check what the help icon, the
// run, the save-all and the print icon do with them. Menu picks or window names open a screen,
// typed values or clicks leave it changed, and the test then compares the program-level copies
// with the scenario's own files under ALM01. Set-up restarts the rig as a bank, which also
// rewrites the fixture files. A test that needs the credit union edition calls restart_in itself,
// and that drops the open screens first.
class FieldScreensProgram : public test_rig::FieldScreenRig {
protected:
    void SetUp() override {
        FieldScreenRig::SetUp();
        restart_in(true);
    }
};

// The loop closes no window, so each pick has to make its own window the active child on top of
// those already open. The help icon must then follow the active window: after Part 10B and Part
// 11B are both open, the second click has to give 1120, not 1020.
TEST_F(FieldScreensProgram, HelpFromEachWindowGivesItsTopic) {
    struct Topic {
        const char* item;
        int context;
    };
    for (const Topic& t : {Topic{"enter_part10b", 1020}, Topic{"enter_part11b", 1120}, Topic{"enter_part11c", 1130},
                           Topic{"enter_NEV_suptest_flg", 3230}, Topic{"enter_part14b_bank", 1160}}) {
        SCOPED_TRACE(t.item);
        pick(t.item);
        ASSERT_NE(main->active_child(), nullptr);
        // Emptied before each click, so that back() below can only be a call made by this click.
        help::stand_in().clear();
        ASSERT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
        ASSERT_FALSE(help::stand_in().calls().empty());
        EXPECT_EQ(help::stand_in().calls().back().context, t.context);
    }
    // The 14C grid is reached by its window name here, not by a menu pick, and must give its own
    // topic all the same.
    ASSERT_TRUE(show_window("AdjustCapital"));
    help::stand_in().clear();
    ASSERT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
    ASSERT_FALSE(help::stand_in().calls().empty());
    EXPECT_EQ(help::stand_in().calls().back().context, 1170);
    help::stand_in().clear();
}

// ---- The run and the save-all ----------------------------------------------------------

TEST_F(FieldScreensProgram, TheRunTakesTheUnsaved10B11BAnd11C_TheSaveAllWritesThemInBothEditions) {
    // The fixture starts as a bank, so both passes restart the rig to get their edition and fresh
    // fixture files.
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        restart_in(bank);
        std::filesystem::create_directories(dir / "temp");
        CertificateWithdrawal& withdrawal = open_10b();
        ASSERT_TRUE(withdrawal.trigger(WithdrawalBlock::NoShock).user_enter("90"));
        // With no file, 11B shows No and 11C shows Yes, so Yes here and No below are both real
        // changes. The two files have opposite senses, which is why both end up holding 1.
        ASSERT_TRUE(open_switch(Screen::rsf_override).choice().yes->user_click());
        ASSERT_TRUE(open_switch(Screen::Market_risk).choice().no->user_click());

        Integer status = 0;
        // The run writes the unsaved values to copies in the program directory. The ALM01 files
        // and the changed flags stay as they were, so the save-all below still has these parts to
        // write.
        save_changed_for_run(status);
        EXPECT_EQ(status, 0);
        // The first line is the no-shock trigger: 150 in the fixture, 90 after the entry. Four
        // characters cover "90" and its line end.
        EXPECT_EQ(dir.read("certwith.dat").substr(0, 4), "90\r\n");
        EXPECT_EQ(dir.read("rateshok.dat"), "1\r\n");
        EXPECT_EQ(dir.read("risk.dat"), "1\r\n");
        EXPECT_EQ(scenario("certwith.dat"), test_rig::certwith_fixture) << "the run writes only the copies";
        EXPECT_TRUE(part_changed[Screen::rsf_override]);

        // Unlike the run, this writes the scenario's files and clears the changed flags.
        save_all_changed(status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(scenario("certwith.dat").substr(0, 4), "90\r\n");
        EXPECT_EQ(scenario("rateshok.dat"), "1\r\n");
        EXPECT_EQ(scenario("risk.dat"), "1\r\n");
        for (Screen id : {Screen::Withdrawal_of_CERTS, Screen::rsf_override, Screen::Market_risk})
            EXPECT_FALSE(part_changed[id]);
        // The copies go so that the second pass can't read those of the first. The two switch
        // files in ALM01 must go as well: restart_in doesn't rewrite them, and a leftover 1 would
        // open 11B on Yes, leaving the click nothing to change.
        for (const char* name : {"certwith.dat", "rateshok.dat", "risk.dat"}) std::filesystem::remove(dir / name);
        std::filesystem::remove(dir / "ALM01" / "rateshok.dat");
        std::filesystem::remove(dir / "ALM01" / "risk.dat");
    }
}

// ---- Print Data ---------------------------------------------------------------------------

struct PrintCase {
    const char* name;
    const char* window;
    const char* entry;
    // The temporary file in the program directory that carries the unsaved screen to the
    // formatter.
    const char* copy;
    // The scenario's file in ALM01, which printing must neither change nor create.
    const char* data_file;
    // Opens the screen and leaves an unsaved change on it.
    std::function<void()> change;
    const char* expected_copy;
};

class FieldPrintData : public FieldScreensProgram, public ::testing::WithParamInterface<PrintCase> {
protected:
    void SetUp() override {
        FieldScreensProgram::SetUp();
        print::RecordingPrinter::Options o;
        o.skip_blank_text = true;
        // The name has to match the one the scripted chooser answers with, or the print wouldn't
        // reach this printer.
        printer = std::make_shared<print::RecordingPrinter>("Desk Inkjet", o);
        print::printers().reset({printer});
        set_printer_chooser(&chooser);
        library::set_loader(&formatter);
        dir.write("pageno.ctl", " 0 \r\n");
        dir.write("shading.ctl", " 0 \r\n");
        dir.write("rptprntr.ctl", " 0 \r\n");
        dir.write("fontname.ctl", "SansMono\r\n");
    }
    // The program holds plain pointers to the chooser and the formatter, which are members of this
    // fixture. They are unhooked here, before the fixture and its members are destroyed.
    void TearDown() override {
        library::set_loader(nullptr);
        set_printer_chooser(nullptr);
        print::printers().clear();
        FieldScreensProgram::TearDown();
    }
    std::shared_ptr<print::RecordingPrinter> printer;
    ScriptedPrinterChooser chooser{std::string("Desk Inkjet")};
    library::FakeLoader formatter;
};

TEST_P(FieldPrintData, TheUnsavedScreenIsPrintedFromItsCopy_TheDataFileStays) {
    const PrintCase& c = GetParam();
    ASSERT_TRUE(show_window(c.window));
    const std::filesystem::path data = dir / "ALM01" / c.data_file;
    // The rig writes no rateshok.dat or risk.dat, so for 11B and 11C the check is that printing
    // doesn't bring the file into being.
    const bool had_file = std::filesystem::exists(data);
    const std::string saved = had_file ? scenario(c.data_file) : std::string();
    c.change();
    std::string copy;
    formatter.add(formatter_library, c.entry, [&](std::string*) {
        copy = dir.read(c.copy);
        dir.write("temp.out", "\\W80 \r\n" + copy);
    });
    ASSERT_TRUE(main->get<forms::ThreeDButton>("print_icon").user_click());
    // The streamed text is evaluated only when the check fails, and then there is at least one box
    // to quote.
    EXPECT_TRUE(user.boxes().empty()) << user.texts()[0];
    ASSERT_EQ(formatter.calls().size(), 1u);
    EXPECT_EQ(copy, c.expected_copy);
    EXPECT_EQ(printer->pages_sent(), 1);
    EXPECT_EQ(std::filesystem::exists(data), had_file);
    if (had_file) {
        EXPECT_EQ(scenario(c.data_file), saved);
    }
    // Printing isn't saving: the part must still count as changed.
    EXPECT_TRUE(part_changed[*screen_of(c.window)]);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FieldPrintData,
    ::testing::Values(
        PrintCase{"Part10B", "Withdrawal_of_CERTS", "other_rpt_b", "certwith.tmp", "certwith.dat",
                  [] {
                      // The window is already open when this runs. A failed ASSERT leaves just the
                      // lambda, and ASSERT needs a void function, which the type of the change
                      // field gives it.
                      CertificateWithdrawal* s = open_certificate_withdrawal();
                      ASSERT_NE(s, nullptr);
                      // The shocked block is the second group of seven lines, so its trigger is
                      // the eighth line: 0 in the fixture, 275 in the copy.
                      ASSERT_TRUE(s->trigger(WithdrawalBlock::Shocked).user_enter("275"));
                  },
                  "150\r\n3\r\n1.3\r\n2.0\r\n0.5\r\n0.0\r\n10.0\r\n275\r\n12\r\n4.0\r\n3.3\r\n100.0\r\n0.0\r\n7.8\r\n"},
        PrintCase{"Part11B", "rsf_override", "fmv_rpt_b", "rateshok.tmp", "rateshok.dat",
                  [] {
                      NevSwitchScreen* s = open_nev_switch(Screen::rsf_override);
                      ASSERT_NE(s, nullptr);
                      ASSERT_TRUE(s->choice().yes->user_click());
                  },
                  "1\r\n"},
        PrintCase{"Part11C", "Market_risk", "fmv_rpt_c", "risk.tmp", "risk.dat",
                  [] {
                      NevSwitchScreen* s = open_nev_switch(Screen::Market_risk);
                      ASSERT_NE(s, nullptr);
                      ASSERT_TRUE(s->choice().no->user_click());
                  },
                  "1\r\n"},
        PrintCase{"Part14B", "Valuation", "valuation_rpt", "valuaton.tmp", "valuaton.dat",
                  [] { open_param_screen("Valuation")->grid().user_enter(2, 1, "9.99"); },
                  " 1 \r\n9.99\r\n3000\r\n0.4\r\n\r\n\r\n"},
        PrintCase{"Part14C", "AdjustCapital", "adjust_rpt", "adjust.tmp", "adjust.dat",
                  [] { open_param_screen("AdjustCapital")->grid().user_enter(2, 9, "-4"); },
                  "1\r\n2\r\n3\r\n4\r\n-4\r\n6\r\n7\r\n8\r\n"}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaly::alm
