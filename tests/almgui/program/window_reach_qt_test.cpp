// Every window of the workbench on a 1366x768 screen, in the real windows
// (offscreen), both editions, on a copy of the shipped program folder: each
// screen of the program's list opened as its menu item opens it lies inside
// the MDI area, every control it shows is in view or under a scroll bar, and
// every grid row and column comes into view. Printed Reports, laid taller
// than the room, takes the room's height, and its buttons are in view when
// they take the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "almgui/screens/screen_list.h"
#include "platform/forms/forms.h"
#include "platform/qt/forms_qt.h"
#include "tests/support/palvera_windows.h"
#include "tests/support/window_reach.h"

namespace fs = std::filesystem;
using namespace tessaly;

namespace window_reach_test {

// Palvera on a copy of the shipped program folder, its main window
// maximized on this process's 1366x768 screen.
class WindowReach1366 : public test::PalveraWindows {
protected:
    void SetUp() override {
        if (!test::ensure_qt_screen(1366, 768)) GTEST_SKIP() << "this process's screen is not 1366x768";
    }
    void start(bool bank) { PalveraWindows::start({.bank = bank, .maximized = true}); }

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

// The bank edition walks every window too: a suite (a ctest test) of its
// own, run beside the credit union's.
class WindowReach1366Bank : public WindowReach1366 {};

TEST_F(WindowReach1366Bank, EveryScreenOfTheBankEditionShowsOrScrollsToEveryControlAndGridCell) {
    reach_every_screen(true);
}

TEST_F(WindowReach1366, PrintedReportsFillsTheRoomWithItsButtonsInView) {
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
    EXPECT_TRUE(room.contains(sub->geometry()));
    EXPECT_GE(sub->geometry().height(), room.height() - 8) << "the window takes the room's height";
    EXPECT_EQ(reports->height() / 15, sub->geometry().height()) << "the screen laid itself at that height";
    auto* area = sub->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "its grids gave up the height";
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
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
