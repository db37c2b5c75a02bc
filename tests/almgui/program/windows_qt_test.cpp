// What a user meets in the real windows (the Qt layer, offscreen): where the
// focus starts and where Tab takes it in the scenario dialogs, which window
// an access key belongs to, how disabled controls, labels with an access key
// and the grid's drop-down lists are drawn, and the help window's caption.
// Keys go through QTest, which passes them by Qt's shortcut handling as a
// real key press does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "almgui/output/packet_pdf.h"
#include "almgui/output/report_sets.h"
#include "common/pdf_output.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/core/program_state.h"
#include "almgui/scenarios/scenario_screens.h"
#include "almgui/scenarios/scenario_store.h"
#include "almgui/core/window_registry.h"
#include "almgui/screens/screen_list.h"
#include "almgui/holdings/find_dialog.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/help/help.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/help_qt.h"
#include "platform/qt/richtext_view.h"
#include "platform/qt/sheet_view.h"
#include "platform/richtext/text_control.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;

namespace {

// The shipped program folder of the source tree.
const fs::path shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

// A program folder from the shipped defaults and Palvera's main window with
// its menus and commands, drawn offscreen.
struct Rig {
    // Members are destroyed in reverse order, so the folder declared first outlives the scripted
    // user and the main form that work on its files.
    test::TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;

    // The order matters: the Qt application must exist before any widget, the global program state
    // is cleared before it is set for this rig, and the program folder is filled and named before
    // the scenario list is read from it. The Qt layer goes in before the main form is made and
    // shown, so that the form gets a real window the cases can send keys to.
    Rig() {
        test::ensure_qt_app();
        forms::app().reset();
        alm::reset_program_state();
        alm::clear_window_registry();
        fs::copy(shipped, folder.path(), fs::copy_options::recursive);
        alm::program_folder = folder.path().string();
        alm::data_location = "alm";
        alm::app_title = alm::edition_title(false);
        alm::read_scenario_list();
        qtui::install();
        qtui::install_sheet_view();
        user.install();
        // A message box that no case has scripted an answer for becomes a test failure carrying
        // the box's text. A case that expects a box calls answer_when first.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        // The false here and in edition_title above both mean the credit union edition. A case
        // wanting the bank edition sets the globals itself, but the menu built here stays as it
        // is.
        alm::build_main_menu(main->menu(), false);
        alm::install_main_window_commands(*main);
        main->show();
        settle();
        // Keys and focus reach a window only while it is the active one.
        qtui::main_window()->activateWindow();
        // An EXPECT, since the fatal ASSERT macros return from their function and cannot be used
        // in a constructor. If activation fails the case still runs, and its focus checks are
        // likely to fail after this one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(qtui::main_window()));
    }
    // Windows go before the layer that draws them: the scenario dialogs, then the main form, then
    // a settle while the Qt layer is still installed, and only then its removal. The globals are
    // reset last, so the next case in the same process starts from nothing.
    ~Rig() {
        alm::destroy_scenario_dialogs();
        main.reset();
        settle();
        qtui::uninstall();
        alm::clear_window_registry();
        forms::app().reset();
        alm::reset_program_state();
    }
    // Handling one event can post others, hence several passes. The count is fixed, so this is no
    // wait on the clock: a timer that is not yet due does not fire.
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    // Gives "(none)" when nothing has the focus, so that a comparison fails with a readable value
    // in place of a null dereference.
    static std::string focus_name() { return focus() ? focus()->objectName().toStdString() : "(none)"; }
    // Settles after showing, so that the focus has reached its first control before a case reads
    // it.
    forms::Form& dialog(alm::ScenarioDialog which) {
        alm::show_scenario_dialog(which);
        settle();
        return alm::scenario_dialog(which);
    }
    // Finds the Qt widget by its object name, which is the model control's name, such as
    // "fpText1", and by its class W. The result is null when the form has no window or no child
    // fits both, so callers assert on it before use.
    template <class W>
    W* widget(const forms::Form& f, const char* name) const {
        QWidget* window = qtui::window_of(f);
        return window ? window->findChild<W*>(name) : nullptr;
    }
};

// One behaviour to check. The name becomes the last part of the test's name, so it must be unique
// within its suite and hold only letters, digits and underscores.
struct Case {
    const char* name;
    std::function<void(Rig&)> run;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages; without it
// the parameter would show as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own: the rig is built in the test body, so each case gets a fresh folder
// and a fresh main window.
class Windows : public ::testing::TestWithParam<Case> {};

TEST_P(Windows, BehaveAsTheUserExpects) {
    Rig rig;
    // A failed ASSERT inside a case returns only from that case's function, so the rig's
    // destructor still runs and tidies up.
    GetParam().run(rig);
}

void new_scenario_starts_in_the_name_with_the_question_mark_selected(Rig& rig) {
    forms::Form& f = rig.dialog(alm::ScenarioDialog::New);
    auto* name = rig.widget<QLineEdit>(f, "fpText1");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Rig::focus(), name);
    EXPECT_EQ(name->selectedText().toStdString(), "?");
    // The form model keeps its own active control beside Qt's focus widget, so both are checked:
    // they could differ if the layer between them missed a focus change.
    EXPECT_EQ(f.active_control(), &f.get<forms::EditText>("fpText1"));
    // The list shows the stored scenarios with the current one selected.
    auto* list = rig.widget<QListWidget>(f, "List1");
    ASSERT_NE(list, nullptr);
    // The shipped folder holds two scenarios, and its control file makes the first, index 0, the
    // current one.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
}

void tab_follows_name_list_create_close(Rig& rig) {
    forms::Form& f = rig.dialog(alm::ScenarioDialog::New);
    // The starting name is recorded before the first Tab, so four presses give five names, and the
    // fifth shows the order wrapping round to the name field.
    std::vector<std::string> seen{Rig::focus_name()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(Rig::focus(), Qt::Key_Tab);
        seen.push_back(Rig::focus_name());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"fpText1", "List1", "Command1", "Command2", "fpText1"}));
    // The focus is back on fpText1 here, so one step backwards must wrap the other way, to the
    // last button.
    QTest::keyClick(Rig::focus(), Qt::Key_Backtab);
    EXPECT_EQ(Rig::focus_name(), "Command2");
    EXPECT_EQ(f.active_control()->name(), "Command2") << "the model follows the widgets' focus";

    forms::Form& open = rig.dialog(alm::ScenarioDialog::Open);
    EXPECT_EQ(Rig::focus(), rig.widget<QListWidget>(open, "List1")) << "Open starts at the list";
}

