/*
 * Assembles the main window and ties its life to the key data, the PDF driver connection and the
 * open screens. prepare_key_main_window runs first: it builds the menus, toolbar and about box,
 * registers commands by name and sets the handlers; the load handler then calls run_key_startup.
 * Menu items and two of the toolbar buttons reach their work through the registered names. Exit
 * and the close box both call close_key_forms and then read close_cancelled to learn whether the
 * program may end. The about box lives in one static holder that is also used for the splash.
 */
#include "keygui/shell/main_window.h"

#include <array>
#include <memory>

#include "common/chart_workbooks.h"
#include "common/data_files.h"
#include "common/window_registry.h"
#include "keygui/core/close_forms.h"
#include "keygui/core/interrupted_saves.h"
#include "keygui/core/key_commands.h"
#include "keygui/core/key_data_upgrade.h"
#include "keygui/core/program_state.h"
#include "keygui/entry/key_print_data.h"
#include "keygui/shell/main_menu.h"
#include "platform/dialogs/dialogs.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/process/process.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/settings/settings.h"

namespace tessaly::key {

namespace {

// The one owner of the about box. It returns a reference to the pointer itself, so that callers
// can test it, fill it or replace the form; it is null until the first build.
std::unique_ptr<forms::Form>& key_about_holder() {
    static std::unique_ptr<forms::Form> about;
    return about;
}

std::string key_about_bmp() {
    return common::about_picture_bmp(common::AboutPicture{
        {10, 52, 60}, {28, 132, 110}, "TESSALY", "OSTRINA", "10.2", "CU", "KEY RATIOS"});
}

// Assigning to the holder destroys any earlier box, so pointers taken from key_about_box before
// this call must not be kept. The last argument keeps part_open in step as the box opens and
// closes.
void build_key_about_box() {
    key_about_holder() = common::make_about_box(common::AboutBox{
        key_window_info(KeyWindow::CopyRight).name, key_window_info(KeyWindow::CopyRight).topic,
        main_window_caption, key_about_picture, key_about_bmp,
        [](bool open) { part_open[KeyWindow::CopyRight] = open; }});
}

void show_key_about_box() {
    if (!key_about_holder()) build_key_about_box();
    key_about_holder()->show();
}

void mainkr_warn(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
}

// Picks the call by whether a printer with exactly the driver's name is already installed:
// DriverInit if so, otherwise PDFDriverInit. The handle goes into pdf_driver_handle, which the
// settings below and the later DriverEnd calls use.
void mainkr_connect_pdf_driver() {
    const bool installed = print::printers().contains(pdf::kPrinterName, print::Match::Exact);
    pdf_driver_handle = installed ? pdf::DriverInit(pdf::kPrinterName) : pdf::PDFDriverInit(pdf::kPrinterName);
    pdf::SetFontEmbedding(pdf_driver_handle, -1);
    pdf::SetDefaultConfig(pdf_driver_handle);
}

// A failed read is reported but does not stop the start: the labels are then set from eight empty
// strings.
void show_key_identification(forms::Form& main) {
    std::array<std::string, 8> lines;
    try {
        lines = common::read_identification_lines();
    } catch (const rt::RuntimeError& e) {
        // The lines stay blank; the program goes on without them.
        mainkr_warn(std::string("The identification file ident.dat cannot be read:\n") + e.what());
    }
    common::show_identification_labels(main, lines);
}

// The buttons must exist before their handlers can be set, so build_toolbar comes first. The names
// asked for below must match those in key_toolbar_buttons. Each handler hides the help balloon
// before it acts, so no balloon is left over the window that follows.
void build_key_toolbar(forms::Form& main) {
    forms::PictureBox& bar = common::build_toolbar(main, key_toolbar_buttons(), key_icon_folder);
    bar.set_back_color(forms::kWhite);
    forms::Form* m = &main;
    main.get<forms::ThreeDButton>("analysis_icon").on_click = [m] {
        common::hide_help_balloon(*m);
        run_key_command("run_key_analysis");
    };
    main.get<forms::ThreeDButton>("print_icon").on_click = [m] {
        common::hide_help_balloon(*m);
        run_key_command(print_data_command);
    };
    main.get<forms::ThreeDButton>("help_icon").on_click = [m] {
        common::hide_help_balloon(*m);
        key_help_contents();
    };
    main.get<forms::ThreeDButton>("exit_icon").on_click = [m] {
        common::hide_help_balloon(*m);
        exit_key_program();
    };

    struct LabelPlace {
        const char* name;
        int top, width;
    };
    // Name, top and width of each identification line. With the height of 210 used below, Label2
    // runs from 195 to 405, just where Label3 begins.
    const LabelPlace places[] = {{"Label1", 0, 3495}, {"Label2", 195, 1935}, {"Label3", 405, 1695}};
    forms::Font bold;
    bold.bold = true;
    for (const LabelPlace& p : places) {
        // A label the form already has is reused; otherwise it is added. Either way it is moved
        // into the toolbar, so its position counts from the bar and not from the window.
        auto* label = dynamic_cast<forms::Label*>(main.find(p.name));
        if (!label) label = &main.add<forms::Label>(p.name);
        label->set_container(&bar);
        label->move(3120, p.top, p.width, 210);
        label->set_back_color(forms::kWhite);
        label->set_font(bold);
    }
}

}  // namespace

// The names are the keys by which build_key_toolbar finds the buttons to wire; a renamed row needs
// the same change there. The second values rise in steps of 600, from 0 to 1800.
const std::vector<common::ToolbarButton>& key_toolbar_buttons() {
    static const std::vector<common::ToolbarButton> buttons = {
        {"analysis_icon", 0, "Run Analysis", "run_analysis.svg"},
        {"print_icon", 600, "Print Data", "print_data.svg"},
        {"help_icon", 1200, "Help", "help.svg"},
        {"exit_icon", 1800, "Exit Program", "exit.svg"},
    };
    return buttons;
}

forms::Form* key_about_box() { return key_about_holder().get(); }

KeyScreenModule key_about_module() {
    KeyScreenModule m;
    m.window = KeyWindow::CopyRight;
    m.open = show_key_about_box;
    return m;
}

void key_help_contents() { common::help_command(key_help_file, [](const std::string& topic) {
    return help_context_of_topic(topic);
}); }

// Checks in turn that the analysis output and the shipped workbook exist, then refreshes the copy
// and opens that. Each failure shows its own message and leaves before the next step, so an old
// copy is not opened when it could not be replaced.
void show_key_ratio_workbook() {
    const std::string report = rt::join(common::key_data_path(), "keyratio.xrpt");
    // Written first, whether or not the report is there: the workbook finds
    // the engine's output through it.
    settings::save_setting("ZometApps", "OSTRINA10", "KeyRatioRpt", report);
    if (!common::file_exists(report)) {
        dialogs::msgbox(no_analysis_run_message, dialogs::Buttons::OK, dialogs::Icon::None, app_title);
        return;
    }
    const std::string workbook = rt::join(common::program_folder, key_ratio_workbook);
    if (!rt::exists_file(workbook)) {
        mainkr_warn(std::string("The workbook ") + key_ratio_workbook + " is not in the program folder " +
                 common::program_folder + ", so the Key Ratios Graphs cannot be shown.");
        return;
    }
    const std::string copy = rt::join(common::program_folder, key_ratio_workbook_copy);
    try {
        rt::copy_file(workbook, copy, rt::Durability::Staged);
    } catch (const rt::RuntimeError& e) {
        mainkr_warn(std::string("The workbook ") + key_ratio_workbook_copy +
                 " cannot be replaced; close it in the spreadsheet program and try again.\n" + e.what());
        return;
    }
    // A failed start is returned as a value with a message, not thrown, so it is tested here
    // outside the try block.
    const process::Started started = process::launcher().open_document(copy);
    if (!started)
        mainkr_warn(common::no_workbook_opener_message(std::string("The workbook ") + key_ratio_workbook_copy,
                                                       "choose Pre-defined Key Ratios Graphs again") +
                    "\n" + started.message);
}

// data_location is set before the steps that work on the key data, and pending saves are settled
// before the version check. The splash timer is enabled last, once the about box is on screen.
void run_key_startup(forms::Form& main) {
    main.move(0, 0, forms::screen().width(), forms::screen().height());
    data_location = key_data_location;
    // Before anything reads keydata: a save a kill stopped is made whole.
    settle_key_data_saves();
    check_key_data_version();
    mainkr_connect_pdf_driver();
    show_key_identification(main);
    main.set_caption(main_window_caption);
    // prepare_key_main_window normally has the box ready; this covers a start where the holder is
    // empty.
    if (!key_about_holder()) build_key_about_box();
    key_about_holder()->set_caption(main_window_caption);
    key_about_holder()->show();
    if (auto* timer = dynamic_cast<forms::Timer*>(main.find("TmrSplash"))) timer->set_enabled(true);
    if (forms::MenuItem* graphs = main.menu().find("DisplayGraphs")) graphs->set_visible(true);
}

void exit_key_program() {
    close_key_forms();
    // Leaving before DriverEnd keeps the PDF connection usable for the program that goes on
    // running.
    if (close_cancelled) return;
    pdf::DriverEnd(pdf_driver_handle);
    forms::app().end_program();
}

void prepare_key_main_window(forms::Form& main) {
    // Every box of the program carries this title unless it names its own.
    dialogs::set_default_title(app_title);
    main.set_caption(main_window_caption);
    main.set_icon(key_program_icon);
    build_key_main_menu(main.menu());
    build_key_toolbar(main);
    // The timer gets a function, not a pointer, because the box is replaced a few lines below;
    // asking at the time of use gives the current one.
    common::add_splash_timer(main, [] { return key_about_box(); });
    // A fresh about box for each main window (tests make several).
    if (key_about_holder() && key_about_holder()->loaded()) key_about_holder()->unload();
    build_key_about_box();
    register_key_command("exit", [] { exit_key_program(); });
    register_key_command("help_contents", [] { key_help_contents(); });
    // F1 in any window opens what the toolbar's help button opens.
    forms::app().set_help_command([] { key_help_contents(); });
    register_key_command("key_ratio_workbook", [] { show_key_ratio_workbook(); });
    register_key_command(print_data_command, [] { run_key_print_data(); });
    forms::Form* m = &main;
    // The handlers keep a plain pointer to the window, so the form must stay at its address as
    // long as they can be called.
    main.on_load = [m] { run_key_startup(*m); };
    // The close box closes the screens as Exit does; a screen kept open
    // keeps the program running.
    main.on_query_unload = [](bool& cancel, forms::UnloadMode) {
        close_key_forms();
        if (close_cancelled) cancel = true;
    };
    // This ends the driver connection when the window unloads; a close cancelled in the query
    // handler above must not get this far.
    main.on_unload = [](bool&) { pdf::DriverEnd(pdf_driver_handle); };
}

}  // namespace tessaly::key
