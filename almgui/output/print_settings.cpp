/*
 * Runs a family of small option screens from one table: each row describes a window, its choices
 * and the one-line file in the program folder that keeps the choice. Windows are built on first
 * use and held in a map by screen id. Loading reads the file and sets the matching option, a click
 * marks the screen changed, and Save or the closing question writes the file through
 * save_print_setting. The shared arrays part_open and part_changed carry that state, and saving
 * does nothing while a screen is not open. The ticks of a report set are written here too, to a
 * file per set.
 */
#include "almgui/output/print_settings.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "almgui/output/report_printing.h"
#include "almgui/core/closing_prompt.h"
#include "common/print_settings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/print/printers.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

// The top edge for the whole family; only the left edge is worked out from the screen's width.
constexpr int kTop = 830;
constexpr const char* kConsolas = "Consolas";

// Labels and values run in parallel: option i shows labels[i] and stores values[i]. For Underline,
// "Use Dashes" is option 0 but stores 1. A row without values is the font screen, which stores the
// label text itself. The default is a stored value, not an index, and must be among the row's
// values. The table is static because the screens keep references to its rows.
const std::vector<PrintSettingSpec>& specs() {
    static const std::vector<PrintSettingSpec> table = {
        {.id = Screen::Page_Number,
         .name = "Page_Number",
         .caption = "Page Numbering",
         .width = 5700,
         .height = 2412,
         .option_array = "pageno",
         .labels = {"Page Numbering On", "Page Numbering Off"},
         .values = {1, 0},
         .default_value = 0,
         .file = common::page_number_file,
         .save_button = "Command1",
         .save_caption = "&Save ",
         .save_width = 1500,
         .close_button = "Command2",
         .close_caption = "&Close",
         .question = "Do you wish to save the changes in\n the Page Number?",
         .opened_by_menu = true},
        {.id = Screen::Report_Width,
         .name = "Report_Width",
         .caption = "Report Width",
         .width = 5700,
         .height = 2412,
         .option_array = "rpt_width",
         .labels = {"Landscape Reports", "Portrait Reports"},
         .values = {0, 1},
         .default_value = 0,
         .file = common::report_width_file,
         .save_button = "Command1",
         .save_caption = "&Save",
         .save_width = 1500,
         .close_button = "Command2",
         .close_caption = "&Close",
         .question = "Do you wish to save the changes in\n the Report Width?",
         .opened_by_menu = true},
        {.id = Screen::Printer_Shading,
         .name = "Printer_Shading",
         .caption = "Print Shading",
         .width = 5700,
         .height = 2412,
         .option_array = "pageno",
         .labels = {"Print Shading On", "Print Shading Off"},
         .values = {1, 0},
         .default_value = 0,
         .file = common::print_shading_file,
         .save_button = "Command1",
         .save_caption = "&Save ",
         .save_width = 1500,
         .close_button = "Command2",
         .close_caption = "&Close",
         .question = "Do you wish to save the changes in\n the Printer Shading?",
         .opened_by_menu = true},
        {.id = Screen::Printer_port,
         .name = "Printer_port",
         .caption = "Printer Port",
         .width = 7500,
         .height = 4170,
         .option_array = "port",
         .labels = {"1 - LPT1:", "2 - LPT2:", "3 - LPT3:", "4 - LPT4:", "5 - COM1:", "6 - COM2:", "7 - COM3:",
                    "8 - COM4:"},
         .values = {1, 2, 3, 4, 5, 6, 7, 8},
         .default_value = 1,
         .file = common::printer_port_file,
         .save_button = "Command2",
         .save_caption = "&Save",
         .save_width = 1500,
         .close_button = "Command1",
         .close_caption = "&Close",
         .question = "Do you wish to save the changes in\n the Report Port?",
         .opened_by_menu = false},
        {.id = Screen::Underline,
         .name = "Underline",
         .caption = "Select Underlines or Dashes to Separate Headers",
         .width = 5700,
         .height = 2412,
         .option_array = "under",
         .labels = {"Use Dashes", "Use Underlines"},
         .values = {1, 0},
         .default_value = 0,
         .file = common::underline_file,
         .save_button = "Command1",
         .save_caption = "&Save Underline Type",
         .save_width = 2300,
         .close_button = "Command2",
         .close_caption = "&Cancel",
         .question = "Do you wish to save the changes in\n the Underline Type?",
         .opened_by_menu = false},
        {.id = Screen::PrinterFont,
         .name = "PrinterFont",
         .caption = "Select Printer Font",
         .width = 7500,
         .height = 3000,
         .option_array = "fonttype",
         .labels = {fallback_report_font, "Courier New", kConsolas},
         .values = {},
         .default_value = 0,
         .file = common::report_font_file,
         .save_button = "Command2",
         .save_caption = "&Save",
         .save_width = 1500,
         .close_button = "Command1",
         .close_caption = "&Close",
         .question = "Do you wish to save the \n the selected Font?",
         .opened_by_menu = false},
    };
    return table;
}