void clicking_into_the_name_selects_the_question_mark(Rig& rig) {
    forms::Form& f = rig.dialog(alm::ScenarioDialog::New);
    auto* list = rig.widget<QListWidget>(f, "List1");
    auto* name = rig.widget<QLineEdit>(f, "fpText1");
    ASSERT_TRUE(list && name);
    // The focus is first moved to the list, since the dialog opens with the name already focused
    // and selected; otherwise the click below would not test entering the field.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(Rig::focus(), list);
    // Four pixels from the right edge lies well past the single character, where a plain click
    // would put the caret at the end and leave nothing selected.
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
    EXPECT_EQ(Rig::focus(), name);
    EXPECT_EQ(name->selectedText().toStdString(), "?");
    EXPECT_EQ(f.get<forms::EditText>("fpText1").sel_length(), 1) << "the model holds the selection too";
    // With the selection lost, the typed letters would join the old text, as in "?Q2".
    QTest::keyClicks(name, "Q2");
    EXPECT_EQ(f.get<forms::EditText>("fpText1").text(), "Q2") << "typing replaces the \"?\"";
}

void enter_moves_to_create_only_with_a_name(Rig& rig) {
    forms::Form& f = rig.dialog(alm::ScenarioDialog::New);
    auto* name = rig.widget<QLineEdit>(f, "fpText1");
    ASSERT_NE(name, nullptr);
    // The question mark is selected as the dialog opens, so one Delete empties the field. The
    // assertion after it makes sure that Return is really tried on an empty name.
    QTest::keyClick(name, Qt::Key_Delete);
    ASSERT_EQ(f.get<forms::EditText>("fpText1").text(), "");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(Rig::focus(), name) << "an empty name keeps the focus";
    QTest::keyClicks(name, "Q2");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(Rig::focus_name(), "Command1");
    EXPECT_EQ(f.get<forms::EditText>("fpText1").text(), "Q2");
}

