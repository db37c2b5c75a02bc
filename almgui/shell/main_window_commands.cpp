/*
 * Turns menu choices and toolbar clicks into actions. A row of the menu table becomes a handler
 * that shows a window, opens a report, runs a named command or starts an import, and the toolbar
 * buttons end in the same functions. What a window needs to know travels in program-wide state,
 * such as report_file_name and the graph values, so that state is set before the window is shown.
 * The help lookup reads the same state later to choose its topic.
 */
#include "almgui/shell/main_window_commands.h"

#include <stdexcept>

#include "almgui/core/window_registry.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/shell/main_menu.h"
#include "almgui/scenarios/scenario_screens.h"
#include "almgui/shell/startup.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "common/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

namespace {

void not_available(const char* what) {
    dialogs::msgbox(std::string(what) + " is not available yet.", dialogs::Buttons::OK, dialogs::Icon::Information,
                    app_title);
}

// The result points into the static chart table, so a handler may keep it for the whole run.
// nullptr marks an ordinary window item.
const ChartItem* chart_item_of(std::string_view item) {
    for (const auto& c : chart_items())
        if (item == c.item) return &c;
    return nullptr;
}

// Shows the Identification window and, when asked, puts the caret in one of
// its Text fields.
void show_identification(int text_index) {
    // A negative index only shows the window. The caret is moved only after show_window reports
    // success, and a missing form or field is passed over.
    if (!show_window("Identification") || text_index < 0) return;
    if (forms::Form* f = forms::app().find_form("Identification"))
        if (forms::Control* c = f->find("Text", text_index)) c->set_focus();
}

std::function<void()> action_of(const MainMenuEntry& e) {
    // The handler owns this copy, so it can run long after the call without leaning on the row's
    // string_view.
    const std::string target(e.target);
    switch (e.action) {
        case MenuAction::None: return {};
        case MenuAction::Window:
            // Chart items are picked out by item name before the row's target is looked at. For
            // them the window comes from the chart table, and their graph values are set first:
            // "display_change_in_nii" stores help context 2400 and then shows AlmGraph.
            if (const ChartItem* chart = chart_item_of(e.name)) return [chart] { chart_item_click(*chart); };
            return [target] { show_window(target); };
        case MenuAction::Report: return [target] { view_report(target); };
        case MenuAction::Command: return [target] { run_menu_command(target); };
        case MenuAction::ImportInvestments: {
            const auto code = static_cast<Integer>(e.code);
            // The first argument selects the driver: false for investments, true for the business
            // loans below.
            return [code] { import_click(false, code); };
        }
        case MenuAction::ImportMbls: {
            const auto code = static_cast<Integer>(e.code);
            return [code] { import_click(true, code); };
        }
    }
    // Reached only by a value outside the enumeration, because every listed action returns above.
    return {};
}

}  // namespace

// ---- Menus -----------------------------------------------------------------

void wire_main_menu(forms::MenuBar& bar) {
    for (const auto& e : main_menu_table()) {
        // Separators have an empty name, so they must be passed over before the bar is searched by
        // name.
        if (e.action == MenuAction::None) continue;
        if (forms::MenuItem* item = bar.find(std::string(e.name))) item->on_click = action_of(e);
    }
}

void run_menu_command(std::string_view command) {
    if (command == "exit") return exit_program();
    if (command == "analyze") return analysis_click();
    if (command == "print_data") return print_data_click();
    if (command == "help") return help_command();
    if (command == "about") return show_about_box();
    if (command == "download") return download_click();
    if (command == "part5b") return enter_part5b_click();
    if (command == "close_about") return present_results_click();
    // action_of stores the command name without checking it, so a misspelled target in the menu
    // table shows up here, when the item is chosen, and not while the bar is wired.
    throw std::invalid_argument("no menu command " + std::string(command));
}

void view_report(std::string_view report_file) {
    // Set before the viewer is shown, which works from this name. help_context_of reads it too, to
    // tell cash-flow reports from the others.
    report_file_name = std::string(report_file);
    show_window("TextControl");
}

const char* const download_warning_text =
    "Are you certain that you have a download feature?\n"
    "If you are not certain or do not have a download feature,\n"
    "select NO to avoid zeroing out the financial statement,\n"
    "yields, costs and member certificates. If you do have a\n"
    "download feature and you wish to proceed with the download\n"
    "function, select YES.";

