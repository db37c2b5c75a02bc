// Palvera: the edition is fixed by the build (TESSALY_BANK_EDITION); the
// program reads no command line.
#include <QApplication>

#include "almgui/backup/backup_screens.h"
#include "almgui/backup/upgrade.h"
#include "almgui/core/program_state.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/shell/startup.h"
#include "common/program_start.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/program_views.h"

int main(int argc, char** argv) {
    using namespace tessaly;
    alm::bank_edition = TESSALY_BANK_EDITION != 0;
    alm::app_title = alm::edition_title(alm::bank_edition);
    dialogs::set_default_title(alm::app_title);
    common::start_in_program_folder();

    // Qt gets only the program name: no argument of ours is meant for it.
    int qt_argc = argc > 0 ? 1 : 0;
    QApplication qt(qt_argc, argv);
    qtui::install_program_views(common::program_folder);
    // Started outside a program folder, the program writes nothing there.
    if (const std::string missing = common::no_program_folder_message("Palvera", alm::bank_edition ? "scripts/start-palvera --bank" : "scripts/start-palvera"); !missing.empty()) {
        dialogs::msgbox(missing, dialogs::Buttons::OK, dialogs::Icon::Exclamation, alm::app_title);
        qtui::uninstall();
        return 1;
    }
    alm::install_screens();
    common::show_drives_of_this_machine();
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
