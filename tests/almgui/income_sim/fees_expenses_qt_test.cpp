// Part 5B drawn through Qt: key presses into the grey % cell of a dollar row
// make it the row's input cell, the dollar cell turning empty and grey on
// screen, and Save clicked with the mouse writes the row as a percentage; a
// dollar cell loaded from the file takes 999999 while one switched by typing
// refuses 100001; ticking "Yes" with the mouse opens the by-year screen with
// the figures in year 1 and closes the annualized one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include "almgui/income_sim/fees_expenses.h"
#include "tests/almgui/statement/qt_rig.h"

namespace tessaly::alm {
namespace {

class Part5BQt : public test_rig::QtStatementRig {
protected:
    void SetUp() override {
        QtStatementRig::SetUp();
        dir.write("ALM01/feeexptp.dat", "1\r\n");
        dir.write("ALM01/feeexp.dat",
                  "1             780\r\n1             120\r\n0             1.5\r\n1             180\r\n");
        std::string zeros;
        for (int r = 0; r < 4; ++r) zeros += "0 0 0 0 0 0 0 0 0 0 0 0\r\n";
        dir.write("ALM01/feeexp2.dat", zeros);
        forms::screen().set_size(1600 * 15, 1200 * 15);
    }
    void TearDown() override {
        destroy_fees_expenses();
        QtStatementRig::TearDown();
    }
    FeesExpensesScreen& open_annual() {
        EXPECT_TRUE(item("enter_part5b").user_click());
        FeesExpensesScreen* s = fees_expenses_screen(annualized_fee_layout());
        EXPECT_TRUE(s && s->is_open());
        qtui::window_of(s->form())->show();
        settle();
        return *s;
    }
    static std::string shown(QTableView* view, int row, int col) {
        return view->model()->index(row, col).data().toString().trimmed().toStdString();
    }
    void enter(QTableView* view, int row, int col, const QString& text) {
        click_cell(view, row, col);
        type(text);
        key(QApplication::focusWidget(), Qt::Key_Return);
    }
};

TEST_F(Part5BQt, FiveTypedIntoTheGreyPercentCellOfRow2_TheRowSavesAsAPercentage) {
    FeesExpensesScreen& s = open_annual();
    QTableView* view = table(s.grid());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(shown(view, 2, 1), "120");
    EXPECT_EQ(shown(view, 2, 2), "");

    enter(view, 2, 2, "5");
    EXPECT_EQ(s.grid().cell_type(2, 2), grid::CellType::Float);
    EXPECT_EQ(shown(view, 2, 2), "5.000");
    EXPECT_EQ(shown(view, 2, 1), "");
    EXPECT_EQ(s.grid().back_color(1, 2), grid::kLightGrey);
    EXPECT_EQ(s.grid().cell_type(1, 2), grid::CellType::StaticText);

    auto* save = qobject_cast<QWidget*>(qtui::widget_of(s.save_button()));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    click(save, save->rect().center());
    EXPECT_FALSE(part_changed[Screen::Fees_and_expenses]);
    EXPECT_EQ(dir.read("ALM01/feeexp.dat"),
              "1             780\r\n0             5\r\n0             1.5\r\n1             180\r\n");
    EXPECT_EQ(dir.read("ALM01/feeexptp.dat"), "1\r\n");
}

TEST_F(Part5BQt, ALoadedDollarCellTakes999999_ASwitchedOneRefuses100001) {
    FeesExpensesScreen& s = open_annual();
    QTableView* view = table(s.grid());
    ASSERT_NE(view, nullptr);
    enter(view, 1, 1, "999999");
    EXPECT_EQ(shown(view, 1, 1), "999999");
    EXPECT_EQ(s.grid().number(1, 1), 999999);

    // Row 3 holds a percentage: typing on its grey dollar cell makes it the
    // input cell, which ends at 100000.
    enter(view, 3, 1, "100001");
    EXPECT_NE(s.grid().number(1, 3), 100001);
    EXPECT_NE(shown(view, 3, 1), "100001");
    key(QApplication::focusWidget(), Qt::Key_Escape);
    enter(view, 3, 1, "100000");
    EXPECT_EQ(s.grid().number(1, 3), 100000);
}

TEST_F(Part5BQt, YesTickedWithTheMouse_TheByYearScreenTakesOverTheFigures) {
    FeesExpensesScreen& a = open_annual();
    auto* yes = qobject_cast<QWidget*>(qtui::widget_of(a.yes_box()));
    ASSERT_NE(yes, nullptr);
    click(yes, QPoint(6, yes->height() / 2));
    settle();
    FeesExpensesScreen* b = fees_expenses_screen(by_year_fee_layout());
    ASSERT_TRUE(b && b->is_open());
    for (int i = 0; i < 10 && a.is_open(); ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
    EXPECT_FALSE(a.is_open()) << "the annualized screen closes once the box's click is over";
    QTableView* view = table(b->grid());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(shown(view, 1, 1), "780");
    EXPECT_EQ(shown(view, 1, 2), "0");
    EXPECT_EQ(shown(view, 3, 8), "1.50");
    auto* save = qobject_cast<QWidget*>(qtui::widget_of(b->save_button()));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());
}

}  // namespace
}  // namespace tessaly::alm
