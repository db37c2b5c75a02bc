/*
 * Describes a one-number entry screen as data and leaves the work to the shared form-screen code.
 * Each function hands over the same constant specification, so opening, saving and destroying act
 * on the same screen. A reset hook registered during static initialisation destroys the screen
 * when program state is reset.
 */
#include "almgui/shell/pct30day.h"

#include "almgui/core/form_screen.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

const char* const pct30day_explanation =
    "Enter estimated % of Interest Income earned on a 30-day basis on assets such as 1st mortgage loans, bonds, "
    "and MBS. The adjusted figures shown on the Shocked Monthly NII Report may be used for backtesting.";

namespace {

// The field takes a percentage from 0 to 100 with four decimals. The window height is written
// again in both button places, giving a top of 3600 - 1500 = 2100, so a new height has to be
// entered in all three spots.
const FormScreenSpec spec{
    .id = Screen::Pct30Day,
    .window = "Pct30Day",
    .caption = "Monthly NII Adjustment",
    .file = "pct30day.dat",
    .fields = {{.name = "fppct30day",
                .label = "% of Interest Income on a 30-day basis:",
                .label_name = "Label8",
                .label_place = {.left = 240, .top = 1260, .width = 3600, .height = 300},
                .kind = FormField::Kind::Number,
                .min = 0,
                .max = 100,
                .decimals = 4,
                .place = {.left = 3960, .top = 1200, .width = 1200, .height = 360}}},
    .explanation = pct30day_explanation,
    .explanation_place = {.left = 240, .top = 120, .width = 5600, .height = 900},
    .width = 6200,
    .height = 3600,
    .top = 1000,
    .max_button = false,
    // The buttons stand 1500 twips above the window's bottom edge.
    .save_place = {.left = 1000, .top = 3600 - 1500, .width = 1200, .height = 400},
    .close_place = {.left = 3800, .top = 3600 - 1500, .width = 1200, .height = 400},
    .close_is_cancel = true,
    .save_what = "% of Interest Income",
    .question = "Do you wish to save the changes in\n the % of Interest Income on a 30 Day Basis?",
};

}  // namespace

forms::Form& pct30day_form() { return form_screen_form(spec); }
void open_pct30day() { open_form_screen(spec); }
void destroy_pct30day() { destroy_form_screen(spec); }
ScreenModule pct30day_module() { return form_screen_module(spec); }
void save_pct30day(const std::string& file_name) { save_form_screen(spec, file_name); }

// The screen goes with the rest of the program-wide state between tests.
namespace {
// Initialising this constant is what registers the reset; its value is not used afterwards.
const bool pct30day_reset_registered = rt::register_state_reset("pct30day", [] { destroy_pct30day(); });
}  // namespace

}  // namespace tessaly::alm
