// Ostrina's main window drawn by Qt: the identification labels show an
// institution's ampersand once and take the contact's as an access key, the
// caption, the program's icon on its windows, and Help at the context of the screen the user brought to the
// front (none, Date of Run, Part 6), through the real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <memory>

#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "keygui/core/screen_module.h"
#include "keygui/entry/date_of_run.h"
#include "keygui/entry/growth_goals.h"
#include "keygui/entry/key_financial.h"
#include "keygui/shell/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

struct KeyMainWindowQt : ::testing::Test {
    void SetUp() override {
        test::ensure_qt_app();
        qtui::install();
        forms::screen().set_size(1280 * 15, 1024 * 15);
        pdf::reset_driver();
        help::stand_in().clear();
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        std::filesystem::create_directory(folder.path() / "keydata");
        folder.write("keydata/version.dat", "1027\r\n");
        folder.write("keydata/krdates.dat", " 9  30  5 \r\n 11  15  5 \r\n");
        folder.write("keydata/keygrwth.dat", " 1 \r\n 2 \r\n");
        folder.write("ident.dat", "Smith & Jones CU   \r\n2\r\n3\r\n4\r\nPat &Doe  \r\n6\r\n555-0100\r\n");
        common::program_folder = folder.path().string();
        install_key_screen_modules({key_growth_module(), key_dates_module(), key_about_module()});
        main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        prepare_key_main_window(*main);
        main->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        destroy_key_dates();
        destroy_key_growth();
        main.reset();
        forms::app().reset();
        pdf::reset_driver();
        QCoreApplication::processEvents();
    }
    QLabel* label(const char* name) { return qobject_cast<QLabel*>(qtui::widget_of(main->get<forms::Label>(name))); }
    int help_now() {
        help::stand_in().clear();
        EXPECT_TRUE(main->menu().user_choose({"Help", "Contents"}));
        EXPECT_EQ(help::stand_in().calls().size(), 1u);
        if (help::stand_in().calls().empty()) return -1;
        EXPECT_EQ(help::stand_in().calls()[0].help_file, "keyhelp.chm");
        return help::stand_in().calls()[0].context;
    }
    // The screen's window as Qt has it in front.
    bool in_front(forms::Form& form) {
        QWidget* w = qtui::window_of(form);
        QWidget* top = qtui::window_of(*main);
        auto* area = top ? top->findChild<QMdiArea*>() : nullptr;
        return w && area && area->activeSubWindow() && area->activeSubWindow()->isAncestorOf(w);
    }

