// The Part 2 screen and the title dialog drawn through Qt: a screenshot of
// borrowings whose cells carry the colour states of a chosen loan type,
// checked pixel by pixel and kept as borrowed_funds.png in the test's
// working folder for a look by eye; the dialog's box shows the word.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QWidget>

#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/almgui/mbs_borrowed/borrowed_rig.h"

namespace tessaly::alm {
namespace {

namespace p2 = part2_col;

class BorrowedQt : public test_rig::BorrowedRig {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        qtui::install();
        qtui::install_sheet_view();
        BorrowedRig::SetUp();
        user.install();  // the rig's scripted user, not Qt's boxes
    }
    void TearDown() override {
        BorrowedRig::TearDown();
        QApplication::processEvents();
        qtui::uninstall();
    }
};

TEST_F(BorrowedQt, Screenshot_ALiborRowShowsItsRedCellsAndTheGreyOnes) {
    forms::screen().set_size(1700 * 15, 1024 * 15);
    test_rig::Borrowing term, other;
    other.id = "FHLB0002";
    open({term, other});
    pick_type(2, loan_type::libor);
    QApplication::processEvents();

    QWidget* window = qtui::window_of(screen->form());
    auto* table = qobject_cast<QTableView*>(qtui::widget_of(g()));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(table, nullptr);
    window->show();
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save("borrowed_funds.png");

    auto pixel = [&](int col, int row) {
        const QRect r = table->visualRect(table->model()->index(row, col));
        const QPoint p = table->viewport()->mapTo(window, r.bottomRight() - QPoint(4, 3));
        return qtui::bgr(QColor(shot.pixel(p)));
    };
    const struct {
        const char* what;
        int col, row, bgr;
    } cells[] = {
        {"an ordinary cell", p2::issuer, 1, grid::kWhite},
        {"fixed term: no conversion date", p2::conversion, 1, grid::kDarkGrey},
        {"LIBOR: the conversion date to enter", p2::conversion, 2, grid::kRed},
        {"LIBOR: the strike to enter", p2::strike, 2, grid::kRed},
        {"LIBOR: no prepay rate", p2::prepay, 2, grid::kDarkGrey},
        {"the current row", p2::balance, 2, grid::kYellow},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.what);
        EXPECT_EQ(pixel(cell.col, cell.row), cell.bgr);
    }
}

TEST_F(BorrowedQt, TitleDialog_TheBoxShowsTheWordWithItsBlanks) {
    open_borr_fund_title();
    QApplication::processEvents();
    auto* box = qobject_cast<QLineEdit*>(
        qtui::widget_of(borr_fund_title_form().get<forms::TextBox>("Text", 0)));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), "Advance   ");
}

}  // namespace
}  // namespace tessaly::alm