// One window of the family: its form and the rules every member shares.
class PrintSettingScreen {
public:
    explicit PrintSettingScreen(const PrintSettingSpec& spec);

    forms::Form& form() { return *form_; }
    const PrintSettingSpec& spec() const { return spec_; }
    // The index of the chosen option; -1 when none is.
    int chosen() const;

private:
    // The missing values are the only mark of the font screen; giving that row values would turn
    // it into a plain number screen.
    bool is_font() const { return spec_.values.empty(); }
    forms::OptionButton& option(int i) { return form_->get<forms::OptionButton>(spec_.option_array, i); }
    forms::CommandButton& save_button() { return form_->get<forms::CommandButton>(spec_.save_button); }
    forms::CommandButton& close_button() { return form_->get<forms::CommandButton>(spec_.close_button); }

    void build();
    void load();
    void load_font();
    void option_click();
    void save_click();
    void unload(bool& cancel);
    // Runs the writer; false (after telling the user) when it could not write.
    bool write();

    // Points into the static table of specs(), which outlives every lookup made through it.
    const PrintSettingSpec& spec_;
    // The form's handlers capture this object, so the two must go together; the object is held by
    // pointer in screens() and does not move.
    std::unique_ptr<forms::Form> form_;
};

std::map<Screen, std::unique_ptr<PrintSettingScreen>>& screens() {
    static std::map<Screen, std::unique_ptr<PrintSettingScreen>> held;
    return held;
}

// The map slot is made before the spec is looked up. For an id outside the table the lookup throws
// and an empty slot stays behind, which is why the other users of the map also test for a null
// pointer.
PrintSettingScreen& screen_of(Screen id) {
    auto& slot = screens()[id];
    if (!slot) slot = std::make_unique<PrintSettingScreen>(print_setting_spec(id));
    return *slot;
}

PrintSettingScreen::PrintSettingScreen(const PrintSettingSpec& spec)
    : spec_(spec), form_(std::make_unique<forms::Form>(spec.name, forms::FormKind::MdiChild)) {
    build();
}

