// Every grid of the workbench as the user sees it in the real windows
// (offscreen), in both editions, on screens of 1366x768 and 1600x1200: all
// rows and columns within view or within reach of a bar, every heading
// whole, and a real click on every check box leaving one tick per row of
// switches in view with no sideways jump.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <iostream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "almgui/screens/screen_list.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/qt/forms_qt.h"
#include "tests/support/grids_shown.h"
#include "tests/support/palvera_windows.h"

using namespace tessaly;

namespace grids_shown_test {

struct Setting {
    bool bank;
    int width, height;  // the screen, pixels
};

void PrintTo(const Setting& s, std::ostream* os) {
    *os << (s.bank ? "bank " : "credit union ") << s.width << "x" << s.height;
}

// What one walk through every window the screen list opens finds, on one
// setting: per window, its grids as shown and its caption, then a real click
// on every check box of its grids (the clicks after the looks, so that the
// looks are those of a window as it opens).
struct Walk {
    int grids = 0, windows = 0, check_grids = 0, clicks = 0;
    std::vector<std::string> shown_faults, caption_faults, click_faults;
};

// Palvera's main window on a copy of the shipped program folder, the sample
// scenario current, every screen installed, on a screen of the setting's size.
// Opening every window is most of what a case costs, so a setting's windows
// are walked once, by the first of its cases to run, and every case then
// judges what that walk found: the program starts once per setting.
class GridsShown : public test::PalveraWindows, public ::testing::WithParamInterface<Setting> {
protected:
    const Walk& walk() {
        static std::map<std::tuple<bool, int, int>, Walk> walks;
        const Setting& s = GetParam();
        const auto key = std::make_tuple(s.bank, s.width, s.height);
        if (const auto it = walks.find(key); it != walks.end()) return it->second;
        start({.bank = s.bank, .width = s.width, .height = s.height});
        // A main window that did not come up has failed this case; the walk
        // finds nothing, so the setting's other cases fail too.
        return walks.emplace(key, HasFatalFailure() ? Walk{} : walk_every_window()).first->second;
    }

private:
    Walk walk_every_window() {
        Walk w;
        for (const alm::ScreenModule& m : alm::screen_modules()) {
            if (!m.open) continue;
            m.open();
            settle();
            std::vector<grid::Sheet*> grids;
            for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms())) {
                if (f->is_mdi_main() || !f->loaded()) continue;
                for (const auto& c : f->controls())
                    if (auto* g = dynamic_cast<grid::Sheet*>(c.get());
                        g && qtui::widget_of(*g) && qtui::widget_of(*g)->isVisible())
                        grids.push_back(g);
                caption_faults_of(*f, w);
            }
            for (grid::Sheet* g : grids) {
                ++w.grids;
                for (const std::string& f : test::grid_shown_faults(*g)) w.shown_faults.push_back(f);
            }
            for (grid::Sheet* g : grids) {
                if (test::check_rows(*g).empty()) continue;
                ++w.check_grids;
                std::cout << "[check boxes] " << test::grid_name(*g) << "\n";
                for (const std::string& f : test::check_click_faults(*g, &w.clicks)) w.click_faults.push_back(f);
            }
            close_all();
        }
        return w;
    }

    // The caption of a child window reads whole in the label part of its
    // title bar, as the style lays the bar out beside the icon and buttons.
    static void caption_faults_of(forms::Form& f, Walk& w) {
        auto* sub = qobject_cast<QMdiSubWindow*>(qtui::window_of(f));
        if (!sub || !sub->isVisible()) return;
        ++w.windows;
        QStyleOptionTitleBar bar;
        bar.initFrom(sub);
        bar.text = sub->windowTitle();
        bar.titleBarFlags = sub->windowFlags();
        bar.titleBarState = sub->windowState();
        bar.subControls = QStyle::SC_All;
        bar.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub));
        const QRect label = sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, sub);
        const int text = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(bar.text);
        if (label.width() < text)
            w.caption_faults.push_back(f.name() + " \"" + f.caption() + "\": a label of " +
                                       std::to_string(label.width()) + " px for a caption of " +
                                       std::to_string(text) + " px");
    }
};

TEST_P(GridsShown, EveryRowAndColumnIsInReachAndEveryHeadingWhole) {
    const Walk& w = walk();
    EXPECT_GT(w.grids, 40);
    for (const std::string& f : w.shown_faults) ADD_FAILURE() << f;
}

// The caption of every child window reads whole in the label part of its
// title bar.
TEST_P(GridsShown, EveryChildWindowCaptionReadsWhole) {
    const Walk& w = walk();
    EXPECT_GT(w.windows, 40);
    for (const std::string& f : w.caption_faults) ADD_FAILURE() << f;
}

TEST_P(GridsShown, EveryCheckBoxClickLeavesOneTickPerRowInViewAndNoSidewaysScroll) {
    const Walk& w = walk();
    EXPECT_GE(w.check_grids, 5);
    EXPECT_GT(w.clicks, 100);
    for (const std::string& f : w.click_faults) ADD_FAILURE() << f;
}

std::string setting_name(const ::testing::TestParamInfo<Setting>& info) {
    return std::string(info.param.bank ? "Bank" : "CreditUnion") + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

// A suite of its own for each setting (a ctest test each, run side by side).
INSTANTIATE_TEST_SUITE_P(CreditUnionSmall, GridsShown, ::testing::Values(Setting{false, 1366, 768}), setting_name);
INSTANTIATE_TEST_SUITE_P(CreditUnionLarge, GridsShown, ::testing::Values(Setting{false, 1600, 1200}), setting_name);
INSTANTIATE_TEST_SUITE_P(BankSmall, GridsShown, ::testing::Values(Setting{true, 1366, 768}), setting_name);
INSTANTIATE_TEST_SUITE_P(BankLarge, GridsShown, ::testing::Values(Setting{true, 1600, 1200}), setting_name);

}  // namespace grids_shown_test
