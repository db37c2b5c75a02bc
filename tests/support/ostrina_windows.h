#pragma once
// Ostrina as a user meets it, drawn by Qt (offscreen): its main window on
// the shipped key data in a program folder of the test's own, every window
// of the list installed. After the test, every window it left is closed and
// the program's state put back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "keygui/core/program_state.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/keygui/output/key_output_rig.h"
#include "tests/support/program_windows.h"
#include "tests/support/qt_app.h"
#include "tests/support/qt_events.h"

namespace tessaly::test {

struct OstrinaStart {
    // The screen in pixels; 0 keeps the process's own screen.
    int width = 0, height = 0;
    bool maximized = false;
};

class OstrinaWindows : public ::testing::Test, public QtEvents {
protected:
    void start(const OstrinaStart& how) {
        ensure_qt_app();
        rig = std::make_unique<KeyOutputRig>();
        qtui::install();
        qtui::install_sheet_view();
        rig->user.install();
        rig->user.on_unexpected([](const std::string&) {});  // a window's greeting or a rule's reminder
        if (how.width > 0) forms::screen().set_size(qtui::to_twips(how.width), qtui::to_twips(how.height));
        std::filesystem::copy(shipped_program_folder() / "keydata", rig->folder / "keydata",
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::recursive);
        rig->folder.write("ident.dat", "Lakeside CU\r\n2\r\n3\r\n4\r\nPat Doe\r\n6\r\n555-0100\r\n");
        key::install_key_screens();
        main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        if (how.maximized) main->set_window_state(forms::WindowState::Maximized);
        key::prepare_key_main_window(*main);
        main->show();
        settle();
    }
    void TearDown() override {
        if (!rig) return;
        close_all();
        main.reset();
        key::clear_key_screen_modules();
        dialogs::set_default_title("");
        settle();
        qtui::uninstall();
        rig.reset();
    }
    void close_all() { close_all_windows(rig->user); }
    // Opens each window of `windows` as its menu item does, runs `each` over
    // every grid of the windows then open, and closes them all again.
    template <class F>
    void over_grids_of(const std::set<key::KeyWindow>& windows, F each) {
        for (const key::KeyScreenModule& m : key::key_screen_modules()) {
            if (!m.open || !windows.count(m.window)) continue;
            m.open();
            settle();
            close_stray_boxes();
            for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms())) {
                if (f == main.get() || !f->loaded()) continue;
                for (const auto& c : f->controls())
                    if (auto* g = dynamic_cast<grid::Sheet*>(c.get())) each(*g);
            }
            close_all();
        }
    }

    std::unique_ptr<KeyOutputRig> rig;
    std::unique_ptr<forms::Form> main;
};

}  // namespace tessaly::test
