// The chart of accounts and Part 3 drawn through Qt: clicks on headings and
// on the closing totals, and arrow keys and Enter pressed on the table, move
// the current cell as the screens' rules say; a title typed with key
// presses reaches financex.ttl.
#include <gtest/gtest.h>

#include "platform/qt/sheet_view.h"

#include "tests/almgui/statement/qt_rig.h"

namespace tessaly::alm {
namespace {

using Chart = ChartOfAccountsScreen;

class ChartQt : public test_rig::QtStatementRig {
protected:
    void SetUp() override {
        QtStatementRig::SetUp();
        forms::screen().set_size(1600 * 15, 1200 * 15);
    }
    // Options > Chart of Accounts, its window shown.
    QTableView* open_chart() {
        EXPECT_TRUE(item("edit_chart_of_accounts").user_click());
        Chart* s = chart_of_accounts_screen();
        if (!s) return nullptr;
        qtui::window_of(s->form())->show();
        settle();
        return table(s->grid());
    }
    static int active_line() { return Chart::line_of_row(chart_of_accounts_screen()->grid().active_row()); }
};

TEST_F(ChartQt, ClicksAndKeysOnTheTable_SkipHeadingsAndStopOnLine117) {
    QTableView* t = open_chart();
    ASSERT_NE(t, nullptr);
    grid::Sheet& g = chart_of_accounts_screen()->grid();
    // The line numbers stand in view at the left, not scrolled away.
    const QRect numbers = static_cast<qtui::SheetTable*>(t)->cell_rect(0, Chart::row_of_line(2));
    EXPECT_EQ(numbers.left(), 0);
    EXPECT_GT(numbers.width(), 0);

    click_cell(t, 3, 1);  // the FIXED-RATE LOANS heading
    EXPECT_EQ(active_line(), 2);
    key(t, Qt::Key_Up);
    EXPECT_EQ(active_line(), 2);

    click_cell(t, Chart::row_of_line(26), 2);  // a fixed total line
    EXPECT_EQ(active_line(), 27);
    EXPECT_EQ(g.active_col(), 2);
    key(t, Qt::Key_Up);
    EXPECT_EQ(active_line(), 25);
    EXPECT_EQ(g.active_col(), 1);

    click_cell(t, Chart::row_of_line(119), 1);
    EXPECT_EQ(active_line(), 117);
    key(t, Qt::Key_Down);
    EXPECT_EQ(active_line(), 117);
    key(t, Qt::Key_Return);
    EXPECT_EQ(active_line(), 117);

    click_cell(t, Chart::row_of_line(103), 1);
    key(t, Qt::Key_Down);
    EXPECT_EQ(active_line(), 105);
}

TEST_F(ChartQt, ATitleTypedWithKeysAndSaveClicked_ReachesTheFile) {
    QTableView* t = open_chart();
    ASSERT_NE(t, nullptr);
    click_cell(t, Chart::row_of_line(7), 1);
    type("HOMES");
    key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(active_line(), 8);
    EXPECT_EQ(chart_of_accounts_screen()->grid().text(1, Chart::row_of_line(7)),
              "*HOMES" + std::string(19, ' '));

    auto* save = qobject_cast<QWidget*>(qtui::widget_of(chart_of_accounts_screen()->save_button()));
    ASSERT_NE(save, nullptr);
    user.answer_when("You have changed the Chart of Accounts", dialogs::Answer::OK);
    click(save, save->rect().center());
    EXPECT_EQ(dir.read("ALM01/financex.ttl").substr(6 * 48, 46),
              "  7,HOMES                   ,SHORT 7         ,");
}

TEST_F(ChartQt, Part3_AClickOnTheGrandTotalLandsOnTheLastInputCell) {
    dir.write("ALM01/certs.dat", [] {
        std::string s;
        for (int i = 0; i < 68; ++i) s += "0 0 0 0 0 0 \r\n";
        return s;
    }());
    ASSERT_TRUE(item("enter_part3").user_click());
    MemberCertsScreen& s = *member_certs_screen();
    qtui::window_of(s.form())->show();
    settle();
    QTableView* t = table(s.grid());
    ASSERT_NE(t, nullptr);
    click_cell(t, 69, 7);
    EXPECT_EQ(s.grid().active_row(), 68);
    EXPECT_EQ(s.grid().active_col(), 6);
    key(t, Qt::Key_Right);
    EXPECT_EQ(s.grid().active_row(), 68);
    EXPECT_EQ(s.grid().active_col(), 1);
    type("25");
    key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(s.amount(69, 7), 25);
    EXPECT_TRUE(part_changed[Screen::Member_certs]);
}

}  // namespace
}  // namespace tessaly::alm