void buttons_stand_beside_the_list(Rig& rig) {
    for (auto which : {alm::ScenarioDialog::Open, alm::ScenarioDialog::Delete, alm::ScenarioDialog::New}) {
        forms::Form& f = rig.dialog(which);
        SCOPED_TRACE(f.caption());
        auto* list = rig.widget<QListWidget>(f, "List1");
        ASSERT_NE(list, nullptr);
        for (const char* button : {"Command1", "Command2"}) {
            auto* b = rig.widget<QPushButton>(f, button);
            ASSERT_NE(b, nullptr);
            // Both geometries are in their parent's coordinates, so the test for overlap holds
            // while button and list share a parent. The next check compares the button with the
            // parent's own rectangle, which is in those same coordinates.
            EXPECT_FALSE(b->geometry().intersects(list->geometry())) << button;
            EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << button << " inside the window";
        }
        // Each dialog is unloaded before the next is shown, so its controls cannot affect the
        // following round.
        f.unload();
        Rig::settle();
    }
}

// Alt+O belongs both to this dialog's Open button and to the Options menu of the main window, so
// the case shows which of them takes the key.
void access_key_of_the_dialog_wins_over_the_menu_bar(Rig& rig) {
    forms::Form& f = rig.dialog(alm::ScenarioDialog::Open);
    auto* list = rig.widget<QListWidget>(f, "List1");
    ASSERT_NE(list, nullptr);
    // Down moves from the current scenario at row 0 to the sample at row 1. Opening it then
    // changes current_scenario from 0 to 1, which proves that the button ran and not merely that
    // the menu stayed shut.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(f.get<forms::ListBox>("List1").text(), "Sample Credit Union");
    QTest::keyClick(Rig::focus(), Qt::Key_O, Qt::AltModifier);
    Rig::settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the Options menu opened";
    EXPECT_EQ(alm::current_scenario, 1);
    EXPECT_FALSE(f.loaded()) << "Open closes the dialog";

    // A key no control of the window carries still opens its menu.
    forms::Form& again = rig.dialog(alm::ScenarioDialog::Open);
    QTest::keyClick(Rig::focus(), Qt::Key_P, Qt::AltModifier);  // "&Present Results"
    Rig::settle();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName().toStdString(), "present_results");
    // An open popup would go on taking the keys, so it is closed before the dialog is checked and
    // the rig is torn down.
    popup->close();
    EXPECT_TRUE(again.loaded());
}

void disabled_buttons_are_drawn_greyed(Rig& rig) {
    forms::Form& f = rig.dialog(alm::ScenarioDialog::Open);
    auto& model = f.get<forms::CommandButton>("Command1");
    auto* button = rig.widget<QPushButton>(f, "Command1");
    ASSERT_NE(button, nullptr);
    // This picture must be taken before the model is disabled, as it is what the last check
    // compares with. The palette checks between them look at the colour alone, the picture at what
    // is really drawn.
    const QImage enabled = button->grab().toImage();
    model.set_enabled(false);
    Rig::settle();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::ButtonText), qtui::disabled_text_color);
    EXPECT_NE(button->palette().color(QPalette::Disabled, QPalette::ButtonText),
              button->palette().color(QPalette::Active, QPalette::ButtonText));
    EXPECT_NE(button->grab().toImage(), enabled) << "a disabled button must not look like an enabled one";
}

// The rig is not used by name, but it must exist: it provides the Qt application and the active
// main window this dialog appears beside.
void label_access_keys_are_not_shown_as_ampersands(Rig&) {
    richtext::TextControl control;
    QDialog* find = qtui::show_find_dialog(control, nullptr, true);
    ASSERT_NE(find, nullptr);
    find->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(find));
    int labels = 0;
    for (QLabel* label : find->findChildren<QLabel*>()) {
        // Qt turns an ampersand in a plain label into an underlined access key only when the label
        // has a buddy widget to send the focus to; without one the character itself is drawn.
        if (!label->text().contains('&')) continue;
        ++labels;
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString() << " shows its \"&\"";
    }
    // The exact count also keeps the loop above from passing because it found no label to check.
    EXPECT_EQ(labels, 2);
    QTest::keyClick(find, Qt::Key_P, Qt::AltModifier);
    EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "Alt+P goes to the replace field";
    // The dialog works on the local text control, so it is closed before that goes out of scope.
    find->close();
    Rig::settle();
}