    test::TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

TEST_F(KeyMainWindowQt, IdentificationLabelsAndCaption) {
    QLabel* name = label("Label1");
    QLabel* contact = label("Label2");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(name->text().toStdString(), "Smith & Jones CU");
    EXPECT_EQ(contact->text().toStdString(), "Pat Doe");
    EXPECT_EQ(label("Label3")->text().toStdString(), "555-0100");
    EXPECT_EQ(qtui::window_of(*main)->windowTitle().toStdString(), "CU/Tessaly Ver 10.2 -- Key Ratios");
}

// The program's own icon, on the main window and on every window of it
// (Date of Run, a child of the MDI area, and a dialog), never the toolkit's.
TEST_F(KeyMainWindowQt, TheProgramsIconIsOnTheMainWindowItsChildrenAndDialogs) {
    auto rendered = [](const QIcon& icon) {
        return icon.pixmap(QSize(40, 40), 1).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QIcon own(QString::fromStdString(key_program_icon));
    ASSERT_FALSE(own.isNull()) << "the SVG picture was not read";
    const QImage want = rendered(own);
    EXPECT_EQ(rendered(qtui::window_of(*main)->windowIcon()), want);
    ASSERT_TRUE(main->menu().user_choose({"File", "Date of Run"}));
    forms::Form dialog("dialog", forms::FormKind::Dialog);
    dialog.set_caption("Dialog");
    dialog.move(0, 0, 4000, 3000);
    dialog.show();
    QCoreApplication::processEvents();
    forms::Form* dates = forms::app().find_form("Key_dates");
    ASSERT_TRUE(dates && qtui::window_of(*dates));
    EXPECT_EQ(rendered(qtui::window_of(*dates)->windowIcon()), want);
    ASSERT_NE(qtui::window_of(dialog), nullptr);
    EXPECT_EQ(rendered(qtui::window_of(dialog)->windowIcon()), want);
    dialog.unload();
}

TEST_F(KeyMainWindowQt, HelpGoesByTheScreenInFront) {
    // The splash is a child but its topic has no context of its own.
    EXPECT_EQ(help_now(), 1);
    ASSERT_TRUE(main->menu().user_choose({"File", "Date of Run"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(in_front(key_dates_form()));
    EXPECT_EQ(help_now(), 11);
    ASSERT_TRUE(main->menu().user_choose({"Enter Data", "Part 6 Asset Growth Goal & Notes for Report"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(in_front(key_growth_form()));
    EXPECT_EQ(help_now(), 201);
    // Back to Date of Run by its menu item: it comes to the front.
    ASSERT_TRUE(main->menu().user_choose({"File", "Date of Run"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(help_now(), 11);
    key_dates_form().unload();
    key_growth_form().unload();
    if (forms::Form* about = key_about_box()) about->unload();
    QCoreApplication::processEvents();
    EXPECT_EQ(help_now(), 1);
}

// F1, pressed where the typing goes, opens the topic the toolbar's help
// button opens: the general one over the main window, then Date of Run's,
// then Part 6's, then Part 1's from its grid.
TEST_F(KeyMainWindowQt, F1OpensTheTopicOfTheWindowInFront) {
    qtui::window_of(*main)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(qtui::window_of(*main)));
    if (forms::Form* about = key_about_box()) about->unload();
    QCoreApplication::processEvents();
    const auto f1 = [] {
        help::stand_in().clear();
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        EXPECT_NE(to, nullptr);
        if (to) QTest::keyClick(to, Qt::Key_F1);
        EXPECT_EQ(help::stand_in().calls().size(), 1u);
        if (help::stand_in().calls().empty()) return -1;
        EXPECT_EQ(help::stand_in().calls()[0].help_file, "keyhelp.chm");
        return help::stand_in().calls()[0].context;
    };
    EXPECT_EQ(f1(), 1);
    ASSERT_TRUE(main->menu().user_choose({"File", "Date of Run"}));
    QCoreApplication::processEvents();
    ASSERT_TRUE(in_front(key_dates_form()));
    EXPECT_EQ(f1(), 11);
    EXPECT_EQ(help_now(), 11);
    ASSERT_TRUE(main->menu().user_choose({"Enter Data", "Part 6 Asset Growth Goal & Notes for Report"}));
    QCoreApplication::processEvents();
    ASSERT_TRUE(in_front(key_growth_form()));
    EXPECT_EQ(f1(), 201);
    EXPECT_EQ(help_now(), 201);
    // Part 1 on the shipped figures, the grid taking the key.
    std::filesystem::copy_file(
        std::filesystem::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults/program/keydata/keyfinc.dat",
        folder.path() / "keydata/keyfinc.dat");
    qtui::install_sheet_view();
    install_key_screen_module(key_financial_module());
    ASSERT_TRUE(main->menu().user_choose({"Enter Data", "Part 1 Financial Data"}));
    QCoreApplication::processEvents();
    forms::Form* part1 = forms::app().find_form("Key_financial");
    ASSERT_TRUE(part1 && part1->loaded());
    ASSERT_TRUE(in_front(*part1));
    ASSERT_NE(qobject_cast<QTableView*>(QApplication::focusWidget()), nullptr) << "the grid has not the focus";
    EXPECT_EQ(f1(), 101);
    EXPECT_EQ(help_now(), 101);
    part1->unload();
    key_dates_form().unload();
    key_growth_form().unload();
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace tessaly::key
