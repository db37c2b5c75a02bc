// The Part 1A screen drawn through Qt: a screenshot of three bonds whose
// cells carry every colour state, checked pixel by pixel and kept as
// fixed_rate_bonds.png in the test's working folder for a look by eye.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "almgui/bonds/stepup.h"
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

// The step-up table as the user meets it: its header row on screen, and a
// count typed into its field and ended with Enter opens rows whose coupon
// and yield are black on white, not the grey of the rows beyond the count.
// Kept as stepup.png in the test's working folder.
TEST_F(BondScreenQt, StepupWindow_HeaderRowShownAndRaisedCountGivesBlackOnWhiteRateCells) {
    // Inside the main window, as in the program: a child of the MDI area.
    forms::Form main("main", forms::FormKind::MdiMain);
    // Room for the whole window: a child larger than the MDI area is
    // fitted into it, and the cells looked at here would scroll out.
    main.move(0, 0, 1600 * 15, 1200 * 15);
    main.show();
    FixedRateBonds& s = open(test_rig::three_bonds());  // row 3: two steps
    s.grid().user_click(c::step_table, 3);
    Stepup* t = stepup_window();
    ASSERT_NE(t, nullptr);
    QWidget* window = qtui::window_of(t->form());
    auto* table = qobject_cast<QTableView*>(qtui::widget_of(t->grid()));
    auto* count = qobject_cast<QLineEdit*>(qtui::widget_of(t->number_of_stepups()));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(count, nullptr);
    window->show();
    QApplication::processEvents();

    ASSERT_TRUE(t->number_of_stepups().set_focus());
    count->selectAll();
    for (auto [key, text] : {std::pair{Qt::Key_4, QString("4")}, std::pair{Qt::Key_Return, QString()}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(count, &press);
    }
    QApplication::processEvents();
    EXPECT_EQ(bond_tables().stepup_work.count, 4);
    EXPECT_TRUE(t->grid().has_focus()) << "Enter goes on to the grid";
    EXPECT_TRUE(t->cmdSDF().enabled());

    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save("stepup.png");
    auto cell_rect = [&](int col, int row) {
        const QRect r = static_cast<qtui::SheetTable*>(table)->cell_rect(col, row);
        return QRect(table->mapTo(window, r.topLeft()), r.size());
    };
    // The darkest pixel of a cell is its text.
    auto darkest = [&](int col, int row) {
        const QRect r = cell_rect(col, row).adjusted(2, 2, -2, -2);
        int low = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) low = std::min(low, qGray(shot.pixel(x, y)));
        return low;
    };

    const QRect header = cell_rect(1, 0);
    EXPECT_FALSE(header.isEmpty()) << "the header row is out of view";
    EXPECT_GT(header.height(), cell_rect(1, 1).height());
    EXPECT_EQ(table->model()->index(0, 2).data().toString(), "Step-Up \nCoupon\n (%)");
    EXPECT_LT(darkest(2, 0), 0x40) << "no header text drawn";

    for (int row : {3, 4})
        for (int col : {2, 3}) {
            SCOPED_TRACE(testing::Message() << "column " << col << ", row " << row);
            EXPECT_EQ(table->model()->index(row, col).data().toString(), "0.000");
            EXPECT_EQ(qtui::bgr(QColor(shot.pixel(cell_rect(col, row).bottomRight() - QPoint(3, 2)))),
                      grid::kWhite);
            EXPECT_LT(darkest(col, row), 0x40) << "grey text";
        }
    EXPECT_EQ(qtui::bgr(QColor(shot.pixel(cell_rect(2, 5).center()))), grid::kDarkGrey);

    user.answer(dialogs::Answer::No);  // the table's closing prompt
    EXPECT_TRUE(t->cmdOK().user_click());
    EXPECT_TRUE(s.close());
}


// Twelve bonds on a screen of 1024 by 768: every row is reached, the last one
// with the scroll bar when the rows do not all fit, and the headers stay on
// top while the rows scroll; nothing of the grid lies under the buttons.
TEST_F(BondScreenQt, TwelveRows_LastRowReachedWithTheScrollBarUnderFixedHeaders) {
    std::vector<test_rig::Bond> bonds(12);
    for (size_t i = 0; i < bonds.size(); ++i) bonds[i].id = "CUSIP" + std::to_string(1000 + i);
    forms::screen().set_size(1024 * 15, 768 * 15);
    FixedRateBonds& s = open(bonds);
    QWidget* window = qtui::window_of(s.form());
    auto* table = qobject_cast<qtui::SheetTable*>(qtui::widget_of(s.grid()));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(table, nullptr);
    window->show();
    QApplication::processEvents();

    auto* add_row = qtui::widget_of(s.button(ButtonRole::AddRow));
    ASSERT_NE(add_row, nullptr);
    const QRect grid_box(table->mapTo(window, QPoint()), table->size());
    EXPECT_LE(grid_box.bottom(), add_row->mapTo(window, QPoint()).y()) << "the grid runs under the buttons";

    const QRect header = table->cell_rect(c::id, 0);
    ASSERT_FALSE(header.isEmpty());
    auto* bar = table->verticalScrollBar();
    if (bar->isVisible()) bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QRect last = table->cell_rect(c::id, 12);
    ASSERT_FALSE(last.isEmpty()) << "row 12 cannot be reached";
    EXPECT_GE(last.height(), table->rowHeight(12) - 1) << "row 12 is only partly shown";
    EXPECT_EQ(table->cell_rect(c::id, 0), header) << "the headers moved with the rows";

    // The same with the window made smaller than its rows.
    s.form().move(s.form().left(), s.form().top(), s.form().width(), s.form().height() - 1800);
    s.grid().move(s.grid().left(), s.grid().top(), s.grid().width(), s.grid().height() - 1800);
    QApplication::processEvents();
    ASSERT_TRUE(bar->isVisible()) << "rows out of reach and no scroll bar";
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_FALSE(table->cell_rect(c::id, 12).isEmpty());
    EXPECT_EQ(table->cell_rect(c::id, 0), header);
    window->grab().save("fixed_rate_bonds_scrolled.png");
    EXPECT_TRUE(s.close());
}

}  // namespace
}  // namespace tessaly::alm
