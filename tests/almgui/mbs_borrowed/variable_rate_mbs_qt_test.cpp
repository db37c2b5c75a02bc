// The Part 1D screen drawn through Qt: an ARM, an SBA with a missing margin
// and an Inverse CMO-PT, checked pixel by pixel for the colours their
// classes give them and kept as variable_rate_mbs.png in the test's working
// folder for a look by eye.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTableView>
#include <QWidget>

#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/almgui/mbs_borrowed/vr_mbs_rig.h"

namespace tessaly::alm {
namespace {

namespace p1d = part1d_col;

class Part1DQt : public test_rig::VrMbsRig {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        qtui::install();
        qtui::install_sheet_view();
        VrMbsRig::SetUp();
        user.install();  // the rig's scripted user, not Qt's boxes
    }
    void TearDown() override {
        VrMbsRig::TearDown();
        QApplication::processEvents();
        qtui::uninstall();
    }
};

TEST_F(Part1DQt, Screenshot_ShowsTheCellsEachClassApplies) {
    test_rig::VrMbs no_margin = test_rig::sba();
    no_margin.margin = -99;
    forms::screen().set_size(1900 * 15, 1024 * 15);  // wide enough for every column
    VariableRateMbs& s = open({test_rig::arm(), no_margin, test_rig::inverse_cmo_pt()});
    QApplication::processEvents();

    QWidget* window = qtui::window_of(s.form());
    auto* table = qobject_cast<QTableView*>(qtui::widget_of(s.grid()));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(table, nullptr);
    window->show();
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save("variable_rate_mbs.png");

    auto pixel = [&](int col, int row) {
        const QRect r = table->visualRect(table->model()->index(row, col));
        const QPoint p = table->viewport()->mapTo(window, r.bottomRight() - QPoint(4, 3));
        return qtui::bgr(QColor(shot.pixel(p)));
    };
    const struct {
        const char* what;
        int col, row, bgr;
    } cells[] = {
        {"current row", p1d::issuer, 1, grid::kYellow},
        {"annual cap of the ARM", p1d::annual_cap, 1, grid::kYellow},
        {"SBA without margin", p1d::margin, 2, grid::kRed},
        {"SBA has no lifetime cap", p1d::lifetime_cap, 2, grid::kDarkGrey},
        {"SBA index", p1d::index, 2, grid::kWhite},
        {"Inverse CMO-PT has no term", p1d::amort_term, 3, grid::kDarkGrey},
        {"Inverse CMO-PT window", p1d::window, 3, grid::kWhite},
    };
    for (const auto& cell : cells) EXPECT_EQ(pixel(cell.col, cell.row), cell.bgr) << cell.what;
}


// On a screen too narrow for every column, a cell far to the right is
// edited where it stands: after Enter the view stays on the column the user
// works in, so the next click lands where the user aims.
TEST_F(Part1DQt, WideGrid_EditedColumnStaysInViewAfterEnter) {
    forms::screen().set_size(1024 * 15, 768 * 15);
    VariableRateMbs& s = open({test_rig::arm(), test_rig::arm("ARM0002")});
    QWidget* window = qtui::window_of(s.form());
    auto* table = qobject_cast<qtui::SheetTable*>(qtui::widget_of(s.grid()));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(table, nullptr);
    window->show();
    QApplication::processEvents();
    ASSERT_TRUE(table->cell_rect(p1d::lifetime_cap, 1).isEmpty()) << "the screen shows every column";

    s.grid().set_active_cell(p1d::lifetime_cap, 1);  // where the arrow keys would take the user
    QApplication::processEvents();
    const QRect cell = table->cell_rect(p1d::lifetime_cap, 1);
    ASSERT_FALSE(cell.isEmpty());
    const int scrolled = table->horizontalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->viewport()->mapFrom(table, cell.center()));
    QTest::keyClicks(QApplication::focusWidget(), "12");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(s.grid().text(p1d::lifetime_cap, 1), "12.00");
    EXPECT_EQ(table->horizontalScrollBar()->value(), scrolled) << "the view jumped";
    EXPECT_FALSE(table->cell_rect(p1d::lifetime_cap, 1).isEmpty());

    // The next click, on the row below in the same column, lands there.
    const QRect below = table->cell_rect(p1d::lifetime_cap, 2);
    ASSERT_FALSE(below.isEmpty());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->viewport()->mapFrom(table, below.center()));
    EXPECT_EQ(s.grid().active_col(), p1d::lifetime_cap);
    EXPECT_EQ(s.grid().active_row(), 2);
}

}  // namespace
}  // namespace tessaly::alm
