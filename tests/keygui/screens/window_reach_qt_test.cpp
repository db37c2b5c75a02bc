// Every window of Ostrina on a 1366x768 screen, in the real windows
// (offscreen), on the shipped key data: each window of the program's list,
// opened as its menu item opens it, lies inside its room, every control it
// shows is in view or under a scroll bar, and every grid row and column
// comes into view.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "keygui/screens/screen_list.h"
#include "platform/forms/forms.h"
#include "platform/qt/forms_qt.h"
#include "tests/support/ostrina_windows.h"
#include "tests/support/window_reach.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// Ostrina's main window on the shipped key data, maximized on this
// process's 1366x768 screen.
class KeyWindows1366 : public OstrinaWindows {
protected:
    void SetUp() override {
        if (!ensure_qt_screen(1366, 768)) GTEST_SKIP() << "this process's screen is not 1366x768";
        start({.maximized = true});
    }
    forms::Form& open(key::KeyWindow window) {
        for (const key::KeyScreenModule& m : key::key_screen_modules())
            if (m.window == window && m.open) m.open();
        settle();
        forms::Form* f = forms::app().find_form(key::key_window_info(window).name);
        EXPECT_TRUE(f && f->visible()) << key::key_window_info(window).name;
        return *f;
    }
    static forms::CommandButton& button(forms::Form& f, const std::string& caption) {
        for (const auto& c : f.controls())
            if (auto* b = dynamic_cast<forms::CommandButton*>(c.get()); b && b->caption() == caption) return *b;
        throw std::out_of_range(caption);
    }
};

TEST_F(KeyWindows1366, EveryWindowShowsOrScrollsToEveryControlAndGridCell) {
    int windows = 0, scrolled = 0;
    for (const key::KeyScreenModule& m : key::key_screen_modules()) {
        if (!m.open) continue;
        for (const WindowReach& r : reach_windows_opened_by(m.open)) {
            ++windows;
            if (r.scrolls) ++scrolled;
            std::cout << "[ostrina] " << r.summary() << "\n";
            EXPECT_TRUE(r.reached()) << r.summary();
        }
        close_all();
    }
    std::cout << "[ostrina] " << windows << " windows, " << scrolled << " with scroll bars\n";
    EXPECT_GT(windows, 15);
}

// Part 1 open beside Part 5: the transfer dialog that Part 5 opened closes
// and Part 5, with the figures it may have taken, is the window in front,
// not Part 1, which the MDI area would pick as the first one opened.
TEST_F(KeyWindows1366, TheTransferDialogClosesToThePart5ThatOpenedIt) {
    // The transfer lists the workbench's scenarios.
    fs::copy_file(shipped_program_folder() / "scenario.ctl", rig->folder / "scenario.ctl",
                  fs::copy_options::overwrite_existing);
    forms::Form& part1 = open(key::KeyWindow::Key_financial);
    forms::Form& part5 = open(key::KeyWindow::HistoricalALM);
    ASSERT_TRUE(button(part5, "Transfer &NII && NEV Results").user_click());
    settle();
    forms::Form* transfer = forms::app().find_form(key::key_window_info(key::KeyWindow::TransferHistToKey).name);
    ASSERT_TRUE(transfer && transfer->visible())
        << (rig->user.boxes().empty() ? std::string("no box") : rig->user.boxes().back().box.text);
    EXPECT_EQ(transfer->owner(), &part5);
    EXPECT_EQ(qtui::mdi_area()->activeSubWindow(), qtui::window_of(*transfer));
    ASSERT_TRUE(button(*transfer, "&Close").user_click());
    settle();
    EXPECT_FALSE(transfer->visible());
    EXPECT_EQ(forms::app().main_form()->active_child(), &part5);
    EXPECT_EQ(qtui::mdi_area()->activeSubWindow(), qtui::window_of(part5));
    EXPECT_NE(qtui::mdi_area()->activeSubWindow(), qtui::window_of(part1));
}

}  // namespace
}  // namespace tessaly::test
