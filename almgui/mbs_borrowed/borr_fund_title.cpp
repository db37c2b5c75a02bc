#include "almgui/mbs_borrowed/borr_fund_title.h"

#include "almgui/core/form_screen.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

namespace {

const FormScreenSpec spec{
    .id = Screen::BorrFundTitle,
    .window = "BorrFundTitle",
    .caption = "Borrowed Funds Title",
    .file = "borrtit.dat",
    // The Part 2 screen reads the word from the scenario: so does the dialog.
    .read_from_scenario = true,
    .fields = {{.name = "Text",
                .index = 0,
                .label = "Borrowed Funds Title:",
                .label_name = "Label8",
                // Wide enough for the bold caption at the program's font, up to the box.
                .label_place = {.left = 600, .top = 1000, .width = 2950, .height = 255},
                .max_length = 10,
                .place = {.left = 3600, .top = 1000, .width = 1740, .height = 285},
                .select_on_focus = true}},
    .font = bold_sans_font(),
    .width = 6200,
    .height = 3600,
    .top = 1000,
    .max_button = false,
    .save_place = {.left = 1000, .top = 2000, .width = 1200, .height = 400},
    .close_place = {.left = 3800, .top = 2000, .width = 1200, .height = 400},
    .save_what = "Borrowed Funds Title",
    .question = "Do you wish to save the changes in\n the Borrowed Funds Title ?",
    .focus_first_after_cancel = true,
};

}  // namespace

forms::Form& borr_fund_title_form() { return form_screen_form(spec); }
void open_borr_fund_title() { open_form_screen(spec); }
void destroy_borr_fund_title() { destroy_form_screen(spec); }
ScreenModule borr_fund_title_module() { return form_screen_module(spec); }
void save_borr_fund_title(const std::string& file_name) { save_form_screen(spec, file_name); }

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool borr_fund_title_reset_registered =
    rt::register_state_reset("borr fund title", [] { destroy_borr_fund_title(); });
}  // namespace

}  // namespace tessaly::alm
