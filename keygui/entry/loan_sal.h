#pragma once
// Part 3, year-to-date loan charge-offs, recoveries and salaries and
// benefits (the window LoanSal): the twin of Part 2 with three entered rows,
// where a charge-off or recovery quarter may be "N/A" (dark grey, -1 in the
// file), and twelve-month figures never below 0. The quarter of column 1 is
// the date in lnsldate.dat.
#include <string>

#include "keygui/core/key_held_screen.h"
#include "keygui/entry/key_grid.h"

namespace tessaly::key {

// The rows that may hold "N/A", then the other amount rows the file holds.
inline constexpr int loansal_na_rows[2] = {3, 4};
inline constexpr int loansal_amount_rows[4] = {5, 10, 11, 12};
inline constexpr const char* loansal_na_text = "N/A";
// The greatest value of a number cell made by typing over "N/A".
inline constexpr const char* loansal_typed_greatest = "9999999";

const KeyGridSpec& loan_sal_spec();

class LoanSalScreen : public KeyGrid {
public:
    LoanSalScreen();

    // The twelve-month rows from the entered rows and the month in
    // lnsldate.dat; a result below 0 shows 0. The load does not run it.
    void update_loansal();
    // The grid into `file_name` at the data location (loansal.dat, .tmp).
    void save_loansal(const std::string& file_name);
    bool is_na(int col, int row) const { return grid().cell_type(col, row) == grid::CellType::StaticText; }

    forms::CommandButton& set_date_button() { return *set_date_; }

protected:
    void fill_row(int row, KeyFileReader& in) override;
    void recompute() override { update_loansal(); }
    bool key_down_target(int key, int r, int c, int& to_row, int& to_col) override;
    void key_press(int& key_ascii) override;
    void move_row(int row) override;
    void zero_row(int row) override;
    void write(const std::string& file_name, Integer& status) override;

private:
    void make_number(int col, int row, Single v, const char* greatest);
    void make_na(int col, int row);

    forms::CommandButton* set_date_ = nullptr;
};

using LoanSalHolder = KeyHeldScreen<LoanSalScreen, KeyWindow::LoanSal>;

KeyScreenModule loan_sal_module();

}  // namespace tessaly::key
