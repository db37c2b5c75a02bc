#pragma once
// Part 2, year-to-date income (the window YTDIncome): six entered rows of
// year-to-date figures per quarter end, gross and net income computed from
// them, and the last-twelve-months figures of every quarter, which Part 1's
// income transfer takes from ytdinc.dat. The quarter of column 1 is the date
// in ytddate.dat, kept by the YTD Income Date dialog.
#include <string>

#include "keygui/core/key_held_screen.h"
#include "keygui/entry/key_grid.h"

namespace tessaly::key {

// The grid rows of Part 2 that the file holds, in file order: the eight
// year-to-date rows, then their eight twelve-month rows.
inline constexpr int ytd_file_rows[16] = {3, 4, 5, 7, 8, 9, 10, 12, 17, 18, 19, 21, 22, 23, 24, 26};
// The entered rows: a quarter holds data when one of them is not 0.
inline constexpr int ytd_entered_rows[6] = {3, 4, 5, 8, 9, 10};
// The rows of the quarter headers (white, then light grey).
inline constexpr int ytd_header_rows[2] = {1, 15};

const KeyGridSpec& ytd_income_spec();

class YtdIncomeScreen : public KeyGrid {
public:
    YtdIncomeScreen();

    // Gross and net income of every column, then the twelve-month rows by
    // the quarter of the month in ytddate.dat, all in single precision.
    void update_ytd_income();
    // The grid into `file_name` at the data location (ytdinc.dat, ytdinc.tmp).
    void save_ytdinc(const std::string& file_name);

    forms::CommandButton& set_date_button() { return *set_date_; }

protected:
    void loaded() override { update_ytd_income(); }
    void recompute() override { update_ytd_income(); }
    bool key_down_target(int key, int r, int c, int& to_row, int& to_col) override;
    void write(const std::string& file_name, Integer& status) override;

private:
    forms::CommandButton* set_date_ = nullptr;
};

using YtdIncomeHolder = KeyHeldScreen<YtdIncomeScreen, KeyWindow::YTDIncome>;

// The module of the row in the screen list.
KeyScreenModule ytd_income_module();

}  // namespace tessaly::key
