#pragma once
// The Part 4 screen `Financial_data`: the scenario's whole 119-line statement
// in two grids, assets (lines 1-80) on the left, liabilities and net worth
// (81-119) on the right. Input lines are typed here; the lines that Parts
// 1A-1H, 2 and 3 feed and every total are locked and recomputed after each
// change, the balancing line 77 keeping total assets equal to line 119.
//
// Amounts are whole thousands held and written as exact whole numbers: a fed
// line or total of 10,000,000 or more comes back from a save digit for digit.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "almgui/core/grid_base.h"
#include "almgui/core/screen_module.h"

namespace tessaly::alm {

enum class StatementButton { ZeroOutAssets, ZeroOutLiabilities, EditNotes, Save, Close };

// What a grid row holds.
enum class StatementRow { Input, Locked, Caption, Footnote };

// On the grid base: open(), close(), is_open(), the changed flag, Save and
// the closing question are the base's.
class FinancialStatementScreen : public GridBase {
public:
    FinancialStatementScreen();
    ~FinancialStatementScreen() override;

    grid::Sheet& asset_grid();
    grid::Sheet& liability_grid();
    forms::Control& button(StatementButton which);
    forms::Label& note();

    // Where a line stands: the grid (asset grid for 1-80) and its row.
    grid::Sheet& grid_of_line(int line);
    static int row_of_line(int line);
    // The line of a row of a grid; 0 for a caption or footnote row.
    static int line_of_row(bool liability_grid, int row);
    StatementRow row_kind(bool liability_grid, int row) const;
    // A line's amount as the screen shows it.
    std::int64_t amount(int line) const;
    // The sum of the amount cells of rows first..last of one grid (caption
    // rows count nothing), and an amount put into a row's cell.
    std::int64_t sum_asset_rows(int first_row, int last_row) const;
    std::int64_t sum_liability_rows(int first_row, int last_row) const;
    void set_asset_row_amount(int row, std::int64_t value);
    void set_liability_row_amount(int row, std::int64_t value);

    // Recomputes the totals, line 77 and the subtotals from the amount cells.
    void recompute();
    // Writes the 119 amounts to a data file (placed by data_location) in the
    // "########0" form. Throws rt::RuntimeError when the file cannot be
    // written or an amount does not fit the statement's 32-bit range; the old
    // file then stays.
    void write(const std::string& file_name);

private:
    void load_screen() override;
    bool write_for_save() override;
    void refocus() override;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The screen, once it was first opened (nullptr before).
FinancialStatementScreen* financial_data_screen();
// Enter Data > 4 - Financial Statement.
void open_financial_data();
void destroy_financial_data();  // tests

// The screen's row of the module list: the menu opens it, the close-all
// closes it, the run and the save-all write it with save_pt_4.
ScreenModule financial_data_module();

// The screen's writer: recomputes the open screen and writes its amounts to
// the named file. Does nothing while the screen is not open.
void save_pt_4(const std::string& file_name);
// Recomputes the open screen (nothing while it is closed).
void recompute_statement_screen();

// The texts the screen shows.
extern const char* const zero_out_assets_warning;
extern const char* const zero_out_liabilities_warning;
extern const char* const part4_closing_question;

}  // namespace tessaly::alm
