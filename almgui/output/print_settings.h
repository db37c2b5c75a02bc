#pragma once
// The print-setting screens and the writers of their files: page numbering,
// print shading, report width, header separators, printer port and report
// font, each a small child window with a column of option buttons, and the
// saved report selections of the report sets.
//
// The six screens are one family: each is a descriptor below, and one piece
// of code loads it from its file, keeps its changed flag, saves it and asks
// its closing question. The files' readers are in common/print_settings.h.
#include <string>
#include <vector>

#include "almgui/output/report_packet.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"

namespace tessaly::forms {
class Form;
}

namespace tessaly::alm {

struct PrintSettingSpec {
    Screen id;
    const char* name;  // the window's name, also its help key
    const char* caption;
    int width, height;  // twips
    const char* option_array;
    std::vector<const char*> labels;  // the label beside each option
    // The number each option writes (and reads back as); empty for the font
    // file, which holds the chosen label as text.
    std::vector<Integer> values;
    // What a missing file, or one holding a number that names no option,
    // reads as.
    Integer default_value;
    const char* file;  // in the program folder
    const char* save_button;
    const char* save_caption;
    int save_width;
    const char* close_button;
    const char* close_caption;
    const char* question;  // the closing question, whole
    // Options > Print Settings shows it; the others no menu reaches.
    bool opened_by_menu;
};

// Page_Number, Report_Width, Printer_Shading, Printer_port, Underline,
// PrinterFont.
const std::vector<PrintSettingSpec>& print_setting_specs();
// Throws std::out_of_range for a screen that is not one of them.
const PrintSettingSpec& print_setting_spec(Screen id);
bool is_print_setting_screen(Screen id);

// The screen's window, made on first use and kept for the program's run.
forms::Form& print_setting_form(Screen id);
// Shows the window (a second time it only comes to the front).
void open_print_setting_screen(Screen id);
// The screen's row of the module list: its opener when a menu reaches it,
// its place in the close-all, its writer.
ScreenModule print_setting_module(Screen id);
// Drops every print-setting window (tests, between cases).
void destroy_print_setting_screens();

// The writers: each reads the option buttons of its screen and replaces its
// file whole with the chosen option's value; while the screen is not open
// (or no option is chosen) the file is left alone. Throws rt::RuntimeError when the
// file cannot be written; the old file then stays as it was.
void save_page_number();
void save_printer_shading();
void save_underline();
void save_report_width();
void save_printer_port();
void save_report_font();
// The writer of a screen of the family.
void save_print_setting(Screen id);

// The fonts of the font screen and the one it falls back to when the file
// names none of them, or a font the current printer lacks.
inline constexpr const char* fallback_report_font = "SansMono";

// reports\rportsNN.ctl of the program folder for a report set (NN with at
// least two digits), relative to the program folder.
std::string report_selection_file(int report_set_index);
// Writes the ticks of the report-set screen's two grids: one line per ALM
// report row that has a check box, then one per input report row, "1" for a
// ticked report and "0" otherwise. Makes the reports folder when it is
// missing; throws rt::RuntimeError when the file cannot be written (the old
// selection then stays).
void save_report_selection(const ReportSet& set, int report_set_index);

}  // namespace tessaly::alm
