// The restores of older backups as a user reaches them in the real windows
// (the Qt layer, offscreen): the hidden File item fired through the built
// menu bar, the backup folder opened by double clicks in the folder list, the
// scenario clicked, Restore clicked, and the program's own message boxes
// answered by keys and clicks.
//
// TESSALY_WALK_SHOTS=folder keeps a picture of each window met.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "almgui/backup/upgrade.h"
#include "almgui/core/program_state.h"
#include "almgui/core/window_registry.h"
#include "almgui/screens/screen_list.h"
#include "almgui/backup/folder_picker.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/shell/startup.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;

namespace {

const fs::path walk_shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

void walk_settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void walk_shot(QWidget* w, const std::string& name) {
    const char* folder = std::getenv("TESSALY_WALK_SHOTS");
    if (!folder || !w) return;
    w->grab().save(QString::fromStdString((fs::path(folder) / (name + ".png")).string()));
}

std::string walk_repeated(const std::string& line, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line + "\r\n";
    return out;
}

// Palvera as it starts: the shipped program folder, its screens, the upgrade
// of the reopen, the main window with the File items start-up hides, and
// Qt's own message boxes.
struct WalkRig {
    test::TempDir folder;
    qtui::QtDialogs boxes;
    std::unique_ptr<forms::Form> main;

    WalkRig() {
        test::ensure_qt_app();
        forms::app().reset();
        alm::reset_program_state();
        alm::clear_window_registry();
        fs::copy(walk_shipped, folder.path(), fs::copy_options::recursive);
        alm::program_folder = folder.path().string();
        alm::data_location = "alm";
        alm::app_title = alm::edition_title(false);
        alm::read_scenario_list();
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        qtui::install();
        qtui::install_sheet_view();
        dialogs::set_service(&boxes);
        alm::install_screens();
        alm::set_scenario_upgrade({[] {
                                       const alm::UpgradeResult r = alm::update_scenario_data();
                                       return alm::UpgradeOutcome{r.ok, r.message,
                                                                  r.ok ? std::optional(r.version) : std::nullopt};
                                   },
                                   [] { return alm::read_data_version(); }});
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        alm::build_main_menu(main->menu(), false);
        alm::set_edition_menus(main->menu());
        alm::install_main_window_commands(*main);
        alm::set_caption_windows(main.get(), nullptr);
        main->show();
        walk_settle();
        qtui::main_window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(qtui::main_window()));
        alm::open_scenario_data();
        walk_settle();
    }
    ~WalkRig() {
        alm::destroy_picker_screens();
        alm::set_caption_windows(nullptr, nullptr);
        alm::set_scenario_upgrade({});
        main.reset();
        walk_settle();
        dialogs::set_service(nullptr);
        qtui::uninstall();
        alm::clear_screen_modules();
        alm::clear_window_registry();
        forms::app().reset();
        alm::reset_program_state();
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
    }

    fs::path scenario(int index) const { return folder.path() / alm::scenario_folders[static_cast<size_t>(index)]; }

