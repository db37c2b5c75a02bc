// The key-ratio grids drawn through Qt (offscreen): a click on an "N/A"
// cell of Part 3 and the key "5" give a number cell holding 5 (the key press
// that turns the cell is not lost), and a figure typed into Part 2 and Save
// pressed with the mouse reach ytdinc.dat.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QWidget>

#include <memory>

#include "keygui/shell/loan_sal.h"
#include "keygui/shell/ytd_income.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/keygui/shell/key_grid_rig.h"
#include "tests/support/qt_app.h"

namespace tessaly::key {
namespace {

class KeyGridQt : public test_rig::KeyGridRig {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        qtui::install();
        qtui::install_sheet_view();
        KeyGridRig::SetUp();
        user.install();
    }
    void TearDown() override {
        ytd.reset();
        loansal.reset();
        KeyGridRig::TearDown();
        QApplication::processEvents();
        qtui::uninstall();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    static void key(QWidget* w, int qt_key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
        settle();
    }
    static void type(const QString& text) {
        for (QChar ch : text) key(QApplication::focusWidget(), ch.unicode(), QString(ch));
    }
    static void click(QWidget* w, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
        settle();
    }
    static QTableView* table(const grid::Sheet& g) { return qobject_cast<QTableView*>(qtui::widget_of(g)); }
    static void click_cell(QTableView* t, int row, int col) {
        const QModelIndex i = t->model()->index(row, col);
        t->scrollTo(i);
        settle();
        click(t->viewport(), t->visualRect(i).center());
    }
    std::unique_ptr<YtdIncomeScreen> ytd;
    std::unique_ptr<LoanSalScreen> loansal;
};

TEST_F(KeyGridQt, FiveTypedIntoANotApplicableCellOfPart3IsKept) {
    std::string file;
    for (int l = 1; l <= 6; ++l) {
        for (int t = 1; t <= 16; ++t) file += (l == 1 && t == 2 ? "-1 " : "7 ");
        file += "\r\n";
    }
    put_key_file("loansal.dat", file);
    loansal = std::make_unique<LoanSalScreen>();
    loansal->open();
    qtui::window_of(loansal->form())->show();
    settle();
    QTableView* t = table(loansal->grid());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->model()->index(3, 2).data().toString().toStdString(), "N/A");
    click_cell(t, 3, 2);
    ASSERT_EQ(loansal->grid().active_row(), 3);
    ASSERT_EQ(loansal->grid().active_col(), 2);
    type("5");
    key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(loansal->grid().cell_type(2, 3), grid::CellType::Float);
    EXPECT_EQ(loansal->amount(2, 3), 5);
    EXPECT_EQ(loansal->grid().cell(2, 3).max_text(), "9999999");
    EXPECT_EQ(t->model()->index(3, 2).data(qtui::SheetBackColorRole).toInt(), grid::kWhite);
    EXPECT_EQ(t->model()->index(3, 2).data().toString().toStdString(), "5");
    EXPECT_TRUE(loansal->changed());
}

TEST_F(KeyGridQt, AFigureTypedIntoPart2AndSavePressedReachesTheFile) {
    ytd = std::make_unique<YtdIncomeScreen>();
    ytd->open();
    qtui::window_of(ytd->form())->show();
    settle();
    QTableView* t = table(ytd->grid());
    ASSERT_NE(t, nullptr);
    click_cell(t, 8, 1);
    type("4321");
    key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ytd->amount(1, 8), 4321);
    EXPECT_EQ(ytd->grid().active_row(), 9);
    auto* save = qobject_cast<QWidget*>(qtui::widget_of(ytd->button(KeyGridButton::Save)));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    click(save, save->rect().center());
    EXPECT_FALSE(ytd->changed());
    rt::TextReader in = common::open_data_file_in("ytdinc.dat");
    for (int i = 0; i < 4 * 16; ++i) in.input_double();
    EXPECT_EQ(in.input_double(), 4321);  // line 5, column 1
}

}  // namespace
}  // namespace tessaly::key
