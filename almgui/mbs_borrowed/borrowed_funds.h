#pragma once
// The Part 2 screen `Borrowed_Funds`: the institution's borrowings, one row
// each, on the holdings grid frame. A row's loan type (column 9) decides
// which of columns 10-16 apply to it; the others show the dark-grey
// not-applicable cell. Column 10 shows its amortization frequencies in a
// short list while it is 8 wide and in a long one when widened, and column
// 11's header carries the scenario's borrowed-funds title word.
//
// The column numbers are an interface: the writer reads the cells by number.
#include <string>
#include <vector>

#include "almgui/core/screen_module.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/holdings/holdings_file.h"

namespace tessaly::alm {

namespace part2_col {
inline constexpr int id = 1, issuer = 2, line = 3, balance = 4, maturity = 5, cost = 6, interest_paid = 7,
                     rsf = 8, loan_type = 9, amort_frequency = 10, conversion = 11, strike = 12, repricing = 13,
                     balloon_amort_term = 14, balloon_term = 15, prepay = 16, position = 17;
inline constexpr int first_by_type = 10, last_by_type = 16;
}  // namespace part2_col

// Loan types by their position in the loan type list.
namespace loan_type {
inline constexpr int none = 0, vr_term = 1, fr_term = 2, fr_amort = 3, libor = 4, convertible = 5, putable = 6,
                     callable = 7, balloon = 8, spmma = 9;
}  // namespace loan_type

// The first and last statement lines Part 2 feeds.
inline constexpr int part2_first_line = 105, part2_last_line = 110;
// Column 10 shows the short list exactly while it is this wide.
inline constexpr double amort_frequency_narrow = 8;

GridScreenSpec part2_spec();

class BorrowedFunds : public GridScreen {
public:
    BorrowedFunds();

    // The loan type of a row (0 when none is chosen).
    int type_of_row(int row);
    // The amortization list column 10 shows at its present width.
    const TextList& amort_list_shown();

protected:
    void D_set_list_values() override;
    void row_loaded(int row, const HoldingsRecord& record) override;
    void after_load() override;
    void width_toggled(int col) override;

private:
    // Column 11's header with the scenario's title word.
    void set_conversion_header();
    void set_amort_header();
};

// The module: Enter Data > "2 - Borrowed Funds" opens it; Save, the closing
// prompt, the run and the save-all write it through save_pt_2, Print Data
// through save_pt_2_for_print.
ScreenModule part2_module();
// The Part 2 screen built last (nullptr when none), for its writers.
BorrowedFunds* part2_screen();

}  // namespace tessaly::alm
