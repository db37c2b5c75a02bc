// Ostrina, the key-ratio program: started in the program folder it shares
// with Palvera; it reads no command line.
#include <QApplication>

#include "common/program_start.h"
#include "keygui/core/program_state.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/program_views.h"

int main(int argc, char** argv) {
    using namespace tessaly;
    dialogs::set_default_title(key::app_title);
    common::start_in_program_folder();

    // Qt gets only the program name: no argument of ours is meant for it.
    int qt_argc = argc > 0 ? 1 : 0;
    QApplication qt(qt_argc, argv);
    qtui::install_program_views(common::program_folder);
    // Started outside a program folder, the program writes nothing there.
    if (const std::string missing = common::no_program_folder_message("Ostrina", "scripts/start-ostrina"); !missing.empty()) {
        dialogs::msgbox(missing, dialogs::Buttons::OK, dialogs::Icon::Exclamation, key::app_title);
        qtui::uninstall();
        return 1;
    }
    common::show_drives_of_this_machine();
    key::install_key_screens();

    forms::Form main_window("mainkr", forms::FormKind::MdiMain);
    main_window.set_window_state(forms::WindowState::Maximized);
    key::prepare_key_main_window(main_window);
    main_window.show();

    int rc = qtui::run();
    qtui::uninstall();
    return rc;
}
