// The Part 5C screen drawn through Qt: a market rate typed with key presses
// into the blank cell of a line whose % of par was given takes over, and Save
// pressed with the mouse writes it; the yield typed on line 1 is in the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QWidget>

#include "almgui/income_sim/yields_rates.h"
#include "tests/almgui/income_sim/part5c_rig.h"
#include "tests/almgui/statement/qt_rig.h"

namespace tessaly::alm {
namespace {

namespace c = part5c_col;

class Part5CQt : public test_rig::QtStatementRig {
protected:
    void SetUp() override {
        QtStatementRig::SetUp();
        dir.write("ALM01/fmvinc.dat", test_rig::fmvinc_file(test_rig::plain_records()));
        dir.write("ALM01/offer.dat", test_rig::offer_file());
        dir.write("ALM01/fmvinvln.dat", test_rig::distressed_file());
    }
    void TearDown() override {
        destroy_yields_rates();
        QtStatementRig::TearDown();
    }
};

TEST_F(Part5CQt, AMarketRateTypedIntoTheBlankCellTakesOverAndSaveWritesIt) {
    forms::screen().set_size(1600 * 15, 1200 * 15);
    ASSERT_TRUE(item("enter_part5c").user_click());
    YieldsRatesScreen* s = yields_rates_screen();
    ASSERT_TRUE(s && s->is_open());
    qtui::window_of(s->form())->show();
    settle();
    QTableView* view = table(s->grid());
    ASSERT_NE(view, nullptr);
    const int r3 = YieldsRatesScreen::row_of_line(3);

    click_cell(view, r3, c::market);
    ASSERT_EQ(s->grid().active_row(), r3);
    type("55");
    key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(s->grid().text(c::market, r3), "55.00");
    EXPECT_EQ(view->model()->index(r3, c::pct_of_par).data().toString().trimmed().toStdString(), "");

    click_cell(view, 1, c::yield);
    type("2");
    key(QApplication::focusWidget(), Qt::Key_Return);
    auto* save = qobject_cast<QWidget*>(qtui::widget_of(s->save_button()));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    click(save, save->rect().center());
    EXPECT_FALSE(part_changed[Screen::Yields_Rates]);
    rt::TextReader in((dir / "ALM01/fmvinc.dat").string());
    const FmvincRecords back = read_fmvinc_records(in);
    EXPECT_EQ(back[fmvinc_record_of_line(3)].rate_mode, 1);
    EXPECT_EQ(back[fmvinc_record_of_line(3)].market_rate, 55.F);
    EXPECT_EQ(back[1].yield, 2.F);
}

}  // namespace
}  // namespace tessaly::alm
