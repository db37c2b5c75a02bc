/*
 * Checks that the help viewer finds a topic's page by help file name and context number, shows
 * every page in the same window, and reports failure for a topic it cannot find.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>

#include "platform/help/help.h"
#include "platform/qt/help_qt.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::qtui {
namespace {

void ensure_help_app() { test::ensure_qt_app(); }

TEST(QtHelp, ShowsTheContextPageInOneWindowAndRefusesUnknownTopics) {
    ensure_help_app();
    test::TempDir dir;
    std::filesystem::create_directories(dir / "almhelp");
    dir.write("almhelp/2300.html", "<html><head><title>Income Lines</title></head><body>Tick lines</body></html>");
    dir.write("almhelp/10.html", "<html><head><title>Date of Run</title></head><body>Dates</body></html>");
    // The folder given is the root: "almhelp.chm" with 2300 leads to almhelp/2300.html below it,
    // so the pages are written first.
    install_help_viewer({dir.path()});
    EXPECT_TRUE(help::show_help("almhelp.chm", 2300));
    QWidget* first = help_window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "Income Lines");
    EXPECT_TRUE(help::show_help("almhelp.chm", 10));
    // The same window is used again, with only its page and title changed.
    EXPECT_EQ(help_window(), first);
    EXPECT_EQ(first->windowTitle(), "Date of Run");
    EXPECT_TRUE(static_cast<QTextBrowser*>(first)->toPlainText().contains("Dates"));
    // No page and no index anywhere: nothing shown, and the caller is told.
    EXPECT_FALSE(help::show_help("keyhelp.chm", 1));
    uninstall_help_viewer();
    EXPECT_EQ(help_window(), nullptr);
}

}  // namespace
}  // namespace tessaly::qtui
