#pragma once
// The Part 10A screen `Caps_on_Arms`: for each variable-rate loan line
// (statement lines 27 to 44, grid rows 1 to 18) the share of its loans in
// each of ten cap structures, kept in armcap.dat. The ten structures are the
// column headings ("2%/18.0%": annual cap, maximum lifetime rate), which the
// analyst may retype; "No Caps" shows what is left of 100 as the row is
// edited. A line that a business-loan Part feeds is hidden and keeps its
// stored shares.
#include <array>
#include <string>

#include "almgui/other_params/other_param_files.h"
#include "almgui/param_frame/param_frame.h"

namespace tessaly::forms {
class EditText;
class Label;
class TextBox;
}  // namespace tessaly::forms

namespace tessaly::alm {

// The reminder of an edit, and the second line of the refusal at Save.
extern const char* const caps_row_sum_rule;
extern const char* const caps_reminder_title;
// The first line of the refusal at Save.
extern const char* const caps_save_refusal;

class CapsOnArmsScreen : public ParamScreen {
public:
    CapsOnArmsScreen();
    ~CapsOnArmsScreen() override;

    static constexpr int amount_col = 1;
    static constexpr int first_cap_col = 2;
    static constexpr int last_cap_col = 11;
    static constexpr int no_caps_col = 12;
    static constexpr int rows = cap_row_count;
    // The statement line a grid row shows.
    static int line_of_row(int row) { return row + 26; }

    // Rows of lines a business-loan Part feeds: not shown, not checked.
    bool row_hidden(int row) const { return hidden_[static_cast<size_t>(row)]; }
    forms::Label& heading() { return *heading_; }
    forms::TextBox& explanation() { return *explanation_; }
    forms::EditText& cap_caption() { return *cap_caption_; }

    // save_pt_10a: refuses a shown row whose shares add up to more than
    // 100 (status -1, the row's last cap column active, nothing written);
    // otherwise writes the grid in armcap.dat's layout.
    void write(const std::string& file_name, Integer& status) override;
    // save_pt_10a_for_print: the same layout, unchecked.
    void write_for_print(const std::string& file_name) override;

private:
    void set_cell_properties() override;
    void set_headers() override;
    std::string set_data_fields() override;
    void locate_controls() override;
    void cell_changed(int col, int row) override;

    // armcap.dat's headings and shares as stored; what was wrong with the
    // file (empty when nothing was).
    std::string get_data();
    // E_set_data_fields' row: title, balance, shares and the remainder from
    // the stored shares.
    void set_cap_row(int row);
    void set_cell_to_balance(int row, long value, int col);
    void set_cell_to_locked(int row, int col);
    // The row's shares as shown, an empty cell as 0.
    double row_sum(int row);
    void show_remainder(int row, double sum);
    ArmcapFile file_of_grid();

    void click(int col, int row);
    void leave_cell(int new_col, int new_row);
    void key_down(int& key);
    void key_press(int& key_ascii);
    // The highlight over the heading row too, where a heading is edited.
    void move_highlight(int row);

    ArmcapFile stored_{};
    std::array<bool, rows + 1> hidden_{};
    forms::Label* heading_ = nullptr;
    forms::TextBox* explanation_ = nullptr;
    forms::EditText* cap_caption_ = nullptr;
};

const ParamScreenSpec& caps_on_arms_spec();
// The fitted layout's constants of this screen.
const FitVariant& caps_fit();
ScreenModule caps_on_arms_module();
// The open screen's writers; nothing while it is not open.
void save_pt_10a(const std::string& file_name, Integer& status);
void save_pt_10a_for_print(const std::string& file_name);

}  // namespace tessaly::alm
