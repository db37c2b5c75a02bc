/*
 * Drives the report viewer the way the menu does: a test puts a file name in the global
 * alm::report_file_name and calls show_window, which shows that report, says that it is missing,
 * or asks before dropping an edited one. When the analyst refuses, the global is set back to the
 * report still on show. Answers are scripted through rig.user, and its log of boxes proves whether
 * a question was asked. The viewer module must be installed before the window is shown, and each
 * test clears the modules at its end.
 */
#include "almgui/output/report_viewer_window.h"

#include <gtest/gtest.h>

#include "almgui/core/program_state.h"
#include "almgui/core/window_registry.h"
#include "common/report_viewer.h"
#include "tests/almgui/output/output_rig.h"

namespace tessaly::test {
namespace {

TEST(ReportViewerWindow, MenuShowsTheChosenReportAndSaysSoWhenItIsMissing) {
    OutputRig rig;
    alm::install_screen_module(alm::report_viewer_module());
    ASSERT_TRUE(alm::is_window_registered("TextControl"));

    alm::report_file_name = "almexec.rpt";
    rig.user.answer_when("Report almexec.rpt is Missing. Run an Analysis before Viewing Reports.",
                         dialogs::Answer::OK);
    // The call succeeds even without a report to show, so the message box is the only sign that
    // the file is missing.
    EXPECT_TRUE(alm::show_window("TextControl"));
    EXPECT_EQ(rig.user.boxes().size(), 1u);

    // Once the run has written it, the same item shows it without a word.
    rig.scenario_file("almexec.rpt", "\\W80 \r\n\\CExecutive Summary\\c\r\nline one\r\n");
    rig.user.clear_log();
    EXPECT_TRUE(alm::show_window("TextControl"));
    EXPECT_TRUE(rig.user.boxes().empty());
    alm::clear_screen_modules();
}

// The menu's choice replaces the report on show; an edited one only after the
// analyst agreed to drop the edits.
TEST(ReportViewerWindow, EditedReportIsReplacedOnlyAfterYes) {
    OutputRig rig;
    alm::app_title = "CU/Tessaly";
    alm::install_screen_module(alm::report_viewer_module());
    rig.scenario_file("almexec.rpt", "\\W80 \r\nExecutive Summary\r\n");
    rig.scenario_file("almgap.rpt", "\\W80 \r\nGap Report\r\n");
    forms::Form* shown = nullptr;
    // Looks the form up afresh on each call and leaves it in shown, so text() must have run before
    // shown is dereferenced below.
    auto text = [&] {
        shown = forms::app().find_form("TextControl");
        return dynamic_cast<common::TextControl&>(*shown).TXTextControl1.control().text();
    };

    alm::report_file_name = "almexec.rpt";
    ASSERT_TRUE(alm::show_window("TextControl"));
    alm::report_file_name = "almgap.rpt";
    ASSERT_TRUE(alm::show_window("TextControl"));
    EXPECT_TRUE(rig.user.boxes().empty()) << "an unedited report gives way without a word";
    EXPECT_NE(text().find("Gap Report"), std::string::npos);

    auto& control = dynamic_cast<common::TextControl&>(*shown).TXTextControl1.control();
    // An empty selection at the start makes the typing an insertion: "Gap Report" stays in the
    // text and can be looked for after the refusal.
    control.set_selection(0, 0);
    ASSERT_TRUE(control.type_text("Reviewed. "));
    const std::string question = alm::viewer_replace_question("almgap.rpt", "almexec.rpt");
    EXPECT_EQ(question,
              "The report almgap.rpt has been changed in the Report Editor.\n"
              "Show almexec.rpt in its place and discard the changes?");

    rig.user.answer_when(question, dialogs::Answer::No);
    alm::report_file_name = "almexec.rpt";
    ASSERT_TRUE(alm::show_window("TextControl"));
    ASSERT_EQ(rig.user.boxes().size(), 1u);
    EXPECT_EQ(rig.user.boxes()[0].box.buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(rig.user.boxes()[0].shown_title, alm::app_title);
    EXPECT_NE(text().find("Reviewed. "), std::string::npos) << "No keeps the edited document: " << text();
    EXPECT_NE(text().find("Gap Report"), std::string::npos) << text();
    EXPECT_EQ(alm::report_file_name, "almgap.rpt") << "help and print go by the report on show";

    rig.user.answer_when(question, dialogs::Answer::Yes);
    alm::report_file_name = "almexec.rpt";
    ASSERT_TRUE(alm::show_window("TextControl"));
    // The log was not cleared, so this is one box for No and one for Yes.
    EXPECT_EQ(rig.user.boxes().size(), 2u);
    EXPECT_NE(text().find("Executive Summary"), std::string::npos);
    // The new report starts unedited, so a further choice from the menu would replace it without
    // asking.
    EXPECT_FALSE(control.modified());
    alm::clear_screen_modules();
}

}  // namespace
}  // namespace tessaly::test
