// The quarter-end date dialogs of Parts 2, 3 and 5: the spin steps with the
// quarter-end rule and the 1950-2049 limit, the one-line date file, the
// relabel of the open owning screen from the file, and the closing prompt.
#include "keygui/entry/quarter_date_dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/window_registry.h"
#include "keygui/core/close_forms.h"
#include "keygui/entry/key_grid.h"
#include "keygui/entry/loan_sal.h"
#include "keygui/entry/ytd_income.h"
#include "tests/keygui/shell/key_grid_rig.h"

namespace tessaly::key {
namespace {

using dialogs::Answer;

// Tests put a date line in a key file, open a dialog either directly or through its installed
// window module, and step the date with the spin control. The outcome is read from the file, from
// the shared part_changed and close_cancelled flags, and from the header labels of the owning
// screen if one is open.
class QuarterDates : public test_rig::KeyGridRig {
protected:
    void TearDown() override {
        // The holders are reached through static calls, so a screen left in one would still be
        // there for the next test. They are emptied before the rig takes down what those screens
        // stand on.
        YtdDateHolder::destroy();
        LoanSalDateHolder::destroy();
        HistAlmDateHolder::destroy();
        YtdIncomeHolder::destroy();
        LoanSalHolder::destroy();
        KeyGridRig::TearDown();
    }
    void install_all() {
        for (const KeyScreenModule& m : {ytd_income_module(), loan_sal_module(), ytd_date_module(),
                                         loan_sal_date_module(), hist_alm_date_module()})
            install_key_screen_module(m);
    }
    static std::string date_of(const QuarterDateDialog& d) {
        // The cast is needed because date() is called on a const reference. It is well defined
        // only while the dialog itself is not a const object, which holds for the callers here.
        const KeyDate k = const_cast<QuarterDateDialog&>(d).date();
        return std::to_string(k.day) + "/" + std::to_string(k.month) + "/" + std::to_string(k.year);
    }
};

TEST_F(QuarterDates, SpinStepsKeepAQuarterEndAndStayIn1950To2049) {
    struct Case {
        KeyWindow dialog;
        std::string file;
        bool up;
        const char* after;
        int beeps;
    };
    // A step is three months, then the month is raised to a quarter end: May gives August, so 30
    // September, and November gives February, so 31 March of the next year. At the limits the step
    // is refused because the file keeps two year digits: 50 reads as 1950, and stepping down from
    // March 1950 would give 49, which reads as 2049.
    const Case cases[] = {
        {KeyWindow::YTDDate, date_line(12, 31, 4), true, "31/3/2005", 0},
        {KeyWindow::YTDDate, date_line(3, 31, 5), false, "31/12/2004", 0},
        {KeyWindow::LoanSalDate, date_line(6, 30, 5), false, "31/3/2005", 0},
        {KeyWindow::YTDDate, date_line(5, 31, 5), true, "30/9/2005", 0},     // May, raised after the step
        {KeyWindow::LoanSalDate, date_line(11, 30, 5), true, "31/3/2006", 0},  // no day 31 of February
        {KeyWindow::YTDDate, date_line(12, 31, 49), true, "31/12/2049", 1},   // refused: 2050 reads as 1950
        {KeyWindow::LoanSalDate, date_line(3, 31, 50), false, "31/3/1950", 1},
    };
    for (const Case& c : cases) {
        const QuarterDateDialogSpec& spec = quarter_date_dialog_spec(c.dialog);
        SCOPED_TRACE(std::string(spec.caption) + " " + c.file);
        put_key_file(spec.date_file, c.file);
        QuarterDateDialog d(spec);
        d.open();
        ASSERT_TRUE(d.is_open());
        // The beep count belongs to the application and runs on through all cases, so only the
        // difference across one step is compared.
        const int beeps = forms::app().beeps();
        if (c.up)
            d.spin().user_spin_up();
        else
            d.spin().user_spin_down();
        EXPECT_EQ(date_of(d), c.after);
        EXPECT_EQ(forms::app().beeps() - beeps, c.beeps);
        // The expected beep count doubles as the sign of a refused step: one beep means the date
        // stayed as it was, so there is nothing to save and no change is flagged.
        EXPECT_EQ(d.save_button().enabled(), c.beeps == 0);
        EXPECT_EQ(part_changed[c.dialog], c.beeps == 0);
        // The flag is shared by window, not held in the dialog, and several cases use the same
        // window. Left set, it would make the refused case look changed.
        part_changed[c.dialog] = false;
    }
}

TEST_F(QuarterDates, AFileMonthOf10Or11InTheModalDialogStepsToTheNextMarch) {
    // Three months on from October is January 2006 and from November is February 2006; both are
    // raised to March, so the two months share one expected date.
    for (int month : {10, 11}) {
        SCOPED_TRACE(month);
        put_key_file("histdate.dat", date_line(month, 30, 5));
        QuarterDateDialog d(quarter_date_dialog_spec(KeyWindow::HISTALMDate));
        std::string seen;
        // The script must be in place before open(), which for this modal dialog comes back only
        // after the dialog has closed. The date is therefore caught in a variable while the script
        // runs.
        forms::app().script_modal("HISTALMDate", [&](forms::Form&) {
            d.spin().user_spin_up();
            seen = date_of(d);
            // Clearing the flag lets Close go through without its save question, for which no
            // answer is scripted.
            part_changed[KeyWindow::HISTALMDate] = false;
            d.close_button().user_click();
        });
        d.open();
        EXPECT_EQ(seen, "31/3/2006");
        EXPECT_FALSE(d.form().loaded());
    }
}

TEST_F(QuarterDates, SavingJune2005RelabelsTheOpenScreenFromTheFileAndNothingElse) {
    install_all();
    ASSERT_TRUE(common::show_window("YTDIncome"));
    YtdIncomeScreen* s = YtdIncomeHolder::open_screen();
    ASSERT_NE(s, nullptr);
    const Single twelve_months = s->amount(1, 17);
    // The file is changed after the screen has opened, so the screen still shows December 2024
    // while the dialog starts from 31 March 2005.
    put_key_file("ytddate.dat", date_line(3, 31, 5));
    ASSERT_TRUE(common::show_window("YTDDate"));
    QuarterDateDialog* d = YtdDateHolder::open_screen();
    ASSERT_NE(d, nullptr);
    d->spin().user_spin_up();  // 30 June 2005
    // The field alone does not relabel: the file does, once saved.
    EXPECT_EQ(s->grid().text(1, 1), " Dec-24");
    ASSERT_TRUE(d->save_button().user_click());
    EXPECT_EQ(key_file("ytddate.dat"), date_line(6, 30, 5));
    // Rows 1 and 15 are the two header rows, each with its own background that also covers column
    // 0. Column 16 is fifteen quarters before June 2005, which is September 2001.
    for (const auto& [row, color] : std::vector<std::pair<int, int>>{{1, grid::kWhite}, {15, grid::kLightGrey}}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(s->grid().text(0, row), " ");
        EXPECT_EQ(s->grid().text(1, row), " Jun-05");
        EXPECT_EQ(s->grid().text(2, row), " Mar-05");
        EXPECT_EQ(s->grid().text(3, row), " Dec-04");
        EXPECT_EQ(s->grid().text(16, row), " Sep-01");
        for (int c = 0; c <= 16; ++c) EXPECT_EQ(s->grid().back_color(c, row), color) << c;
    }
    EXPECT_FALSE(s->changed());
    // The twelve-month figure keeps the value worked out under the old date; saving a date changes
    // labels, not amounts, and does not mark the screen as changed.
    EXPECT_EQ(s->amount(1, 17), twelve_months);
    EXPECT_FALSE(part_changed[KeyWindow::YTDDate]);
    EXPECT_FALSE(d->save_button().enabled());
}

TEST_F(QuarterDates, TheClosingPromptWritesAndRelabelsOnlyOnYes) {
    install_all();
    ASSERT_TRUE(common::show_window("LoanSal"));
    LoanSalScreen* s = LoanSalHolder::open_screen();
    ASSERT_NE(s, nullptr);
    const std::string before = key_file("lnsldate.dat");
    struct Case {
        Answer answer;
        bool open_after, written;
    };
    // One owning screen stays open through all three answers. Yes has to come last: it relabels
    // row 8, which is checked below, while the reset at the top of each pass handles row 1 only.
    for (const Case c : {Case{Answer::Cancel, true, false}, Case{Answer::No, false, false}, Case{Answer::Yes, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        put_key_file("lnsldate.dat", before);
        s->relabel_quarter_row(1, grid::kWhite);
        ASSERT_TRUE(common::show_window("LoanSalDate"));
        QuarterDateDialog* d = LoanSalDateHolder::open_screen();
        ASSERT_NE(d, nullptr);
        d->spin().user_spin_down();  // 30 September 24
        user.clear_log();
        // The flag is shared and stays set after a Cancel, so each pass clears it before asking
        // again.
        close_cancelled = false;
        user.answer(c.answer);
        d->close_button().user_click();
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, "Do you wish to save the changes in\n     the Key Ratio YTD Date?");
        EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Question);
        EXPECT_EQ(d->form().loaded(), c.open_after);
        EXPECT_EQ(close_cancelled, c.open_after);
        EXPECT_EQ(key_file("lnsldate.dat"), c.written ? date_line(9, 30, 24) : before);
        EXPECT_EQ(s->grid().text(1, 8), c.written ? " Sep-24" : " Dec-24");
        // After Cancel the dialog is still loaded with its change. Dropping the flag closes it
        // without a second question, so the next pass opens it afresh from the restored file.
        if (c.open_after) {
            part_changed[KeyWindow::LoanSalDate] = false;
            d->close_button().user_click();
        }
    }
}

TEST_F(QuarterDates, Part2SetQtrEndDateShowsItsDialog) {
    install_all();
    ASSERT_TRUE(common::show_window("YTDIncome"));
    YtdIncomeScreen* s = YtdIncomeHolder::open_screen();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->set_date_button().user_click());
    QuarterDateDialog* d = YtdDateHolder::open_screen();
    ASSERT_NE(d, nullptr);
    // The date cannot be typed: the focus is on Close, and goes back there.
    EXPECT_EQ(d->form().active_control(), &d->close_button());
    d->date_field().set_focus();
    EXPECT_EQ(d->form().active_control(), &d->close_button());
}

TEST_F(QuarterDates, TheCloseAllAsksBothModelessDialogsInTheirPlaces) {
    install_all();
    ASSERT_TRUE(common::show_window("YTDDate"));
    ASSERT_TRUE(common::show_window("LoanSalDate"));
    YtdDateHolder::open_screen()->spin().user_spin_up();
    LoanSalDateHolder::open_screen()->spin().user_spin_up();
    const std::string ytd_before = key_file("ytddate.dat");
    // Answers are used in the order the questions come: Cancel goes to YTDDate and Yes to
    // LoanSalDate.
    user.answer(Answer::Cancel).answer(Answer::Yes);
    close_key_forms();
    ASSERT_EQ(user.boxes().size(), 2u);
    // YTDDate (place 5) stays open with its change; LoanSalDate (place 6)
    // is still asked, saves and closes.
    EXPECT_NE(YtdDateHolder::open_screen(), nullptr);
    EXPECT_EQ(key_file("ytddate.dat"), ytd_before);
    EXPECT_EQ(LoanSalDateHolder::open_screen(), nullptr);
    EXPECT_EQ(key_file("lnsldate.dat"), date_line(3, 31, 25));
    // The Yes given to the second dialog does not clear the cancel that the first one set, so the
    // caller still learns that something stayed open.
    EXPECT_TRUE(close_cancelled);
}

TEST_F(QuarterDates, SavingWithTheScreenClosedOnlyWritesTheFile) {
    install_all();
    ASSERT_TRUE(common::show_window("YTDDate"));
    QuarterDateDialog* d = YtdDateHolder::open_screen();
    ASSERT_NE(d, nullptr);
    d->spin().user_spin_down();
    d->save_button().user_click();
    EXPECT_EQ(key_file("ytddate.dat"), date_line(9, 30, 24));
    // Saving looks for an owning screen but must not build one just to relabel it.
    EXPECT_EQ(YtdIncomeHolder::built(), nullptr);
}

TEST_F(QuarterDates, Part3SetQtrEndDateShowsItsDialogAndDerivesAtOnceWithTheOldDate) {
    install_all();
    ASSERT_TRUE(common::show_window("LoanSal"));
    LoanSalScreen* s = LoanSalHolder::open_screen();
    ASSERT_NE(s, nullptr);
    // The file's twelve-month line differs from what the rule gives.
    s->grid().set_value(1, 12, "1");
    s->set_date_button().user_click();
    EXPECT_NE(LoanSalDateHolder::open_screen(), nullptr);
    // The planted 1 must be gone as soon as the button is clicked, before a new date is chosen, so
    // the figure was derived under the date still in the file.
    EXPECT_NE(s->amount(1, 12), 1);
}

TEST_F(QuarterDates, ADialogWhoseDateFileIsMissingSaysSoAndDoesNotOpen) {
    install_all();
    remove_key_file("ytddate.dat");
    user.answer(Answer::OK);
    common::show_window("YTDDate");
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find("ytddate.dat"), std::string::npos);
    EXPECT_EQ(YtdDateHolder::open_screen(), nullptr);
    EXPECT_FALSE(part_open[KeyWindow::YTDDate]);
}

