// Every window of Ostrina on a 1366x768 screen, in the real windows
// (offscreen), on the shipped key data: each window of the program's list,
// opened as its menu item opens it, lies inside its room, every control it
// shows is in view or under a scroll bar, and every grid row and column
// comes into view.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "keygui/core/program_state.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/keygui/output/key_output_rig.h"
#include "tests/support/window_reach.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

TEST(KeyWindowReach1366, EveryWindowShowsOrScrollsToEveryControlAndGridCell) {
    if (!ensure_qt_screen(1366, 768)) GTEST_SKIP() << "this process's screen is not 1366x768";
    KeyOutputRig rig;
    qtui::install();
    qtui::install_sheet_view();
    rig.user.install();
    rig.user.on_unexpected([](const std::string&) {});  // a window's greeting or a rule's reminder
    fs::copy(fs::path(SHIPPED_DEFAULTS) / "keydata", rig.folder / "keydata",
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    rig.folder.write("ident.dat", "Lakeside CU\r\n2\r\n3\r\n4\r\nPat Doe\r\n6\r\n555-0100\r\n");
    key::install_key_screens();
    auto main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
    main->set_window_state(forms::WindowState::Maximized);
    key::prepare_key_main_window(*main);
    main->show();
    QtEvents::settle();

    int windows = 0, scrolled = 0;
    for (const key::KeyScreenModule& m : key::key_screen_modules()) {
        if (!m.open) continue;
        for (const WindowReach& r : reach_windows_opened_by(m.open)) {
            ++windows;
            if (r.scrolls) ++scrolled;
            std::cout << "[ostrina] " << r.summary() << "\n";
            EXPECT_TRUE(r.reached()) << r.summary();
        }
        for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms()))
            if (f != main.get() && f->loaded()) {
                rig.user.answer(dialogs::Answer::No);
                f->unload();
                QtEvents::settle();
                close_stray_boxes();
            }
    }
    std::cout << "[ostrina] " << windows << " windows, " << scrolled << " with scroll bars\n";
    EXPECT_GT(windows, 15);
    main.reset();
    key::clear_key_screen_modules();
    dialogs::set_default_title("");
    QtEvents::settle();
    qtui::uninstall();
}

}  // namespace
}  // namespace tessaly::test
