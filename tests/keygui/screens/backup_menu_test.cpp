// The File items of Ostrina's built menu bar that reach the backup and
// restore screens, and the hidden item of the older-version restore, which
// no visible menu shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "keygui/backup/key_backup.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

// Opens the backup and restore screens through the main form's menu and checks what each click
// leaves behind. Each test starts from a reset forms application, a temporary program folder, one
// drive rooted at "/" and a scripted user, then builds the main form with its menu. A click is
// followed by a lookup of the picker screen by its window id, so the tests cover the path from
// menu item to loaded form.
class KeyBackupMenu : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        pdf::reset_driver();
        common::program_folder = folder.path().string();
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        user.install();
        // Anything the scripted user was not told to expect fails the running test, even where the
        // test itself checks nothing about it.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        install_key_screens();
        main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        prepare_key_main_window(*main);
    }
    void TearDown() override {
        destroy_key_picker_screens();
        // Released here because a fixture member would otherwise outlive TearDown, and so the
        // application reset on the next line.
        main.reset();
        forms::app().reset();
        pdf::reset_driver();
    }
    // The reference points into the main form's menu, so it must not be used after TearDown
    // releases the form.
    forms::MenuItem& item(const std::string& name) { return main->menu().item(name); }

    test::TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

TEST_F(KeyBackupMenu, EachFileItemShowsItsScreen) {
    struct Case {
        const char* item;
        KeyWindow window;
        const char* caption;
    };
    for (const Case c : {Case{"back_up", KeyWindow::Backup_key, "Backup Key Ratios"},
                         Case{"Restore", KeyWindow::Re_store_key, "Restore Key Ratios Data"},
                         Case{"backup_graphs", KeyWindow::BackupGraphs, "Backup Graphs"},
                         Case{"Restore_Graphs", KeyWindow::RestoreGraphs, "Restore Graphs"}}) {
        SCOPED_TRACE(c.item);
        EXPECT_TRUE(item(c.item).really_visible());
        EXPECT_TRUE(item(c.item).user_click());
        FolderPicker* screen = key_picker_screen(c.window);
        // Fatal, since the pointer is dereferenced next; it ends the whole test, leaving later
        // cases untried.
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->form().loaded());
        EXPECT_EQ(screen->form().caption(), c.caption);
        EXPECT_EQ(screen->form().link_topic(), key_window_info(c.window).topic);
    }
    // Checked once after the loop, so it covers all four openings.
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(KeyBackupMenu, TheOlderVersionRestoreIsReachedOnlyThroughItsHiddenItem) {
    forms::MenuItem& hidden = item("restore_ver_7x");
    EXPECT_FALSE(hidden.visible());
    EXPECT_FALSE(hidden.really_visible());
    EXPECT_EQ(hidden.parent(), &item("filemenu"));
    hidden.on_click();  // hidden: no visible menu shows it
    FolderPicker* screen = key_picker_screen(KeyWindow::Re_store_key_v6x);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->form().caption(), "Restore Key Ratios Data From Ver 7.x");
    EXPECT_EQ(screen->form().link_topic(), "RestoreV6x");
}

}  // namespace
}  // namespace tessaly::key
