#pragma once
// One module per screen: everything the program needs to know of a window
// besides its row in the window tables of program_state.h.
//
// ---- Adding a screen ---------------------------------------------------------
// Its row in the window tables is there already (name, help key and context,
// open and changed flags, close order). A new screen adds:
//   1. its descriptor (a grid screen: a GridScreenSpec, see
//      almgui/holdings/grid_screen.h) and beside it `<screen>_module()`, which
//      fills a ScreenModule: how it opens, the places of the close-all it
//      answers for, its writer and print writer, its cross-Part checks and,
//      for a Part 1 screen, the rebuild of its statement lines;
//   2. one row in screen_modules() (almgui/screens/screen_list.cpp).
// Nothing else: the program installs every row, and the menus (by window
// name, main_menu.cpp), Help (by help key), the close-all, the analysis run
// and the save-all take the screen from there. The test over every module
// (tests/almgui/screens) checks what each row must hold.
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
