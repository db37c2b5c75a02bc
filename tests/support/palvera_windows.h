#pragma once
// Palvera as a user meets it, drawn by Qt (offscreen): its main window with
// the edition's menus on a copy of the shipped program folder, the sample
// scenario current and every screen of the list installed. After the test,
// every window it left is closed and the program's state put back.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/core/window_registry.h"
#include "almgui/scenarios/scenario_store.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/program_windows.h"
#include "tests/support/qt_app.h"
#include "tests/support/qt_events.h"
#include "tests/support/test_support.h"

namespace tessaly::test {

struct PalveraStart {
    bool bank = false;
    // The screen in pixels, with the main window over the whole of it as the
    // program lays it at its start; 0 keeps the process's own screen and the
    // main window where it is made.
    int width = 0, height = 0;
    bool maximized = false;
    // A box no step of the test scripted fails the test.
    bool unscripted_box_fails = false;
};

class PalveraWindows : public ::testing::Test, public QtEvents {
protected:
    void start(const PalveraStart& how) {
        started_ = true;
        ensure_qt_app();
        forms::app().reset();
        alm::reset_program_state();
        alm::clear_window_registry();
        std::filesystem::copy(shipped_program_folder(), folder.path(), std::filesystem::copy_options::recursive);
        alm::program_folder = folder.path().string();
        alm::data_location = "alm";
        alm::bank_edition = how.bank;
        alm::app_title = alm::edition_title(how.bank);
        alm::read_scenario_list();
        alm::current_scenario = 1;
        qtui::install();
        qtui::install_sheet_view();
        if (how.width > 0) forms::screen().set_size(qtui::to_twips(how.width), qtui::to_twips(how.height));
        user.install();
        if (how.unscripted_box_fails)
            user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        else
            user.on_unexpected([](const std::string&) {});  // a screen's greeting or a rule's reminder
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        if (how.maximized) main->set_window_state(forms::WindowState::Maximized);
        alm::build_main_menu(main->menu(), how.bank);
        alm::install_main_window_commands(*main);
        alm::clear_screen_modules();
        alm::install_screens();
        if (how.width > 0) main->move(0, 0, forms::screen().width(), forms::screen().height());
        main->show();
        settle();
        // Keys and focus reach a window only while it is the active one.
        qtui::main_window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(qtui::main_window()));
    }
    void TearDown() override {
        if (!started_) return;
        user.on_unexpected([](const std::string&) {});  // a window's farewell is not the test's
        close_all();
        main.reset();
        settle();
        alm::clear_screen_modules();
        qtui::uninstall();
        alm::clear_window_registry();
        forms::app().reset();
        alm::reset_program_state();
        alm::bank_edition = false;
    }
    void close_all() { close_all_windows(user); }

    TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;

private:
    bool started_ = false;
};

}  // namespace tessaly::test
