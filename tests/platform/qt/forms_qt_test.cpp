/*
 * Checks the bridge between the forms models and the Qt widgets that show them, in both
 * directions. A test builds a main form and mostly a child form, shows them, runs the event loop
 * so the widgets exist, and finds each widget by the name of its control. It then acts on one
 * side, with key events, clicks or signals on the widget or setters on the model, and looks at the
 * other. The fixture installs the bridge on a freshly reset application and takes it out
 * afterwards, and message boxes are answered by a script.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QElapsedTimer>
#include <QAbstractButton>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include "platform/forms/forms.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/runtime/errors.h"

namespace tessaly::qtui {
namespace {

void ensure_forms_app() { test::ensure_qt_app(); }

class QtForms : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_forms_app();
        forms::app().reset();
        install();
        // Boxes stay scripted in tests: no real dialog may block the run.
        dialogs::set_service(&dialogs::stand_in_user());
    }
    void TearDown() override {
        // The forms of the test body are already gone here. The bridge comes out before the
        // application is reset, and events still queued are run now so that they do not land in
        // the next test.
        uninstall();
        forms::app().reset();
        QCoreApplication::processEvents();
    }
};

template <class W>
W* find(QWidget* window, const char* name) {
    // A control's name is its widget's object name. A null window gives null, so the caller's
    // ASSERT_NE catches a missing window and a missing widget alike.
    return window ? window->findChild<W*>(name) : nullptr;
}

TEST_F(QtForms, ChildFormShowsControlsAtTwipPositionsAndUserInputReachesTheModel) {
    forms::Form main("main", forms::FormKind::MdiMain);
    main.menu().add("filemenu", "&File").add("exit", "Exit");
    forms::Form child("Identification", forms::FormKind::MdiChild);
    child.set_caption("Identification");
    child.move(0, 0, 6000, 4000);
    auto& label = child.add<forms::Label>("Label1");
    // With the mnemonic off the ampersand is plain text and must be shown. In the button caption
    // "&OK" below it marks the access key.
    label.set_use_mnemonic(false);
    label.set_caption("Smith & Sons CU");
    label.move(150, 300, 3000, 300);
    auto& text = child.add<forms::TextBox>("Text1");
    text.move(150, 750, 3000, 315);
    text.set_back_color(forms::rgb(255, 255, 128));
    int changes = 0;
    text.on_change = [&] { ++changes; };
    auto& check = child.add<forms::CheckBox>("Check1");
    check.set_caption("Print cover");
    auto& list = child.add<forms::ListBox>("List1");
    list.add_item("ALM01");
    list.add_item("ALM02");
    int list_clicks = 0;
    list.on_click = [&] { ++list_clicks; };
    auto& ok = child.add<forms::CommandButton>("Command1");
    ok.set_caption("&OK");
    int ok_clicks = 0;
    ok.on_click = [&] { ++ok_clicks; };

    // The main window comes first, as the child's window lives inside its MDI area.
    main.show();
    child.show();
    QCoreApplication::processEvents();

    QWidget* win = window_of(child);
    ASSERT_NE(win, nullptr);
    auto* qlabel = find<QLabel>(win, "Label1");
    ASSERT_NE(qlabel, nullptr);
    EXPECT_EQ(qlabel->text(), "Smith & Sons CU");
    // Models measure in twips, 15 to the pixel here: 150, 300, 3000, 300 become 10, 20, 200, 20.
    EXPECT_EQ(qlabel->geometry(), QRect(10, 20, 200, 20));

    auto* qtext = find<QLineEdit>(win, "Text1");
    ASSERT_NE(qtext, nullptr);
    // bgr turns the Qt colour back into the model's colour number, so the two can be compared.
    EXPECT_EQ(bgr(qtext->palette().color(QPalette::Base)), forms::rgb(255, 255, 128));
    text.set_text("Budget");
    EXPECT_EQ(qtext->text(), "Budget");
    qtext->setFocus();
    // Position 6 is the end of "Budget", so the keys that follow are appended.
    qtext->setCursorPosition(6);
    for (QChar c : QString(" 25")) {
        // Digit key codes run in order from Key_0, so '2' gives Key_2. The text in the event is
        // what the line edit inserts.
        QKeyEvent press(QEvent::KeyPress, c == ' ' ? Qt::Key_Space : Qt::Key_0 + (c.unicode() - '0'),
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(qtext, &press);
    }
    EXPECT_EQ(text.text(), "Budget 25");
    EXPECT_EQ(qtext->text(), "Budget 25");
    // One change from set_text and three from the keys: the blank, the 2 and the 5.
    EXPECT_EQ(changes, 4);

    auto* qcheck = find<QCheckBox>(win, "Check1");
    ASSERT_NE(qcheck, nullptr);
    qcheck->click();
    EXPECT_EQ(check.value(), 1);
    check.set_value(0);
    EXPECT_FALSE(qcheck->isChecked());

    auto* qlist = find<QListWidget>(win, "List1");
    ASSERT_NE(qlist, nullptr);
    ASSERT_EQ(qlist->count(), 2);
    qlist->setCurrentRow(1);
    EXPECT_EQ(list.list_index(), 1);
    list.set_list_index(0);
    EXPECT_EQ(qlist->currentRow(), 0);
    // Both ways of choosing a row count as a click: the widget's move to row 1 and the program's
    // set_list_index(0).
    EXPECT_EQ(list_clicks, 2);

    auto* qok = find<QPushButton>(win, "Command1");
    ASSERT_NE(qok, nullptr);
    EXPECT_EQ(qok->text(), "&OK");
    qok->click();
    EXPECT_EQ(ok_clicks, 1);
    label.set_visible(false);
    EXPECT_FALSE(qlabel->isVisible());
}

// What a handler lets escape stops at the barrier: a failed file is told in
// a box and the window goes on taking clicks; nothing reaches Qt's loop.
TEST_F(QtForms, AFileErrorInAClickHandlerIsToldAndTheWindowGoesOn) {
    dialogs::ScriptedUser user;
    user.install();
    forms::Form main("main", forms::FormKind::MdiMain);
    forms::Form child("Identification", forms::FormKind::MdiChild);
    auto& save = child.add<forms::CommandButton>("Command2");
    save.set_caption("&Save");
    int clicks = 0;
    save.on_click = [&] {
        // The count goes up before the throw, so the failed click is counted too, and only the
        // first click fails.
        if (++clicks == 1) throw rt::RuntimeError(rt::err::permission_denied, "ident.dat");
    };
    main.show();
    child.show();
    QCoreApplication::processEvents();
    auto* qsave = find<QPushButton>(window_of(child), "Command2");
    ASSERT_NE(qsave, nullptr);

    // The answer must be in place before the click, because click() runs the handler, and with it
    // the box, before it returns.
    user.answer_when("ident.dat", dialogs::Answer::OK);
    qsave->click();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "This could not be done:\nPermission denied: ident.dat");
    qsave->click();
    EXPECT_EQ(clicks, 2);
    // The second click ran the handler without an error, so there is still only the one box.
    EXPECT_EQ(user.boxes().size(), 1u);
    dialogs::set_service(&dialogs::stand_in_user());
}

// A number field's keys reach its KeyDown, Enter with the typed number
// already taken, so a handler that moves on finds what the user typed.
TEST_F(QtForms, NumberFieldTakesTheEntryOnEnterBeforeItsKeyDownMovesOn) {
    forms::Form main("main", forms::FormKind::MdiMain);
    forms::Form child("Stepup", forms::FormKind::MdiChild);
    auto& count = child.add<forms::EditLong>("number_of_stepups");
    count.set_bounds(0, 40);
    count.move(150, 300, 500, 375);
    auto& next = child.add<forms::TextBox>("Text1");
    next.move(150, 900, 3000, 315);
    std::vector<int> keys;
    // -1 lies outside the bounds 0 to 40, so it can only mean that the handler never saw Enter.
    std::int32_t value_at_enter = -1;
    int lost_focus = 0;
    // The key comes by reference: a handler that sets it to 0 keeps it from the widget.
    count.on_key_down = [&](int& key, int) {
        keys.push_back(key);
        if (key == forms::keys::Return) {
            // Read inside the handler, since a look after the event could not tell whether the
            // number was taken before KeyDown or only when the focus left.
            value_at_enter = count.value();
            next.set_focus();
        }
        if (key == forms::keys::Escape) key = 0;  // swallowed
    };
    count.on_lost_focus = [&] { ++lost_focus; };
    main.show();
    child.show();
    QCoreApplication::processEvents();
    auto* q = find<QLineEdit>(window_of(child), "number_of_stepups");
    ASSERT_NE(q, nullptr);
    ASSERT_TRUE(count.set_focus());
    // With everything selected, the 4 replaces the figure shown instead of being added to it.
    q->selectAll();
    auto press = [&](int key, const QString& text = {}) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(q, &e);
        return e.isAccepted();
    };
    press(Qt::Key_4, "4");
    press(Qt::Key_Escape);
    // Escape was swallowed by the handler, so it must not undo the typing.
    EXPECT_EQ(q->text(), "4") << "the widget keeps the typing";
    press(Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_EQ(keys, (std::vector<int>{'4', forms::keys::Escape, forms::keys::Return}));
    EXPECT_EQ(value_at_enter, 4);
    EXPECT_EQ(count.value(), 4);
    EXPECT_TRUE(next.has_focus());
    // The focus moves while Enter is still being handled, and that must be told once, not twice.
    EXPECT_EQ(lost_focus, 1);
}

TEST_F(QtForms, FolderListLeadsUpAndDownByDoubleClick) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "exports");
    forms::Form main("main", forms::FormKind::MdiMain);
    forms::Form dialog("SelectCSVFile", forms::FormKind::MdiChild);
    auto& folders = dialog.add<forms::DirListBox>("Dir1");
    folders.move(0, 0, 3000, 1500);
    // The list starts in an empty folder, so the way up is its only row.
    folders.set_path((dir / "exports").string());
    main.show();
    dialog.show();
    QCoreApplication::processEvents();

    auto* qlist = find<QListWidget>(window_of(dialog), "Dir1");
    ASSERT_NE(qlist, nullptr);
    ASSERT_EQ(qlist->count(), 1);
    EXPECT_EQ(qlist->item(0)->text(), "..");
    qlist->setCurrentRow(0);
    // The signal is emitted directly, which spares the test the mouse events and their positions.
    emit qlist->itemDoubleClicked(qlist->item(0));
    // The event loop runs before the rows are counted again, so that the list can show the new
    // folder.
    QCoreApplication::processEvents();
    EXPECT_EQ(folders.path(), dir.path().string());
    ASSERT_EQ(qlist->count(), 2);
    EXPECT_EQ(qlist->item(1)->text(), "exports");
    qlist->setCurrentRow(1);
    emit qlist->itemDoubleClicked(qlist->item(1));
    EXPECT_EQ(folders.path(), (dir / "exports").string());
}

TEST_F(QtForms, MenuBarFollowsTheModelAndOpeningAMenuFiresItsClick) {
    forms::Form main("main", forms::FormKind::MdiMain);
    auto& file = main.menu().add("filemenu", "&File");
    int file_opened = 0, exits = 0;
    file.on_click = [&] { ++file_opened; };
    auto& exit = file.add("exit", "Exit");
    exit.on_click = [&] { ++exits; };
    auto& hidden = main.menu().add("import_menu", "&Import");
    main.show();
    QCoreApplication::processEvents();
    QMainWindow* w = main_window();
    ASSERT_NE(w, nullptr);
    // Reads the menu bar anew at each call, so the same check serves before and after a menu is
    // hidden.
    auto titles = [&] {
        QStringList t;
        for (QAction* a : w->menuBar()->actions()) t << a->text();
        return t;
    };
    EXPECT_EQ(titles(), (QStringList{"&File", "&Import"}));
    hidden.set_visible(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(), (QStringList{"&File"}));
    QMenu* menu = w->menuBar()->actions()[0]->menu();
    ASSERT_NE(menu, nullptr);
    // Opening a menu is what fires its click in the model. The signal alone stands for that,
    // without a popup that would wait for the user.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    menu->actions()[0]->trigger();
    // Triggering the item fires only the item's own click, so the menu's count stays at 1.
    EXPECT_EQ(file_opened, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(QtForms, UnloadingAFormRemovesItsWindowAndShowingAgainRebuildsIt) {
    forms::Form main("main", forms::FormKind::MdiMain);
    forms::Form child("Pct30Day", forms::FormKind::MdiChild);
    auto& t = child.add<forms::TextBox>("Text1");
    main.show();
    child.show();
    QCoreApplication::processEvents();
    ASSERT_NE(widget_of(t), nullptr);
    EXPECT_EQ(mdi_area()->subWindowList().size(), 1);
    child.unload();
    QCoreApplication::processEvents();
    // Unloading removes the widgets but not the model: t and child are still valid objects, and
    // only the lookups give null until the form is shown again.
    EXPECT_EQ(widget_of(t), nullptr);
    EXPECT_EQ(window_of(child), nullptr);
    child.show();
    QCoreApplication::processEvents();
    EXPECT_NE(widget_of(t), nullptr);
    // One window, not two: the old one has left the MDI area and the new one took its place.
    EXPECT_EQ(mdi_area()->subWindowList().size(), 1);
}

// A figure typed into a number field and not yet entered (no Tab, no Enter)
// must reach the program before anything that takes no focus acts on it:
// the close box, a menu, a toolbar button or a button's access key.
TEST_F(QtForms, TypingNotYetEnteredIsTakenBeforeACommandThatTakesNoFocus) {
    enum class How { CloseBox, MenuItem, ToolbarButton, AccessKey };
    for (How how : {How::CloseBox, How::MenuItem, How::ToolbarButton, How::AccessKey}) {
        SCOPED_TRACE(static_cast<int>(how));
        // SetUp prepared only the first round, so each later one resets the application itself
        // before it builds new forms.
        forms::app().reset();
        forms::Form main("main", forms::FormKind::MdiMain);
        auto& file = main.menu().add("filemenu", "&File");
        auto& save_all = file.add("saveall", "Save All");
        auto& tool = main.add<forms::ThreeDButton>("SSCommand1");
        forms::Form child("Pct30Day", forms::FormKind::MdiChild);
        auto& field = child.add<forms::EditDouble>("fppct30day");
        field.set_bounds(0, 100);
        field.set_decimal_places(4);
        field.move(150, 300, 1200, 360);
        auto& close = child.add<forms::CommandButton>("Command1");
        close.set_caption("&Close");
        close.move(150, 900, 1200, 400);
        bool changed = false;
        double seen = -1;
        field.on_change = [&] { changed = true; };
        // Gives the field's value only if its change event has already come, else -1. A final 2.5
        // therefore proves both that the figure was taken and that this happened before the
        // command ran.
        auto look = [&] { seen = changed ? field.value() : -1; };
        child.on_unload = [&](bool&) { look(); };
        save_all.on_click = look;
        tool.on_click = look;
        // The button only unloads, so for the access key, as for the close box, the look is taken
        // in on_unload.
        close.on_click = [&] { child.unload(); };
        main.show();
        child.show();
        QCoreApplication::processEvents();
        auto* q = find<QLineEdit>(window_of(child), "fppct30day");
        ASSERT_NE(q, nullptr);
        ASSERT_TRUE(field.set_focus());
        QCoreApplication::processEvents();
        // The field must really have the keys, otherwise there would be no entry left open for the
        // commands to take.
        ASSERT_EQ(QApplication::focusWidget(), q);
        q->selectAll();
        for (const char* key : {"2", ".", "5"}) {
            QKeyEvent e(QEvent::KeyPress, key[0] == '.' ? Qt::Key_Period : Qt::Key_0 + (key[0] - '0'), Qt::NoModifier,
                        key);
            QApplication::sendEvent(q, &e);
        }
        ASSERT_EQ(q->text(), "2.5");
        ASSERT_FALSE(changed) << "typing alone is not an entry";
        switch (how) {
        case How::CloseBox: window_of(child)->close(); break;
        case How::MenuItem: {
            QMenu* menu = main_window()->menuBar()->actions()[0]->menu();
            emit menu->aboutToShow();
            menu->actions()[0]->trigger();
            break;
        }
        case How::ToolbarButton: find<QAbstractButton>(window_of(main), "SSCommand1")->click(); break;
        // animateClick presses the button at once and clicks it only on a timer, unlike click() in
        // the toolbar case, which acts before it returns.
        case How::AccessKey: find<QAbstractButton>(window_of(child), "Command1")->animateClick(); break;
        }
        // An access key's click lands when its button comes up again.
        QElapsedTimer waited;
        // Waits at most a second, and ends at once for the commands that have already set seen.
        waited.start();
        while (seen < 0 && waited.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(seen, 2.5);
        child.unload();
        main.unload();
        QCoreApplication::processEvents();
    }
}

TEST_F(QtForms, AWindowThatComesUpTakesTheTypingInItsFirstControl) {
    forms::Form main("main", forms::FormKind::MdiMain);
    forms::Form child("Pct30Day", forms::FormKind::MdiChild);
    auto& note = child.add<forms::TextBox>("Text1");
    // Added first but no tab stop, so it must be passed over in favour of the field with tab index
    // 0.
    note.set_tab_stop(false);
    auto& field = child.add<forms::EditDouble>("fppct30day");
    field.move(150, 300, 1200, 360);
    auto& save = child.add<forms::CommandButton>("Command2");
    save.move(150, 900, 1200, 400);
    field.set_tab_index(0);
    save.set_tab_index(1);
    main.show();
    QCoreApplication::processEvents();
    child.show();
    // Activation and focus changes can queue further events, so the loop is run several times.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(field.has_focus());
    EXPECT_EQ(QApplication::focusWidget(), widget_of(field));
    // Entered as Tab enters it: what is typed replaces the shown figure.
    auto* line = qobject_cast<QLineEdit*>(widget_of(field));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->selectedText(), line->text());
    // Without this the check above would also pass on an empty field, where both texts are "".
    EXPECT_FALSE(line->text().isEmpty());
}

TEST(QtFilter, OldFilterTurnsIntoQtFilter) {
    // The old form alternates description and pattern between bars. Qt wants the pattern in
    // brackets and ";;" between entries. A description that already ends in its pattern is kept as
    // it is, while "Reports" gets "(*.rpt *.out)" added, with blanks for the semicolons.
    EXPECT_EQ(qt_filter("Rich Text (*.rtf)|*.rtf|All (*.*)|*.*"), "Rich Text (*.rtf);;All (*.*)");
    EXPECT_EQ(qt_filter("Reports|*.rpt;*.out"), "Reports (*.rpt *.out)");
}

}  // namespace
}  // namespace tessaly::qtui
