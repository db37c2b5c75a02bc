#include "almgui/output/report_viewer_window.h"

#include <gtest/gtest.h>

#include "almgui/core/window_registry.h"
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
    EXPECT_TRUE(alm::show_window("TextControl"));
    EXPECT_EQ(rig.user.boxes().size(), 1u);

    // Once the run has written it, the same item shows it without a word.
    rig.scenario_file("almexec.rpt", "\\W80 \r\n\\CExecutive Summary\\c\r\nline one\r\n");
    rig.user.clear_log();
    EXPECT_TRUE(alm::show_window("TextControl"));
    EXPECT_TRUE(rig.user.boxes().empty());
    alm::clear_screen_modules();
}

}  // namespace
}  // namespace tessaly::test