void download_click() {
    const auto answer =
        dialogs::msgbox(download_warning_text, dialogs::Buttons::YesNo, dialogs::Icon::Exclamation, app_title);
    if (answer == dialogs::Answer::Yes) show_window("Download");
}

std::string part5b_window() {
    // Every Part 5B save writes feeexptp.dat; a scenario that has never had
    // one saved (or holds an unreadable one) gets the annualized layout.
    Integer layout = 1;
    try {
        auto in = common::open_data_file_in("feeexptp.dat");
        // As the old runtime's Input #: a marker that is no number reads as 0,
        // which names the by-year layout, as any value but 1 does.
        layout = in.input_integer();
    } catch (const rt::RuntimeError&) {
        layout = 1;
    }
    return layout == 1 ? "Fees_and_expenses" : "Fees_and_expenses_2";
}

void enter_part5b_click() {
    const std::string window = part5b_window();
    // A layout that is open keeps its changed flag: clearing it would let
    // its unsaved edits close without the save prompt.
    for (Screen s : {Screen::Fees_and_expenses, Screen::Fees_and_expenses_2})
        if (!part_open[s]) part_changed[s] = false;
    // Both load flags are cleared, whichever layout was picked, and before the window is shown.
    part5b1_load_tmp = false;
    part5b2_load_tmp = false;
    show_window(window);
}

const std::vector<ChartItem>& chart_items() {
    // Handlers keep pointers to these rows, so the table must stay static and unchanged. Rows with
    // sets_graph false leave their texts empty because chart_item_click does not read them.
    static const std::vector<ChartItem> items = {
        {"display_finance_pie", 2200, "FinancePlots", false, "", "", ""},
        {"display_inc_sim_graph", 2300, "IncomePlots", false, "", "", ""},
        {"display_change_in_nii", 2400, "AlmGraph", true, "Change in Net Interest Income",
         "% Change in Net Interest Income", "niichg.grf"},
        {"display_change_in_ni", 2500, "AlmGraph", true, "Change in Net Income", "% Change in Net Income",
         "nichg.grf"},
    };
    return items;
}

void chart_item_click(const ChartItem& chart) {
    // Stored for every chart item, also those that set no graph values, since help_context_of
    // falls back on it. After the finance pie, for instance, it holds 2200.
    graph_help_context = chart.help_context;
    // When this is false, the graph values keep whatever an earlier chart item stored.
    if (chart.sets_graph) {
        graph_mode = 4;
        graph_title = chart.title;
        graph_axis_title = chart.axis_title;
        graph_file_name = chart.file_name;
    }
    show_window(chart.window);
}

void present_results_click() {
    // Tested first, so that about_box() is called only while the box is open.
    if (!part_open[Screen::About]) return;
    if (forms::Form* about = about_box()) about->unload();
}

void import_click(bool business_loans, Integer code) {
    // Stored before the driver is looked up, so the chosen code stays in place even when no driver
    // is installed.
    import_format_code = code;
    ImportDriver driver = import_driver(business_loans);
    if (!driver) return not_available("The import");
    driver(import_format_code);
}

const char* const nothing_to_print_message = "Nothing to Print";

void print_data_click() {
    forms::Form* main = forms::app().main_form();
    // Done first, so that the balloon does not stay up while a message box or the print command
    // runs.
    if (main) hide_help_balloon(*main);
    std::function<void()> command = print_data_command();
    // An installed command takes over completely, including the case of no active window: the
    // check below is then not reached.
    if (command) return command();
    // Without a print command the two cases differ: no active child window means there is nothing
    // to print, while an active one gets the message that printing is not available.
    if (!main || !main->active_child()) {
        dialogs::msgbox(nothing_to_print_message, dialogs::Buttons::OK, dialogs::Icon::None, app_title);
        return;
    }
    not_available("Printing the input report");
}

// ---- Help ----------------------------------------------------------------

int help_context_of(const std::string& topic) {
    // The lookup has three outcomes: an unknown key gives the default context, a fixed context is
    // returned as it is, and the computed mark leads to the rules below, which depend on the
    // program's current state.
    const std::optional<int> context = help_context_of_key(topic);
    if (!context) return default_help_context;
    if (*context != computed_help_context) return *context;
    // Every step-up type of call (6 to 10) opens the same step-up table; only
    // the user-defined ones differ: call dates (11), and a step-down (12).
    if (topic == "Stepup") return stepup_bond_kind == 12 ? 112 : stepup_bond_kind == 11 ? 113 : 111;
    // The viewer's topic follows the report last chosen: "convex.rpt" gives 3510, a report not in
    // the list gives 2000.
    if (topic == "TextControl") {
        for (const char* cash_flow :
             {"invcash.rpt", "invcashs.rpt", "borrcash.rpt", "borrcshs.rpt", "convex.rpt", "mblssw.rpt"})
            if (report_file_name == cash_flow) return 3510;
        return 2000;
    }
    // The chart window's context is the one the last chart item stored;
    // before any chart item that is still empty, which is context 0.
    return static_cast<int>(graph_help_context);
}

