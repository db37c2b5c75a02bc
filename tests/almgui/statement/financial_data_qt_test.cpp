// The Part 4 screen and the statement notes drawn through Qt: a figure typed
// into line 81 with key presses and Save pressed with the mouse reach
// finance.dat; the current row and the locked rows show their colours; a note
// pasted past 120 characters keeps 120.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

#include "almgui/statement/finance_statement.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/almgui/statement/qt_rig.h"

namespace tessaly::alm {
namespace {

using Row = FinancialStatementScreen;

class Part4Qt : public test_rig::QtStatementRig {};

TEST_F(Part4Qt, AFigureTypedIntoLine81AndSavePressed_ReachesTheFile) {
    forms::screen().set_size(1600 * 15, 1200 * 15);
    FinancialStatementScreen& s = open_part4();
    settle();
    QTableView* liabilities = table(s.liability_grid());
    ASSERT_NE(liabilities, nullptr);
    qtui::window_of(s.form())->show();
    settle();

    click_cell(liabilities, Row::row_of_line(81), 1);
    ASSERT_EQ(s.liability_grid().active_row(), Row::row_of_line(81));
    type("4321");
    // Return goes to whichever widget has the focus at that moment, because typing may have moved
    // it from the table to a cell editor.
    key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(s.amount(81), 4321);
    // Enter went on to the next line.
    EXPECT_EQ(s.liability_grid().active_row(), Row::row_of_line(82));
    const QString shown85 = liabilities->model()->index(Row::row_of_line(85), 1).data().toString();
    EXPECT_EQ(shown85.toStdString(), std::to_string(4321 + 820 + 830 + 840));

    auto* save = qobject_cast<QWidget*>(qtui::widget_of(s.button(StatementButton::Save)));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    click(save, save->rect().center());
    EXPECT_FALSE(part_changed[Screen::Financial_data]);
    // Reading the file back refills finance_amount, so the checks below are on what was written
    // and not on what the screen still holds.
    read_finance_statement();
    EXPECT_EQ(finance_amount[81], 4321);
    EXPECT_EQ(finance_amount[85], 4321 + 820 + 830 + 840);
    EXPECT_EQ(finance_amount[80], finance_amount[119]);
}

TEST_F(Part4Qt, TheCurrentRowIsYellowAndLockedRowsGrey) {
    forms::screen().set_size(1600 * 15, 1200 * 15);
    FinancialStatementScreen& s = open_part4();
    QWidget* window = qtui::window_of(s.form());
    window->show();
    settle();
    QTableView* assets = table(s.asset_grid());
    ASSERT_NE(assets, nullptr);
    click_cell(assets, Row::row_of_line(2), 1);
    const QImage shot = window->grab().toImage();
    shot.save("financial_statement.png");
    // Samples a point three pixels inside the cell's top left corner, past its edge. The cell's
    // place is translated to window coordinates because the picture is of the whole window. Note
    // that cell_rect takes the column first, while this helper takes the row first.
    auto pixel = [&](int row, int col) {
        const QRect r = static_cast<qtui::SheetTable*>(assets)->cell_rect(col, row);
        const QPoint p = assets->mapTo(window, r.topLeft() + QPoint(3, 3));
        return qtui::bgr(QColor(shot.pixel(p)));
    };
    EXPECT_EQ(pixel(Row::row_of_line(2), 0), grid::kYellow);
    EXPECT_EQ(pixel(Row::row_of_line(3), 0), grid::kWhite);
    EXPECT_EQ(pixel(Row::row_of_line(26), 1), grid::kLightGrey);
}

TEST_F(Part4Qt, ANotePastedPast120CharactersKeeps120) {
    open_finance_notes();
    settle();
    auto* line = qobject_cast<QLineEdit*>(qtui::widget_of(finance_notes_form().get<forms::TextBox>("Text", 0)));
    ASSERT_NE(line, nullptr);
    qtui::window_of(finance_notes_form())->show();
    line->setFocus();
    settle();
    QApplication::clipboard()->setText(QString(150, 'p'));
    line->paste();
    settle();
    // The form's own text and the Qt line edit are both checked, since a cut made on one side
    // alone would leave them holding different notes.
    EXPECT_EQ(finance_notes_form().get<forms::TextBox>("Text", 0).text(), std::string(120, 'p'));
    EXPECT_EQ(line->text().size(), 120);
}

}  // namespace
}  // namespace tessaly::alm
