// The Part 1B screen through Qt: a new CMO row's payment window is clicked
// and typed as a user does it, through the grid's widget; a new row keeps
// its place while it is typed; every column's header fits the header row.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>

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

// Add Row under a pass-through shows at once the columns a row without type
// takes (average life, window, origination), so the window does not widen
// and shift at the first entry and the next click lands on the cell aimed at.
TEST_F(Part1bQt, AddRow_TheWindowTakesItsWidthAtOnceAndTheRowStaysWhereTheUserClicks) {
    forms::screen().set_size(1900 * 15, 1024 * 15);
    FixedRateMbs& s = open({part1b_rig::every_class()[0]});
    QWidget* window = qtui::window_of(s.form());
    auto* table = qobject_cast<qtui::SheetTable*>(qtui::widget_of(s.grid()));
    auto* add = qobject_cast<QPushButton*>(qtui::widget_of(s.button(ButtonRole::AddRow)));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(add, nullptr);
    window->show();
    QApplication::processEvents();
    ASSERT_EQ(g().col_width(c::average_life), 0) << "a pass-through alone has no average life";

    QTest::mouseClick(add, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(s.row_count(), 2);
    for (int col : {c::average_life, c::window, c::origination})
        EXPECT_GT(g().col_width(col), 0) << "column " << col << " of the row without type";
    // Where the new row's issuer cell stands in the window.
    auto issuer_in_window = [&] {
        const QRect cell = table->cell_rect(c::issuer, 2);
        return QRect(table->mapTo(window, cell.topLeft()), cell.size());
    };
    const QRect frame = window->geometry();
    const QRect issuer = issuer_in_window();

    const QRect id = table->cell_rect(c::id, 2);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->viewport()->mapFrom(table, id.center()));
    // The keys go where the focus is: the grid, then the editor its first key opens.
    for (char key : std::string("X2\r")) {
        QWidget* focus = QApplication::focusWidget();
        if (key == '\r') QTest::keyClick(focus ? focus : table, Qt::Key_Return);
        else QTest::keyClick(focus ? focus : table, key);
        QApplication::processEvents();
    }
    EXPECT_EQ(g().text(c::id, 2), "X2");
    EXPECT_EQ(window->geometry(), frame) << "the window moved at the first entry";
    EXPECT_EQ(issuer_in_window(), issuer) << "the issuer cell moved from under the next click";
    EXPECT_TRUE(user.boxes().empty());
}

// Every caption shown must fit the header row at the program's font, with a
// row of every class (the tallest, "CMO / Payment Window / (mm-yy) to
// (mm-yy)", wrapped in its column) and with a pass-through alone, whose
// "(yy-mm)" of the original term breaks at its hyphen in the narrow column.
class Part1bHeadersQt : public Part1bQt, public ::testing::WithParamInterface<bool> {};

TEST_P(Part1bHeadersQt, EveryCaptionFitsTheHeaderRowAtTheProgramsFont) {
    forms::screen().set_size(1900 * 15, 1024 * 15);
    const bool every_class = GetParam();
    FixedRateMbs& s = open(every_class ? part1b_rig::every_class()
                                       : std::vector<part1b_rig::Mbs>{part1b_rig::every_class()[0]});
    QWidget* window = qtui::window_of(s.form());
    auto* table = qobject_cast<qtui::SheetTable*>(qtui::widget_of(s.grid()));
    ASSERT_NE(table, nullptr);
    window->show();
    QApplication::processEvents();
    ASSERT_GT(g().col_width(every_class ? c::window : c::term), 0);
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

INSTANTIATE_TEST_SUITE_P(EveryClassOrAPassThroughAlone, Part1bHeadersQt, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("EveryClass") : std::string("PassThroughAlone");
                         });

}  // namespace
}  // namespace tessaly::alm
