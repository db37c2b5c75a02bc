// Part 3 (loan charge-offs, recoveries, salaries and benefits) on the grid
// base: "N/A" quarters loaded from -1 and written back as "-1" and eight
// blanks, a digit typed over "N/A", the twelve-month rule with its floor at
// 0, its own Move and Zero-Out of the "N/A" rows and its Enter walk.
#include "keygui/entry/loan_sal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/keygui/shell/key_grid_rig.h"

namespace tessaly::key {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;

class LoanSal : public test_rig::KeyGridRig {
protected:
    void TearDown() override {
        screen.reset();
        KeyGridRig::TearDown();
    }
    LoanSalScreen& open() {
        screen = std::make_unique<LoanSalScreen>();
        screen->open();
        return *screen;
    }
    grid::Sheet& g() { return screen->grid(); }
    // Six lines of sixteen values; line l, column t holds f(l, t).
    template <class F>
    static std::string loansal_file(F f) {
        std::string out;
        for (int l = 1; l <= 6; ++l) {
            for (int t = 1; t <= 16; ++t) out += std::to_string(f(l, t)) + " ";
            out += "\r\n";
        }
        return out;
    }
    std::unique_ptr<LoanSalScreen> screen;
};

TEST_F(LoanSal, TheShippedFileLoadsAndSavesByteForByte) {
    const std::string shipped = key_file("loansal.dat");
    LoanSalScreen& s = open();
    ASSERT_TRUE(s.is_open());
    s.save_loansal("loansal.dat");
    EXPECT_BYTES_EQ(shipped, key_file("loansal.dat"));
}

TEST_F(LoanSal, NotApplicableQuartersLoadDarkGreyAndSaveAsMinusOne) {
    // Column 2 of both lines and column 16 of line 2 are "N/A"; a 0 is a figure.
    put_key_file("loansal.dat", loansal_file([](int l, int t) {
                     if ((l <= 2 && t == 2) || (l == 2 && t == 16)) return -1;
                     if (l == 1 && t == 3) return 0;
                     return l * 100 + t;
                 }));
    LoanSalScreen& s = open();
    EXPECT_EQ(g().text(2, 3), "N/A");
    EXPECT_EQ(g().back_color(2, 3), grid::kDarkGrey);
    EXPECT_EQ(g().cell_type(2, 3), grid::CellType::StaticText);
    EXPECT_EQ(g().cell_type(3, 3), grid::CellType::Float);
    EXPECT_EQ(s.amount(3, 3), 0);
    // The twelve-month rows show the file's figures until the first edit.
    EXPECT_EQ(s.amount(1, 10), 401);
    s.save_loansal("loansal.dat");
    test::expect_golden("keygui/loansal_na.dat", key_file("loansal.dat"));
    // "-1" and eight blanks: the next value follows at column 11.
    const std::string line1 = key_file("loansal.dat").substr(0, key_file("loansal.dat").find("\r\n"));
    EXPECT_EQ(line1.substr(15, 12), "-1        0 ");
}

TEST_F(LoanSal, TwelveMonthRuleOfAMarchQuarterEndWithItsFloorAndGaps) {
    put_key_file("lnsldate.dat", date_line(3, 31, 5));
    put_key_file("loansal.dat", loansal_file([](int l, int t) {
                     if (l == 1 && t == 8) return -1;   // one "N/A" charge-off quarter
                     if (l == 3 && t == 9) return 0;    // one salary quarter at 0
                     if (l == 2 && t == 5) return 900;  // a year-earlier figure larger than the rest
                     return l * 100 + t;
                 }));
    LoanSalScreen& s = open();
    g().user_enter(1, 3, "150");  // the first edit runs the rule
    auto v = [&](int t, int r) { return s.amount(t, r); };
    // Column 1 (March): YTD(1) + YTD(2) - YTD(5).
    EXPECT_EQ(v(1, 10), v(1, 3) + v(2, 3) - v(5, 3));
    EXPECT_EQ(v(2, 10), v(2, 3));  // December alone
    // Windows holding column 8's "N/A" give 0, a zero charge-off would not.
    for (int t = 4; t <= 8; ++t) EXPECT_EQ(v(t, 10), 0) << t;
    EXPECT_NE(v(3, 10), 0);
    // Recoveries: 201 + 202 - 900 is below 0 and shows 0.
    EXPECT_EQ(v(1, 11), 0);
    // Salaries: windows holding column 9's zero give 0.
    for (int t = 5; t <= 9; ++t) EXPECT_EQ(v(t, 12), 0) << t;
    EXPECT_NE(v(4, 12), 0);
    for (int t = 13; t <= 16; ++t) EXPECT_EQ(v(t, 10) + v(t, 11) + v(t, 12), 0) << t;
}

TEST_F(LoanSal, ADigitTypedOverNotApplicableStartsANumberWithThatDigit) {
    put_key_file("loansal.dat", loansal_file([](int l, int t) { return l <= 2 && t == 1 ? -1 : 7; }));
    LoanSalScreen& s = open();
    g().user_click(1, 3);
    g().user_type("x");  // a letter changes nothing
    EXPECT_EQ(g().text(1, 3), "N/A");
    EXPECT_FALSE(s.changed());
    g().user_type("5");
    g().user_press_key(keys::Return);
    EXPECT_EQ(g().cell_type(1, 3), grid::CellType::Float);
    EXPECT_EQ(s.amount(1, 3), 5);
    EXPECT_EQ(g().cell(1, 3).max_text(), "9999999");
    EXPECT_EQ(g().back_color(1, 3), grid::kWhite);
    EXPECT_TRUE(s.changed());
    // A digit on a row without "N/A" is only typed.
    g().user_click(2, 5);
    g().user_type("3");
    g().user_press_key(keys::Return);
    EXPECT_EQ(s.amount(2, 5), 3);
    EXPECT_EQ(g().cell(2, 5).max_text(), "999999999");
}

TEST_F(LoanSal, EnterWalksEachQuarterDownThenToTheTopOfTheNext) {
    open();
    g().user_click(16, 5);
    g().user_press_key(keys::Return);
    EXPECT_EQ(g().active_row(), 3);
    EXPECT_EQ(g().active_col(), 1);
    std::vector<int> rows;
    for (int i = 0; i < 3; ++i) {
        g().user_press_key(keys::Return);
        rows.push_back(g().active_row() * 100 + g().active_col());
    }
    EXPECT_EQ(rows, (std::vector<int>{401, 501, 302}));
    g().user_click(4, 10);
    g().user_press_key(keys::Up);
    EXPECT_EQ(g().active_row(), 5);
    g().user_press_key(keys::End);
    EXPECT_EQ(g().active_row() * 100 + g().active_col(), 1216);
}

TEST_F(LoanSal, MoveCarriesTheNotApplicableMarksAndZeroOutSetsThemEverywhere) {
    put_key_file("loansal.dat", loansal_file([](int l, int t) { return l == 1 && t == 1 ? -1 : l * 100 + t; }));
    LoanSalScreen& s = open();
    user.answer(Answer::OK);
    s.button(KeyGridButton::Move).user_click();
    EXPECT_EQ(g().text(2, 3), "N/A");
    EXPECT_EQ(g().cell_type(1, 3), grid::CellType::Float);
    EXPECT_EQ(s.amount(1, 3), 0);
    EXPECT_EQ(s.amount(3, 3), 102);
    EXPECT_EQ(s.amount(2, 10), 401);
    EXPECT_EQ(s.amount(1, 12), 0);
    user.answer(Answer::OK);
    s.button(KeyGridButton::ZeroOut).user_click();
    s.save_loansal("loansal.dat");
    rt::TextReader in = common::open_data_file_in("loansal.dat");
    for (int i = 0; i < 96; ++i) ASSERT_EQ(in.input_double(), i < 32 ? -1 : 0) << i;
}

TEST_F(LoanSal, ClosingChangedAsksItsTitleLine) {
    LoanSalScreen& s = open();
    g().user_enter(1, 5, "12");
    user.answer(Answer::Yes);
    s.button(KeyGridButton::Close).user_click();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Do you wish to save the changes in\n      Loan Charge/Recov & Sal/Ben Data?");
    EXPECT_FALSE(s.form().loaded());
    rt::TextReader in = common::open_data_file_in("loansal.dat");
    for (int i = 0; i < 32; ++i) in.input_double();
    EXPECT_EQ(in.input_double(), 12);
}

}  // namespace
}  // namespace tessaly::key
