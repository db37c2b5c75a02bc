// The Part 1A screen drawn through Qt: a screenshot of three bonds whose
// cells carry every colour state, checked pixel by pixel and kept as
// fixed_rate_bonds.png in the test's working folder for a look by eye.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QImage>
#include <QTableView>
#include <QWidget>

#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/almgui/bonds/bond_rig.h"

namespace tessaly::alm {
namespace {

namespace c = part1a_col;

void ensure_app() { test::ensure_qt_app(); }

class BondScreenQt : public test_rig::BondRig {
protected:
    void SetUp() override {
        ensure_app();
        qtui::install();
        qtui::install_sheet_view();
        BondRig::SetUp();
        user.install();  // the rig's scripted user, not Qt's boxes
    }
    void TearDown() override {
        BondRig::TearDown();
        QApplication::processEvents();
        qtui::uninstall();
    }
};

TEST_F(BondScreenQt, Screenshot_ShowsEachCellStateInItsColour) {
    std::vector<test_rig::Bond> bonds = test_rig::three_bonds();
    bonds[1].mm = 12, bonds[1].dd = 31, bonds[1].yy = 5;  // matures on the statement date
    user.answer(dialogs::Answer::OK);
    forms::screen().set_size(1700 * 15, 1024 * 15);  // wide enough for every column
    FixedRateBonds& s = open(bonds);
    ASSERT_TRUE(s.is_open());
    QApplication::processEvents();

    QWidget* window = qtui::window_of(s.form());
    auto* table = qobject_cast<QTableView*>(qtui::widget_of(s.grid()));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(table, nullptr);
    window->show();
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save("fixed_rate_bonds.png");

    auto pixel = [&](int col, int row) {
        const QRect r = table->visualRect(table->model()->index(row, col));
        // Off the text and off the focus frame of the active cell.
        const QPoint p = table->viewport()->mapTo(window, r.bottomRight() - QPoint(4, 3));
        return qtui::bgr(QColor(shot.pixel(p)));
    };
    const struct {
        const char* what;
        int col, row, bgr;
    } cells[] = {
        {"current row", c::issuer, 1, grid::kYellow},  // column 1 is the active cell, drawn with its frame
        {"ordinary cell", c::id, 2, grid::kWhite},
        {"maturity on the statement date", c::maturity, 2, grid::kRed},
        {"call type not applicable", c::call_type, 2, grid::kDarkGrey},
        {"step table button", c::step_table, 3, grid::kLightGrey},
        {"call type of the step-up bond", c::call_type, 3, grid::kWhite},
    };
    for (const auto& k : cells) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(pixel(k.col, k.row), k.bgr);
    }
    EXPECT_TRUE(s.close());
}

}  // namespace
}  // namespace tessaly::alm