void grid_lists_draw_no_check_boxes(Rig&) {
    forms::Form f("Fixed_Rate_Bonds", forms::FormKind::Dialog);
    auto& sheet = f.add<grid::Sheet>("grid1");
    sheet.set_max_cols(2);
    sheet.set_max_rows(2);
    // Positions are in twips, 15 to a pixel, so the grid is 400 pixels wide and about 133 high.
    sheet.move(0, 0, 6000, 2000);
    sheet.update(1, 1, [](grid::Cell& c) {
        c.set_type(grid::CellType::Combo);
        c.set_items("Y\tN");
        // The items are separated by tabs and counted from 0, so index 1 chooses "N", the entry
        // expected to be highlighted when the list opens.
        c.set_combo_index(1);
    });
    f.show();
    Rig::settle();
    auto* table = qobject_cast<QTableView*>(qtui::widget_of(sheet));
    ASSERT_NE(table, nullptr);
    // Starts at -1 so that a click which opens no list fails the check for 0, where a count
    // starting at 0 would pass.
    int checkable = -1;
    QString active;
    // The model takes row, then column, in the sheet's own numbering, so (1, 1) is the combo cell
    // set above.
    const QRect cell = table->visualRect(table->model()->index(1, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    Rig::settle();
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        checkable = 0;
        for (QAction* a : menu->actions()) checkable += a->isCheckable() ? 1 : 0;
        if (menu->activeAction()) active = menu->activeAction()->text();
        // Closed before the checks, after its facts are copied out, so the popup is gone when the
        // form is unloaded.
        menu->close();
    }
    EXPECT_EQ(checkable, 0);
    EXPECT_EQ(active.toStdString(), "N") << "the current entry is the highlighted one";
    f.unload();
    Rig::settle();
}

void help_caption_follows_the_topic(Rig& rig) {
    fs::create_directories(rig.folder / "almhelp");
    // The page is found from the help file's base name and the topic number: "almhelp.chm" with
    // topic 10 leads to almhelp/10.html. The caption expected later is the text of the page's
    // title element.
    rig.folder.write("almhelp/10.html",
                     "<html><head><title>Date of Run</title></head><body><a href=\"20.html\">New</a></body></html>");
    rig.folder.write("almhelp/20.html", "<html><head><title>New Scenario</title></head><body>Names</body></html>");
    qtui::install_help_viewer({rig.folder.path()});
    ASSERT_TRUE(help::show_help("almhelp.chm", 10));
    auto* browser = qobject_cast<QTextBrowser*>(qtui::help_window());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->windowTitle().toStdString(), "Date of Run");
    // Following the link, as a click on it does.
    browser->setSource(QUrl::fromLocalFile(QString::fromStdString((rig.folder / "almhelp/20.html").string())));
    EXPECT_EQ(browser->windowTitle().toStdString(), "New Scenario");
    // setSource enters the new page in the browser's history, so one step back returns to topic
    // 10, and the caption must follow that move as well.
    browser->backward();
    EXPECT_EQ(browser->windowTitle().toStdString(), "Date of Run");
    // The rig installs no help viewer and its destructor removes none, so the case takes away its
    // own.
    qtui::uninstall_help_viewer();
}

// The report sets' two columns fit their grids beside the vertical scroll
// bar: nothing scrolls sideways, so neither a tick nor Clear Selections moves
// the tick column or cuts its heading.
void report_sets_keep_the_tick_column_in_place(Rig& rig) {
    alm::ReportSetsScreen& s = alm::report_sets_screen();
    s.form().show();
    Rig::settle();
    auto* grid1 = qobject_cast<QTableView*>(qtui::widget_of(s.Grid1()));
    ASSERT_NE(grid1, nullptr);
    for (grid::Sheet* g : {&s.Grid1(), &s.Grid2()}) {
        auto* table = qobject_cast<QTableView*>(qtui::widget_of(*g));
        ASSERT_NE(table, nullptr);
        // A maximum of 0 means the bar has no range, so the contents cannot be moved sideways at
        // all. The next line checks that the tick column's right edge lies inside the viewport.
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << g->name();
        EXPECT_LE(table->columnViewportPosition(1) + table->columnWidth(1), table->viewport()->width()) << g->name();
    }
    // Measured before the click, so that both later checks compare with the untouched layout.
    const int tick_column_at = grid1->columnViewportPosition(1);
    QTest::mouseClick(grid1->viewport(), Qt::LeftButton, {}, grid1->visualRect(grid1->model()->index(3, 1)).center());
    Rig::settle();
    EXPECT_EQ(grid1->columnViewportPosition(1), tick_column_at) << "after a tick";
    ASSERT_TRUE(s.button("Command6").user_click());
    Rig::settle();
    EXPECT_EQ(grid1->columnViewportPosition(1), tick_column_at) << "after Clear Selections";
    // The answer is readied before the unload, because the closing prompt appears within that call
    // and an unscripted box would fail the case.
    rig.user.answer_when("Report selections?", dialogs::Answer::No);
    s.form().unload();
}

