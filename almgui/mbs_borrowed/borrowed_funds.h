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

// Loan types by their position in loan_type_list.
namespace loan_type {
inline constexpr int none = 0, vr_term = 1, fr_term = 2, fr_amort = 3, libor = 4, convertible = 5, putable = 6,
                     callable = 7, balloon = 8, spmma = 9;
}  // namespace loan_type

// The first and last statement lines Part 2 feeds.
inline constexpr int part2_first_line = 105, part2_last_line = 110;
// Column 10 shows the short list exactly while it is this wide.
inline constexpr double amort_frequency_narrow = 8;

extern Integer part2_row_count;
// The screen's combo lists, filled each time it opens; the writer turns the
// cell texts back into positions through them.
extern TextList part2_line_list;       // "105    <24-character title>" .. "110    ..."
extern TextList loan_type_list;        // "VR Term" .. "SPMMA"
extern TextList amort_freq_short_list;  // "Mon", "Qtrly", "Semi", "Annual"
extern TextList amort_freq_list;        // "Monthly", "Quarterly", "Semi-Annually", "Annually"
extern TextList part2_repricing_list;  // "D          Daily" .. "A          Annually"

// The columns of 10-16 a loan type uses (none for FR Term or no type).
std::vector<int> part2_columns_of_type(int type);

GridScreenSpec part2_spec();

class BorrowedFunds : public GridScreen {
public:
    BorrowedFunds();

    // The loan type of a row (0 when none is chosen).
    int type_of_row(int row);
    // The amortization list column 10 shows at its present width.
    const TextList& amort_list_shown();

protected:
    FileHead read_data_file(rt::TextReader& in) override;
    void D_set_list_values() override;
    void fill_row(int row) override;
    void cross_field_rule(int col, int row) override;
    void after_load() override;
    void width_toggled(int col) override;

private:
    void type_changed(int row);
    void put_amort(int row, int item);
    void put_term(int col, int row, Long years, Long months);
    // Column 11's header with the scenario's title word.
    void set_conversion_header();
    void set_amort_header();

    std::vector<HoldingsRecord> records_;
};

// The module: Enter Data > "2 - Borrowed Funds" opens it; Save, the closing
// prompt, the run and the save-all write it through save_pt_2, Print Data
// through save_pt_2_for_print.
ScreenModule part2_module();
// The Part 2 screen built last (nullptr when none), for its writers.
BorrowedFunds* part2_screen();

// Everything above back to empty (tests).
void reset_part2_tables();

}  // namespace tessaly::alm
