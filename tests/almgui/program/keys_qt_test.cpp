// The keys of Palvera's real windows (the Qt layer, offscreen), pressed as a
// user presses them: an access key that two buttons of a holdings screen
// share, one the screen's own, the letters of a closing prompt, Enter in the
// prepayment modes, F1, a menu item of a screen already open, and the
// toolbar balloon while a box opened from the toolbar is up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/core/window_registry.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/scenarios/scenario_screens.h"
#include "almgui/scenarios/scenario_store.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/help/help.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/qt_app.h"
#include "tests/support/qt_events.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;

// Named: the folder's tests are built as one unit.
namespace keys_qt_test {

const fs::path shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

// The shipped program folder with its sample scenario open, and Palvera's
// main window with its menus, toolbar and every screen of the module list.
struct KeysQt : ::testing::Test, test::QtEvents {
    test::TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;

    void SetUp() override {
        test::ensure_qt_app();
        forms::app().reset();
        alm::reset_program_state();
        alm::clear_window_registry();
        fs::copy(shipped, folder.path(), fs::copy_options::recursive);
        alm::program_folder = folder.path().string();
        alm::data_location = "alm";
        alm::app_title = alm::edition_title(false);
        alm::read_scenario_list();
        alm::current_scenario = 1;
        qtui::install();
        qtui::install_sheet_view();
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        help::stand_in().clear();
        forms::screen().set_size(1600 * 15, 1200 * 15);
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        alm::build_main_menu(main->menu(), false);
        alm::install_screens();
        alm::install_main_window_commands(*main);
        main->show();
        settle();
        qtui::main_window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(qtui::main_window()));
    }
    void TearDown() override {
        dialogs::set_service(&user);
        user.on_unexpected([](const std::string&) {});
        for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms()))
            if (!f->is_mdi_main() && f->loaded()) {
                user.answer_when("Do you wish to save the changes", dialogs::Answer::No);
                f->unload();
                user.take_back_unused_answers();  // a window without changes asks nothing
            }
        alm::destroy_scenario_dialogs();
        main.reset();
        settle();
        qtui::uninstall();
        alm::clear_screen_modules();
        alm::clear_window_registry();
        forms::app().reset();
        alm::reset_program_state();
    }

    // The menu item's action as Qt draws it, chosen as a click on it does.
    void choose(const char* item) {
        settle();
        auto* action = qtui::main_window()->menuBar()->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        settle();
    }
    forms::Form& form(const char* name) {
        forms::Form* f = forms::app().find_form(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    static std::string focus_name() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() : "(none)";
    }
    static QMdiSubWindow* front() { return qtui::mdi_area()->activeSubWindow(); }
    static bool in_front(const forms::Form& f) { return front() && front() == qtui::window_of(f); }
    QTableView* grid_of(const forms::Form& f, const char* name = "grid1") {
        return table(f.get<grid::Sheet>(name));
    }
    static void alt(int qt_key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(qt_key), Qt::AltModifier); }
};

// Alt+C on 1A: "&Clear All Rows" and "&Close" share the letter. It presses
// neither (no question, no rows gone, the screen stays) and takes the focus
// from one to the other; a press on the Close it reached then closes.
TEST_F(KeysQt, Holdings_AltCPressesNoButtonAndMovesTheFocusBetweenClearAllRowsAndClose) {
    choose("enter_part1a");
    forms::Form& f = form("Fixed_Rate_Bonds");
    QTableView* view = grid_of(f);
    ASSERT_NE(view, nullptr);
    const grid::Sheet& sheet = f.get<grid::Sheet>("grid1");
    const std::string id = sheet.text(1, 1);
    click_cell(view, 1, 2);
    ASSERT_EQ(QApplication::focusWidget(), view);

    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        alt(Qt::Key_C);
        seen.push_back(focus_name());
        EXPECT_EQ(f.active_control() ? f.active_control()->name() : "", seen.back()) << "the model follows";
    }
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()), (std::set<std::string>{"Command1", "Command5"}));
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_TRUE(user.boxes().empty()) << "Clear All Rows asked: " << user.boxes().front().box.text;
    EXPECT_EQ(sheet.text(1, 1), id);
    EXPECT_TRUE(f.loaded());

    if (focus_name() != "Command1") alt(Qt::Key_C);
    ASSERT_EQ(focus_name(), "Command1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    EXPECT_FALSE(f.loaded()) << "Close has a working key now";
}