// Lays out the controls once and connects the handlers; the stored choice and the window's size
// are set later, by load, each time the form loads.
void PrintSettingScreen::build() {
    forms::Form& f = *form_;
    f.set_caption(spec_.caption);
    f.set_link_topic(help_key_of(spec_.name));
    f.set_max_button(false);
    f.set_min_button(false);
    const int count = static_cast<int>(spec_.labels.size());

    // The options stand one below the other in a frame, each with its label
    // to the left of the frame.
    auto& frame = f.add<forms::Frame>("Frame1");
    frame.set_border(false);
    if (is_font()) {
        frame.move(4320, 120, 492, 1900);
    } else {
        // Room for one option every 360 units: 2 options give 960, 8 give 3120. The last of 8
        // starts at 2760 and ends at 3015, still inside the frame.
        frame.move(2280, 240, 480, 240 + 360 * count);
    }
    // Three positions for the three fonts; a fourth font label would need an entry in both arrays.
    const int font_option_tops[] = {180, 730, 1350};
    const int font_label_tops[] = {300, 850, 1450};
    for (int i = 0; i < count; ++i) {
        auto& label = f.add_indexed<forms::Label>("Label", i);
        label.set_caption(spec_.labels[static_cast<size_t>(i)]);
        auto& opt = f.add_indexed<forms::OptionButton>(spec_.option_array, i);
        // Inside the frame the option's position counts from the frame, while its label counts
        // from the form. Option 1 stands at 600 in a frame whose top is 240, so its label goes to
        // 840, which is 480 + 360.
        opt.set_container(&frame);
        if (is_font()) {
            opt.move(120, font_option_tops[i], 255, 255);
            label.move(240, font_label_tops[i], 4095, 255);
        } else {
            opt.move(i == 0 ? 150 : 156, 240 + 360 * i, 255, 255);
            label.move(240, 480 + 360 * i, 2000, 255);
        }
        opt.set_tab_index(i);
        opt.on_click = [this] { option_click(); };
    }

    auto& save = f.add<forms::CommandButton>(spec_.save_button);
    save.set_caption(spec_.save_caption);
    auto& close = f.add<forms::CommandButton>(spec_.close_button);
    close.set_caption(spec_.close_caption);
    close.set_cancel(true);
    if (is_font()) {
        save.move(5200, 800, spec_.save_width, 375);
        close.move(5200, 1600, 1500, 375);
    } else {
        save.move(3200, 360, spec_.save_width, 360);
        close.move(3200, 840, 1500, 360);
    }
    // The tab order runs through the options first, numbered 0 to count - 1, then Save, then
    // Close.
    save.set_tab_index(count);
    close.set_tab_index(count + 1);
    // Nothing to save until option_click enables it.
    save.set_enabled(false);
    save.on_click = [this] { save_click(); };
    forms::Form* form = form_.get();
    // Close only unloads the form; the question about unsaved changes comes from the unload
    // handler, so other ways of unloading the form meet it too.
    close.on_click = [form] { form->unload(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
}

// Takes the first option that is set, and its index serves for both labels and values.
int PrintSettingScreen::chosen() const {
    for (int i = 0; i < static_cast<int>(spec_.labels.size()); ++i)
        if (form_->get<forms::OptionButton>(spec_.option_array, i).value()) return i;
    return -1;
}

void PrintSettingScreen::load() {
    // Centred across the screen: on a screen 15000 wide, a window of 5700 starts at 4650.
    form_->move((forms::screen().width() - spec_.width) / 2, kTop, spec_.width, spec_.height);
    if (is_font()) return load_font();

    const std::optional<double> stored = common::read_setting_number(program_folder, spec_.file);
    // Turns a stored value back into an option index by exact match; -1 when no option has that
    // value.
    auto option_of = [this](double value) {
        for (size_t i = 0; i < spec_.values.size(); ++i)
            if (spec_.values[i] == value) return static_cast<int>(i);
        return -1;
    };
    int index = stored ? option_of(*stored) : -1;
    // Covers both a setting that could not be read and a number no option stands for. For
    // Page_Number the default 0 is found at index 1, "Page Numbering Off"; for Printer_port the
    // default 1 is found at index 0.
    if (index < 0) index = option_of(spec_.default_value);
    // Setting the option raises its Click, which marks the screen changed:
    // the flags are set after it.
    option(index).set_value(true);
    part_open[spec_.id] = true;
    part_changed[spec_.id] = false;
    save_button().set_enabled(false);
}

// Differs from the number screens in that the choice is a font name and the third option depends
// on the current printer.
void PrintSettingScreen::load_font() {
    const bool printer_has_consolas = print::current_printer().has_font(kConsolas);
    forms::Frame& frame = form_->get<forms::Frame>("Frame1");
    // The option and its label are hidden together and the frame shrinks to match, so a font the
    // printer lacks cannot be picked.
    option(2).set_visible(printer_has_consolas);
    form_->get<forms::Label>("Label", 2).set_visible(printer_has_consolas);
    frame.set_height(printer_has_consolas ? 1900 : 1600);

    // Must come before the comparisons below, which go by report_font_name.
    read_printer_font();
    int index = 0;  // the fallback: the file names none of the three fonts
    if (report_font_name == "Courier New") index = 1;
    if (report_font_name == kConsolas && printer_has_consolas) index = 2;
    // Sets all three, so an option left over from an earlier load is cleared. The clicks this
    // raises are ignored because the screen does not count as open yet.
    for (int i = 0; i < 3; ++i) option(i).set_value(i == index);
    part_changed[spec_.id] = false;
    save_button().set_enabled(false);
    // Consolas chosen on a printer without it: the screen shows the fallback
    // and starts changed, so closing offers to save what it shows.
    if (report_font_name == kConsolas && !printer_has_consolas) {
        part_changed[spec_.id] = true;
        save_button().set_enabled(true);
    }
    // Last on purpose: from here on option_click takes a click as the user's change.
    part_open[spec_.id] = true;
}

// On the number screens a click raised by load does get through, and load takes the mark back
// afterwards.
void PrintSettingScreen::option_click() {
    // The font screen's load sets its options before it counts as open.
    if (is_font() && !part_open[spec_.id]) return;
    part_changed[spec_.id] = true;
    save_button().set_enabled(true);
}

// Goes through the public save function, which finds this screen again by its id, so the Save
// button, the closing question and the module's writer all write the file the same way.
bool PrintSettingScreen::write() {
    return save_reporting("print setting", [this] { save_print_setting(spec_.id); });
}

void PrintSettingScreen::save_click() {
    // After a failed write the screen stays marked as changed and Save stays enabled, so the user
    // can try again.
    if (!write()) return;
    part_changed[spec_.id] = false;
    save_button().set_enabled(false);
}

// The prompt gets the means to write, the cancel flag to keep the form open, and a step that puts
// the focus on the Close button.
void PrintSettingScreen::unload(bool& cancel) {
    // A choice that could not be written stays on the screen, which stays open.
    closing_prompt(spec_.id, spec_.question, [this] { return write(); }, cancel,
                   [this] { close_button().set_focus(); });
}

void write_number(const char* file, Integer value) {
    rt::TextWriter out(common::setting_path(program_folder, file));
    out.print(value).end_line();
    out.close();
}

}  // namespace

const std::vector<PrintSettingSpec>& print_setting_specs() { return specs(); }

// For ids known to be in the table; any other id throws. Ask is_print_setting_screen first when
// the id may be another screen's.
const PrintSettingSpec& print_setting_spec(Screen id) {
    for (const auto& s : specs())
        if (s.id == id) return s;
    throw std::out_of_range(std::string("not a print-setting screen: ") + screen_info(id).name);
}

bool is_print_setting_screen(Screen id) {
    for (const auto& s : specs())
        if (s.id == id) return true;
    return false;
}

// Builds the window if it does not exist yet, but does not show it.
forms::Form& print_setting_form(Screen id) { return screen_of(id).form(); }

void open_print_setting_screen(Screen id) { screen_of(id).form().show(); }

// Describes the screen to the rest of the program. The handlers capture the id and not the screen,
// so they stay valid when the windows are destroyed and built anew.
ScreenModule print_setting_module(Screen id) {
    const PrintSettingSpec& spec = print_setting_spec(id);
    ScreenModule m;
    m.window = spec.name;
    // Left unset for the screens that are not opened from the menu.
    if (spec.opened_by_menu) m.open = [id] { open_print_setting_screen(id); };
    // Looks the screen up without creating it: one that was never built counts as closed already.
    m.closers = {{CloseSlot::of(id), ScreenCloser{{}, [id] {
                                                     auto it = screens().find(id);
                                                     return it == screens().end() || !it->second
                                                                ? CloseResult::Closed
                                                                : close_form(it->second->form());
                                                 }}}};
    // Both arguments are ignored, since the file's place comes from the spec. For a screen that is
    // not open the call leaves the file as it was.
    m.writer = [id](const std::string&, Integer&) { save_print_setting(id); };
    return m;
}

void destroy_print_setting_screens() {
    for (auto& [id, screen] : screens()) {
        // An empty slot has no form and no flags to clear.
        if (!screen) continue;
        // Gone without its closing question: nothing of it stays open.
        screen->form().on_unload = nullptr;
        part_open[id] = false;
        part_changed[id] = false;
    }
    // Done after the loop, since removing entries while walking the map would upset the iteration.
    // The next use of a screen builds it afresh.
    screens().clear();
}

// Writes what the window shows, not a remembered value. With no window, a window that is not open
// or no option chosen, it returns quietly and the file keeps its content.
void save_print_setting(Screen id) {
    const PrintSettingSpec& spec = print_setting_spec(id);
    auto it = screens().find(id);
    if (it == screens().end() || !it->second || !part_open[id]) return;
    const int index = it->second->chosen();
    if (index < 0) return;
    // The font file holds the label itself: option 1 writes "Courier New", the same text load_font
    // compares with.
    if (spec.values.empty()) {
        rt::TextWriter out(common::setting_path(program_folder, spec.file));
        out.write_line(spec.labels[static_cast<size_t>(index)]);
        out.close();
        return;
    }
    // The value and not the index is stored: "5 - COM1:" is option 4 on the Printer_port screen
    // and writes 5.
    write_number(spec.file, spec.values[static_cast<size_t>(index)]);
}

// These named forms follow the same rule as save_print_setting: without an open screen they write
// nothing.
void save_page_number() { save_print_setting(Screen::Page_Number); }
void save_printer_shading() { save_print_setting(Screen::Printer_Shading); }
void save_underline() { save_print_setting(Screen::Underline); }
void save_report_width() { save_print_setting(Screen::Report_Width); }
void save_printer_port() { save_print_setting(Screen::Printer_port); }
void save_report_font() { save_print_setting(Screen::PrinterFont); }

// Relative to the program folder, with the index as at least two digits: 12 gives
// reports\rports12.ctl.
std::string report_selection_file(int report_set_index) {
    return "reports\\rports" + rt::format(static_cast<Long>(report_set_index), "0#") + ".ctl";
}

// One line per check box, 1 for ticked and 0 for not, with no names: a line's position alone tells
// which report it belongs to. The order of the rows, ALM reports first, is therefore part of the
// file's format.
void save_report_selection(const ReportSet& set, int report_set_index) {
    const std::string folder = common::setting_path(program_folder, "reports");
    // The folder has to exist before the writer opens a file in it.
    if (!rt::exists_dir(folder)) rt::make_dir(folder);
    rt::TextWriter out(rt::resolve_path(program_folder, report_selection_file(report_set_index)));
    // The heading row of the ALM reports has no check box and no line.
    for (ReportTick tick : set.alm_rows)
        if (tick != ReportTick::NoCheckBox) out.write_line(tick == ReportTick::Ticked ? "1" : "0");
    // No row is skipped here. With ALM rows heading, ticked, unticked and one ticked input row,
    // the file reads 1, 0, 1.
    for (ReportTick tick : set.input_rows) out.write_line(tick == ReportTick::Ticked ? "1" : "0");
    out.close();
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The constant exists for its initializer, which registers the reset while the program's static
// objects are set up.
const bool print_setting_screens_reset_registered =
    rt::register_state_reset("print setting screens", [] { destroy_print_setting_screens(); });
}  // namespace

}  // namespace tessaly::alm
