#pragma once
// The Part 11A screen `NEV_guidelines`: the shock in basis points of eight
// user-defined shock tests and the NEV policy guidelines that go with each,
// kept in almpolcy.dat. The shocks must ascend before the screen saves; the
// guidelines are free texts, kept upper-cased and trimmed, and the hidden
// third column is carried through load and save unchanged.
#include <memory>
#include <string>

#include "almgui/param_frame/param_frame.h"

namespace tessaly::forms {
class Label;
}

namespace tessaly::alm {

namespace nev_col {
constexpr int shock = 1;
constexpr int min_ratio = 2;
constexpr int max_bp_change = 3;  // not shown
constexpr int max_decline = 4;
}  // namespace nev_col

class NevGuidelinesScreen : public ParamScreen {
public:
    NevGuidelinesScreen();
    ~NevGuidelinesScreen() override;

    forms::Label& heading() { return *heading_; }

    // save_pt_11a: the order check, then the 32 lines.
    void write(const std::string& file_name, Integer& status) override;
    // save_pt_11a_for_print: the 32 lines whatever the order.
    void write_for_print(const std::string& file_name) override;

private:
    void locate_controls() override;
    void set_columns() override;
    std::string set_data_fields() override;
    void cell_changed(int col, int row) override;

    forms::Label* heading_ = nullptr;
};

const ParamScreenSpec& nev_guidelines_spec();
// The screen's row of the module list: its writers are these two.
ScreenModule nev_guidelines_module();
// The open screen's writer (Save, the closing prompt, the save-all, the run)
// and its print writer; nothing while it is not open.
void save_pt_11a(const std::string& file_name, Integer& status);
void save_pt_11a_for_print(const std::string& file_name);

// The message of shock tests out of order.
extern const char* const nev_order_message;

}  // namespace tessaly::alm
