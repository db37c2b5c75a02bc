#pragma once
// One module per screen: everything the program needs to know of a window
// besides its row in the window tables of program_state.h.
//
// ---- Adding a screen ---------------------------------------------------------
// A new screen is named in these places, each a row of a table:
//   1. its `Screen` (program_state.h) and its row of the window table
//      (program_state.cpp: name, help key and context, changed flag, close
//      order, edition);
//   2. its descriptor (a grid screen: a GridScreenSpec, see
//      almgui/holdings/grid_screen.h) and beside it `<screen>_module()`, which
//      fills a ScreenModule: how it opens, the places of the close-all it
//      answers for, its writer and print writer, its cross-Part checks and,
//      for a Part 1 screen, the rebuild of its statement lines;
//   3. one row in screen_modules() (almgui/screens/screen_list.cpp);
//   4. the menu item that shows it, by window name (main_menu.cpp), and the
//      menu rules of screen_rules.cpp where its opening holds items back;
//   5. a changeable screen: its save row (changed_screens.cpp: run_save_rows
//      when the run and a backup take its file, else save_all_extra_rows);
//   6. a screen with a print copy: its input report row (input_report.cpp);
//   7. a screen of the run: the Date of Run's list (no_input_form_open and
//      the "enter_date_of_run" rule in screen_rules.cpp);
//   8. its files' rows in the files table (kept_files.cpp) with their
//      readers (almgui/backup/backup_readers.cpp);
//   9. its help page (help/almhelp/<context>.html).
// The program installs every module row, and Help (by help key), the
// close-all, the analysis run and the save-all take the screen from there.
// The tests over the list (tests/almgui/screens/screen_list_test.cpp) tie
// the module rows and the hand tables both ways: a screen left out of one
// of places 1 and 3-7 fails there by its window's name; the files table's
// test (tests/almgui/program/kept_files_test.cpp) holds place 8 to what the
// writers write.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "almgui/core/cross_check_registry.h"
#include "almgui/core/part1_rebuild.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_registry.h"
#include "almgui/core/screen_writers.h"

namespace tessaly::alm {

// The holdings grid frame (almgui/holdings/grid_screen.h). Only named here: a
// module carries the factory of its grid screen without this folder
// depending on the frame's.
class GridScreen;
// The base of every grid screen (grid_base.h).
class GridBase;

struct ScreenModule {
    // The window's name in the window tables.
    std::string window;
    // Shows the window (building it on first use); the menus reach it by name.
    std::function<void()> open;
    // A grid screen: builds a screen object of its descriptor. The program
    // builds one at the first opening (grid_screen_module); the frame's tests
    // build their own of every grid screen in the list.
    std::function<std::unique_ptr<GridScreen>()> grid_screen;
    // Any grid screen, of whatever family (the holdings grids too): builds a
    // screen object of it, as grid_screen does. The frame suite builds its
    // own of every one.
    std::function<std::unique_ptr<GridBase>()> grid;
    // The places of the close-all this screen answers for: its own and those
    // of the tables it opens (the step-up table of a Part 1A row).
    std::vector<std::pair<CloseSlot, ScreenCloser>> closers;
    // Save, the closing prompt, the analysis run and the save-all write the
    // screen through this; empty while the screen's writer is not built.
    ScreenWriter writer;
    // The input report's print copy (Print Data); empty when it has none.
    ScreenWriter print_writer;
    std::vector<std::pair<CheckId, CrossCheck>> checks;
    // A Part 1 screen: the Part whose statement lines `rebuild` recomputes
    // from the saved file while the screen is closed.
    std::optional<Part1> part1;
    Rebuild rebuild;
    // Reads, writing nothing, every file `rebuild` takes its lines from, so
    // that a damaged one stops all rebuilds before the first writes.
    RebuildSources rebuild_sources;
    // Services the screen's code gives the rest of the program, set up once
    // with the module (the printer choice of the report viewer).
    std::function<void()> install;
};

// The row of a screen that is not built yet but whose checks the run makes
// already (they read the Part's saved file): its window and checks alone.
// The screen's own module takes them over when it is built.
ScreenModule checks_module(std::string window, std::vector<std::pair<CheckId, CrossCheck>> checks);

// The window's screen in the list of flags; nullopt for a flagless window.
std::optional<Screen> screen_of(const std::string& window);

// Registers everything the module carries. A module whose window is in
// neither table is a programming error (std::logic_error).
void install_screen_module(const ScreenModule& module);
void install_screen_modules(const std::vector<ScreenModule>& modules);
// Every registry back to empty (tests).
void clear_screen_modules();

}  // namespace tessaly::alm
