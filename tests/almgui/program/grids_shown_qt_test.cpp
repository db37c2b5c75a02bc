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
#include <string>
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

// Palvera's main window on a copy of the shipped program folder, the sample
// scenario current, every screen installed, on a screen of the setting's size.
class GridsShown : public test::PalveraWindows, public ::testing::WithParamInterface<Setting> {
protected:
    void SetUp() override {
        start({.bank = GetParam().bank, .width = GetParam().width, .height = GetParam().height});
    }
    // Runs `each` over every grid of every window the screen list opens.
    template <class F>
    int over_every_grid(F each) {
        int grids = 0;
        for (const alm::ScreenModule& m : alm::screen_modules()) {
            if (!m.open) continue;
            m.open();
            settle();
            for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms())) {
                if (f->is_mdi_main() || !f->loaded()) continue;
                for (const auto& c : f->controls())
                    if (auto* g = dynamic_cast<grid::Sheet*>(c.get()); g && qtui::widget_of(*g) &&
                                                                     qtui::widget_of(*g)->isVisible()) {
                        ++grids;
                        each(*g);
                    }
            }
            close_all();
        }
        return grids;
    }
};

TEST_P(GridsShown, EveryRowAndColumnIsInReachAndEveryHeadingWhole) {
    std::vector<std::string> faults;
    const int grids = over_every_grid([&](grid::Sheet& g) {
        for (const std::string& f : test::grid_shown_faults(g)) faults.push_back(f);
    });
    EXPECT_GT(grids, 40);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The caption of every child window reads whole in the label part of its
// title bar, as the style lays the bar out beside the icon and buttons.
TEST_P(GridsShown, EveryChildWindowCaptionReadsWhole) {
    int windows = 0;
    for (const alm::ScreenModule& m : alm::screen_modules()) {
        if (!m.open) continue;
        m.open();
        settle();
        for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms())) {
            if (f->is_mdi_main() || !f->loaded()) continue;
            auto* sub = qobject_cast<QMdiSubWindow*>(qtui::window_of(*f));
            if (!sub || !sub->isVisible()) continue;
            ++windows;
            QStyleOptionTitleBar bar;
            bar.initFrom(sub);
            bar.text = sub->windowTitle();
            bar.titleBarFlags = sub->windowFlags();
            bar.titleBarState = sub->windowState();
            bar.subControls = QStyle::SC_All;
            bar.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub));
            const QRect label = sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, sub);
            const int text = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(bar.text);
            EXPECT_GE(label.width(), text) << f->name() << " \"" << f->caption() << "\"";
        }
        close_all();
    }
    EXPECT_GT(windows, 40);
}

TEST_P(GridsShown, EveryCheckBoxClickLeavesOneTickPerRowInViewAndNoSidewaysScroll) {
    std::vector<std::string> faults;
    int check_grids = 0, clicks = 0;
    over_every_grid([&](grid::Sheet& g) {
        if (test::check_rows(g).empty()) return;
        ++check_grids;
        std::cout << "[check boxes] " << test::grid_name(g) << "\n";
        for (const std::string& f : test::check_click_faults(g, &clicks)) faults.push_back(f);
    });
    EXPECT_GE(check_grids, 5);
    EXPECT_GT(clicks, 100);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Screens, GridsShown,
                         ::testing::Values(Setting{false, 1366, 768}, Setting{false, 1600, 1200},
                                           Setting{true, 1366, 768}, Setting{true, 1600, 1200}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             return std::string(info.param.bank ? "Bank" : "CreditUnion") + "_" +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace grids_shown_test
