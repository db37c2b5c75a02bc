// The Part 1B screen through Qt: a new CMO row's payment window is clicked
// and typed as a user does it, through the grid's widget; every column's
// header fits the header row.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QHeaderView>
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

// With a row of every class each class column is shown; the tallest
// caption, "CMO / Payment Window / (mm-yy) to (mm-yy)" wrapped in its
// column, must not be cut by the header row.
TEST_F(Part1bQt, Headers_EveryCaptionFitsTheHeaderRowAtTheProgramsFont) {
    forms::screen().set_size(1900 * 15, 1024 * 15);
    FixedRateMbs& s = open(part1b_rig::every_class());
    QWidget* window = qtui::window_of(s.form());
    auto* table = qobject_cast<qtui::SheetTable*>(qtui::widget_of(s.grid()));
    ASSERT_NE(table, nullptr);
    window->show();
    QApplication::processEvents();
    ASSERT_GT(g().col_width(c::window), 0);
    const int room = table->horizontalHeader()->height();
    const QFontMetrics fm(table->font());
    for (int col = 1; col <= c::risk_weight; ++col) {
        const QRect cell = table->cell_rect(col, 0);
        if (cell.width() <= 0) continue;
        const QString caption = QString::fromStdString(g().text(col, 0));
        // The delegate's text margins: 3 pixels each side.
        const QRect needed = fm.boundingRect(QRect(0, 0, cell.width() - 6, 10000), Qt::TextWordWrap | Qt::AlignHCenter,
                                             caption);
        EXPECT_LE(needed.height(), room) << "column " << col << " \"" << caption.toStdString() << "\"";
    }
}

}  // namespace
}  // namespace tessaly::alm
