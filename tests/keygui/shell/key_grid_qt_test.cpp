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

#include "common/window_registry.h"
#include "keygui/entry/loan_sal.h"
#include "keygui/entry/quarter_date_dialogs.h"
#include "keygui/entry/ytd_income.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/keygui/shell/key_grid_rig.h"
#include "tests/support/qt_app.h"
#include "tests/support/qt_events.h"

namespace tessaly::key {
namespace {

// Drives two of the key-ratio screens as a user would, with events sent to their Qt widgets, and
// checks the outcome in the screen object, the Qt model or the saved file. The Qt application and
// both qtui installs come before the rig's set-up, so that a screen opened in a test finds its
// widgets ready. On the way down the screens go first, then the forms are reset, and pending
// events run while qtui is still installed.
class KeyGridQt : public test_rig::KeyGridRig, protected test::QtEvents {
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
    // The sheet takes column then row and the Qt model takes row then column, so (2, 3) here and
    // index(3, 2) below are the same cell.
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
    // Qt gives no clicks to a disabled widget, so the click below tests the save only if the typed
    // figure has enabled the button.
    ASSERT_TRUE(save->isEnabled());
    click(save, save->rect().center());
    EXPECT_FALSE(ytd->changed());
    rt::TextReader in = common::open_data_file_in("ytdinc.dat");
    // Figures are read one by one, not by line: four lines of 16 make 64 to pass over, and the
    // 65th is the figure typed in sheet row 8.
    for (int i = 0; i < 4 * 16; ++i) in.input_double();
    EXPECT_EQ(in.input_double(), 4321);  // line 5, column 1
}

}  // namespace
}  // namespace tessaly::key

namespace tessaly::key {
namespace {

TEST_F(KeyGridQt, AltQOnPart2ShowsItsDateDialog) {
    // show_window finds a screen by its name, so both modules have to be installed before
    // "YTDIncome" is asked for and before Alt+Q can bring up the dialog.
    for (const KeyScreenModule& m : {ytd_income_module(), ytd_date_module()}) install_key_screen_module(m);
    ASSERT_TRUE(common::show_window("YTDIncome"));
    YtdIncomeScreen* s = YtdIncomeHolder::open_screen();
    ASSERT_NE(s, nullptr);
    qtui::window_of(s->form())->show();
    settle();
    QWidget* t = table(s->grid());
    t->setFocus();
    settle();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier, "q");
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    settle();
    EXPECT_NE(YtdDateHolder::open_screen(), nullptr);
    // These two screens belong to their holders and not to the fixture's pointers, so TearDown
    // does not release them. The dialog goes before the screen it was opened from.
    YtdDateHolder::destroy();
    YtdIncomeHolder::destroy();
}

}  // namespace
}  // namespace tessaly::key
