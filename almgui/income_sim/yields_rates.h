#pragma once
// The Part 5C screen `Yields_Rates`: the whole statement in one grid, a row
// per line under the section headers, where the analyst gives per
// rate-bearing line its yield or cost, offering rate, market rate or % of
// par, floor, rate sensitivity factors and lag. It edits the line data
// fmvinc.dat and shows each line's balance from finance.dat.
//
// Which cells a line offers, within which limits, is fixed by the kind of the
// line: one table of the 136 rows names each row's kind, and one table of
// kinds says what each column of a kind holds.
#include <memory>
#include <string>

#include "almgui/core/grid_base.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"

namespace tessaly::forms {
class CommandButton;
class Label;
}  // namespace tessaly::forms
namespace tessaly::grid {
class Sheet;
}

namespace tessaly::alm {

namespace part5c_col {
inline constexpr int title = 0, balance = 1, yield = 2, offer = 3, market = 4, pct_of_par = 5, floor = 6,
                     rsf_rising = 7, rsf_falling = 8, lag = 9, kind = 10;
}
inline constexpr int part5c_row_count = 136;
// The last row that holds entries (line 110): the keys treat it as the end.
inline constexpr int part5c_last_entry_row = 125;

class YieldsRatesScreen : public GridBase {
public:
    YieldsRatesScreen();
    ~YieldsRatesScreen() override;

    grid::Sheet& grid();
    forms::CommandButton& save_button();
    forms::CommandButton& close_button();
    // Label1 (the RSF heading), Label2 (SELECT ONE), Label3 (the title).
    forms::Label& label(int number);

    // The grid row of a statement line, and the line of a row (0 for the
    // title and section header rows).
    static int row_of_line(int line);
    static int line_of_row(int row);
    bool distressed(int line) const;

    // save_pt_5c: checks every floor against its yield (a failing row turns
    // red and is reported; status := -1 and nothing is written), then writes
    // the 88 records. The print copy writes without the check.
    void save_to(const std::string& file_name, Integer& status);
    void save_for_print(const std::string& file_name);

    std::string closing_question() const override;

private:
    void load_screen() override;
    std::string load_failure_heading() const override;
    bool write_for_save() override;
    bool write_for_closing() override;
    void refocus() override;
    void open_screens_changed() override;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The program's screen, once it was first opened (nullptr before).
YieldsRatesScreen* yields_rates_screen();
// Enter Data > 5C.
void open_yields_rates();
void destroy_yields_rates();  // tests

// The writers of the open screen; nothing while it is closed.
void save_pt_5c(const std::string& file_name, Integer& status);
void save_pt_5c_for_print(const std::string& file_name);

// The screen's row of the module list.
ScreenModule yields_rates_module();

extern const char* const part5c_closing_question;
extern const char* const part5c_floor_reminder;
extern const char* const part5c_floor_refusal;
extern const char* const part5c_months_reminder;

}  // namespace tessaly::alm