    // A backup folder under the program folder, from the files of data
    // version 910 that every older version shares, with `files` over them.
    fs::path lay_backup(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
        const fs::path b = folder.path() / "backups" / name;
        fs::create_directories(b);
        for (const auto& e : fs::directory_iterator(test::fixture("upgrade/scenario_910")))
            fs::copy_file(e.path(), b / e.path().filename(), fs::copy_options::overwrite_existing);
        fs::remove(b / "version.dat");
        const std::string bond = "VRB-0000001 |VARIABLE ISSUER         |15 800 6 30 12 4.5 4.25 2 1 3 20\r\n";
        const std::string loan = "CRE LOANS               22 500 5 1.5 10 0 3 6 7.25 1 1 99 10 20\r\n";
        const std::vector<std::pair<std::string, std::string>> shared = {
            {"vrbonds.dat", "0\r\n 1 \r\n" + bond},
            {"frmbls.dat", "0\r\n 1 \r\n" + loan},
            {"vrmbls.dat", "0\r\n 0 \r\n"},
            {"shock.dat", walk_repeated(" 1.5 ", 13)},
            {"fmvinc.dat", walk_repeated("5.5 1 6.25 0 0 1 1 0 3", 88)},
            {"frate.dat", walk_repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13 14.5", 24)},
            {"vrate.dat", walk_repeated("1 2.5 3 4 5 6.5 7 8 9 10 7 0 A 14 15 16 .75 18 19 20 21.5", 18)},
            {"mbllines.dat", walk_repeated("1 0", 9)},
            {"prepay.dat", test::read_bytes(test::fixture("restore/modes_user.dat"))},
            {"season.dat", test::read_bytes(test::fixture("restore/modes_user.dat"))},
            {"almdates.dat", "6\r\n30\r\n5\r\n"},
        };
        for (const auto& [file, bytes] : shared) test::write_bytes(b / file, bytes);
        for (const auto& [file, bytes] : files) test::write_bytes(b / file, bytes);
        return b;
    }

    // The hidden File item, fired through the menu bar the program built:
    // the window's menus draw no action for it.
    alm::FolderPicker& fire_hidden_item(const char* item, const char* window) {
        EXPECT_EQ(qtui::main_window()->findChild<QAction*>(item), nullptr) << item << " is for no user to see";
        forms::MenuItem& hidden = main->menu().item(item);
        EXPECT_FALSE(hidden.visible());
        hidden.on_click();
        walk_settle();
        alm::FolderPicker* s = alm::picker_screen(window);
        EXPECT_NE(s, nullptr);
        return *s;
    }

    template <class W>
    static W* in(alm::FolderPicker& s, const char* name) {
        QWidget* window = qtui::window_of(s.form());
        return window ? window->findChild<W*>(name) : nullptr;
    }

    // Double clicks in the folder list down to the backup, a click on the
    // scenario's row.
    void choose(alm::FolderPicker& s, const std::vector<std::string>& steps, const std::string& scenario_name) {
        auto* dirs = in<QListWidget>(s, "Dir1");
        ASSERT_NE(dirs, nullptr);
        for (const std::string& step : steps) {
            const QList<QListWidgetItem*> found = dirs->findItems(QString::fromStdString(step), Qt::MatchEndsWith);
            ASSERT_FALSE(found.empty()) << step;
            const QPoint at = dirs->visualItemRect(found.front()).center();
            QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, at);
            walk_settle();
        }
        auto* scenarios = in<QListWidget>(s, "List1");
        ASSERT_NE(scenarios, nullptr);
        const QList<QListWidgetItem*> row = scenarios->findItems(QString::fromStdString(scenario_name), Qt::MatchExactly);
        ASSERT_FALSE(row.empty()) << scenario_name;
        QTest::mouseClick(scenarios->viewport(), Qt::LeftButton, {}, scenarios->visualItemRect(row.front()).center());
        walk_settle();
    }

    // Clicks Restore; each box that comes up is looked at, pictured and
    // answered by `answer`, which presses its keys or clicks its buttons.
    std::vector<std::string> press_restore(alm::FolderPicker& s, const std::string& shot,
                                           const std::function<void(QMessageBox&, size_t)>& answer) {
        struct Watch {
            std::vector<std::string> texts;
            bool done = false;
            std::function<void(QMessageBox&, size_t)> answer;
            std::string shot;
            QPointer<QMessageBox> last;  // the box answered last, while it lives
        };
        auto watch = std::make_shared<Watch>();
        watch->answer = answer;
        watch->shot = shot;
        // Looks for a box every 50 ms while the click runs (the boxes are
        // modal: their loops run these timers) and stops with it.
        struct Looker {
            static void next(const std::shared_ptr<Watch>& w) {
                QTimer::singleShot(50, [w] {
                    if (w->done) return;
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (box && box->isVisible()) {
                        // Keys reach a box once it is the active window.
                        box->activateWindow();
                        if (!QTest::qWaitForWindowActive(box)) ADD_FAILURE() << "the box never became active";
                        if (box != w->last) {
                            w->last = box;
                            w->texts.push_back(box->text().toStdString());
                            walk_shot(box, w->shot + "-box" + std::to_string(w->texts.size()));
                        }
                        w->answer(*box, w->texts.size() - 1);
                    }
                    next(w);
                });
            }
        };
        Looker::next(watch);
        auto* restore = in<QPushButton>(s, "Command1");
        EXPECT_NE(restore, nullptr);
        if (restore) {
            walk_shot(qtui::window_of(s.form()), shot);
            QTest::mouseClick(restore, Qt::LeftButton);
        }
        walk_settle();
        watch->done = true;
        return watch->texts;
    }
};

// Yes by its access key, OK by Enter, anything else by a click on its default.
void answer_by_keys(QMessageBox& box, size_t) {
    if (box.button(QMessageBox::Yes)) QTest::keyClick(&box, Qt::Key_Y, Qt::AltModifier);
    else QTest::keyClick(&box, Qt::Key_Return);
}

