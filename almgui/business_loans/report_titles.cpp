/*
 * Describes the title dialogs of Parts 1G and 1H as data and leaves their behaviour to the shared
 * form-screen functions. titles_spec fills in one description from a Part's name, file and second
 * default line; g_spec and h_spec each keep one such description for the life of the program. The
 * public functions pass that kept description on, so opening, saving and destroying a dialog work
 * from the same file name and fields. A reset hook registered at start-up destroys both dialogs.
 */
#include "almgui/business_loans/report_titles.h"

#include "almgui/core/form_screen.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

namespace {

// The two dialogs differ only in their Part's letter, files and default lines.
FormScreenSpec titles_spec(Screen id, const std::string& part, const std::string& file,
                           const std::string& second_default) {
    const std::string label = "Part " + part + " Input Report Title ";
    // Makes one title line. Both fields are named "Text", so the index tells them apart; it counts
    // from 0 while the caption counts from 1, so index 0 of Part 1G reads "Part 1G Input Report
    // Title 1:".
    auto title = [&](int index, const std::string& label_name, int top, int left, const std::string& fallback) {
        return FormField{.name = "Text",
                         .index = index,
                         .label = label + std::to_string(index + 1) + ":",
                         .label_name = label_name,
                         // Wide enough for the bold caption at the program's font, short of the box.
                         .label_place = {.left = 700, .top = index == 0 ? 1000 : 1700, .width = 2720, .height = 255},
                         .max_length = 60,
                         // A file written before the titles existed, or cut short,
                         // shows the lines a new scenario starts with.
                         .default_text = fallback,
                         .place = {.left = left, .top = top, .width = 5700, .height = 285},
                         .select_on_focus = true};
    };
    // The order of the fields matches their indexes, 0 then 1. The first default line is the same
    // for both Parts; only the second names the kind of loan.
    return FormScreenSpec{
        .id = id,
        .window = "Part" + part + "Titles",
        .caption = "Edit Part " + part + " Input Report Titles",
        .file = file,
        .fields = {title(0, "Label8", 960, 3450, "PART 1: MEMBER BUSINESS LOANS"),
                   title(1, "Label1", 1700, 3480, second_default)},
        .font = bold_sans_font(),
        .width = 10000,
        .height = 4800,
        .top = 1000,
        .max_button = false,
        .save_place = {.left = 2160, .top = 2800, .width = 1200, .height = 400},
        .close_place = {.left = 5760, .top = 2800, .width = 1200, .height = 400},
        .save_what = "Part " + part + " Input Report Titles",
        .question = "Do you wish to save the changes in\n Edit Part " + part + " Titles ?",
        .focus_first_after_cancel = true,
    };
}

// Built on first use, not at start-up, so the font it asks for is not requested while other static
// objects are still being set up.
const FormScreenSpec& g_spec() {
    static const FormScreenSpec spec = titles_spec(Screen::Part1GTitles, "1G", "pt1gttl.dat",
                                                   "G. Fixed-Rate Individual Member Business Loans");
    return spec;
}

const FormScreenSpec& h_spec() {
    static const FormScreenSpec spec = titles_spec(Screen::Part1HTitles, "1H", "pt1httl.dat",
                                                   "H. Variable-Rate Individual Member Business Loans");
    return spec;
}

}  // namespace

forms::Form& part1g_titles_form() { return form_screen_form(g_spec()); }
forms::Form& part1h_titles_form() { return form_screen_form(h_spec()); }
// Takes both dialogs down together, so a reset leaves neither behind with titles from earlier.
void destroy_report_titles() {
    destroy_form_screen(g_spec());
    destroy_form_screen(h_spec());
}
ScreenModule part1g_titles_module() { return form_screen_module(g_spec()); }
ScreenModule part1h_titles_module() { return form_screen_module(h_spec()); }
// The file name comes from the caller and need not be the one in the spec, so the same two lines
// can be written to another data file.
void save_part1g_titles(const std::string& file_name) { save_form_screen(g_spec(), file_name); }
void save_part1h_titles(const std::string& file_name) { save_form_screen(h_spec(), file_name); }

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The constant exists for the side effect of its initializer, which registers the hook during
// static initialization. The lambda itself runs at a reset.
const bool report_titles_reset_registered = rt::register_state_reset("report titles", [] { destroy_report_titles(); });
}  // namespace

}  // namespace tessaly::alm
