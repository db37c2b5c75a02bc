// A scenario of data version 910 upgraded in one opening, then shown by each
// holdings grid screen of the program's list through Qt: every row read from
// the upgraded file is on the screen, and each screen is kept as
// upgraded_<window>.png in the test's working folder for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QImage>
#include <QTableView>
#include <QWidget>

#include "almgui/backup/upgrade.h"
#include "almgui/bonds/bond_tables.h"
#include "almgui/core/screen_module.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/screens/screen_list.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

namespace fs = std::filesystem;
using test::fixture;
using test::read_bytes;

// Builds a program folder in a temporary directory with the old-format scenario copied into ALM01,
// and puts the dialogs in the hands of a scripted user, so the test can run the upgrade and open
// the screens without a person at the keyboard.
class UpgradedScenarioQt : public ::testing::Test {
protected:
    // The Qt application exists before the form and sheet back ends are installed, and the program
    // state is reset before the folder and scenario settings are made, because a later reset could
    // wipe them out.
    void SetUp() override {
        test::ensure_qt_app();
        qtui::install();
        qtui::install_sheet_view();
        forms::app().reset();
        reset_program_state();
        clear_screen_modules();
        program_folder = dir.path().string();
        scenario_folders[0] = "ALM00";
        scenario_folders[1] = "ALM01";
        current_scenario = 1;
        data_location = "alm";
        app_title = "CU/Tessaly";
        fs::create_directory(dir / "ALM01");
        for (const auto& entry : fs::directory_iterator(fixture("upgrade/scenario_910")))
            dir.write("ALM01/" + entry.path().filename().string(), read_bytes(entry.path()));
        // Each pair gives the name the program reads and the fixture it is copied from. The
        // borrowings come from a 1010 layout while the four bond files are of 910, so one upgrade
        // run meets both.
        for (const auto& [name, source] : {std::pair{"frbonds.dat", "frbonds_910.dat"},
                                           std::pair{"frmbs.dat", "frmbs_910.dat"},
                                           std::pair{"vrbonds.dat", "vrbonds_910.dat"},
                                           std::pair{"vrmbs.dat", "vrmbs_910.dat"},
                                           std::pair{"borrow.dat", "borrow_1010.dat"}})
            dir.write(std::string("ALM01/") + name, read_bytes(fixture(std::string("upgrade/holdings/") + source)));
        // Business-loan files of the layouts they have had since 910.
        dir.write("ALM01/frmbls.dat",
                  "0\r\n 1 \r\nCRE FIXED                22  1500  1  0  20  0  0  0  0  0  5.5  .5  3  5  0  0 \r\n");
        dir.write("ALM01/vrmbls.dat",
                  "0\r\n 1 \r\nCRE VARIABLE             38  900  1  0  20  0  0  0  0  0  0  0  4.25  1  3  5  1  0  1  0  "
                  "2  18  0  0  0 \r\n");
        dir.write("ALM01/ivrmbls.dat",
                  "0\r\n 1 \r\nLOAN-9 ACME TOOL AND DIE  38  125  1   0   3   20   20   0   0   0   0   0   0   0  6 1  "
                  "3   21   1   0  2 18 0 0  0  \r\n");
        dir.write("pct30day.ctl", read_bytes(fixture("upgrade/pct30day.ctl")));
        // A box that no scripted answer expects becomes a test failure carrying its text.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        user.install();
    }
    // Pending Qt events are processed after the forms are reset and before the back end is
    // uninstalled, so nothing queued for a window runs without it.
    void TearDown() override {
        clear_screen_modules();
        reset_program_state();
        forms::app().reset();
        QApplication::processEvents();
        qtui::uninstall();
    }

    test::TempDir dir;
    dialogs::ScriptedUser user;
};

TEST_F(UpgradedScenarioQt, EachHoldingsScreenShowsEveryUpgradedRow) {
    user.answer_when("Data has been restored from Ver 9.2.", dialogs::Answer::OK);
    ASSERT_TRUE(update_scenario_data().ok);
    // Drops the upgrade's own message from the log, so the check for boxes inside the loop
    // concerns the screens alone.
    user.clear_log();
    // Sizes are in twips, 15 to a pixel: 1700 * 15 gives 25500 across.
    forms::screen().set_size(1700 * 15, 1024 * 15);

    for (const ScreenModule& module : screen_modules()) {
        if (!module.grid_screen) continue;
        SCOPED_TRACE(module.window);
        // The registry is emptied before each install, so it holds just the module under test.
        clear_screen_modules();
        install_screen_module(module);
        std::unique_ptr<GridScreen> screen = module.grid_screen();
        screen->open();
        ASSERT_TRUE(screen->is_open());
        QApplication::processEvents();
        QWidget* window = qtui::window_of(screen->form());
        auto* table = qobject_cast<QTableView*>(qtui::widget_of(screen->grid()));
        ASSERT_NE(window, nullptr);
        ASSERT_NE(table, nullptr);
        window->show();
        QApplication::processEvents();
        // The Qt model counts the header as row 0, so it can have more rows than the screen has
        // holdings.
        EXPECT_GE(table->model()->rowCount(), screen->row_count());
        // Without this check a screen that loaded nothing would satisfy the row comparison above.
        EXPECT_GT(screen->row_count(), 0);
        const QImage shot = window->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        shot.save(QString::fromStdString("upgraded_" + module.window + ".png"));
        EXPECT_TRUE(user.boxes().empty());
        EXPECT_TRUE(screen->close());
    }
}

}  // namespace
}  // namespace tessaly::alm
