// Printed Reports and the program's boxes on a 1366x768 screen, in the real
// windows (offscreen): the bank edition's Printed Reports, the tallest, lies
// inside the main window's room with its buttons whole and in view without
// scrolling, its grids giving up the height; a box keeps the width its
// caption needs once Qt has sized it, and is never larger than the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "almgui/screens/screen_list.h"
#include "platform/forms/forms.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/forms_qt.h"
#include "tests/support/palvera_windows.h"
#include "tests/support/window_reach.h"

namespace fs = std::filesystem;
using namespace tessaly;

namespace fit_1366_test {

class Fit1366 : public test::PalveraWindows {
protected:
    void SetUp() override {
        if (!test::ensure_qt_screen(1366, 768)) GTEST_SKIP() << "this process's screen is not 1366x768";
    }
};

TEST_F(Fit1366, PrintedReportsOfTheBankEditionShowsItsButtonsWholeWithoutScrolling) {
    start({.bank = true, .maximized = true});
    ASSERT_TRUE(main->menu().item("print_reports").user_click());
    settle();
    forms::Form* reports = forms::app().find_form("Reports");
    ASSERT_TRUE(reports && reports->visible());
    auto* sub = qobject_cast<QMdiSubWindow*>(qtui::window_of(*reports));
    ASSERT_NE(sub, nullptr);
    const QRect room = qtui::mdi_area()->viewport()->rect();
    EXPECT_TRUE(room.contains(sub->geometry())) << "the window lies inside the main window's room";
    EXPECT_EQ(reports->height() / 15, sub->height()) << "laid at the room's height, not cut to it";
    auto* area = sub->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "nothing of it lies below the room";
    for (const char* name : {"Command1", "Command8", "Command2", "Command5", "Command6"}) {
        SCOPED_TRACE(name);
        QWidget* w = qtui::widget_of(reports->get<forms::CommandButton>(name));
        ASSERT_NE(w, nullptr);
        const QRect shown(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "the button shows whole";
    }
    for (const char* name : {"Grid1", "Grid2"}) {
        SCOPED_TRACE(name);
        QWidget* w = qtui::widget_of(reports->get<grid::Sheet>(name));
        ASSERT_NE(w, nullptr);
        const QRect shown(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "the grid shows whole; its rows scroll";
    }
    // Every report row still comes into view, in the grids' own scrolling.
    const test::WindowReach reach = test::window_reach(*reports);
    EXPECT_TRUE(reach.reached()) << reach.summary();
    if (const char* dir = std::getenv("TESSALY_SHOT_DIR"))
        qtui::main_window()->grab().save(
            QString::fromStdString((fs::path(dir) / "printed_reports_bank_1366x768.png").string()));
}

// The boxes as Qt sizes them once they are up and their layout has asked
// again: a short text under its caption, and a list longer than the screen.
TEST_F(Fit1366, ABoxKeepsItsCaptionWidthAndStaysOnTheScreen) {
    test::ensure_qt_app();
    std::string list = "These files could not be copied:";
    for (int i = 1; i <= 200; ++i) list += "\nscenario/file" + std::to_string(i) + ".dat";
    struct Case {
        const char* name;
        std::string text, title;
    };
    const Case cases[] = {{"Nothing to Print", "Nothing to Print", "BANK/Tessaly"},
                          {"long title", "Nothing to Print", "Bank ALM Workbench of Tessaly"},
                          {"long list", list, "CU/Tessaly"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool looked = false;
        // Looked at after the events that follow its showing have run.
        QTimer::singleShot(300, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            looked = true;
            const QSize room = box->screen()->availableGeometry().size();
            EXPECT_LE(box->height(), room.height());
            EXPECT_LE(box->width(), room.width());
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()) + 120)
                << "the caption has room beside its icon and close button";
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(label, nullptr);
            const QString first = label->text().section('\n', 0, 0);
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(first)) << "the text reads whole";
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size())));
            ok->click();
        });
        qtui::QtDialogs qt;
        qt.message_box(dialogs::Box{c.text, dialogs::Buttons::OK, dialogs::Icon::None, c.title, {}});
        EXPECT_TRUE(looked) << "no box came up";
    }
}

}  // namespace fit_1366_test
