#pragma once
// The frame of the two mode grids (prepayment and seasonality modes): 24
// modes of twelve monthly values in four groups of six, each group under a
// title row; in each group the second to fourth modes are fixed tables the
// screen shows and writes back as read, the others user estimates. Beside
// each mode a figure computed from its months (an average or a total).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "almgui/core/grid_base.h"
#include "almgui/param_frame/param_frame.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

struct ModeSpec {
    const char* form;
    Screen id;
    const char* caption;
    const char* data_file;
    const char* closing_question;
    std::array<const char*, 24> row_titles;
    // Group titles 1-4: credit-union and bank edition.
    std::array<std::array<const char*, 2>, 4> group_titles;
    // The summary column: the months' average (or total) and its forms.
    bool average;
    const char* summary_format_loaded;
    const char* summary_format_edited;
    const char* summary_heading;
    const char* user_value_format;  // a loaded user estimate as shown
    // Which of the six modes of a group are fixed tables.
    std::array<bool, 6> fixed_in_group;
    // The first user estimate's row: the load, Home, a click above row 6
    // and Up from row 6 or above land there.
    int first_user_row;
    double title_row_height;
    double heading_height;
    // A user estimate must total 99.5-100.4 before the file is written.
    bool checks_total;
};

// The box of a user estimate that does not total 100.
extern const char* const mode_total_message;

class ModeScreen : public ParamFrame {
public:
    explicit ModeScreen(const ModeSpec& spec);
    ~ModeScreen() override;

    // The grid row of mode 1..24.
    static int row_of_mode(int mode) { return mode + (mode + 5) / 6; }
    bool is_fixed(int mode) const { return spec_.fixed_in_group[static_cast<size_t>((mode - 1) % 6)]; }

    // Writes the 24 modes (title rows skipped by their place). Throws
    // rt::RuntimeError when the file cannot be written (the old one stays).
    void write(const std::string& file_name);
    // The writer of a screen that checks its totals: the first user estimate
    // outside 99.5-100.4 is told, the status set to -1 and nothing written.
    void save_to(const std::string& file_name, Integer& status);
    // Save's writer: save_to where the screen checks its totals, else write.
    void write(const std::string& file_name, Integer& status) override;

private:
    void load_screen() override;

    Single row_summary(int row) const;
    void show_summary(int row, const char* format);
    void place_controls();
    void on_click(int col, int row);
    void on_key_down(int& key);
    void move_to(int col, int row);
    bool takes_entry(int col, int row) const;

    const ModeSpec& spec_;
    // The values read, per mode: the fixed modes go back as they were read.
    std::array<std::array<Single, 12>, 25> read_{};
};

}  // namespace tessaly::alm
