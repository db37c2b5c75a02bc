/*
 * Describes the notes window in one FormScreenSpec and hands it to the shared form-screen
 * functions, which do the opening, saving and destroying.
 */
#include "almgui/statement/finance_notes.h"

#include "almgui/core/form_screen.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

namespace {

constexpr int kWidth = 13000, kHeight = 5400, kButtonWidth = 1200;
// The two buttons centred with 2000 twips between them.
constexpr int kSaveLeft = (kWidth - kButtonWidth - 2000 - kButtonWidth) / 2;

// The boxes share the name "Text" and are told apart by index 0 to 4. Their tops run from 720 to
// 2640 in steps of 480, so the last one ends at 3000, clear of the buttons at 3900.
std::vector<FormField> note_boxes() {
    std::vector<FormField> boxes;
    for (int i = 0; i < finance_note_count; ++i)
        boxes.push_back({.name = "Text",
                         .index = i,
                         .max_length = finance_note_length,
                         .place = {.left = 500, .top = 720 + i * 480, .width = kWidth - 1000, .height = 360},
                         .select_on_focus = true});
    return boxes;
}

// The functions below all pass this same object. Save starts at (13000 - 1200 - 2000 - 1200) / 2 =
// 4300 and Close at 7500, ending at 8700, which leaves 4300 on the right as well. note_boxes runs
// during static initialisation, before the reset is registered further down.
const FormScreenSpec spec{
    .id = Screen::FinanceNotes,
    .window = "FinanceNotes",
    .caption = "Financial Statement Notes",
    .file = "finnotes.dat",
    .read_error_heading = "The Financial Statement Notes could not be read:\n",
    .fields = note_boxes(),
    .heading = "Enter any notes below that will appear on bottom of Financial Statement:",
    .heading_place = {.left = 500, .top = 240, .width = kWidth - 1000, .height = 300},
    .width = kWidth,
    .height = kHeight,
    .top = 1500,
    .save_place = {.left = kSaveLeft, .top = kHeight - 1500, .width = kButtonWidth, .height = 400},
    .close_place = {.left = kSaveLeft + kButtonWidth + 2000, .top = kHeight - 1500, .width = kButtonWidth, .height = 400},
    .save_what = "Financial Statement Notes",
    .question = "Do you wish to save the changes in\n the Financial Statement Notes?",
    .focus_first_after_cancel = true,
};

}  // namespace

forms::Form& finance_notes_form() { return form_screen_form(spec); }
void open_finance_notes() { open_form_screen(spec); }
void destroy_finance_notes() { destroy_form_screen(spec); }
ScreenModule finance_notes_module() { return form_screen_module(spec); }
void save_finance_notes(const std::string& file_name) { save_form_screen(spec, file_name); }

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool finance_notes_reset_registered = rt::register_state_reset("finance notes", [] { destroy_finance_notes(); });
}  // namespace

}  // namespace tessaly::alm