TEST(OlderRestoresQt, Version8_FolderChosenAndRestorePressed_RestoresIntoTheCurrentScenarioAt1027) {
    WalkRig rig;
    ASSERT_EQ(alm::current_scenario, 0);
    const std::string frmbs = test::read_bytes(test::fixture("restore/frmbs_v8.dat"));
    rig.lay_backup("v8", {{"version.dat", "850\r\n"}, {"frmbs.dat", frmbs}, {"financex.ttl", test::read_bytes(test::fixture("restore/v6/financex.ttl"))}});
    alm::FolderPicker& s = rig.fire_hidden_item("restore_ver_8x", "RestoreVer8");
    QWidget* window = qtui::window_of(s.form());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "Restore Ver 8");
    rig.choose(s, {"backups", "v8"}, alm::scenario_names[0]);
    const std::vector<std::string> boxes = rig.press_restore(s, "restore-ver-8", answer_by_keys);
    // The reminder of the upgrade that took the 910 files on, once.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Data has been restored from Ver 9.2"), std::string::npos) << boxes[0];
    EXPECT_FALSE(s.form().loaded()) << "the screen closes once restored";
    EXPECT_EQ(alm::read_data_version(rig.scenario(0).string()), alm::current_data_version);
    EXPECT_NE(test::read_bytes(rig.scenario(0) / "frmbs.dat").find("FNMA-DUS-001"), std::string::npos);
}

TEST(OlderRestoresQt, Version6_RedCellQuestionsAnsweredInTheWindow_ThenTheRestoreRunsWhenTheyAreGone) {
    WalkRig rig;
    std::vector<std::pair<std::string, std::string>> v6;
    for (const char* file : {"frbonds.dat", "frmbs.dat", "vrbonds.dat", "vrmbs.dat", "shock.dat", "fmvinc.dat",
                             "vrate.dat", "armcap.dat", "decay.dat", "value.dat", "financex.ttl"})
        v6.emplace_back(file, test::read_bytes(test::fixture(std::string("restore/v6/") + file)));
    for (auto& [file, bytes] : v6) {
        if (file == "frbonds.dat") {
            bytes.replace(bytes.find("1 1 1 7 9 30 5"), 14, "1 1 0 7 9 30 5");
            bytes[0] = '1';  // Part 1A saved with red cells
        }
        if (file == "vrmbs.dat") bytes[0] = '1';
    }
    const fs::path b = rig.lay_backup("v6", v6);
    for (const char* later : {"frmbls.dat", "vrmbls.dat", "mbllines.dat"}) fs::remove(b / later);
    const std::string before = test::read_bytes(rig.scenario(0) / "frbonds.dat");

    alm::FolderPicker& s = rig.fire_hidden_item("restore_ver_62", "RestoreVer62");
    QWidget* window = qtui::window_of(s.form());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "Restore Scenario from Ver 6.x");
    // Its buttons stand clear of the folder column, as on the other restores.
    for (const char* button : {"Command1", "Command2"})
        for (const char* column : {"Dir1", "Label6", "Drive1"})
            EXPECT_FALSE(WalkRig::in<QWidget>(s, button)->geometry().intersects(WalkRig::in<QWidget>(s, column)->geometry()))
                << button << " over " << column;
    rig.choose(s, {"backups", "v6"}, alm::scenario_names[0]);
    // Yes to the first question by its key, Yes to the second by a click.
    const std::vector<std::string> asked = rig.press_restore(s, "restore-ver-62-red", [](QMessageBox& box, size_t i) {
        if (i == 0) QTest::keyClick(&box, Qt::Key_Y, Qt::AltModifier);
        else if (QAbstractButton* yes = box.button(QMessageBox::Yes)) QTest::mouseClick(yes, Qt::LeftButton);
    });
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].rfind("Part 1A is not fully defined. There are red cells.", 0), 0u) << asked[0];
    EXPECT_EQ(asked[1].rfind("Part 1D is not fully defined. There are red cells.", 0), 0u) << asked[1];
    EXPECT_TRUE(s.form().loaded()) << "the screen stays open";
    EXPECT_EQ(test::read_bytes(rig.scenario(0) / "frbonds.dat"), before) << "nothing is copied";

    // The Parts saved whole: the same window restores it.
    for (const char* file : {"frbonds.dat", "vrmbs.dat"}) {
        std::string bytes = test::read_bytes(b / file);
        bytes[0] = '0';
        test::write_bytes(b / file, bytes);
    }
    const std::vector<std::string> boxes = rig.press_restore(s, "restore-ver-62", answer_by_keys);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Data has been restored from Ver 9.2"), std::string::npos) << boxes[0];
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(alm::read_data_version(rig.scenario(0).string()), alm::current_data_version);
    EXPECT_NE(test::read_bytes(rig.scenario(0) / "frbonds.dat").find("FRB-0000002"), std::string::npos);
}

}  // namespace