// One tree of folders from "/": the PDF file dialog draws no drive list.
void pdf_file_dialog_shows_no_drive_letters(Rig&) {
    alm::show_report_sets_pdf();
    Rig::settle();
    common::PdfFileDialog& d = alm::report_sets_pdf_dialog();
    QWidget* window = qtui::window_of(d);
    ASSERT_NE(window, nullptr);
    // isVisibleTo asks whether a widget would show once its window does, so the result does not
    // hang on the window's own state. Finding the folder list visible keeps the two checks for
    // hidden controls from passing on a dialog that shows nothing.
    EXPECT_TRUE(qtui::widget_of(d.Dir1)->isVisibleTo(window));
    EXPECT_FALSE(qtui::widget_of(d.Drive1)->isVisibleTo(window));
    EXPECT_FALSE(qtui::widget_of(d.Label4)->isVisibleTo(window));
    d.unload();
}

// Parts 5A and 5D open with the focus in their first field and its text
// selected, so the first figure typed replaces it.
void rate_screens_open_with_the_first_field_selected(Rig&) {
    // The scenario is chosen before a screen opens, so the rate fields are filled from the
    // sample's files. install_screens must come before show_window, which finds the windows by
    // name.
    alm::current_scenario = 1;
    alm::install_screens();
    struct Screen {
        const char* window;
        const char* field;
    };
    // A null field leaves out the check of the name: for the second screen it is enough that the
    // focus is in a line edit with all its text selected.
    for (const Screen& s : {Screen{"IndexRates", "Interest_rate_no(1)"}, Screen{"Interest_rate", nullptr}}) {
        SCOPED_TRACE(s.window);
        ASSERT_TRUE(alm::show_window(s.window));
        Rig::settle();
        Rig::settle();
        auto* line = qobject_cast<QLineEdit*>(Rig::focus());
        ASSERT_NE(line, nullptr) << Rig::focus_name();
        if (s.field) {
            EXPECT_EQ(Rig::focus_name(), s.field);
        }
        // Needed before the comparison below, since in an empty field the selected text and the
        // whole text are equal without anything being selected.
        EXPECT_FALSE(line->text().isEmpty());
        EXPECT_EQ(line->selectedText(), line->text());
        forms::Form* f = forms::app().find_form(s.window);
        ASSERT_NE(f, nullptr);
        f->unload();
        Rig::settle();
    }
}

// The three names join up as
// Newcomer/Windows.BehaveAsTheUserExpects/HelpWindow_CaptionFollowsTheTopic, which is the form a
// test filter has to match.
INSTANTIATE_TEST_SUITE_P(
    Newcomer, Windows,
    ::testing::Values(
        Case{"NewScenario_StartsInTheNameWithTheQuestionMarkSelected",
             new_scenario_starts_in_the_name_with_the_question_mark_selected},
        Case{"NewScenario_TabGoesNameListCreateClose", tab_follows_name_list_create_close},
        Case{"NewScenario_ClickIntoTheNameSelectsTheQuestionMark", clicking_into_the_name_selects_the_question_mark},
        Case{"NewScenario_EnterMovesToCreateOnlyWithAName", enter_moves_to_create_only_with_a_name},
        Case{"ScenarioDialogs_ButtonsStandBesideTheList", buttons_stand_beside_the_list},
        Case{"OpenScenario_AltOPressesOpenNotTheOptionsMenu", access_key_of_the_dialog_wins_over_the_menu_bar},
        Case{"DisabledButton_IsDrawnGreyed", disabled_buttons_are_drawn_greyed},
        Case{"FindDialog_LabelsCarryAccessKeysNotAmpersands", label_access_keys_are_not_shown_as_ampersands},
        Case{"GridList_DrawsNoCheckBoxes", grid_lists_draw_no_check_boxes},
        Case{"HelpWindow_CaptionFollowsTheTopic", help_caption_follows_the_topic},
        Case{"ReportSets_TickColumnStaysInPlace", report_sets_keep_the_tick_column_in_place},
        Case{"PdfFileDialog_ShowsNoDriveLetters", pdf_file_dialog_shows_no_drive_letters},
        Case{"RateScreens_OpenWithTheFirstFieldSelected", rate_screens_open_with_the_first_field_selected}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });


