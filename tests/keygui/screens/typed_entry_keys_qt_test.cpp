// What the user typed, and where the keys were, survive the keys and
// windows that take them elsewhere, in Ostrina's real windows (offscreen)
// on the shipped key data: Save's access key over a cell just typed, a
// dialog of File over Part 6's second growth rate, and Ctrl+F4.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <string>

#include "keygui/core/program_state.h"
#include "keygui/screens/screen_list.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/qt/forms_qt.h"
#include "tests/support/keyboard_walk.h"
#include "tests/support/ostrina_windows.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

class KeyTypedEntry : public OstrinaWindows {
protected:
    void SetUp() override {
        start({});
        // Keys and focus reach a window only while it is the active one.
        qtui::main_window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(qtui::main_window()));
    }
    forms::Form& open(key::KeyWindow w) {
        for (const key::KeyScreenModule& m : key::key_screen_modules())
            if (m.window == w && m.open) m.open();
        settle();
        close_stray_boxes();
        forms::Form* f = forms::app().find_form(key::key_window_info(w).name);
        EXPECT_TRUE(f && f->visible());
        return *f;
    }
    void choose(const char* item) {
        QAction* action = qtui::main_window()->menuBar()->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        settle();
    }
    // The row of Part 1 whose title reads `title`.
    static int row_titled(grid::Sheet& g, const std::string& title) {
        for (int r = 1; r <= g.max_rows(); ++r)
            if (g.text(0, r).find(title) != std::string::npos) return r;
        return 0;
    }
    std::string key_file(const char* name) const { return rig->folder.read(std::string("keydata/") + name); }
};

// Part 1: 600 typed into Fee Income right after the opening, then Alt+S
// with the cell still open: Save takes the cell and writes it. So too after
// Alt+E and Escape, which take the entry before the menu opens.
TEST_F(KeyTypedEntry, Part1_AltSSavesTheCellJustTyped) {
    for (bool menu_first : {false, true}) {
        SCOPED_TRACE(menu_first ? "after Alt+E, Escape" : "at once");
        forms::Form& f = open(key::KeyWindow::Key_financial);
        grid::Sheet* g = KeyboardWalk::grid_of(f);
        ASSERT_NE(g, nullptr);
        forms::CommandButton* save = KeyboardWalk::button(f, "&Save");
        ASSERT_NE(save, nullptr);
        ASSERT_FALSE(save->enabled());
        const int row = row_titled(*g, "Fee Income");
        ASSERT_GT(row, 0);
        const std::string typed = menu_first ? "700" : "600";
        click_cell(KeyboardWalk::view(*g), row, 1);
        type(QString::fromStdString(typed));
        ASSERT_TRUE(g->edit_mode());
        EXPECT_TRUE(save->enabled()) << "typing left Save grey";
        if (menu_first) {
            KeyboardWalk::press(Qt::Key_E, Qt::AltModifier);
            KeyboardWalk::press(Qt::Key_Escape);
        }
        const std::string before = key_file("keyfinc.dat");
        KeyboardWalk::press(Qt::Key_S, Qt::AltModifier);
        EXPECT_FALSE(g->edit_mode());
        EXPECT_EQ(g->text(1, row), typed);
        EXPECT_FALSE(save->enabled()) << "not saved";
        EXPECT_NE(key_file("keyfinc.dat"), before) << "the file is unchanged";
        EXPECT_NE(key_file("keyfinc.dat").find(typed), std::string::npos);
        close_all();
    }
}

// Part 6: a click into 56b, then Backup from the File menu and Escape out of
// it: the keys are back in 56b, where a typed 9 lands; 56a keeps its rate.
TEST_F(KeyTypedEntry, Part6_KeysComeBackTo56bAfterBackup) {
    forms::Form& f = open(key::KeyWindow::Key_growth);
    auto& rate_a = f.get<forms::EditDouble>("G_rate", 0);
    auto& rate_b = f.get<forms::EditDouble>("G_rate", 1);
    QWidget* b = qtui::widget_of(rate_b);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    settle();
    auto in_b = [b] { return QApplication::focusWidget() == b; };
    ASSERT_TRUE(in_b());
    const std::string a_before = rate_a.text(), b_before = rate_b.text();
    choose("back_up");
    forms::Form* backup = forms::app().find_form(key::key_window_info(key::KeyWindow::Backup_key).name);
    ASSERT_TRUE(backup && backup->visible()) << "Backup did not open";
    KeyboardWalk::press(Qt::Key_Escape);
    ASSERT_FALSE(backup->loaded() && backup->visible()) << "Escape did not leave Backup";
    settle();
    EXPECT_TRUE(in_b()) << "the keys went to "
                        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    KeyboardWalk::press(Qt::Key_End);
    KeyboardWalk::press(Qt::Key_9);
    EXPECT_EQ(rate_a.text(), a_before) << "the 9 went into 56a";
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().toStdString(), b_before + "9");
}

// Ctrl+F4 closes Part 1 as its close box does: an entry typed and still
// open is taken, the closing prompt asks, Cancel keeps the screen and the
// entry, and No closes it with the file as it was.
TEST_F(KeyTypedEntry, Part1_CtrlF4ClosesAfterThePrompt) {
    forms::Form& f = open(key::KeyWindow::Key_financial);
    grid::Sheet* g = KeyboardWalk::grid_of(f);
    ASSERT_NE(g, nullptr);
    const int row = row_titled(*g, "Fee Income");
    ASSERT_GT(row, 0);
    const std::string before = key_file("keyfinc.dat");
    click_cell(KeyboardWalk::view(*g), row, 1);
    type("600");
    rig->user.answer_when("Do you wish to save the changes", dialogs::Answer::Cancel);
    KeyboardWalk::press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(rig->user.pending_answers(), 0u) << "no closing prompt";
    ASSERT_TRUE(f.loaded() && f.visible()) << "Cancel closed the screen";
    EXPECT_EQ(g->text(1, row), "600");
    rig->user.answer_when("Do you wish to save the changes", dialogs::Answer::No);
    KeyboardWalk::press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(rig->user.pending_answers(), 0u);
    EXPECT_FALSE(f.loaded()) << "Ctrl+F4 left the screen open";
    EXPECT_EQ(key_file("keyfinc.dat"), before);
}

}  // namespace
}  // namespace tessaly::test
