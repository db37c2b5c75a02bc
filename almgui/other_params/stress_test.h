#pragma once
// The Part 13 screen `StressTestParameters`: the inputs of the contingency
// funding stress test in stress.dat. Four grids of fixed shape and one
// whole-number field; each grid keeps its own row highlight and its own keys,
// and the writer checks nothing.
#include <memory>
#include <string>

#include "almgui/param_frame/param_frame.h"

namespace tessaly::forms {
class EditLong;
class Label;
}  // namespace tessaly::forms

namespace tessaly::alm {

// The light grey of the screen's label cells (lighter than the frame's).
constexpr int kStressGrey = 14737632;

class StressTestScreen : public ParamScreen {
public:
    StressTestScreen();
    ~StressTestScreen() override;

    grid::Sheet& grid_n(int n);  // 1 to 4
    forms::EditLong& capacity() { return *capacity_; }
    forms::Label& label(const char* name);
    forms::CommandButton& notes_button() { return *notes_; }

    // save_pt_13: the 55 lines of the screen as it stands.
    void write(const std::string& file_name, Integer& status) override;

private:
    void locate_controls() override;
    void set_columns() override;
    std::string set_data_fields() override;

    void wire(int n);
    void click(int n, int col, int row);
    void key_down(int n, int& key);
    void got_focus(int n);
    void total();

    grid::Sheet* grids_[5] = {};
    forms::EditLong* capacity_ = nullptr;
    forms::CommandButton* notes_ = nullptr;
};

const ParamScreenSpec& stress_test_spec();
ScreenModule stress_test_module();
void save_pt_13(const std::string& file_name, Integer& status);

}  // namespace tessaly::alm
