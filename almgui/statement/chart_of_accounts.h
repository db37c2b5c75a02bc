#pragma once
// The chart of accounts `Finance_titles` (Options > Chart of Accounts): the
// full (24 characters) and short (16) titles of the 119 statement lines, kept
// in the scenario's financex.ttl. The 99 lines with balances of their own are
// renamed here; the 20 total and fixed lines keep the titles the file holds.
//
// The file is written as single-byte records, 48 bytes each: the three
// number characters, ",", the full title, ",", the short title, "," and CR LF.
// Titles pass through as the bytes they are (Windows-1252), so a title that
// holds "é" keeps it as one byte.
#include <string>

#include "almgui/core/grid_base.h"
#include "almgui/core/screen_module.h"

namespace tessaly::alm {

enum class ChartRow { Heading, Editable, Fixed };

// On the grid base: open(), is_open(), the changed flag, Save, Close and the
// closing question are the base's (Save writes with or without changes).
class ChartOfAccountsScreen : public GridBase {
public:
    ChartOfAccountsScreen();
    ~ChartOfAccountsScreen() override;

    grid::Sheet& grid();
    forms::Control& save_button();
    forms::Control& close_button();

    // The grid row of a line 1..119, the line of a grid row (0 for a
    // heading) and what a grid row holds.
    static int row_of_line(int line);
    static int line_of_row(int row);
    static ChartRow row_kind(int row);

    // Writes financex.ttl of the current scenario from the grid. Throws
    // rt::RuntimeError when it cannot be written; the old file then stays.
    void write();

private:
    void load_screen() override;
    bool write_for_save() override;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The screen once it was first opened (nullptr before).
ChartOfAccountsScreen* chart_of_accounts_screen();
void open_finance_titles();
void destroy_finance_titles();  // tests

// The screen's row of the module list.
ScreenModule finance_titles_module();

// Writes the open screen's chart to financex.ttl of the current scenario
// (whatever data_location says); nothing while the screen is closed.
void save_finance_titles();

// Whether a line's titles can be changed on the screen.
bool is_editable_title_line(int line);

extern const char* const chart_of_accounts_warning;
extern const char* const chart_of_accounts_closing_question;

}  // namespace tessaly::alm
