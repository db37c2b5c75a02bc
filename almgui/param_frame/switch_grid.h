#pragma once
// The check-box switch grid: one row per statement line or section, two or
// three columns of boxes of which a click leaves exactly one ticked; a row
// loaded with none or several stays so until it is clicked. The screens on
// it are the other parameters' switches (other_params/switch_screens.h) and
// the business loans' loan-line switches.
#include <string>
#include <vector>

#include "almgui/param_frame/param_frame.h"

namespace tessaly::forms {
class Label;
}

namespace tessaly::alm {

// How a screen's file holds its ticks.
enum class SwitchFileForm {
    EveryBox,      // a line per switch row: "1   " or "0   " per box, then a blank
    TickedColumn,  // a line per row: the ticked column less one, " 0 " for none
    SecondColumn,  // a line per row: "1   " when column 2 is ticked, else "0   "
};

enum class SwitchLayout { Allocation, Distressed, Convexity, OfferRate, LoanLines };

struct SwitchRow {
    int line = 0;              // statement line: its number and title as row title
    std::string fixed_title{};  // a fixed row title (line 0)
    bool section = false;       // a section title: no boxes
    // A section's texts over its switch columns (1 to cols); none = blanks.
    std::vector<std::string> section_headers{};
};

struct SwitchGridSpec {
    ParamScreenSpec screen;
    std::vector<SwitchRow> rows;
    int cols = 2;
    double title_width = 28, switch_width = 12;
    double header_height = 20, section_height = 0;
    std::vector<std::string> headers;  // columns 0 to cols
    SwitchFileForm form = SwitchFileForm::EveryBox;
    SwitchLayout layout = SwitchLayout::Allocation;
    // Header cells centred both ways (all but 10C).
    bool centred_headers = true;
};

// How many values the screen's file holds: one per box of every switch row
// (EveryBox), else one per switch row.
int switch_file_count(const SwitchGridSpec& spec);

class SwitchGridScreen : public ParamScreen {
public:
    explicit SwitchGridScreen(const SwitchGridSpec& spec);
    ~SwitchGridScreen() override;

    const SwitchGridSpec& switches() const { return sw_; }
    bool ticked(int col, int row) const;
    forms::Label& note() { return *note_; }
    forms::Label* heading() { return heading_; }

    void write(const std::string& file_name, Integer& status) override;
    // The file's lines as the grid stands.
    std::vector<std::string> file_lines() const;

protected:
    // Whether a click may tick the box, asked before anything changes; a
    // refused click leaves the row as it was, then tick_refused says why.
    virtual bool tick_allowed(int /*col*/, int /*row*/) { return true; }
    virtual void tick_refused(int /*col*/, int /*row*/) {}
    // Between unticking the row's others and ticking the clicked box.
    virtual void before_tick(int /*col*/, int /*row*/) {}
    // The heading and the note, by edition (written with the data fields).
    virtual void set_labels();
    std::string set_data_fields() override;

private:
    void read_shared_tables() override;
    void set_cell_properties() override;
    void locate_controls() override;
    void set_headers() override;
    void on_button(int col, int row);
    void on_key_down(int& key);
    void set_check_box(int col, int row, bool on);
    int first_row() const;

    const SwitchGridSpec& sw_;
    forms::Label* note_ = nullptr;
    forms::Label* heading_ = nullptr;
    int click_state_ = 1;
};

// The descriptor every switch screen starts from: its window, caption, file
// and closing prompt, opened by reading the statement's tables, placing the
// controls, shaping the cells, the headers, then the data fields; row 1,
// column 1 current; no maximise button.
ParamScreenSpec switch_screen(Screen id, const char* window, const char* caption, const char* file,
                              std::string prompt);

}  // namespace tessaly::alm
