#pragma once
// The Part 5A screen `Interest_rate`: the prime rate, the rate shock and its
// type, the yield-curve type, the income-simulation and NEV policy
// guidelines and the three switches of the fixed-rate MBS yield table, kept
// in the nineteen lines of shock.dat. Its buttons open the yield-curve table
// and the fixed-rate MBS yield table.
#include <memory>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::alm {

class InterestRateScreen {
public:
    InterestRateScreen();
    ~InterestRateScreen();
    InterestRateScreen(const InterestRateScreen&) = delete;
    InterestRateScreen& operator=(const InterestRateScreen&) = delete;

    forms::Form& form();
    // Loads (when closed) and shows; a file that cannot be read is reported
    // and the screen does not open.
    void open();
    bool is_open() const;
    bool close();

    forms::EditDouble& prime_rate();
    forms::EditDouble& shock_test();
    forms::EditLong& ramp_months();
    forms::EditDouble& guideline_trigger();
    forms::EditDouble& ramp_trigger();
    forms::EditDouble& ramp_guide_months();
    forms::TextBox& guideline_text(int index);  // 0-3
    forms::EditDouble& nev_pct(int index);      // 0-3
    forms::EditBoolean& immediate();
    forms::EditBoolean& ramp();
    forms::EditBoolean& parallel();
    forms::EditBoolean& steepening();
    forms::EditBoolean& flattening();
    forms::EditBoolean& line_switch_of(int line);  // 55-57
    forms::Label& nev_heading(int index);          // 0-1
    forms::CommandButton& yield_curve_button();
    forms::CommandButton& frmbs_button();
    forms::ThreeDButton& save_button();
    forms::CommandButton& close_button();

    // Writes the nineteen lines as the controls stand (placed by
    // data_location); nothing is checked.
    void write(const std::string& file_name);
    // The writer of the run and the save-all: refuses (status := -1, with the
    // closing prompt's message) what closing would refuse, otherwise writes.
    void save_to(const std::string& file_name, Integer& status);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

InterestRateScreen* interest_rate_screen();  // nullptr before its first opening
void open_interest_rate();
void destroy_interest_rate();  // tests

// The writer of the open screen (nothing while it is closed), unchecked.
void save_pt_5a(const std::string& file_name);

ScreenModule interest_rate_module();

extern const char* const part5a_closing_question;
extern const char* const ramp_months_limit_message;
extern const char* const ramp_months_not_saved_message;
extern const char* const frmbs_needs_parallel_message;

}  // namespace tessaly::alm