// Alt+F on a text cell of 1A (the issuer) and of 1G (the loan's ID)
// belongs to the screen's one find button: its find dialog comes up and the
// cell takes no "f". A letter no control of the screen marks goes on to the
// main window's menu.
TEST_F(KeysQt, Holdings_AltFOpensTheFindDialogAndALetterOfNoButtonOpensItsMenu) {
    const struct {
        const char* item;
        const char* window;
        int text_col;
        const char* find;
        bool add_row;
    } screens[] = {{"enter_part1a", "Fixed_Rate_Bonds", 2, "FindFixedRateBond", false},
                   {"enter_part1g", "Ind_Fixed_Rate_MBLs", 1, "FindIndFixedRateMBLs", true}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.window);
        choose(s.item);
        forms::Form& f = form(s.window);
        QTableView* view = grid_of(f);
        ASSERT_NE(view, nullptr);
        grid::Sheet& sheet = f.get<grid::Sheet>("grid1");
        if (s.add_row) {
            for (const auto& c : f.controls()) {
                auto* b = dynamic_cast<forms::CommandButton*>(c.get());
                if (b && b->caption() == "&Add Row") {
                    ASSERT_TRUE(b->user_click());
                }
            }
            settle();
        }
        ASSERT_EQ(sheet.cell_type(s.text_col, 1), grid::CellType::Edit);
        click_cell(view, 1, s.text_col);
        const std::string text = sheet.text(s.text_col, 1);
        alt(Qt::Key_F);
        forms::Form* find = forms::app().find_form(s.find);
        ASSERT_NE(find, nullptr);
        EXPECT_TRUE(find->visible());
        EXPECT_EQ(sheet.text(s.text_col, 1), text);
        EXPECT_FALSE(sheet.edit_mode());
        find->unload();
        settle();

        click_cell(view, 1, s.text_col);
        alt(Qt::Key_P);  // "&Present Results"
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->objectName().toStdString(), "present_results");
        popup->close();
        settle();
        EXPECT_EQ(sheet.text(s.text_col, 1), text);
        user.answer_when("Do you wish to save the changes", dialogs::Answer::No);
        f.unload();
        user.take_back_unused_answers();  // a window without changes asks nothing
        settle();
    }
}

// The find dialog of 1A, by keys alone: Alt+F, the ID typed, Enter. OK is
// the dialog's default button: Enter searches, the dialog goes and the
// screen that opened it is in front again, on the row found.
TEST_F(KeysQt, Holdings_FindDialogTakesEnterAsOKAndItsScreenComesBack) {
    choose("enter_part1a");
    forms::Form& f = form("Fixed_Rate_Bonds");
    QTableView* view = grid_of(f);
    ASSERT_NE(view, nullptr);
    grid::Sheet& sheet = f.get<grid::Sheet>("grid1");
    ASSERT_GE(sheet.max_rows(), 2);
    const std::string id = sheet.text(1, sheet.max_rows());
    ASSERT_FALSE(id.empty());
    click_cell(view, 1, 2);
    alt(Qt::Key_F);
    settle();
    forms::Form* find = forms::app().find_form("FindFixedRateBond");
    ASSERT_TRUE(find && find->visible());
    EXPECT_EQ(find->owner(), &f);
    EXPECT_TRUE(in_front(*find));
    ASSERT_EQ(focus_name(), "fpText1");
    type(QString::fromStdString(id));
    key(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(find->loaded()) << "Enter pressed OK";
    EXPECT_EQ(sheet.active_row(), sheet.max_rows());
    EXPECT_TRUE(in_front(f));
    EXPECT_EQ(QApplication::focusWidget(), view);
}

// The closing prompt of a changed screen, the real box: Alt+C and a plain C
// press Cancel (the screen stays, still changed), as Y and N answer.
TEST_F(KeysQt, ClosingPrompt_AltCAndPlainCPressCancel) {
    choose("enter_part1a");
    forms::Form& f = form("Fixed_Rate_Bonds");
    QTableView* view = grid_of(f);
    ASSERT_NE(view, nullptr);
    click_cell(view, 1, 2);
    type("Renamed");
    key(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(alm::part_changed[alm::Screen::Fixed_Rate_Bonds]);

    qtui::QtDialogs real;
    dialogs::set_service(&real);
    struct Press {
        const char* name;
        Qt::KeyboardModifiers mods;
    };
    for (const Press& p : {Press{"Alt+C", Qt::AltModifier}, Press{"C", Qt::NoModifier}}) {
        SCOPED_TRACE(p.name);
        std::string asked;
        bool key_failed = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            asked = box->text().toStdString();
            box->activateWindow();
            if (!QTest::qWaitForWindowActive(box)) return;
            QApplication::setActiveWindow(box);
            // As the user presses it: to the button that has the focus.
            QWidget* to = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(to, Qt::Key_C, p.mods);
            // A key no button took leaves the box up; the test ends it then.
            QTimer::singleShot(2000, box, [box, &key_failed] {
                key_failed = true;
                box->done(QMessageBox::No);
            });
        });
        EXPECT_FALSE(f.user_close());
        settle();
        EXPECT_FALSE(key_failed) << "the key pressed no button";
        EXPECT_NE(asked.find("Do you wish to save the changes in"), std::string::npos) << asked;
        ASSERT_TRUE(f.loaded()) << "Cancel keeps the screen";
        EXPECT_TRUE(alm::part_changed[alm::Screen::Fixed_Rate_Bonds]);
    }
    dialogs::set_service(&user);
}

