// Palvera: the edition is fixed by the build (TESSALY_BANK_EDITION); the
// program reads no command line.
#include <QApplication>

#include <cstdlib>
#include <filesystem>

#include "almgui/backup/backup_screens.h"
#include "almgui/backup/upgrade.h"
#include "almgui/core/program_state.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/shell/startup.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/event_barrier.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/chart_qt.h"
#include "platform/qt/help_qt.h"
#include "platform/qt/print_qt.h"
#include "platform/qt/richtext_view.h"
#include "platform/qt/sheet_view.h"
#include "platform/qt/text_control_box_qt.h"

int main(int argc, char** argv) {
    using namespace tessaly;
    alm::bank_edition = TESSALY_BANK_EDITION != 0;
    alm::app_title = alm::edition_title(alm::bank_edition);
    dialogs::set_default_title(alm::app_title);
    // The program folder is the folder the program was started in; every path
    // is built from it, the process's current folder is never changed.
    common::program_folder = std::filesystem::current_path().string();
    // A fault of the program itself is written here before the program ends.
    forms::set_crash_log(common::program_folder + "/crash.log");

    // Qt gets only the program name: no argument of ours is meant for it.
    int qt_argc = argc > 0 ? 1 : 0;
    QApplication qt(qt_argc, argv);
    qtui::install();
    qtui::install_sheet_view();
    qtui::install_text_control_view();
    qtui::install_qt_printers();
    qtui::install_richtext_clipboard();
    qtui::install_chart_renderer();
    qtui::install_help_viewer(help::default_help_folders(common::program_folder));
    alm::install_screens();
    // The drive lists show the places of this machine (the program folder,
    // the home folder, mounted volumes), not drive letters: a "c:" at "/"
    // sent a backup's folder list, and its name, to the root of the disk.
    {
        const char* home = std::getenv("HOME");
        forms::set_drives(
            forms::place_drives(common::program_folder, home ? home : "", forms::mount_parents_of_this_machine()));
    }
    alm::set_scenario_upgrade({[] {
                                   auto r = alm::update_scenario_data();
                                   return alm::UpgradeOutcome{r.ok, r.message, r.ok ? std::optional(r.version) : std::nullopt};
                               },
                               [] { return alm::read_data_version(); }});
    dialogs::set_default_title(alm::app_title);

    forms::Form main_window("main", forms::FormKind::MdiMain);
    main_window.set_caption(alm::app_title);
    main_window.set_window_state(forms::WindowState::Maximized);
    alm::build_main_menu(main_window.menu(), alm::bank_edition);
    main_window.menu().item("exit").on_click = [] { forms::app().end_program(); };
    // Start-up runs in the main window's load handler; it wires Exit and the
    // scenario commands and may end the program before the window shows.
    alm::prepare_main_window(main_window);
    alm::install_main_window_commands(main_window);
    main_window.show();

    int rc = qtui::run();
    qtui::uninstall();
    return rc;
}