// Every window of the module list, in both editions, drawn at the program's
// font: no label's text is wider than its label (nor, wrapped, taller), so
// no caption ends cut off ("Find ID or CUSIP Numbe").
std::string shown_text(const QLabel& label) {
    // Doubled ampersands are set aside as character 1 while the single ones are removed, then put
    // back as one: "Save && &Close" becomes "Save & Close". Removing the single ones first would
    // lose the doubled ones too.
    QString t = label.text();
    t.replace("&&", QString(QChar(1)));
    t.remove('&');
    t.replace(QChar(1), '&');
    return t.toStdString();
}

void every_label_fits_its_control(Rig& rig, bool bank) {
    // The edition is set before the screens are installed or opened, so that whatever depends on
    // it sees the right one.
    alm::bank_edition = bank;
    alm::app_title = alm::edition_title(bank);
    rig.user.on_unexpected([](const std::string&) {});  // a window may greet the user; that is not this test's
    alm::current_scenario = 1;  // the sample, so that every screen has its files
    alm::install_screens();
    int windows = 0, labels = 0;
    for (const alm::ScreenModule& m : alm::screen_modules()) {
        if (!m.open) continue;
        SCOPED_TRACE(m.window);
        m.open();
        // A grid's Find dialog is a window of its own, reached from the grid.
        if (alm::find_dialog_config(m.window)) alm::open_find_dialog(m.window);
        Rig::settle();
        // A copy of the list, so the loop that unloads the forms does not walk a list that changes
        // under it.
        const std::vector<forms::Form*> shown = forms::app().forms();
        for (forms::Form* form : shown) {
            // The main window is passed over here and again when unloading, as it must stay open
            // for every screen that follows.
            if (form->is_mdi_main() || !form->loaded()) continue;
            QWidget* window = qtui::window_of(*form);
            if (!window) continue;
            ++windows;
            for (QLabel* label : window->findChildren<QLabel*>()) {
                if (!label->isVisibleTo(window) || label->text().isEmpty()) continue;
                ++labels;
                const QFontMetrics fm(label->font());
                const QRect room = label->contentsRect();
                const std::string text = shown_text(*label);
                if (label->wordWrap()) {
                    // A wrapped label has no single width to compare, so the height its text needs
                    // at the label's width is measured, with one pixel to spare: a label 40 high
                    // may need 41 but not 42.
                    EXPECT_LE(label->heightForWidth(room.width()), room.height() + 1)
                        << form->name() << "." << label->objectName().toStdString() << " \"" << text << "\"";
                    continue;
                }
                // The text is measured without access key marks and line by line, because
                // horizontalAdvance takes a string as one line. For a label of two lines, 50 and
                // 80 pixels wide, the room must be at least 80.
                int widest = 0;
                for (const QString& line : QString::fromStdString(text).split('\n'))
                    widest = std::max(widest, fm.horizontalAdvance(line));
                EXPECT_LE(widest, room.width())
                    << form->name() << "." << label->objectName().toStdString() << " \"" << text << "\"";
            }
        }
        // Each form is asked again whether it is loaded, since unloading one may already have
        // taken another with it.
        for (forms::Form* form : shown)
            if (!form->is_mdi_main() && form->loaded()) form->unload();
        Rig::settle();
    }
    // These floors make the case fail when few or no windows opened, which would otherwise leave
    // nothing measured and every check passed.
    EXPECT_GT(windows, 10);
    EXPECT_GT(labels, 20);
    // Both are globals that outlast this function, so they are put back for whatever runs next in
    // the same process.
    alm::clear_screen_modules();
    alm::bank_edition = false;
}

// A case takes only the rig, so these two wrappers fix the edition argument.
void every_label_fits_credit_union(Rig& rig) { every_label_fits_its_control(rig, false); }
void every_label_fits_bank(Rig& rig) { every_label_fits_its_control(rig, true); }

// Each edition opens every window: a suite (a ctest test) of its own, so the
// two run side by side.
INSTANTIATE_TEST_SUITE_P(
    Labels, Windows, ::testing::Values(Case{"EveryLabelFitsItsControl_CreditUnion", every_label_fits_credit_union}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(
    LabelsBank, Windows, ::testing::Values(Case{"EveryLabelFitsItsControl_Bank", every_label_fits_bank}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
