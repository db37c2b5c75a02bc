/*
 * Describes the prepayment mode grid as a table of titles, formats and flags and ties it into the
 * program's open, save and check machinery. The module carries a factory that hands the table to
 * the shared ModeScreen class, where the grid's behaviour lives. Saving finds the screen again by
 * its window name and writes it if it is open, so module, lookup and destroy call must agree on
 * that one name.
 */
#include "almgui/loan_params/prepayment_modes.h"

#include <memory>

#include "almgui/loan_params/loan_param_checks.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

const char* const part8_closing_question =
    "Do you wish to save the changes in\nPART 8 - PREPAYMENT MODES FOR LOANS & INVESTMENTS\nbefore closing the "
    "screen?";

namespace {

constexpr const char* kPrepayWindow = "Prepayment_modes";

const ModeSpec& spec() {
    // ModeScreen keeps a reference to its spec, so the table is static and outlives the screens
    // built on it. Entries are positional and must follow the field order of ModeSpec. The fixed
    // flags go by place in the group: mode 21 gives (21 - 1) % 6 = 2, a fixed table, and mode 23
    // gives 4, a user estimate. The first user row, 2, is row_of_mode(1) = 1 + 6 / 6.
    static const ModeSpec s{
        kPrepayWindow,
        Screen::Prepayment_modes,
        "PART 8:  PREPAYMENT MODES FOR LOANS ",
        "prepay.dat",
        part8_closing_question,
        {"MODE(P- 1) User Estimate",   "MODE(P- 2) Low Prepayment",  "MODE(P- 3) Moderate Prepay",
         "MODE(P- 4) High Prepayment", "MODE(P- 5) User Estimate",   "MODE(P- 6) User Estimate",
         "MODE(P- 7) User Estimate",   "MODE(P- 8) Low Prepayment",  "MODE(P- 9) Moderate Prepay",
         "MODE(P-10) High Prepayment", "MODE(P-11) User Estimate",   "MODE(P-12) User Estimate",
         "MODE(P-13) User Estimate",   "MODE(P-14) Low Prepayment",  "MODE(P-15) Moderate Prepay",
         "MODE(P-16) High Prepayment", "MODE(P-17) User Estimate",   "MODE(P-18) User Estimate",
         "MODE(P-19) User Estimate",   "MODE(P-20) Low Prepayment",  "MODE(P-21) High Prepay",
         "MODE(P-22) Very High Prepay", "MODE(P-23) User Estimate",  "MODE(P-24) User Estimate"},
        {{{"AUTO LOANS", "AUTO LOANS"},
          {"1st & 2nd MORTGAGE LOANS ", "1st MORT, PASSTHROUGHS, \nARMs, ASSET-BACKED"},
          {"OTHER LOANS", "2nd MORTGAGE LOANS, INSTALLMENT"},
          {"OTHER LOANS", "\nCOMMERCIAL LOANS\n "}}},
        true,
        "##0.0",
        "##0.0",
        "Annual\nAverage\nCPR",
        "##0.0",
        {false, true, true, true, false, false},
        2,
        20,
        30,
        false,
    };
    return s;
}

std::unique_ptr<GridBase> make_prepay_screen() { return std::make_unique<ModeScreen>(spec()); }

}  // namespace

ModeScreen* prepayment_modes_screen() { return dynamic_cast<ModeScreen*>(program_grid_of(kPrepayWindow)); }
void destroy_prepayment_modes() { destroy_program_grid(kPrepayWindow); }

void save_pt_8(const std::string& file_name) {
    ModeScreen* s = prepayment_modes_screen();
    // The object can exist while its window is closed, so both tests are needed. This write takes
    // no status; a file that cannot be written shows as an exception.
    if (s && s->is_open()) s->write(file_name);
}

ScreenModule prepayment_modes_module() {
    ScreenModule m = grid_base_module(kPrepayWindow, make_prepay_screen);
    m.writer = [](const std::string& file_name, Integer&) { save_pt_8(file_name); };
    // Copies the writer, so it has to follow the assignment above.
    m.print_writer = m.writer;
    m.checks = {{CheckId::pt_8, check_pt_8}};
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool prepayment_modes_reset_registered =
    rt::register_state_reset("prepayment modes", [] { destroy_prepayment_modes(); });
}  // namespace

}  // namespace tessaly::alm
