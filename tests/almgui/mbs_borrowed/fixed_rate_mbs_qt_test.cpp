// The Part 1B screen through Qt: a new CMO row's payment window is clicked
// and typed as a user does it, through the grid's widget.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/almgui/mbs_borrowed/part1b_rig.h"

namespace tessaly::alm {
namespace {

namespace c = part1b_col;

class Part1bQt : public part1b_rig::Part1bRig {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        qtui::install();
        qtui::install_sheet_view();
        Part1bRig::SetUp();
        user.install();  // the rig's scripted user, not Qt's boxes
    }
    void TearDown() override {
        Part1bRig::TearDown();
        QApplication::processEvents();
        qtui::uninstall();
    }
};

TEST_F(Part1bQt, NewCmoRow_PaymentWindowClickedThenTypedIsTaken) {
    forms::screen().set_size(1900 * 15, 1024 * 15);  // every column in view
    FixedRateMbs& s = open({part1b_rig::every_class()[0]});
    QWidget* window = qtui::window_of(s.form());
    auto* table = qobject_cast<qtui::SheetTable*>(qtui::widget_of(s.grid()));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(table, nullptr);
    window->show();
    QApplication::processEvents();

    ASSERT_TRUE(s.button(ButtonRole::AddRow).user_click());
    g().user_pick(c::type, 2, 1);  // "Sequential": a payment window
    QApplication::processEvents();
    ASSERT_EQ(g().cell_type(c::window, 2), grid::CellType::Picture);
    ASSERT_EQ(bg(c::window, 2), grid::kRed) << "a new row's window is still to be entered";

    const QRect cell = table->cell_rect(c::window, 2);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->viewport()->mapFrom(table, cell.center()));
    ASSERT_TRUE(g().edit_mode()) << "a click opens the window's editor";
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "03051109");
    EXPECT_EQ(editor->text(), "03-05 to 11-09");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(g().edit_mode());
    EXPECT_EQ(g().text(c::window, 2), "03-05 to 11-09");
    EXPECT_NE(bg(c::window, 2), grid::kRed);
    EXPECT_TRUE(user.boxes().empty());
}

}  // namespace
}  // namespace tessaly::alm
