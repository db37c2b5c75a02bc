/*
 * Describes the seasonality mode grid as a table for the shared ModeScreen class and supplies the
 * program with its factory, writers and check. The two ways of writing part here: a normal save
 * goes through the test of the totals and reports by status, while the print copy is written
 * whatever the totals are. Both first look the screen up by its window name and do nothing unless
 * it is open.
 */
#include "almgui/loan_params/seasonality_modes.h"

#include "almgui/loan_params/loan_param_checks.h"
#include "platform/runtime/state_reset.h"

#include <memory>

namespace tessaly::alm {

const char* const part9_closing_question =
    "Do you wish to save the changes in\nPART 9 - SEASONALITY MODES FOR VR ANNIVERSARY REPRICING LOANS & "
    "INVESTMENTS\n before closing the screen?";

namespace {

constexpr const char* kSeasonWindow = "Seasonality_modes";

const ModeSpec& season_spec() {
    // Static because ModeScreen refers to the table instead of copying it. The first four modes of
    // a group are fixed here, so the first user estimate is mode 5 and its row is 5 + (5 + 5) / 6
    // = 6, the first user row given below. A change to the fixed flags has to be matched in that
    // row.
    static const ModeSpec s{
        kSeasonWindow,
        Screen::Seasonality_modes,
        "PART 9:  SEASONALITY MODES FOR  ANNIVERSARY REPRICING VR LOANS",
        "season.dat",
        part9_closing_question,
        {"MODE(S- 1) Zero Seasonality", "MODE(S- 2) Low Seasonality",  "MODE(S- 3) Moderate Season",
         "MODE(S- 4) High Seasonality", "MODE(S- 5) User Estimate I",  "MODE(S- 6) User Estimate II",
         "MODE(S- 7) Zero Seasonality", "MODE(S- 8) Low Seasonality",  "MODE(S- 9) Moderate Season",
         "MODE(S-10) High Seasonality", "MODE(S-11) User Estimate I",  "MODE(S-12) User Estimate II",
         "MODE(S-13) Zero Seasonality", "MODE(S-14) Low Seasonality",  "MODE(S-15) Moderate Season",
         "MODE(S-16) High Seasonality", "MODE(S-17) User Estimate I",  "MODE(S-18) User Estimate II",
         "MODE(S-19) Zero Seasonality", "MODE(S-20) Low Seasonality",  "MODE(S-21) Moderate Season",
         "MODE(S-22) High Seasonality", "MODE(S-23) User Estimate I",  "MODE(S-24) User Estimate II"},
        {{{"AUTO LOANS", "AUTO LOANS"},
          {"1st MORTGAGE ARMs ", "1st MORTGAGE ARMs, ASSET-BACKED "},
          {"2nd MORTGAGE LOANS", "2nd MORTGAGE LOANS, INSTALLMENT"},
          {"\nHOME IMPROVEMENT, HOME EQUITY LOANS\n ", "COMMERCIAL LOANS"}}},
        false,
        // The total shows whole, after an edit as at the opening.
        "##0",
        "##0",
        "TOTAL",
        "##0.000",
        {true, true, true, true, false, false},
        6,
        29,
        0,
        true,
    };
    return s;
}

std::unique_ptr<GridBase> make_season_screen() { return std::make_unique<ModeScreen>(season_spec()); }

ModeScreen* open_season_screen() {
    ModeScreen* s = seasonality_modes_screen();
    // The lookup also returns a screen that was opened earlier and has since been closed, so its
    // open state is tested as well.
    return s && s->is_open() ? s : nullptr;
}

}  // namespace

ModeScreen* seasonality_modes_screen() { return dynamic_cast<ModeScreen*>(program_grid_of(kSeasonWindow)); }
void destroy_seasonality_modes() { destroy_program_grid(kSeasonWindow); }

void save_pt_9(const std::string& file_name, Integer& status) {
    // When a user estimate is out of range, save_to sets the status to -1 and leaves the file
    // alone. With the screen closed, the status keeps the value the caller gave it.
    if (ModeScreen* s = open_season_screen()) s->save_to(file_name, status);
}

void save_pt_9_for_print(const std::string& file_name) {
    // The choice of overload matters: the one-argument write skips the totals, while the one
    // taking a status would check them on this screen.
    if (ModeScreen* s = open_season_screen()) s->write(file_name);
}

ScreenModule seasonality_modes_module() {
    ScreenModule m = grid_base_module(kSeasonWindow, make_season_screen);
    m.writer = save_pt_9;
    // The status is dropped because this writer has no check to report.
    m.print_writer = [](const std::string& file_name, Integer&) { save_pt_9_for_print(file_name); };
    m.checks = {{CheckId::pt_9, check_pt_9}};
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The constant exists for its initializer, which registers the reset while the program's statics
// are set up.
const bool seasonality_modes_reset_registered =
    rt::register_state_reset("seasonality modes", [] { destroy_seasonality_modes(); });
}  // namespace

}  // namespace tessaly::alm