int active_help_context() { return common::active_help_context(help_context_of); }

void help_command() { common::help_command(help_file_name, help_context_of); }

// ---- Toolbar -------------------------------------------------------------

const std::vector<ToolbarButton>& toolbar_buttons() {
    static const std::vector<ToolbarButton> buttons = {
        {"analysis_icon", 0, "Run Analysis", "run_analysis.svg"},
        {"print_icon", 600, "Print Data", "print_data.svg"},
        {"help_icon", 1200, "Help", "help.svg"},
        {"exit_icon", 1800, "Exit Program", "exit.svg"},
    };
    return buttons;
}

std::string program_icon(bool bank) { return std::string(kIconFolder) + (bank ? "palvera_bank.svg" : "palvera.svg"); }

void toolbar_mouse_move(forms::Form& main, const std::string& name, double x, double y) {
    common::toolbar_mouse_move(main, toolbar_buttons(), name, x, y);
}

void build_main_toolbar(forms::Form& main) {
    forms::PictureBox* bar = &common::build_toolbar(main, toolbar_buttons(), kIconFolder);
    // The button handlers keep this pointer, so the form has to outlive them.
    forms::Form* m = &main;
    main.get<forms::ThreeDButton>("analysis_icon").on_click = [m] {
        run_menu_command("analyze");
        // Here the balloon goes away only after the analysis command has returned; the help button
        // below hides it first.
        hide_help_balloon(*m);
    };
    // No hiding is needed here, because print_data_click does it itself.
    main.get<forms::ThreeDButton>("print_icon").on_click = [] { print_data_click(); };
    main.get<forms::ThreeDButton>("help_icon").on_click = [m] {
        hide_help_balloon(*m);
        help_command();
    };
    main.get<forms::ThreeDButton>("exit_icon").on_click = [] { run_menu_command("exit"); };

    // The identification labels sit right of the buttons, one under another.
    const char* labels[] = {"Label1", "Label2", "Label3"};
    // With a height of 195 the second label starts where the first ends, and the third starts 15
    // below the end of the second (195 + 195 = 390).
    const int tops[] = {0, 195, 405};
    for (int k = 0; k < 3; ++k) {
        // A label the form already has is reused and only placed anew; a missing one is added.
        auto* label = dynamic_cast<forms::Label*>(main.find(labels[k]));
        if (!label) label = &main.add<forms::Label>(labels[k]);
        label->set_container(bar);
        label->move(3600, tops[k], 6000, 195);
    }
    // The first label answers a double click and leaves the caret alone. The other two answer a
    // single click and name the Text field that receives it.
    main.get<forms::Label>("Label1").on_dbl_click = [] { show_identification(-1); };
    main.get<forms::Label>("Label2").on_click = [] { show_identification(4); };
    main.get<forms::Label>("Label3").on_click = [] { show_identification(6); };
}

void install_menu_enabler(forms::MenuBar& bar) {
    forms::MenuBar* b = &bar;
    // The rule is installed before the exclusions are applied, so that those already in force
    // reach this bar. It holds a pointer to the bar, which must therefore live as long as the rule
    // does, and it ignores item names the bar lacks.
    set_menu_enabler([b](const std::string& item, bool enabled) {
        if (forms::MenuItem* i = b->find(item)) i->set_enabled(enabled);
    });
    apply_menu_exclusions();
}

void install_main_window_commands(forms::Form& main) {
    main.set_icon(program_icon(bank_edition));
    build_main_toolbar(main);
    // F1 in any window opens what the toolbar's help button opens.
    forms::app().set_help_command([] { help_command(); });
    // The bar must already be built: wire_main_menu silently skips items it cannot find, so wiring
    // an empty bar would leave them without handlers.
    wire_main_menu(main.menu());
    install_menu_enabler(main.menu());
}

}  // namespace tessaly::alm
