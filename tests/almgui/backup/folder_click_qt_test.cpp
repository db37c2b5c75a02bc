// The folder list as the user meets it on the screen: opening Restore Graphs
// chooses no folder by itself, and a single click on a row makes that folder
// the one shown and the one restored from.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "almgui/backup/backup_screens.h"
#include "almgui/backup/folder_picker.h"
#include "almgui/core/program_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

// Runs the Restore Graphs picker on a real Qt list widget, with a temporary directory as the
// program folder and a scripted user that turns any unexpected dialog into a test failure. SetUp
// installs the Qt front end, resets the shared program state and writes the files before the test
// opens the picker. The folders hold income.xls files with different text, so the bytes that end
// up in almgraphs show which folder the restore read.
class FolderClickQt : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        qtui::install();
        forms::app().reset();
        reset_program_state();
        program_folder = dir.path().string();
        app_title = "CU/Tessaly";
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        dir.write("almgraphs/income.xls", "income book");
        dir.write("keyratiorpt.xls", "shipped workbook");
        dir.write("saved/income.xls", "saved income");
        dir.write("zother/income.xls", "another folder's income");
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        user.install();
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        main->show();
    }
    void TearDown() override {
        // The picker screens go before the main form and the state reset, and pending Qt events
        // are handled while the Qt front end is still installed.
        destroy_picker_screens();
        main.reset();
        reset_program_state();
        forms::app().reset();
        QApplication::processEvents();
        qtui::uninstall();
    }

    test::TempDir dir;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

TEST_F(FolderClickQt, OpeningChoosesNoFolderAndASingleClickChoosesTheOneClicked) {
    restore_graphs_module().open();
    FolderPicker* s = picker_screen("RestoreGraphs");
    ASSERT_NE(s, nullptr);
    QApplication::processEvents();
    auto* list = qobject_cast<QListWidget*>(qtui::widget_of(s->folder_list()));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(s->folder_text(), dir.path().string()) << "the folder the list opens at, nothing chosen";
    // With no row selected here, the folder restored from further down can only come from the
    // click.
    EXPECT_EQ(s->folder_list().list_index(), -1);

    const QList<QListWidgetItem*> rows = list->findItems("saved", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows[0]).center());
    QApplication::processEvents();
    EXPECT_EQ(s->form().get<forms::Label>("Label6").caption(), (dir / "saved").string());

    s->form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_TRUE(user.boxes().empty());
    // "income book" left here would mean nothing was copied, and "another folder's income" that
    // the wrong row was used.
    EXPECT_BYTES_EQ("saved income", dir.read("almgraphs/income.xls"));
}

}  // namespace
}  // namespace tessaly::alm
