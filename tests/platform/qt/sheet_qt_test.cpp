#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include "platform/forms/form.h"
#include "platform/grid/sheet.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"

namespace tessaly::qtui {
namespace {

void ensure_sheet_app() { test::ensure_qt_app(); }

class QtSheet : public ::testing::Test {
protected:
    QtSheet() {
        ensure_sheet_app();
        install();
        install_sheet_view();
        sheet.set_max_cols(3);
        sheet.set_max_rows(2);
        sheet.set_col_width(0, 0);
        sheet.move(0, 0, 6000, 3000);
        sheet.on_change = [this](int c, int r) { changes.push_back({c, r}); };
        form.show();
        table = qobject_cast<QTableView*>(widget_of(sheet));
    }
    ~QtSheet() override {
        form.unload();
        QApplication::processEvents();
        uninstall();
        forms::app().reset();
    }

    QVariant role(int col, int row, int r) const { return table->model()->data(table->model()->index(row, col), r); }

    void key(QWidget* to, Qt::Key k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QApplication::sendEvent(to, &release);
    }

    forms::Form form{"Fixed_Rate_Bonds", forms::FormKind::Dialog};
    grid::Sheet& sheet = form.add<grid::Sheet>("grid1");
    QTableView* table = nullptr;
    std::vector<std::pair<int, int>> changes;
};

TEST_F(QtSheet, ModelShowsTheCellsTextAndExactColours) {
    ASSERT_NE(table, nullptr);
    sheet.set_text(2, 1, "912828");
    sheet.set_back_color(2, 1, grid::kRed);
    sheet.set_fore_color(2, 1, grid::kDarkGrey);
    EXPECT_EQ(role(2, 1, Qt::DisplayRole).toString(), "912828");
    EXPECT_EQ(role(2, 1, SheetBackColorRole).toInt(), grid::kRed);
    EXPECT_EQ(role(2, 1, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(role(2, 1, Qt::ForegroundRole).value<QBrush>().color(), QColor(128, 128, 128));

    // A later change from code reaches the view.
    sheet.set_back_color(2, 1, grid::kYellow);
    sheet.update(3, 2, [](grid::Cell& c) { c.make_check_box("Yes"); c.set_checked(true); });
    EXPECT_EQ(role(2, 1, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
    EXPECT_EQ(role(3, 2, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(role(3, 2, Qt::DisplayRole).toString(), "Yes");

    // Sizes follow the grid units (x122.2 and x22.8 twips, 15 twips a pixel).
    sheet.set_col_width(1, 16);
    sheet.set_row_height(1, 11);
    EXPECT_EQ(table->columnWidth(1), 130);
    EXPECT_EQ(table->rowHeight(1), 17);
    EXPECT_TRUE(table->isColumnHidden(0));
    sheet.set_max_rows(4);
    EXPECT_EQ(table->model()->rowCount(), 5);
    EXPECT_TRUE(changes.empty());
}

TEST_F(QtSheet, TypingInTheViewEditsThroughTheSheetAndFiresChange) {
    ASSERT_NE(table, nullptr);
    sheet.update(1, 1, [](grid::Cell& c) { c.make_float(0, "0", "999999999"); });
    int clicks = 0;
    sheet.on_click = [&](int, int) { ++clicks; };
    QRect r = table->visualRect(table->model()->index(1, 1));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(r.center()), QPointF(table->viewport()->mapToGlobal(r.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &press);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sheet.active_col(), 1);
    EXPECT_EQ(sheet.active_row(), 1);

    key(table, Qt::Key_1, "1");
    ASSERT_TRUE(sheet.edit_mode());
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    key(editor, Qt::Key_5, "5");
    key(editor, Qt::Key_A, "a");  // a float cell takes no letters
    EXPECT_EQ(editor->text(), "15");
    key(editor, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_FALSE(sheet.edit_mode());
    EXPECT_EQ(sheet.text(1, 1), "15");
    EXPECT_EQ(role(1, 1, Qt::DisplayRole).toString(), "15");
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 1}}));
}

// The report lists: a wide title column and a narrow "Print?" column that do
// not both fit; the titles stay in view for the column next to them, and a
// cell far to the right still scrolls into view.
TEST_F(QtSheet, HeaderColumnAndRowStayInViewWhileTheActiveCellSitsBesideThem) {
    ASSERT_NE(table, nullptr);
    sheet.set_max_cols(6);
    sheet.set_max_rows(60);
    sheet.set_col_width(0, 45);
    for (int c = 1; c <= 6; ++c) sheet.set_col_width(c, 8);
    sheet.move(0, 0, 6450, 3000);
    QApplication::processEvents();
    ASSERT_GT(table->columnWidth(0) + table->columnWidth(1), table->viewport()->width());

    sheet.set_active_cell(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(table->horizontalScrollBar()->value(), table->horizontalScrollBar()->minimum());
    EXPECT_EQ(table->verticalScrollBar()->value(), table->verticalScrollBar()->minimum());

    sheet.set_active_cell(6, 50);
    QApplication::processEvents();
    const QRect far = table->visualRect(table->model()->index(50, 6));
    EXPECT_TRUE(table->viewport()->rect().intersects(far));
    EXPECT_GT(table->horizontalScrollBar()->value(), 0);
    EXPECT_GT(table->verticalScrollBar()->value(), 0);

    sheet.set_active_cell(1, 2);
    QApplication::processEvents();
    EXPECT_EQ(table->horizontalScrollBar()->value(), table->horizontalScrollBar()->minimum());
    EXPECT_EQ(table->verticalScrollBar()->value(), table->verticalScrollBar()->minimum());
}

}  // namespace
}  // namespace tessaly::qtui
