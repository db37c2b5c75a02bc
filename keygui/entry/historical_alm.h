#pragma once
// Part 5, historical ALM results (the window HistoricalALM): the +300 basis
// point shock results of sixteen quarter ends, newest first from column 2,
// and whether the section is printed on the Historical Key Ratios Report.
// Percent cells hold fractions (the file's percent / 100). The quarter of
// column 2 is the date in histdate.dat, kept by the HISTALMDate dialog;
// TransferHistToKey fills column 2 from a Palvera scenario.
#include <string>

#include "keygui/core/key_held_screen.h"
#include "keygui/entry/historical_alm_files.h"
#include "keygui/entry/key_grid.h"

namespace tessaly::key {

inline constexpr const char* historical_alm_caption = "PART 5 HISTORICAL ALM RESULTS";
inline constexpr const char* historical_alm_question = "Historical ALM Results\nbefore closing the screen?";
inline constexpr int hist_first_col = 2;
inline constexpr int hist_last_col = 17;

const KeyGridSpec& historical_alm_spec();

class HistoricalAlmScreen : public KeyGrid {
public:
    HistoricalAlmScreen();
    ~HistoricalAlmScreen() override;

    // The build-up steps of the load, in the order it runs them.
    void A_set_cell_properties();
    void C_set_headers();
    void E_set_data_fields();
    void B_Locate_Controls();

    // The open screen's grid and Yes/No answer into `file_name` at the data
    // location (histalm.dat or the print copy histalm.tmp); histprt.dat only
    // with histalm.dat. Errors of the file layer are thrown.
    void save_histalm(const std::string& file_name);

    // Column 2, the newest quarter, of a data row as the transfer reads and
    // writes it (a fraction in rows 1-7, basis points in row 8).
    double newest_value(int row) const;
    void set_newest_value(int row, double v);

    forms::EditBoolean& yes_switch() { return *yes_; }
    forms::EditBoolean& no_switch() { return *no_; }
    forms::Label& print_question() { return *question_; }
    forms::CommandButton& set_date_button() { return *set_date_; }
    forms::CommandButton& transfer_button() { return *transfer_; }

protected:
    void fill_row(int row, KeyFileReader& in) override;
    void loaded() override;
    // No walk of its own: the grid moves the active cell itself.
    void key_down(int&) override {}
    void clicked(int col, int row) override;
    void write(const std::string& file_name, Integer& status) override;
    void place_controls() override { B_Locate_Controls(); }

private:
    void switch_changed();
    void transfer_click();

    forms::CommandButton* set_date_ = nullptr;
    forms::CommandButton* transfer_ = nullptr;
    forms::Label* question_ = nullptr;
    forms::EditBoolean* yes_ = nullptr;
    forms::EditBoolean* no_ = nullptr;
};

using HistoricalAlmHolder = KeyHeldScreen<HistoricalAlmScreen, KeyWindow::HistoricalALM>;

// The open Part 5 screen; nullptr when it is closed.
HistoricalAlmScreen* open_historical_alm_screen();

// Print Data with Part 5 active: the print copy histalm.tmp (histprt.dat
// untouched), the Kelvar report library, temp.out printed.
void print_historical_alm_data();

// The module of the row in the screen list.
KeyScreenModule historical_alm_module();

}  // namespace tessaly::key
