// Every grid window of Ostrina on the shipped key data, by keyboard alone,
// in the real windows (offscreen): from the first input cell Tab reaches
// every input cell a user sees, row after row, F4 opens every list, the
// focus stays in the grid.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <iostream>
#include <memory>
#include <set>

#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/keygui/output/key_output_rig.h"
#include "tests/support/grid_walk.h"
#include "tests/support/qt_app.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

TEST(KeyGridWalkQt, EveryGridWindowIsWalkedByTabAndItsListsOpenWithF4) {
    KeyOutputRig rig;
    ensure_qt_app();
    qtui::install();
    qtui::install_sheet_view();
    rig.user.install();
    rig.user.on_unexpected([](const std::string&) {});  // a window's greeting or a rule's reminder
    forms::screen().set_size(1600 * 15, 1200 * 15);
    fs::copy(fs::path(SHIPPED_DEFAULTS) / "keydata", rig.folder / "keydata",
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    rig.folder.write("ident.dat", "Lakeside CU\r\n2\r\n3\r\n4\r\nPat Doe\r\n6\r\n555-0100\r\n");
    key::install_key_screens();
    auto main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
    key::prepare_key_main_window(*main);
    main->show();
    QtEvents::settle();

    int grids = 0;
    // The windows that hold a grid (the others are dialogs, some modal).
    const std::set<key::KeyWindow> grid_windows{key::KeyWindow::Key_financial, key::KeyWindow::Key_growth,
                                                key::KeyWindow::Key_ratios,    key::KeyWindow::YTDIncome,
                                                key::KeyWindow::LoanSal,       key::KeyWindow::HistoricalALM};
    for (const key::KeyScreenModule& m : key::key_screen_modules()) {
        if (!m.open || !grid_windows.count(m.window)) continue;
        m.open();
        QtEvents::settle();
        close_stray_boxes();
        for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms())) {
            if (f == main.get() || !f->loaded()) continue;
            for (const auto& c : f->controls()) {
                auto* g = dynamic_cast<grid::Sheet*>(c.get());
                if (!g) continue;
                const GridWalk w = walk_grid(*g);
                ++grids;
                std::cout << "[ostrina] " << w.summary() << "\n";
                EXPECT_FALSE(w.cells.empty()) << w.grid << ": nothing to walk";
                EXPECT_TRUE(w.complete() && w.focus_kept) << w.summary();
            }
        }
        for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms()))
            if (f != main.get() && f->loaded()) {
                rig.user.answer(dialogs::Answer::No);
                f->unload();
                QtEvents::settle();
                close_stray_boxes();
            }
    }
    EXPECT_GE(grids, 5);
    main.reset();
    key::clear_key_screen_modules();
    dialogs::set_default_title("");
    QtEvents::settle();
    qtui::uninstall();
}

}  // namespace
}  // namespace tessaly::test
