// Every grid of the workbench as the user sees it in the real windows
// (offscreen), in both editions, on screens of 1366x768 and 1600x1200: all
// rows and columns within view or within reach of a bar, every heading
// whole, and a real click on every check box leaving one tick per row of
// switches in view with no sideways jump.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/core/window_registry.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/scenarios/scenario_store.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/grids_shown.h"
#include "tests/support/qt_app.h"
#include "tests/support/qt_events.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;

namespace grids_shown_test {

const fs::path shipped_folder = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

struct Setting {
    bool bank;
    int width, height;  // the screen, pixels
};

void PrintTo(const Setting& s, std::ostream* os) {
    *os << (s.bank ? "bank " : "credit union ") << s.width << "x" << s.height;
}

// Palvera's main window on a copy of the shipped program folder, the sample
// scenario current, every screen installed, on a screen of the setting's size.
class GridsShown : public ::testing::TestWithParam<Setting>, public test::QtEvents {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        forms::app().reset();
        alm::reset_program_state();
        alm::clear_window_registry();
        fs::copy(shipped_folder, folder.path(), fs::copy_options::recursive);
        alm::program_folder = folder.path().string();
        alm::data_location = "alm";
        alm::bank_edition = GetParam().bank;
        alm::app_title = alm::edition_title(GetParam().bank);
        alm::read_scenario_list();
        alm::current_scenario = 1;
        qtui::install();
        qtui::install_sheet_view();
        forms::screen().set_size(qtui::to_twips(GetParam().width), qtui::to_twips(GetParam().height));
        user.install();
        // A window may greet the user, a refused click explains itself:
        // neither is this test's.
        user.on_unexpected([](const std::string&) {});
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        alm::build_main_menu(main->menu(), GetParam().bank);
        alm::install_main_window_commands(*main);
        alm::install_screens();
        // As the program's start does: the main window fills the screen, so
        // a child is fitted into the MDI area only where the screen is small.
        main->move(0, 0, forms::screen().width(), forms::screen().height());
        main->show();
        settle();
        qtui::main_window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(qtui::main_window()));
    }
    void TearDown() override {
        close_all();
        main.reset();
        settle();
        alm::clear_screen_modules();
        qtui::uninstall();
        alm::clear_window_registry();
        forms::app().reset();
        alm::reset_program_state();
        alm::bank_edition = false;
    }
    void close_all() {
        for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms()))
            if (!f->is_mdi_main() && f->loaded()) {
                user.answer(dialogs::Answer::No);
                f->unload();
            }
        settle();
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

    test::TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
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
