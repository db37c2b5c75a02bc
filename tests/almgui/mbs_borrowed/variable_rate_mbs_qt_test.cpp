// The Part 1D screen drawn through Qt: an ARM, an SBA with a missing margin
// and an Inverse CMO-PT, checked pixel by pixel for the colours their
// classes give them and kept as variable_rate_mbs.png in the test's working
// folder for a look by eye.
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
#include "tests/almgui/mbs_borrowed/vr_mbs_rig.h"

namespace tessaly::alm {
namespace {

namespace c = part1d_col;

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
        {"current row", c::issuer, 1, grid::kYellow},
        {"annual cap of the ARM", c::annual_cap, 1, grid::kYellow},
        {"SBA without margin", c::margin, 2, grid::kRed},
        {"SBA has no lifetime cap", c::lifetime_cap, 2, grid::kDarkGrey},
        {"SBA index", c::index, 2, grid::kWhite},
        {"Inverse CMO-PT has no term", c::amort_term, 3, grid::kDarkGrey},
        {"Inverse CMO-PT window", c::window, 3, grid::kWhite},
    };
    for (const auto& cell : cells) EXPECT_EQ(pixel(cell.col, cell.row), cell.bgr) << cell.what;
}

}  // namespace
}  // namespace tessaly::alm
