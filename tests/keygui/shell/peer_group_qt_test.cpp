// Part 4 through Qt, as a user does it: a click on a ratio, then keys on the
// grid's widget. "N" makes the ratio "N/A"; a digit on "N/A" starts a number
// that the cell's own editor takes on, within the row's bounds.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "keygui/entry/peer_group.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/keygui/shell/key_grid_rig.h"

namespace tessaly::key {
namespace {

class PeerGroupQt : public test_rig::KeyGridRig {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        qtui::install();
        qtui::install_sheet_view();
        KeyGridRig::SetUp();
        user.install();  // the rig's scripted user, not Qt's boxes
    }
    void TearDown() override {
        PeerGroupHolder::destroy();
        KeyGridRig::TearDown();
        QApplication::processEvents();
        qtui::uninstall();
    }
    void click(int col, int row) {
        const QRect cell = table->cell_rect(col, row);
        ASSERT_FALSE(cell.isEmpty()) << col << "," << row;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->viewport()->mapFrom(table, cell.center()));
        QApplication::processEvents();
    }
    qtui::SheetTable* table = nullptr;
};

TEST_F(PeerGroupQt, NMakesNotAvailableAndASevenOnNotAvailableStartsANumberOfAtMost9999) {
    PeerGroupHolder::open();
    PeerGroupScreen& s = PeerGroupHolder::screen();
    grid::Sheet& g = s.grid();
    QWidget* window = qtui::window_of(s.form());
    table = qobject_cast<qtui::SheetTable*>(qtui::widget_of(g));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(table, nullptr);
    window->show();
    QApplication::processEvents();

    click(1, 2);
    ASSERT_EQ(g.active_row(), 2);
    QTest::keyClicks(table, "N");
    QApplication::processEvents();
    EXPECT_EQ(g.text(1, 2), "N/A");
    EXPECT_EQ(g.text(2, 2), "");
    EXPECT_TRUE(s.button(KeyGridButton::Save).enabled());

    // Row 61 holds a number in the shipped data: "N" first, then "7".
    table->scrollTo(table->model()->index(61, 1));
    QApplication::processEvents();
    click(1, 61);
    ASSERT_EQ(g.active_row(), 61);
    QTest::keyClicks(table, "n");
    QApplication::processEvents();
    ASSERT_EQ(g.text(1, 61), "N/A");
    QTest::keyClicks(table, "7");
    QApplication::processEvents();
    ASSERT_TRUE(g.edit_mode()) << "the digit reaches the cell's editor";
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "7");
    QTest::keyClicks(editor, "9999");
    EXPECT_EQ(editor->text(), "7999");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(g.edit_mode());
    EXPECT_EQ(g.value(1, 61), "7999");
    EXPECT_EQ(g.text(2, 61), " ");
}

}  // namespace
}  // namespace tessaly::key