// Part 5's header row: columns 2 to 17 from the date, column 1 keeps its caption.
KeyGridSpec hist_spec() {
    KeyGridSpec s;
    s.window = KeyWindow::HistoricalALM;
    s.caption = "HIST";
    s.data_file = "hist.dat";
    s.date_file = "histdate.dat";
    s.rows = {KeyRow{KeyRowKind::Headers, " "}, KeyRow{KeyRowKind::Input, "x"}};
    s.first_quarter_col = 2;
    s.last_col = 17;
    s.first_row = 1;
    return s;
}
// A bare screen on the grid base with one header row and one input row. Its write does nothing, so
// the test depends only on the base's loading and relabelling.
class HistScreen : public KeyGrid {
public:
    HistScreen() : KeyGrid(hist_spec()) {}

protected:
    void write(const std::string&, Integer&) override {}
};

TEST_F(QuarterDates, TheModalDialogRelabelsPart5sHeaderRowFromColumn2) {
    std::string file;
    // One input row takes sixteen values, one for each of columns 2 to 17.
    for (int t = 2; t <= 17; ++t) file += "1 ";
    put_key_file("hist.dat", file + "\r\n");
    put_key_file("histdate.dat", date_line(3, 31, 5));
    HistScreen screen;
    screen.open();
    ASSERT_TRUE(screen.is_open());
    // The caption is set by hand in the header row; it survives only if relabelling starts at
    // column 2.
    screen.grid().set_text(1, 0, "Projected % Change in NII (+300 BPs)");
    QuarterDateDialog d(quarter_date_dialog_spec(KeyWindow::HISTALMDate));
    forms::app().script_modal("HISTALMDate", [&](forms::Form&) {
        d.spin().user_spin_up();
        // Saving first leaves no pending change, so the Close that follows asks nothing and the
        // script needs no answer.
        d.save_button().user_click();
        d.close_button().user_click();
    });
    d.open();
    EXPECT_EQ(screen.grid().text(1, 0), "Projected % Change in NII (+300 BPs)");
    EXPECT_EQ(screen.grid().text(2, 0), " Jun-05");
    EXPECT_EQ(screen.grid().text(17, 0), " Sep-01");
    EXPECT_EQ(screen.grid().back_color(1, 0), grid::kWhite);
}

}  // namespace
}  // namespace tessaly::key