// Part 8: "8.3" and Enter, twelve times from January, fills the year, each
// Enter taking the entry and going one month right.
TEST_F(KeysQt, PrepaymentModes_EnterAfterTypingTakesTheEntryAndMovesRight) {
    choose("enter_part8");
    forms::Form& f = form("Prepayment_modes");
    QTableView* view = grid_of(f, "Grid1");
    ASSERT_NE(view, nullptr);
    const grid::Sheet& sheet = f.get<grid::Sheet>("Grid1");
    const int row = sheet.active_row();
    click_cell(view, row, 1);
    ASSERT_EQ(sheet.active_col(), 1);
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        type("8.3");
        key(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(sheet.edit_mode());
        EXPECT_EQ(sheet.active_col(), std::min(m + 1, 12));
        EXPECT_EQ(sheet.active_row(), row);
    }
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(sheet.text(m, row), "8.3") << "month " << m;
}

// F1 in three screens opens each one's topic, the one the toolbar's help
// button opens for it.
TEST_F(KeysQt, F1_OpensTheTopicOfTheScreenInFront) {
    struct Case {
        const char* item;
        const char* window;
        int context;
    };
    const Case cases[] = {{"enter_part1a", "Fixed_Rate_Bonds", 110},
                          {"enter_part8", "Prepayment_modes", 800},
                          {"enter_part10a", "Caps_on_Arms", 1010}};
    auto* help_button = qobject_cast<QToolButton*>(qtui::widget_of(main->get<forms::ThreeDButton>("help_icon")));
    ASSERT_NE(help_button, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        choose(c.item);
        forms::Form& f = form(c.window);
        ASSERT_TRUE(in_front(f));
        help::stand_in().clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        ASSERT_EQ(help::stand_in().calls().size(), 1u);
        EXPECT_EQ(help::stand_in().calls()[0].help_file, "almhelp.chm");
        EXPECT_EQ(help::stand_in().calls()[0].context, c.context);
        click(help_button, help_button->rect().center());
        ASSERT_EQ(help::stand_in().calls().size(), 2u);
        EXPECT_EQ(help::stand_in().calls()[1].context, c.context) << "the toolbar's button agrees";
    }
}

// 10A behind 10B: its menu item again brings it to the front on the first
// request, and it stays there once the events are through.
TEST_F(KeysQt, ScreenAlreadyOpen_ItsMenuItemBringsItForwardTheFirstTime) {
    choose("enter_part10a");
    forms::Form& caps = form("Caps_on_Arms");
    choose("enter_part10b");
    forms::Form& certs = form("Withdrawal_of_CERTS");
    ASSERT_TRUE(in_front(certs));
    // The user works in 10B first, as the real window has it.
    click(qtui::window_of(certs), QPoint(20, 40));
    choose("enter_part10a");
    for (int i = 0; i < 5; ++i) settle();
    EXPECT_TRUE(in_front(caps));
    EXPECT_EQ(main->active_child(), &caps);
    EXPECT_EQ(QApplication::activeWindow(), qtui::main_window());
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && qtui::window_of(caps)->isAncestorOf(focus)) << "the typing goes to 10A: " << focus_name();
}

// 12A's "Latest Decay Rate Quarter" while its dialog is open behind 12A: the
// click brings the dialog forward at once.
TEST_F(KeysQt, DecayDateBehindTwelveA_ItsButtonBringsItForwardTheFirstTime) {
    choose("enter_part12a");
    forms::Form& decay = form("DecayRates");
    auto* latest = qobject_cast<QPushButton*>(qtui::widget_of(decay.get<forms::CommandButton>("Command5")));
    ASSERT_NE(latest, nullptr);
    click(latest, latest->rect().center());
    forms::Form& date = form("NMDDecayDate");
    ASSERT_TRUE(in_front(date));
    click(qtui::window_of(decay), QPoint(20, 40));
    choose("enter_part12a");
    ASSERT_TRUE(in_front(decay));
    click(latest, latest->rect().center());
    for (int i = 0; i < 5; ++i) settle();
    EXPECT_TRUE(in_front(date));
    EXPECT_EQ(main->active_child(), &date);
}

// The balloon's timer runs once the pointer is on a toolbar button; the box
// that Print Data opens with no screen open stops it, so that no balloon
// comes up over the box half a second later.
TEST_F(KeysQt, Balloon_StopsWhileTheBoxOpenedFromTheToolbarIsUp) {
    auto* print = qobject_cast<QToolButton*>(qtui::widget_of(main->get<forms::ThreeDButton>("print_icon")));
    ASSERT_NE(print, nullptr);
    auto& timer = main->get<forms::Timer>("tmrHelp");
    auto& balloon = main->get<forms::PictureBox>("pctHelpBalloon");
    QTest::mouseMove(print, print->rect().center());
    settle();
    ASSERT_TRUE(timer.enabled()) << "the pointer's arrival starts the balloon's delay";

    qtui::QtDialogs real;
    dialogs::set_service(&real);
    bool asked = false, timer_running = true, balloon_shown = true;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        asked = box->text() == "Nothing to Print";
        timer_running = timer.enabled();
        balloon_shown = balloon.visible();
        box->done(QMessageBox::Ok);
    });
    click(print, print->rect().center());
    settle();
    dialogs::set_service(&user);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(timer_running);
    EXPECT_FALSE(balloon_shown);
    EXPECT_FALSE(timer.enabled());
}

}  // namespace keys_qt_test
