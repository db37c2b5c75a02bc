#pragma once
// The one- and few-field screens: a child window of a few fields kept in one
// data file, with Save, Close and a closing question. A screen is a row of
// FormScreenSpec; one piece of code builds its window, fills its fields from
// the file, keeps its changed flag, saves and asks (the print-setting screens
// are the family of option buttons).
//
// The file holds one line per field in the fields' order: a number in print
// form (" 2.5 "), a text as typed. A missing file (or one too short) leaves
// the fields at 0 and at their default texts; its first save writes it.
#include <optional>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::alm {

struct FormPlace {
    int left = 0, top = 0, width = 0, height = 0;  // twips
};

struct FormField {
    enum class Kind { Number, Text };
    std::string name{};     // the control's name
    int index = -1;         // its element of a control array; -1 = a single control
    std::string label{};    // the caption of the label beside it; empty = none
    std::string label_name{};
    FormPlace label_place{};
    Kind kind = Kind::Text;
    double min = 0, max = 0;  // Number: what the field takes (an entry outside beeps)
    int decimals = 0;         // Number
    int max_length = 0;       // Text; 0 = no limit
    // Text: what the field shows when its line is missing from the file.
    std::string default_text{};
    FormPlace place{};
    // Entering the field selects its whole text.
    bool select_on_focus = false;
};

struct FormScreenSpec {
    Screen id = Screen::Pct30Day;
    std::string window{};  // the form's name, also its help key
    std::string caption{};
    std::string file{};  // in the data location
    // Where the fields are read from: the data location, or the scenario
    // folder whatever the data location says (the file is still written to
    // the data location).
    bool read_from_scenario = false;
    // A file that is there but cannot be read: this heading and the error,
    // the fields left empty. Empty: the fields are left empty without a word.
    std::string read_error_heading{};
    std::vector<FormField> fields{};
    // A locked, borderless text above the fields (its name and place).
    std::string explanation{};
    std::string explanation_name = "Text1";
    FormPlace explanation_place{};
    // A centred heading above the fields.
    std::string heading{};
    std::string heading_name = "Label2";
    FormPlace heading_place{};
    std::optional<forms::Font> font{};  // of every label, field and button
    // The window: its size, its top, centred across the screen.
    int width = 0, height = 0, top = 0;
    bool max_button = true;
    FormPlace save_place{}, close_place{};
    // Escape presses Close.
    bool close_is_cancel = false;
    // "The <save_what> could not be saved." when a write fails.
    std::string save_what{};
    std::string question{};  // the closing question, whole
    // A Cancel at the closing question puts the focus on the first field.
    bool focus_first_after_cancel = false;
};

// The small dialogs' font: "MS Sans Serif" 8.25, bold.
forms::Font bold_sans_font();

// The window of a spec's screen, made on first use and kept for the program's run.
forms::Form& form_screen_form(const FormScreenSpec& spec);
// Loads and shows it; a second call brings it to the front.
void open_form_screen(const FormScreenSpec& spec);
void destroy_form_screen(const FormScreenSpec& spec);  // tests
// The screen's row of the module list: its opening, its place in the
// close-all and its writer (only an open screen writes).
ScreenModule form_screen_module(const FormScreenSpec& spec);
// Writes the open screen's fields to the named data file (placed by
// data_location); nothing while it is not open. Throws rt::RuntimeError when
// the file cannot be written (the old one then stays).
void save_form_screen(const FormScreenSpec& spec, const std::string& file_name);

}  // namespace tessaly::alm
