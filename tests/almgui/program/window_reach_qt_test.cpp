// Every window of the workbench on a 1366x768 screen, in the real windows
// (offscreen), both editions, on a copy of the shipped program folder: each
// screen of the program's list opened as its menu item opens it lies inside
// the MDI area, every control it shows is in view or under a scroll bar, and
// every grid row and column comes into view. Printed Reports, taller than
// the room, fills it with a vertical scroll bar, and its buttons come into
// view when they take the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/core/window_registry.h"
#include "almgui/scenarios/scenario_store.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/grid_walk.h"
#include "tests/support/qt_events.h"
#include "tests/support/test_support.h"
#include "tests/support/window_reach.h"

namespace fs = std::filesystem;
using namespace tessaly;

namespace window_reach_test {

const fs::path shipped_folder = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

class WindowReach1366 : public ::testing::Test, public test::QtEvents {
protected:
    void SetUp() override {
        if (!test::ensure_qt_screen(1366, 768)) GTEST_SKIP() << "this process's screen is not 1366x768";
        forms::app().reset();
        alm::reset_program_state();
        alm::clear_window_registry();
        fs::copy(shipped_folder, folder.path(), fs::copy_options::recursive);
        alm::program_folder = folder.path().string();
        alm::data_location = "alm";
        alm::read_scenario_list();
        alm::current_scenario = 1;
        qtui::install();
        qtui::install_sheet_view();
        user.install();
        user.on_unexpected([](const std::string&) {});  // a screen's greeting or a rule's reminder
        installed = true;
    }
    void start(bool bank) {
        alm::bank_edition = bank;
        alm::app_title = alm::edition_title(bank);
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        main->set_window_state(forms::WindowState::Maximized);
        alm::build_main_menu(main->menu(), bank);
        alm::install_main_window_commands(*main);
        alm::clear_screen_modules();
        alm::install_screens();
        main->show();
        settle();
        qtui::main_window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(qtui::main_window()));
    }
    void TearDown() override {
        if (!installed) return;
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
                settle();
                test::close_stray_boxes();
            }
    }
    test::TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
    bool installed = false;

    void reach_every_screen(bool bank) {
        start(bank);
        int windows = 0, scrolled = 0;
        for (const alm::ScreenModule& m : alm::screen_modules()) {
            if (!m.open) continue;
            SCOPED_TRACE(m.window);
            for (const test::WindowReach& r : test::reach_windows_opened_by(m.open)) {
                ++windows;
                if (r.scrolls) ++scrolled;
                std::cout << (bank ? "[bank] " : "[cu] ") << r.summary() << "\n";
                EXPECT_TRUE(r.reached()) << r.summary();
            }
            close_all();
        }
        std::cout << (bank ? "[bank] " : "[cu] ") << windows << " windows, " << scrolled << " with scroll bars\n";
        EXPECT_GT(windows, 50);
    }
};

TEST_F(WindowReach1366, EveryScreenOfTheCreditUnionEditionShowsOrScrollsToEveryControlAndGridCell) {
    reach_every_screen(false);
}

TEST_F(WindowReach1366, EveryScreenOfTheBankEditionShowsOrScrollsToEveryControlAndGridCell) {
    reach_every_screen(true);
}

TEST_F(WindowReach1366, PrintedReportsFillsTheRoomAndScrollsToItsButtons) {
    start(false);
    forms::Form* reports = nullptr;
    for (const alm::ScreenModule& m : alm::screen_modules())
        if (m.window == "Reports") m.open();
    settle();
    reports = forms::app().find_form("Reports");
    ASSERT_TRUE(reports && reports->visible());
    auto* sub = qobject_cast<QMdiSubWindow*>(qtui::window_of(*reports));
    ASSERT_NE(sub, nullptr);
    const QRect room = qtui::mdi_area()->viewport()->rect();
    EXPECT_EQ(sub->geometry().top(), 0);
    EXPECT_EQ(sub->geometry().height(), room.height()) << "the window fills the room's height";
    EXPECT_TRUE(room.contains(sub->geometry()));
    EXPECT_GT(reports->height() / 15, room.height()) << "the model keeps the height its screen laid";
    auto* area = sub->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << "the window widened by the bar's width";
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
    const test::WindowReach reach = test::window_reach(*reports);
    EXPECT_TRUE(reach.reached()) << reach.summary();
    for (const char* name : {"Command1", "Command8", "Command2"}) {
        SCOPED_TRACE(name);
        auto& b = reports->get<forms::CommandButton>(name);
        b.set_focus();
        settle();
        QWidget* w = qtui::widget_of(b);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), w);
        const QRect shown(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown)) << b.caption() << " comes into view with the focus";
    }
    if (const char* dir = std::getenv("TESSALY_SHOT_DIR"))
        qtui::main_window()->grab().save(QString::fromStdString((fs::path(dir) / "printed_reports_1366x768_offscreen.png").string()));
}

// Part 9 dragged small by its corner: the model takes the user's size, the
// window shows both scroll bars over its grid and buttons, and Save and Close
// come into view when they take the focus; dragged large again, the bars go.
TEST_F(WindowReach1366, ADataScreenDraggedSmallScrollsToSaveAndClose) {
    start(false);
    for (const alm::ScreenModule& m : alm::screen_modules())
        if (m.window == "Seasonality_modes") m.open();
    settle();
    forms::Form* part9 = forms::app().find_form("Seasonality_modes");
    ASSERT_TRUE(part9 && part9->visible());
    auto* sub = qobject_cast<QMdiSubWindow*>(qtui::window_of(*part9));
    ASSERT_NE(sub, nullptr);
    auto* area = sub->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(area, nullptr);
    const QSize laid = sub->size();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());

    sub->resize(500, 390);  // as the corner dragged by the mouse resizes it
    settle();
    EXPECT_EQ(part9->width(), 500 * 15) << "the model takes the user's size";
    EXPECT_EQ(part9->height(), 390 * 15);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    const test::WindowReach reach = test::window_reach(*part9);
    EXPECT_TRUE(reach.reached()) << reach.summary();
    for (const char* caption : {"&Save", "&Close"}) {
        SCOPED_TRACE(caption);
        forms::CommandButton* b = nullptr;
        for (const auto& c : part9->controls())
            if (auto* x = dynamic_cast<forms::CommandButton*>(c.get()); x && x->caption() == caption) b = x;
        ASSERT_NE(b, nullptr);
        QWidget* w = qtui::widget_of(*b);
        ASSERT_NE(w, nullptr);
        const QRect before(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        EXPECT_FALSE(area->viewport()->rect().contains(before)) << "below the small window at first";
        if (!b->enabled()) continue;  // Save waits for a change
        b->set_focus();
        settle();
        const QRect shown(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "in view with the focus";
    }

    sub->resize(laid);
    settle();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
}

}  // namespace window_reach_test
