/*
 * Brings the program up and takes it down: it prepares the main window, runs the start-up sequence
 * when that window loads, and handles the exit. The sequence is strictly ordered, because the data
 * upgrade comes before the scenario list, the list before the opened scenario, and all of them
 * before the sweep of leftover files. Each stage is logged as a numbered checkpoint, so the last
 * line of the log tells how far a start got. Failures that leave nothing to work with show a
 * message and end the program; lesser ones are told or passed over.
 */
#include "almgui/shell/startup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "almgui/core/screen_registry.h"
#include "almgui/shell/main_menu.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/shell/program_upgrade.h"
#include "almgui/core/run_log.h"
#include "almgui/scenarios/scenario_screens.h"
#include "almgui/scenarios/scenario_store.h"
#include "almgui/statement/line_data.h"
#include "common/backup_unit.h"
#include "common/data_files.h"
#include "common/main_window.h"
#include "common/pdf_output.h"
#include "common/work_lock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"
#include "platform/settings/settings.h"

namespace tessaly::alm {

namespace {

const char* const about_design_caption = "CU/Tessaly Ver 10.2";

// The one owner of the about box. Being a function's static it is created at first use, and
// replacing its content destroys the old form.
std::unique_ptr<forms::Form>& about_holder() {
    static std::unique_ptr<forms::Form> about;
    return about;
}

void warn_at_start(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
}

// Start-up cannot go on: says why and ends the program.
bool stop_startup(const std::string& text) {
    warn_at_start(text);
    forms::app().end_program();
    return false;
}

void build_about_box() {
    about_holder() = common::make_about_box(common::AboutBox{
        "About", "About", about_design_caption, about_picture_name(), [] { return about_picture_bmp(bank_edition); },
        [](bool open) { part_open[Screen::About] = open; }});
}

template <class T>
T& find_or_add(forms::Form& f, const std::string& name) {
    // A control of that name but of another type does not match the cast, and a new one is added.
    if (auto* c = dynamic_cast<T*>(f.find(name))) return *c;
    return f.add<T>(name);
}

void wire(forms::MenuBar& bar, const char* name, std::function<void()> action) {
    // A menu that lacks the item is left alone, without an error.
    if (forms::MenuItem* item = bar.find(name)) item->on_click = std::move(action);
}

}  // namespace

// ---- Pieces of start-up ----------------------------------------------------

std::string about_picture_name() { return bank_edition ? "pellor102.bmp" : "vorsk102.bmp"; }

std::string about_picture_bmp(bool bank) {
    // Credit-union edition in deep blue and teal, bank edition in wine and gold.
    return common::about_picture_bmp(common::AboutPicture{{bank ? 92 : 12, bank ? 16 : 40, bank ? 38 : 96},
                                                          {bank ? 196 : 20, bank ? 142 : 150, bank ? 40 : 150},
                                                          "TESSALY", "PALVERA", bank ? "10.2T17" : "10.2",
                                                          bank ? "BANK" : "CU", "ALM"});
}

void initialise_pdf_driver() {
    // The exact match keeps a printer whose name merely contains the driver's name from counting
    // as installed. The answer picks which of the two driver calls supplies the handle that the
    // rest of the program shares.
    const bool installed = print::printers().contains(pdf::kPrinterName, print::Match::Exact);
    pdf_driver_handle = installed ? pdf::DriverInit(pdf::kPrinterName) : pdf::PDFDriverInit(pdf::kPrinterName);
    printing_to_pdf = false;
    common::apply_pdf_start_settings(pdf_driver_handle);
}

void show_identification_labels(forms::Form& main) {
    std::array<std::string, 8> lines;
    try {
        // The assignment happens only when the read succeeds. If it throws, the eight strings are
        // still empty and the labels are cleared with them.
        lines = common::read_identification_lines();
    } catch (const rt::RuntimeError&) {
        // No identification yet: the toolbar stays blank until it is entered.
    }
    common::show_identification_labels(main, lines);
}

// Each row holds a menu item's name, its caption, and its visibility in the credit-union and then
// the bank edition. Many entries come in pairs, a plain name and one ending in _bank, with
// opposite visibility so that one of the two shows. Keep leaves the visibility as the menu has it:
// enter_part14c_bank is hidden in the bank edition and untouched in the other.
const std::vector<EditionMenuItem>& edition_menu_items() {
    using S = EditionMenuItem;
    static const std::vector<EditionMenuItem> items = {
        {"enter_investments", "1 - Investments && Member Business Loans", S::Shown, S::Hidden},
        {"enter_investments_bank", "1 - Investments && Commercial Loans", S::Hidden, S::Shown},
        {"enter_part3", "3 - Member Certificate Distribution", S::Shown, S::Hidden},
        {"enter_part3_bank", "3 - Certificate Distribution", S::Hidden, S::Shown},
        {"enter_part10c", "10C - Allocation of Share Drafts && Shares", S::Shown, S::Hidden},
        {"enter_part10c_bank", "10C - Allocation of Checking && Savings", S::Hidden, S::Shown},
        {"enter_part12", "12 - Non-Maturity Share Inputs", S::Shown, S::Hidden},
        {"enter_part12_bank", "12 - Non-Maturity Deposit Inputs", S::Hidden, S::Shown},
        {"enter_part14_bank", "14 - Tax &&  Valuation Inputs", S::Hidden, S::Shown},
        {"enter_part14c_bank", "14C - Adjustments for Capital Ratios", S::Keep, S::Hidden},
        {"enter_part15", "15 - Risk Weights for Cash and Other Assets", S::Hidden, S::Shown},
        {"view_part1a", "Part 1A-Fixed-Rate Bonds && CDs Inputs", S::Shown, S::Hidden},
        {"view_part1b", "Part 1B-Fixed-Rate MBS && CMOs Inputs", S::Shown, S::Hidden},
        {"view_part1c", "Part 1C-Variable-Rate O/N, Bonds, CDs, Fixed to Float && Float to Fixed", S::Shown,
         S::Hidden},
        {"view_part1d", "Part 1D-Variable-Rate MBS && CMOs", S::Shown, S::Hidden},
        {"view_part1e", "Part 1E-Fixed-Rate MBL Portfolios", S::Shown, S::Hidden},
        {"view_part1f", "Part 1F-Variable-Rate MBL Portfolios", S::Shown, S::Hidden},
        {"view_part1g", "Part 1G-Fixed-Rate Individual MBLs", S::Shown, S::Hidden},
        {"view_part1h", "Part 1H-Variable-Rate Individual MBLs", S::Shown, S::Hidden},
        {"view_part1a_bank", "Part 1A-Fixed-Rate Bonds", S::Hidden, S::Shown},
        {"view_part1b_bank", "Part 1B-Fixed-Rate MBS && ABS", S::Hidden, S::Shown},
        {"view_part1c_bank", "Part 1C-Variable-Rate Overnight, Bonds, Cds && Flip Notes", S::Hidden, S::Shown},
        {"view_part1d_bank", "Part 1D-Variable-Rate MBS && CMOs", S::Hidden, S::Shown},
        {"view_part1e_bank", "Part 1E-Fixed-Rate Commercial Loans", S::Hidden, S::Shown},
        {"view_part1f_bank", "Part 1F-Variable-Rate Commercial Loans", S::Hidden, S::Shown},
        {"view_part1g_bank", "Part 1G-Fixed-Rate Individual Commercial Loans", S::Hidden, S::Shown},
        {"view_part1h_bank", "Part 1H-Variable-Rate Individual Commercial Loans", S::Hidden, S::Shown},
        {"view_part3", "Part 3-Member Certificate Inputs", S::Shown, S::Hidden},
        {"view_part3_bank", "Part 3-Certificate Inputs", S::Hidden, S::Shown},
        {"view_part12b", "Part 12B - NMS Valuation Parameters", S::Shown, S::Hidden},
        {"view_part12b_bank", "Part 12B-NMD Valuation Parameters", S::Hidden, S::Shown},
        {"view_part14", "Part 14-Tax && Valuation Inputs", S::Hidden, S::Shown},
        {"view_part15", "Part 15-Risk Weights for Cash and Other Assets", S::Hidden, S::Shown},
        {"view_nmd_prema", "Non-Maturity Share Premium Report", S::Shown, S::Hidden},
        {"view_nmd_prema_bank", "Non-Maturity Deposit Premium Report", S::Hidden, S::Shown},
        {"view_member_cert", "Member && IRA Cerificates  Distribution", S::Shown, S::Hidden},
        {"view_member_cert_bank", "Certificates Maturity Distribution", S::Hidden, S::Shown},
        {"view_member_cert_s", "Shocked Member && IRA Certificates  Distribution", S::Shown, S::Hidden},
        {"view_member_cert_bank_s", "Shocked Certificates Maturity Distribution", S::Hidden, S::Shown},
        {"enterMBLsSwitches", "Switches for Member Business Loans", S::Shown, S::Hidden},
        {"enterMBLsSwitches_bank", "Switches for Commercial Loans", S::Hidden, S::Shown},
        {"view_mbls_switches", "Member Business Loan Switches", S::Shown, S::Hidden},
        {"view_mbls_switches_bank", "Commercial Loan Switches", S::Hidden, S::Shown},
        {"view_risk_wgt", "Risk Weight Report", S::Hidden, S::Shown},
        {"import_mbls_data_menu", "Import MBL Data", S::Keep, S::Hidden},
        {"edit_part_1g_titles", "Edit Part  1G Input Report Titles", S::Keep, S::Hidden},
        {"edit_part_1h_titles", "Edit Part 1H Input Report Titles", S::Keep, S::Hidden},
    };
    return items;
}

void set_edition_menus(forms::MenuBar& bar) {
    for (const auto& e : edition_menu_items()) {
        // A name the menu does not have is passed over, so the table may list more than a given
        // menu holds.
        forms::MenuItem* item = bar.find(e.name);
        if (!item) continue;
        // The caption is set in both editions, also for items that end up hidden or kept.
        item->set_caption(e.caption);
        const auto show = bank_edition ? e.bank : e.credit_union;
        if (show != EditionMenuItem::Keep) item->set_visible(show == EditionMenuItem::Shown);
    }
    // These five are hidden whatever the edition.
    for (const char* hidden : {"WebDownload", "restore_ver_91t20", "restore_ver_8x", "restore_ver_7x", "restore_ver_62"})
        if (forms::MenuItem* item = bar.find(hidden)) item->set_visible(false);
}

// Clears up what interrupted work left behind, in three places: the program folder, the scenario
// folders, and the folders named in the list of unfinished copies. It needs last_scenario_index
// and the scenario paths, so the scenario list must have been read before.
void delete_stray_temp_files() {
    // While the other program works in the program folder its packets and
    // the temporaries of its saves are no strays: the program folder's sweep
    // waits for the next start.
    const auto work = common::try_work_lock();
    if (work) {
        for (const auto& name : rt::list(program_folder, "*.tmp", rt::EntryKind::Files)) {
            // The try stands inside the loop so that one file that cannot be deleted does not keep
            // the others from going.
            try {
                rt::remove_file(rt::join(program_folder, name));
            } catch (const rt::RuntimeError&) {
            }
        }
    }
    // A save that was killed leaves its hidden temporaries, and a unit of
    // files stopped in its renames its intent file: in every scenario of the
    // list, not only the one opened, since nothing else would ever settle
    // them. The units first, so that the sweep leaves none half-renamed.
    // The program folder is the shared settling's, under the work lock.
    std::vector<std::string> folders;
    // last_scenario_index is itself a valid entry, so the loop includes it.
    for (int i = 0; i <= last_scenario_index; ++i) {
        try {
            const std::string folder = common::scenario_path(i);
            // An entry whose folder is gone, for example on a disk that is not connected, has
            // nothing to settle.
            if (!rt::exists_dir(folder)) continue;
            if (work && rt::same_name(folder, program_folder)) continue;
            // Two entries may name the same folder. It is settled once, and same_name rather than
            // a plain string comparison decides what counts as the same.
            if (std::none_of(folders.begin(), folders.end(),
                             [&](const std::string& f) { return rt::same_name(f, folder); }))
                folders.push_back(folder);
        } catch (const rt::RuntimeError&) {
            // A folder name the rule refuses is never swept.
        }
    }
    for (const std::string& folder : folders) {
        settle_interrupted_saves(folder);
        rt::remove_stale_temporaries(folder);
    }
    // The lock taken at the top is handed on here, so it must not be released earlier in the
    // function.
    common::settle_program_folder(work, settle_interrupted_saves);
    // A backup (or a restore of workbooks) that was killed may lie on any
    // disk: the program folder's list names its folder.
    common::settle_interrupted_copies([](const std::string& folder) {
        const rt::InterruptedUnits units = rt::recover_interrupted_units(folder);
        rt::remove_stale_temporaries(folder);
        // True tells the caller that no unit in this folder is stuck; the temporaries are removed
        // either way.
        return units.stuck == 0;
    });
}

// ---- The about box ---------------------------------------------------------

forms::Form* about_box() { return about_holder().get(); }

// Builds the box when there is none yet, so the menu item does not depend on prepare_main_window
// having made one.
void show_about_box() {
    if (!about_holder()) build_about_box();
    about_holder()->show();
}

// ---- The main window -------------------------------------------------------

void prepare_main_window(forms::Form& main) {
    // Fetching the controls by name or adding them lets this run on a window that already has
    // them.
    auto& bar = find_or_add<forms::PictureBox>(main, "Picture1");
    bar.set_align(forms::Align::Top);
    bar.set_height(630);
    const char* labels[3] = {"Label1", "Label2", "Label3"};
    for (int i = 0; i < 3; ++i) {
        auto& label = find_or_add<forms::Label>(main, labels[i]);
        label.set_container(&bar);
        label.set_transparent(true);
    }
    main.get<forms::Label>("Label1").move(6000, 60, 5500, 255);
    // Label2 ends at 6000 + 3000 = 9000, leaving a gap of 100 before Label3, which ends at 9100 +
    // 2400 = 11500, the same right edge as Label1. The lower row ends at 330 + 255 = 585, inside
    // the bar's height of 630.
    main.get<forms::Label>("Label2").move(6000, 330, 3000, 255);
    main.get<forms::Label>("Label3").move(9100, 330, 2400, 255);
    // The timer is given a function and not a pointer, because the box is replaced a few lines
    // further down and a stored pointer would go stale.
    common::add_splash_timer(main, [] { return about_box(); });
    // A fresh about box for each main window (tests make several).
    if (about_holder() && about_holder()->loaded()) about_holder()->unload();
    build_about_box();

    forms::Form* m = &main;
    // The handler keeps a plain pointer to the window, which must therefore still exist when it
    // loads.
    main.on_load = [m] { run_startup(*m); };
    // The window's close box closes the screens as Exit does; a screen kept
    // open keeps the program running.
    main.on_query_unload = [](bool& cancel, forms::UnloadMode) {
        unload_input_forms();
        // Only raises cancel and never clears it, so a refusal made elsewhere stands.
        if (close_cancelled) cancel = true;
    };
    main.on_unload = [](bool&) { pdf::DriverEnd(pdf_driver_handle); };

    forms::MenuBar& menu = main.menu();
    wire(menu, "exit", [] { exit_program(); });
    wire(menu, "new", [] { show_scenario_dialog(ScenarioDialog::New); });
    wire(menu, "open", [] { show_scenario_dialog(ScenarioDialog::Open); });
    wire(menu, "delete", [] { show_scenario_dialog(ScenarioDialog::Delete); });
    wire(menu, "HelpAbout", [] { show_about_box(); });
}

// Runs once the main window loads and returns true when the program is ready for use. On every
// false return the program has already been told to end, so the caller has no message left to
// show.
bool run_startup(forms::Form& main) {
    try {
        // Has its own try because this first write doubles as the test that the program folder can
        // be written, and its failure deserves its own message.
        start_run_log("Checkpoint 0 => Enter Program");
    } catch (const rt::RuntimeError& e) {
        return stop_startup(std::string("The program folder cannot be written:\n") + e.what());
    }
    set_caption_windows(&main, about_box());
    try {
        append_run_log("Checkpoint 1 => Initialization");
        write_bank_flag();
        append_run_log("Checkpoint 2 => Put Bank Flag");
        // The title depends on the edition and has to be set before the warnings below, which
        // carry it.
        app_title = edition_title(bank_edition);
        dialogs::set_default_title(app_title);

        bool upgraded = false;
        std::string detail;
        try {
            // There are two ways to fail: a version the chain does not know returns false with no
            // detail, and a step that throws adds its error text. Both end in the same message.
            upgraded = upgrade_program_data();
        } catch (const rt::RuntimeError& e) {
            detail = std::string("\n\n") + e.what();
        }
        if (!upgraded) {
            warn_at_start(program_upgrade_failed_message + detail);
            forms::app().end_program();
            return false;
        }
        append_run_log("Checkpoint 3 => Update Program Version");

        settings::save_setting("ZometApps", "VORSK10", "DownloadDirectory", rt::join(program_folder, "download"));
        append_run_log("Checkpoint 4 => Set Registry");

        main.move(0, 0, forms::screen().width(), forms::screen().height());
        initialise_pdf_driver();
        append_run_log("Checkpoint 5 => Initialize Printer");
        show_identification_labels(main);
        append_run_log("Checkpoint 6 => Read Ident.dat");

        // Loaded now but shown only after the scenario has been opened.
        if (forms::Form* about = about_box()) about->load();
        data_location = "alm";
        try {
            read_scenario_list();
        } catch (const rt::RuntimeError& e) {
            // A file that is there but damaged still leaves the default
            // scenario; one that is missing or unreadable says the program
            // folder is not one to work in.
            const bool damaged = e.number() == rt::err::input_past_end || e.number() == rt::err::type_mismatch ||
                                 e.number() == rt::err::overflow;
            if (!damaged)
                return stop_startup(std::string("The scenario list scenario.ctl cannot be read:\n") + e.what());
            try {
                // The returned text tells the user what was done. If setting the file aside fails
                // too, the start ends and both errors are shown.
                warn_at_start(set_aside_damaged_scenario_list(e));
            } catch (const rt::RuntimeError& kept) {
                return stop_startup(std::string("The scenario list scenario.ctl is damaged and cannot be read:\n") +
                                    e.what() + "\nIt could not be kept as scenario.ctl.bad: " + kept.what());
            }
        }
        // An entry whose folder holds no scenario is never opened, backed
        // up, restored into or written: it leaves the list, told.
        try {
            // An empty text means that no entry had to leave the list, so nothing is shown.
            if (const std::string told = set_aside_entries_without_scenario(); !told.empty()) warn_at_start(told);
        } catch (const rt::RuntimeError& e) {
            return stop_startup(std::string("The scenario list scenario.ctl names folders that hold no scenario, and "
                                            "it could not be kept as scenario.ctl.bad: ") +
                                e.what());
        }
        append_run_log("Checkpoint 7 => Read Scenario Data");
        // Must follow the clean-up of the list above, so that it works with the entries that
        // remain.
        open_scenario_data();
        append_run_log("Checkpoint 8A => Open Scenario");
        try {
            read_alm_dates();
        } catch (const rt::RuntimeError&) {
            // Opening the scenario has already said that its date is unreadable.
        }
        append_run_log("Checkpoint 8B => Read ALM Dates");
        if (forms::Form* about = about_box()) about->show();
        set_edition_menus(main.menu());
        try {
            read_alm_dates();
        } catch (const rt::RuntimeError&) {
        }
        append_run_log("Checkpoint 9 => Read Alm Dates a second time");
        // Runs after the list is read and the scenario opened, since it goes through the folders
        // of the whole list.
        delete_stray_temp_files();
        append_run_log("Checkpoint 10 => Kill Temp Files");
        // The splash timer is switched on last, when the slow steps are behind. A window without
        // the timer simply skips this.
        if (auto* timer = dynamic_cast<forms::Timer*>(main.find("TmrSplash"))) timer->set_enabled(true);
        append_run_log("Checkpoint 11 => Program Opened");
    } catch (const rt::RuntimeError& e) {
        // Catches what the inner handlers let through, such as a failed write of the bank flag or
        // an error while opening the scenario.
        return stop_startup(std::string("The program could not be started:\n") + e.what());
    }
    return true;
}

void exit_program() {
    // The input screens go first because one of them may refuse to close. In that case nothing has
    // been written or shut down and the program carries on.
    unload_input_forms();
    if (close_cancelled) return;
    try {
        write_scenario_list();
    } catch (const rt::RuntimeError& e) {
        // A failed write is told but does not hold up the exit; the driver is still ended and the
        // program closes.
        warn_at_start(std::string("The scenario list could not be written:\n") + e.what());
    }
    pdf::DriverEnd(pdf_driver_handle);
    forms::app().end_program();
}

}  // namespace tessaly::alm
