/*
 * Drives the form, control, menu, timer and file-list classes from code and through user_ methods
 * that stand in for the mouse and keyboard. Handlers append to a log or a counter, and the test
 * compares it with the exact order and number of events. Forms, focus, the clock, mouse capture
 * and modal scripts meet in the shared app() and screen() objects, so the fixture resets them
 * around each test. Modal dialogs need their script registered before show_modal(), which plays it
 * in place of a waiting user.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/forms/leave_check.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

using namespace tessaly::forms;
using tessaly::dialogs::Answer;
using tessaly::dialogs::ScriptedUser;

namespace {

class Forms : public ::testing::Test {
protected:
    void SetUp() override { app().reset(); }
    // This runs after the test's local forms are gone. The drive table is put back by a call of
    // its own, so that folders named by one test do not reach the next.
    void TearDown() override {
        app().reset();
        set_drives({DriveInfo{}});
    }
};

// ---- event firing rules of the old runtime ----

TEST_F(Forms, SettingListIndexFiresClickOncePerChange) {
    Form f("Dlg", FormKind::Dialog);
    auto& list = f.add<ListBox>("List1");
    auto& combo = f.add<ComboBox>("Combo1");
    // In this style set_text() chooses an existing item, ignoring case, so "BETA" finds "beta" and
    // an unknown text throws.
    combo.set_style(ComboStyle::DropDownList);
    std::vector<std::string> log;
    list.on_click = [&] { log.push_back("list " + list.text()); };
    combo.on_click = [&] { log.push_back("combo " + combo.text()); };
    // The casts give both pointers one type, without which the braced list could not be looped
    // over.
    for (auto* l : {static_cast<ListControl*>(&list), static_cast<ListControl*>(&combo)}) {
        l->add_item("alpha");
        l->add_item("beta");
    }
    list.set_list_index(1);
    list.set_list_index(1);   // same item: no second Click
    list.set_list_index(-1);  // clearing the choice is silent
    combo.set_list_index(0);
    combo.set_text("BETA");   // a drop-down list selects the item by its text
    EXPECT_EQ(log, (std::vector<std::string>{"list beta", "combo alpha", "combo beta"}));
    // With two items the valid indexes are 0 and 1, and -1 for no choice; 2 is the first one
    // refused.
    EXPECT_THROW(list.set_list_index(2), std::out_of_range);
    EXPECT_THROW(combo.set_text("gamma"), std::invalid_argument);
}

TEST_F(Forms, RemovingTheChosenItemClearsTheChoiceAndShiftsLaterOnes) {
    Form f("Dlg", FormKind::Dialog);
    auto& list = f.add<ListBox>("List1");
    for (auto* s : {"a", "b", "c"}) list.add_item(s);
    // The choice follows the item, not the number. "c" goes from 2 to 1 when "a" is removed, and
    // back to 2 when "first" is put in front; removing "c" itself leaves -1 and an empty text.
    list.set_list_index(2);
    list.remove_item(0);
    EXPECT_EQ(list.list_index(), 1);
    EXPECT_EQ(list.text(), "c");
    list.add_item("first", 0);
    EXPECT_EQ(list.list_index(), 2);
    list.remove_item(2);
    EXPECT_EQ(list.list_index(), -1);
    EXPECT_EQ(list.text(), "");
}

TEST_F(Forms, SortedListPutsNewItemsInPlaceWithoutRegardToCase) {
    Form f("Dlg", FormKind::Dialog);
    auto& list = f.add<ListBox>("List1");
    list.set_sorted(true);
    for (auto* s : {"Delta", "alpha", "Charlie", "bravo"}) list.add_item(s);
    std::vector<std::string> got;
    for (int i = 0; i < list.list_count(); ++i) got.push_back(list.list(i));
    EXPECT_EQ(got, (std::vector<std::string>{"alpha", "bravo", "Charlie", "Delta"}));
    list.add_item("Bravo");
    // The list holds alpha, bravo, Charlie, Delta, so "Bravo" equals the item at 1 and lands at 2.
    // new_index() tells the caller where sorting put it.
    EXPECT_EQ(list.new_index(), 2);  // after the equal one already there
}

TEST_F(Forms, OptionValueFiresClickAndClearsOnlyItsOwnContainer) {
    Form f("Dlg", FormKind::Dialog);
    auto& frame = f.add<Frame>("Frame1");
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        auto& o = f.add_indexed<OptionButton>("Option1", i);
        o.set_container(&frame);
        // The index is captured by value because the loop variable is gone by the time a click
        // comes.
        o.on_click = [&log, i] { log.push_back("Option1(" + std::to_string(i) + ")"); };
    }
    auto& outside = f.add<OptionButton>("Option2");
    // This button sits on the form itself, not in the frame, and no handler is attached to it. Its
    // choice must survive the choices made inside the frame.
    outside.set_value(true);
    auto opts = f.array<OptionButton>("Option1");
    ASSERT_EQ(opts.size(), 3u);
    opts[1]->set_value(true);
    opts[2]->set_value(true);
    opts[2]->set_value(true);  // code setting it again still clicks
    opts[2]->user_click();     // the user clicking the chosen one does not
    // Clearing button 1 as a result of choosing button 2 is silent, so the log holds just the
    // three settings made by code.
    EXPECT_EQ(log, (std::vector<std::string>{"Option1(1)", "Option1(2)", "Option1(2)"}));
    EXPECT_FALSE(opts[1]->value());
    EXPECT_TRUE(opts[2]->value());
    EXPECT_TRUE(outside.value()) << "another container keeps its own choice";
}

TEST_F(Forms, TextChangeFiresOnCodeAndTyping_MaxLengthBindsOnlyTheUser) {
    Form f("Dlg", FormKind::Dialog);
    auto& t = f.add<TextBox>("Text1");
    int changes = 0;
    t.on_change = [&] { ++changes; };
    t.set_max_length(5);
    t.set_text("abc");
    t.set_text("abc");  // unchanged: no event
    EXPECT_EQ(changes, 1);
    // The caret goes behind "abc" so that typing appends to it.
    t.set_sel_start(3);
    // Two of the five places are free, so "de" is taken and "fg" is dropped; the return value is
    // what was accepted. Change fires once per character, which takes the count from 1 to 3.
    EXPECT_EQ(t.user_type("defg"), "de");
    EXPECT_EQ(t.text(), "abcde");
    EXPECT_EQ(changes, 3);
    t.set_text("longer than five");
    EXPECT_EQ(t.text(), "longer than five");
    // Locking stops typing even though the text stays readable and was set by code just before.
    t.set_locked(true);
    t.user_type("x");
    EXPECT_EQ(t.text(), "longer than five");
}

TEST_F(Forms, KeyPressCanRefuseOrChangeTypedCharacters) {
    Form f("Dlg", FormKind::Dialog);
    auto& t = f.add<TextBox>("Text1");
    // The file-name box refuses characters a file name cannot hold, and the
    // upper-casing box changes them.
    t.on_key_press = [](int& k) {
        // Setting the code to 0 drops the character, and taking 32 from a lower-case ASCII letter
        // gives its capital. So "ab\c:d*" arrives as "ABCD".
        if (k == '\\' || k == ':' || k == '*') k = 0;
        else if (k >= 'a' && k <= 'z') k -= 32;
    };
    t.user_type("ab\\c:d*");
    EXPECT_EQ(t.text(), "ABCD");
    // Each backspace removes the character before the caret, and the handler lets it through
    // unchanged.
    t.user_type("\b\b");
    EXPECT_EQ(t.text(), "AB");
}

TEST_F(Forms, SelectionReplacementAndMultiLineEnter) {
    Form f("Dlg", FormKind::Dialog);
    auto& t = f.add<TextBox>("Text1");
    t.set_text("pdf1.pdf");
    t.set_sel_start(0);
    t.set_sel_length(4);
    EXPECT_EQ(t.sel_text(), "pdf1");
    // The first typed character replaces the selected "pdf1" and the others follow it, which
    // leaves the caret at 6, in front of ".pdf".
    t.user_type("report");
    EXPECT_EQ(t.text(), "report.pdf");
    EXPECT_EQ(t.sel_start(), 6);
    // From the caret at 6 in a text of 10 characters, at most 4 can be selected.
    t.set_sel_length(99);  // clamps to the text
    EXPECT_EQ(t.sel_length(), 4);
    t.user_type("\n");
    EXPECT_EQ(t.text(), "report.pdf") << "a single-line box drops Enter and keeps the selection";
    EXPECT_EQ(t.sel_text(), ".pdf");
    auto& m = f.add<TextBox>("Text2");
    m.set_multi_line(true);
    m.user_type("a\nb");
    // In a multi-line box Enter is stored as a carriage return and a line feed, so code that
    // splits the text must expect both.
    EXPECT_EQ(m.text(), "a\r\nb");
}

TEST_F(Forms, CheckBoxAndScrollBarValueFireTheirEvents) {
    Form f("Dlg", FormKind::Dialog);
    auto& c = f.add<CheckBox>("Check1");
    auto& v = f.add<VScrollBar>("Vscroll1");
    int clicks = 0, changes = 0, scrolls = 0;
    c.on_click = [&] { ++clicks; };
    v.on_change = [&] { ++changes; };
    v.on_scroll = [&] { ++scrolls; };
    c.set_value(1);
    c.set_value(1);
    c.user_click();
    // The first set_value(1) and the user's click count; the repeated set_value(1) does not. This
    // differs from option buttons, where setting the same value again still fires.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(c.value(), 0);
    EXPECT_THROW(c.set_value(3), std::out_of_range);
    v.set_small_change(100);
    v.set_large_change(1000);
    v.user_line(+1);
    v.user_page(+1);
    // The value goes 0, 100, 1100 and then stops at 32767, which makes three changes. Dragging is
    // the one move of the three that also fires scroll. Code that sets a value out of range gets
    // an exception instead of a clamp.
    v.user_drag_to(40000);  // the thumb stops at the end
    EXPECT_EQ(v.value(), 32767);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(scrolls, 1);
    EXPECT_THROW(v.set_value(-1), std::out_of_range);
}

// ---- edit fields ----

TEST_F(Forms, NumberFieldsRefuseTextAndOutOfBoundsEntries) {
    Form f("Dlg", FormKind::Dialog);
    auto& d = f.add_indexed<EditDouble>("G_rate", 0);
    d.set_bounds(-100, 100);
    d.set_decimal_places(2);
    auto& l = f.add<EditLong>("fpLongInteger1");
    l.set_bounds(0, 999);
    int invalid = 0;
    d.on_invalid = [&] { ++invalid; };
    l.on_invalid = [&] { ++invalid; };
    struct Case {
        const char* text;
        bool ok;
    };
    // "0x10" and "nan" are here because the C library's number parser takes both, and NaN also
    // slips through plain bound comparisons, which are false for it. The field must refuse them by
    // itself.
    const Case doubles[] = {{"12.345", true}, {"abc", false}, {"100.01", false}, {"-100", true},
                            {"", false},      {"1e2", true},  {"0x10", false},   {"nan", false}};
    for (const auto& c : doubles) {
        SCOPED_TRACE(c.text);
        double before = d.value();
        EXPECT_EQ(d.user_enter(c.text), c.ok);
        if (!c.ok) {
            // A refused entry leaves the previous value in place, so the field does not fall back
            // to zero or to the nearest bound.
            EXPECT_EQ(d.value(), before);
        }
    }
    // The last accepted entry was "1e2", shown with the two decimal places set above.
    EXPECT_EQ(d.text(), "100.00");
    const Case longs[] = {{"999", true}, {"1000", false}, {"-1", false}, {"1.5", false}, {"12", true}};
    for (const auto& c : longs) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(l.user_enter(c.text), c.ok);
    }
    EXPECT_EQ(l.value(), 12);
    // Five of the double entries and three of the long ones are refused, and each refusal fires
    // on_invalid once.
    EXPECT_EQ(invalid, 8);
}

TEST_F(Forms, DateFieldKeepsValidDatesWithinBounds) {
    Form f("Dlg", FormKind::Dialog);
    auto& d = f.add<EditDate>("fpDateTime1");
    int changes = 0;
    d.on_change = [&] { ++changes; };
    EXPECT_TRUE(d.set_date(2024, 2, 29));
    // 2023 is not a leap year, so the date is refused by the return value and the field keeps 29
    // February 2024.
    EXPECT_FALSE(d.set_date(2023, 2, 29));
    EXPECT_FALSE(d.user_enter("13/01/2024"));
    EXPECT_TRUE(d.user_enter("3/31/2024"));
    EXPECT_EQ(d.text(), "03/31/2024");
    EXPECT_EQ(d.year(), 2024);
    EXPECT_EQ(d.month(), 3);
    EXPECT_EQ(d.day(), 31);
    // Bounds are written as yyyymmdd numbers and include both ends: the last day of 2069 is
    // accepted, while the same day in 2070 is refused.
    d.set_bounds(19700101, 20691231);
    // Digits without slashes are read as month, day and year, so this is 12/31/2070.
    EXPECT_FALSE(d.user_enter("12312070"));
    EXPECT_TRUE(d.user_enter("12312069"));
    EXPECT_EQ(d.yyyymmdd(), 20691231);
    // The three accepted dates fire a change; the refused ones do not.
    EXPECT_EQ(changes, 3);
}

TEST_F(Forms, BooleanFieldsOfOneGroupAreOneChoice) {
    Form f("Dlg", FormKind::Dialog);
    auto& imm = f.add<EditBoolean>("fpBoolean1");
    auto& ramp = f.add<EditBoolean>("fpBoolean2");
    auto& line = f.add<EditBoolean>("fpBoolean6");
    imm.set_group(1);
    ramp.set_group(1);
    // This field is given no group, so a click simply turns it on or off, and its display text
    // follows the value.
    line.set_texts("Line 55 Activated", "Line 55 Off");
    imm.set_value(true);
    // Turning on one member of group 1 turns the other off, without code having to clear it.
    ramp.user_click();
    EXPECT_FALSE(imm.value());
    EXPECT_TRUE(ramp.value());
    ramp.user_click();  // a grouped field is not turned off by clicking it
    EXPECT_TRUE(ramp.value());
    EXPECT_EQ(line.display_text(), "Line 55 Off");
    line.user_click();
    EXPECT_EQ(line.display_text(), "Line 55 Activated");
}

// ---- forms, focus, unload ----

TEST_F(Forms, FocusMovesWithLostBeforeGotAndFollowsTabOrder) {
    Form f("Dlg", FormKind::Dialog);
    f.show();
    std::vector<std::string> log;
    auto& a = f.add<TextBox>("Text1");
    auto& hidden = f.add<TextBox>("Text2");
    auto& b = f.add<CommandButton>("Command1");
    auto& lbl = f.add<Label>("Label1");
    a.set_tab_index(0);
    hidden.set_tab_index(1);
    b.set_tab_index(2);
    // Hidden controls keep their place in the tab order but cannot take the focus, by Tab or by
    // set_focus().
    hidden.set_visible(false);
    for (Control* c : std::vector<Control*>{&a, &hidden, &b}) {
        c->on_got_focus = [&log, c] { log.push_back("got " + c->name()); };
        c->on_lost_focus = [&log, c] { log.push_back("lost " + c->name()); };
    }
    EXPECT_TRUE(a.set_focus());
    f.user_tab();
    EXPECT_EQ(f.active_control(), &b) << "the hidden box is skipped";
    f.user_tab();
    EXPECT_EQ(f.active_control(), &a) << "the order wraps round";
    EXPECT_FALSE(hidden.set_focus());
    EXPECT_FALSE(lbl.set_focus());
    // Refused set_focus() calls leave no trace here: the focused control gets no LostFocus when
    // the target cannot take the focus.
    EXPECT_EQ(log, (std::vector<std::string>{"got Text1", "lost Text1", "got Command1", "lost Command1",
                                             "got Text1"}));
}

// A leave check that says no keeps the focus where it is, with no LostFocus
// or GotFocus; once it says yes the focus moves; a form that is going asks
// nothing.
TEST_F(Forms, ALeaveCheckKeepsTheFocusUntilItPasses) {
    Form f("Dlg", FormKind::Dialog);
    f.show();
    std::vector<std::string> log;
    auto& field = f.add<EditLong>("rampmonths");
    auto& next = f.add<TextBox>("Text1");
    field.set_tab_index(0);
    next.set_tab_index(1);
    for (Control* c : std::vector<Control*>{&field, &next}) {
        c->on_got_focus = [&log, c] { log.push_back("got " + c->name()); };
        c->on_lost_focus = [&log, c] { log.push_back("lost " + c->name()); };
    }
    int asked = 0;
    // The check returns true to let the focus go. With the limit at 24, a value of 25 holds it and
    // 24 releases it.
    set_leave_check(field, [&] {
        ++asked;
        return field.value() <= 24;
    });
    ASSERT_TRUE(field.set_focus());
    field.set_value(25);
    f.user_tab();
    EXPECT_FALSE(next.set_focus());
    EXPECT_EQ(f.active_control(), &field);
    // Tab and set_focus() both go through the check, so each refused attempt asks once.
    EXPECT_EQ(asked, 2);
    field.set_value(24);
    f.user_tab();
    EXPECT_EQ(f.active_control(), &next);
    EXPECT_EQ(log, (std::vector<std::string>{"got rampmonths", "lost rampmonths", "got Text1"}));

    ASSERT_TRUE(field.set_focus());
    field.set_value(30);
    // The handler tries to move the focus while the form is unloading. With 30 in the field the
    // check would say no, so a count of zero shows that it was not consulted.
    f.on_unload = [&](bool&) { next.set_focus(); };
    asked = 0;
    EXPECT_TRUE(f.unload());
    EXPECT_EQ(asked, 0);
}

// Alt and a key: buttons and check boxes act, a label hands the focus to the
// next control after it in tab order that can take it (never round to the
// start), and a key no visible, enabled caption marks is left to the menus.
TEST_F(Forms, AccessKeysActOnTheControlWhoseCaptionMarksThem) {
    Form f("Dlg", FormKind::Dialog);
    f.show();
    auto& open = f.add<CommandButton>("Open");
    auto& before = f.add<TextBox>("Before");
    auto& label = f.add<Label>("NameLabel");
    auto& disabled = f.add<TextBox>("Disabled");
    auto& name = f.add<TextBox>("Name");
    auto& other = f.add<TextBox>("Other");
    auto& keep = f.add<CheckBox>("Keep");
    auto& plain = f.add<Label>("Plain");
    auto& last = f.add<Label>("Last");
    open.set_caption("&Open");
    label.set_caption("&Name:");
    keep.set_caption("&Keep");
    plain.set_caption("&Plain");
    // Without mnemonics the ampersand is plain text, so Alt+P finds no owner and both calls report
    // false.
    plain.set_use_mnemonic(false);
    last.set_caption("&Zeta");
    before.set_tab_index(0);
    label.set_tab_index(1);
    // These three share index 2 on purpose, so that the order in which they were made has to
    // decide between them.
    for (Control* c : std::vector<Control*>{&disabled, &name, &other}) c->set_tab_index(2);
    keep.set_tab_index(3);
    last.set_tab_index(9);
    disabled.set_enabled(false);
    int clicks = 0;
    open.on_click = [&] { ++clicks; };

    // The key is matched without regard to case: 'o' finds "&Open". The button takes the focus as
    // well as the click.
    EXPECT_TRUE(f.user_access_key('o'));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.active_control(), &open);
    EXPECT_TRUE(f.user_access_key('N'));
    EXPECT_EQ(f.active_control(), &name) << "the disabled box is passed over, equal indexes go in the order made";
    EXPECT_TRUE(f.user_access_key('K'));
    EXPECT_EQ(keep.value(), 1);
    EXPECT_EQ(f.active_control(), &keep);
    // The key counts as handled because a label marks it, although the focus has nowhere to go. A
    // false result would pass it on to the menus.
    EXPECT_TRUE(f.user_access_key('z'));
    EXPECT_EQ(f.active_control(), &keep) << "nothing follows the last label";
    EXPECT_FALSE(f.has_access_key('P')) << "a label without mnemonics marks no key";
    EXPECT_FALSE(f.user_access_key('P'));
    // A hidden control gives up its access key, so the click count must stay at 1.
    open.set_visible(false);
    EXPECT_FALSE(f.user_access_key('O'));
    EXPECT_EQ(clicks, 1);
}

// "&Clear All Rows" and "&Close" on one holdings screen: Alt+C must press
// neither, only take the focus from one to the next, as the desktop does.
TEST_F(Forms, AccessKeyOfSeveralControls_MovesTheFocusOnAndPressesNothing) {
    Form f("Fixed_Rate_Bonds", FormKind::Dialog);
    f.show();
    auto& field = f.add<TextBox>("Text1");
    auto& clear = f.add<CommandButton>("Command5");
    auto& close = f.add<CommandButton>("Command1");
    auto& caps = f.add<CheckBox>("Check1");
    clear.set_caption("&Clear All Rows");
    close.set_caption("&Close");
    caps.set_caption("&Caps");
    field.set_tab_index(0);
    clear.set_tab_index(1);
    close.set_tab_index(2);
    caps.set_tab_index(3);
    int clears = 0, closes = 0;
    clear.on_click = [&] { ++clears; };
    close.on_click = [&] { ++closes; };
    ASSERT_TRUE(field.set_focus());

    std::vector<std::string> seen;
    // Starting from Text1, the focus goes to Command5, Command1 and Check1, then wraps round to
    // Command5. Four rounds are needed to see the wrap.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(f.user_access_key('c'));
        seen.push_back(f.active_control()->name());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Command5", "Command1", "Check1", "Command5"}));
    EXPECT_EQ(clears, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(caps.value(), 0) << "an ambiguous key ticks no box either";

    // Once the other owners are gone the key is the button's alone again.
    caps.set_visible(false);
    // Hiding one owner and disabling the other both count as taking it out, which leaves a single
    // button, and that one is pressed again.
    close.set_enabled(false);
    EXPECT_TRUE(f.user_access_key('C'));
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(closes, 0);
}

TEST_F(Forms, UnloadCancelKeepsTheFormLoaded) {
    Form f("Financial_data", FormKind::Dialog);
    int loads = 0;
    f.on_load = [&] { ++loads; };
    bool refuse = true;
    std::vector<UnloadMode> modes;
    // The handler refuses by setting the flag it gets by reference; the mode tells who asked, the
    // user's close or the program's own unload.
    f.on_query_unload = [&](bool& cancel, UnloadMode m) {
        modes.push_back(m);
        cancel = refuse;
    };
    f.show();
    // Showing a form that is already loaded does not run on_load again.
    f.show();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(f.user_close());
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(f.visible());
    refuse = false;
    EXPECT_TRUE(f.unload());
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(modes, (std::vector<UnloadMode>{UnloadMode::ControlMenu, UnloadMode::Code}));
    f.show();
    EXPECT_EQ(loads, 2) << "showing an unloaded form loads it again";
}

TEST_F(Forms, UnloadHandlerCanCancelToo_AndSaveQuestionGoesThroughTheScriptedUser) {
    ScriptedUser user;
    user.install();
    // The matching rule is used up by the first box. The second unload shows the same question and
    // therefore gets the queued No, which lets the form go.
    user.answer_when("before closing the screen?", Answer::Cancel).answer(Answer::No);
    Form f("Financial_data", FormKind::Dialog);
    f.on_unload = [&](bool& cancel) {
        auto a = tessaly::dialogs::msgbox("Do you wish to save the changes in Part 4 before closing the screen?",
                                          tessaly::dialogs::Buttons::YesNoCancel);
        cancel = a == Answer::Cancel;
    };
    f.show();
    EXPECT_FALSE(f.unload());
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(f.unload());
    EXPECT_EQ(user.boxes().size(), 2u);
    EXPECT_TRUE(user.unexpected().empty());
}

TEST_F(Forms, MdiChildrenShowAgainBringsToFrontAndChildMenuReplacesMain) {
    Form main("main", FormKind::MdiMain);
    main.menu().add("filemenu", "&File");
    // This child has no menu of its own, while the next one does, so bringing them to the front in
    // turn switches the main window's bar.
    Form a("Fixed_Rate_Bonds", FormKind::MdiChild);
    a.set_link_topic("Fixed_Rate_Bonds");
    Form b("TextControl", FormKind::MdiChild);
    b.menu().add("viewer_file", "&File");
    std::vector<std::string> log;
    for (Form* f : {&a, &b}) {
        f->on_activate = [&log, f] { log.push_back("activate " + f->name()); };
        f->on_deactivate = [&log, f] { log.push_back("deactivate " + f->name()); };
    }
    main.show();
    EXPECT_EQ(main.active_child(), nullptr);
    a.show();
    b.show();
    EXPECT_EQ(main.active_child(), &b);
    EXPECT_EQ(&main.effective_menu(), &b.menu());
    // Both children are loaded already, so this only changes which is in front: the old one is
    // deactivated before the new one is activated.
    a.show();
    EXPECT_EQ(main.active_child(), &a);
    EXPECT_EQ(&main.effective_menu(), &main.menu()) << "a child without menus keeps the main bar";
    EXPECT_EQ(screen().active_form(), &a);
    EXPECT_EQ(screen().active_form()->link_topic(), "Fixed_Rate_Bonds");
    a.unload();
    EXPECT_EQ(main.active_child(), &b);
    EXPECT_EQ(log, (std::vector<std::string>{"activate Fixed_Rate_Bonds", "deactivate Fixed_Rate_Bonds",
                                             "activate TextControl", "deactivate TextControl",
                                             "activate Fixed_Rate_Bonds", "deactivate Fixed_Rate_Bonds",
                                             "activate TextControl"}));
}

// A window knows the one that opened it: the newest dialog, else the child
// in front, else the main window. When it goes while in front, that owner
// comes back to the front, not the child opened first; a dialog that goes
// brings back its child even when another took the front meanwhile.
TEST_F(Forms, AWindowThatGoesHandsTheFrontBackToTheOneThatOpenedIt) {
    Form main("main", FormKind::MdiMain);
    Form part1("Part1", FormKind::MdiChild), part5("Part5", FormKind::MdiChild);
    Form transfer("Transfer", FormKind::MdiChild), chart("Chart", FormKind::MdiChild);
    Form box("Box", FormKind::Dialog), inner("Inner", FormKind::Dialog);
    main.show();
    part1.show();
    EXPECT_EQ(part1.owner(), &main);
    part5.show();
    transfer.show();
    EXPECT_EQ(transfer.owner(), &part5);
    part1.show();  // the user clicks Part 1 meanwhile
    // Showing a window that is still loaded keeps its first owner. Otherwise Part 1, in front at
    // this moment, would become the owner and get the front back.
    transfer.show();
    transfer.unload();
    EXPECT_EQ(main.active_child(), &part5) << "the transfer's own window, not the one clicked in between";

    // A child opened from a child that stays open: its window comes back.
    transfer.show();
    chart.show();
    EXPECT_EQ(chart.owner(), &transfer);
    chart.hide();
    EXPECT_EQ(main.active_child(), &transfer);

    // Going while behind another changes nothing in front.
    chart.show();
    part1.show();
    chart.hide();
    EXPECT_EQ(main.active_child(), &part1);

    // Dialogs: one opened over a dialog is owned by it.
    int part5_activated = 0;
    part5.on_activate = [&] { ++part5_activated; };
    part5.show();
    // The count starts again after part5.show(), which has just fired the event itself. The 1
    // expected below then stands for the return from the dialog alone.
    part5_activated = 0;
    box.show();
    EXPECT_EQ(box.owner(), &part5);
    inner.show();
    EXPECT_EQ(inner.owner(), &box);
    inner.unload();
    part1.show();
    box.unload();
    EXPECT_EQ(main.active_child(), &part5) << "the dialog's child comes back";
    EXPECT_EQ(part5_activated, 1);

    // An owner that goes for good is no one's owner any more.
    {
        // The inner block destroys this form while the chart is still open. The chart's owner must
        // then read as null and not point at a dead object.
        Form gone("Gone", FormKind::MdiChild);
        gone.show();
        chart.show();
        EXPECT_EQ(chart.owner(), &gone);
    }
    EXPECT_EQ(chart.owner(), nullptr);
    chart.hide();
}

TEST_F(Forms, ClosingTheMainWindowAsksEveryChildAndStopsAtACancel) {
    Form main("main", FormKind::MdiMain);
    Form a("Financial_data", FormKind::MdiChild);
    Form b("Seasonality_modes", FormKind::MdiChild);
    std::vector<std::string> log;
    bool b_refuses = true;
    a.on_query_unload = [&](bool&, UnloadMode m) {
        // The enum is written as its number; 4 is the mode a child sees when the main window is
        // closing.
        log.push_back("query a " + std::to_string(static_cast<int>(m)));
    };
    b.on_query_unload = [&](bool& cancel, UnloadMode) {
        log.push_back("query b");
        cancel = b_refuses;
    };
    a.on_unload = [&](bool&) { log.push_back("unload a"); };
    main.show();
    a.show();
    b.show();
    EXPECT_FALSE(main.user_close());
    EXPECT_TRUE(a.loaded());
    EXPECT_TRUE(main.loaded());
    b_refuses = false;
    EXPECT_TRUE(main.user_close());
    EXPECT_FALSE(a.loaded());
    EXPECT_FALSE(b.loaded());
    // Every child is asked before one is unloaded. That is why the first attempt, refused by the
    // second child, leaves no "unload a", and why the second attempt asks both again.
    EXPECT_EQ(log, (std::vector<std::string>{"query a 4", "query b", "query a 4", "query b", "unload a"}));
}

TEST_F(Forms, NoMaximiseFlagRefusesMaximisedState) {
    Form f("Stepup", FormKind::MdiChild);
    f.set_max_button(false);
    // The request is dropped without an exception, and the state stays Normal.
    f.set_window_state(WindowState::Maximized);
    EXPECT_EQ(f.window_state(), WindowState::Normal);
}

TEST_F(Forms, ModalFormRunsTheScriptAndUnscriptedOneIsReported) {
    Form dlg("NewScenario", FormKind::Dialog);
    auto& name = dlg.add<TextBox>("Text1");
    auto& ok = dlg.add<CommandButton>("Command1");
    std::string created;
    ok.on_click = [&] {
        created = name.text();
        dlg.unload();
    };
    // The script runs inside show_modal() and must unload the dialog, here through the button's
    // handler. It is used once, so none is pending afterwards.
    app().script_modal("NewScenario", [](Form& f) {
        f.get<TextBox>("Text1").user_type("Budget 2025");
        f.get<CommandButton>("Command1").user_click();
    });
    dlg.show_modal();
    EXPECT_EQ(created, "Budget 2025");
    EXPECT_FALSE(dlg.loaded());
    EXPECT_EQ(app().pending_modal_scripts(), 0u);

    std::vector<std::string> unexpected;
    app().on_unexpected([&](const std::string& w) { unexpected.push_back(w); });
    // With no script left the call reports the form's name and returns with the dialog closed, so
    // a test cannot hang waiting for a user.
    dlg.show_modal();
    ASSERT_EQ(unexpected.size(), 1u);
    EXPECT_NE(unexpected[0].find("NewScenario"), std::string::npos);
    EXPECT_FALSE(dlg.visible());
    // The handler refers to a local vector, so it is removed before that vector goes out of scope.
    app().on_unexpected(nullptr);
}

// ---- menus ----

TEST_F(Forms, MenuCaptionsShowAmpersandsAndAccessKeys) {
    struct Case {
        const char* caption;
        const char* shown;
        char key;
    };
    // A doubled ampersand shows as one and marks no key, and a single one is dropped and marks the
    // letter after it. In "&&Tax && &Valuation" that leaves V; a key of 0 means that none is
    // marked.
    const Case cases[] = {
        {"&File", "File", 'F'},
        {"1 - Investments && Member Business Loans", "1 - Investments & Member Business Loans", 0},
        {"C&Reate", "CReate", 'R'},
        {"&&Tax && &Valuation", "&Tax & Valuation", 'V'},
        {"&Analyze ", "Analyze ", 'A'},
    };
    MenuBar bar;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        MenuItem& m = bar.add("m", c.caption);
        EXPECT_EQ(m.display_caption(), c.shown);
        EXPECT_EQ(m.access_key(), c.key);
    }
}

TEST_F(Forms, TopLevelMenuFiresClickWhenOpenedAndHiddenOrDisabledItemsDoNothing) {
    MenuBar bar;
    std::vector<std::string> log;
    auto& results = bar.add("present_results", "&Present Results");
    results.on_click = [&] { log.push_back("present_results"); };
    auto& reports = results.add("print_reports", "Print Reports");
    reports.on_click = [&] { log.push_back("print_reports"); };
    auto& graphs = results.add("display_graphs", "Display/Print Graphs");
    auto& pie = graphs.add("display_finance_pie", "Financial Statement Pie Charts");
    pie.on_click = [&] { log.push_back("pie"); };
    results.add_separator();

    // The path is given by shown captions, without ampersands. Opening the top menu fires its own
    // click first, and then the chosen item fires.
    EXPECT_TRUE(bar.user_choose({"Present Results", "Print Reports"}));
    graphs.set_enabled(false);
    // The choice fails, yet the top menu was opened on the way. That is why "present_results" is
    // logged for both failed attempts.
    EXPECT_FALSE(bar.user_choose({"Present Results", "Display/Print Graphs", "Financial Statement Pie Charts"}));
    EXPECT_FALSE(pie.user_click()) << "a disabled parent disables the item";
    graphs.set_enabled(true);
    pie.set_visible(false);
    EXPECT_FALSE(bar.user_choose({"Present Results", "Display/Print Graphs", "Financial Statement Pie Charts"}));
    EXPECT_EQ(log, (std::vector<std::string>{"present_results", "print_reports", "present_results",
                                             "present_results"}));
    EXPECT_EQ(bar.find("display_finance_pie"), &pie);
    // find() answers an unknown name with null, for callers that can go on without the item, while
    // item() throws.
    EXPECT_EQ(bar.find("nothing"), nullptr);
    EXPECT_THROW(bar.item("nothing"), std::out_of_range);
}

// ---- timers, screen, pointer, capture ----

TEST_F(Forms, TimersFireOnTheClockInOrderAndStopWhenDisabled) {
    Form main("main", FormKind::MdiMain);
    auto& splash = main.add<Timer>("TmrSplash");
    auto& help = main.add<Timer>("tmrHelp");
    std::vector<std::string> log;
    splash.set_interval(15000);
    help.set_interval(500);
    splash.on_timer = [&] {
        log.push_back("splash " + std::to_string(app().now_ms()));
        splash.set_enabled(false);
    };
    help.on_timer = [&] { log.push_back("help " + std::to_string(app().now_ms())); };
    app().advance(1000);
    EXPECT_TRUE(log.empty()) << "timers start disabled";
    // The intervals count from here, at 1000 ms, not from when they were set. Help is due at 1500
    // and 2000, and the splash at 16000.
    splash.set_enabled(true);
    help.set_enabled(true);
    app().advance(1200);
    help.set_enabled(false);
    // The clock moves to 22200 in one call, yet the handler sees 16000, because it runs with the
    // time at which the timer was due.
    app().advance(20000);
    EXPECT_EQ(log, (std::vector<std::string>{"help 1500", "help 2000", "splash 16000"}));
}

TEST_F(Forms, ScreenPointerBeepAndCaptureAreObservable) {
    screen().set_size(12000, 9000);
    EXPECT_EQ(screen().width(), 12000);
    screen().set_mouse_pointer(MousePointer::Hourglass);
    EXPECT_EQ(screen().mouse_pointer(), MousePointer::Hourglass);
    beep();
    beep();
    EXPECT_EQ(app().beeps(), 2);

    Form main("main", FormKind::MdiMain);
    auto& bar = main.add<PictureBox>("Picture1");
    auto& print = main.add<ThreeDButton>("print_icon");
    auto& exit = main.add<ThreeDButton>("exit_icon");
    for (auto* b : {&print, &exit}) b->set_container(&bar);
    print.move(600, 0, 600, 600);
    exit.move(1800, 0, 600, 600);
    std::vector<std::pair<double, double>> moves;
    print.on_mouse_move = [&](int, int, double x, double y) { moves.emplace_back(x, y); };
    print.user_mouse_move(100, 50);
    app().set_capture(&print);
    // The exit button starts at 1800 and the captured one at 600, so the point is 1800 + 10 - 600
    // = 1210 across. The event goes to the capturing button, not to the one under the pointer.
    exit.user_mouse_move(10, 20);  // the pointer went on to the exit button
    app().release_capture();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1], (std::pair<double, double>{1210, 20})) << "relative to the captured button";
}

// A toolbar button keeps the mouse while its balloon may show; a modal window
// opened by its click takes the mouse, or its buttons would never get a click.
TEST_F(Forms, AModalWindowTakesTheMouseFromACapturedControl) {
    Form main("main", FormKind::MdiMain);
    auto& print = main.add<ThreeDButton>("print_icon");
    app().set_capture(&print);
    Form dialog("SelectPrinter", FormKind::Dialog);
    // Starts as the button, not null, so the test cannot pass if the script never runs.
    Control* captured_while_open = &print;
    app().script_modal("SelectPrinter", [&](Form& f) {
        captured_while_open = app().capture();
        f.unload();
    });
    dialog.show_modal();
    EXPECT_EQ(captured_while_open, nullptr);
    // The capture is not given back when the dialog closes; the control has to ask for it again.
    EXPECT_EQ(app().capture(), nullptr);
}

TEST_F(Forms, PictureBoxPrintsAndMeasuresThroughTheMeasurer) {
    struct Fixed : TextMeasurer {
        // A fixed 100 per character makes the widths predictable: "Exit Program " has 13
        // characters, counting the space, and measures 1300.
        int width_twips(const Font&, const std::string& t) const override { return 100 * static_cast<int>(t.size()); }
        int height_twips(const Font&, const std::string&) const override { return 195; }
    } fixed;
    app().set_text_measurer(&fixed);
    Form main("main", FormKind::MdiMain);
    auto& balloon = main.add<PictureBox>("pctHelpBalloon");
    EXPECT_EQ(balloon.text_width("Exit Program "), 1300);
    balloon.print("Exit Program");
    balloon.print("second");
    ASSERT_EQ(balloon.printed().size(), 2u);
    // The second line starts one text height below the first, and 195 is the height the measurer
    // gives.
    EXPECT_EQ(balloon.printed()[1].y, 195);
    balloon.cls();
    EXPECT_TRUE(balloon.printed().empty());
    // The measurer is a local object, so the shared pointer to it must be cleared before the test
    // ends.
    app().set_text_measurer(nullptr);
}

TEST_F(Forms, AutoSizePictureBoxTakesTheBitmapSize) {
    tessaly::test::TempDir dir;
    // A 40 x 30 bitmap header: width and height at bytes 18 and 22.
    std::string bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The 40 at byte 14 is the size of the information header, not the width, which happens to be
    // 40 as well.
    bmp[14] = 40;
    bmp[18] = 40;
    bmp[22] = 30;
    dir.write("vorsk102.bmp", bmp);
    Form about("About", FormKind::MdiChild);
    auto& pic = about.add<PictureBox>("Picture1");
    pic.set_auto_size(true);
    pic.set_picture(load_picture((dir / "vorsk102.bmp").string()));
    // A pixel counts as 15 twips, so 40 by 30 pixels becomes 600 by 450.
    EXPECT_EQ(pic.width(), 600);
    EXPECT_EQ(pic.height(), 450);
    // Two bytes carry the right signature but no size. Such a file must raise, just as a missing
    // one does.
    dir.write("broken.bmp", "BM");
    EXPECT_THROW(load_picture((dir / "broken.bmp").string()), std::runtime_error);
    EXPECT_THROW(load_picture((dir / "missing.bmp").string()), std::runtime_error);
}

// ---- drive, folder and file lists ----

// The drive list of a Linux machine: its places by name, never a letter,
// and a choice that goes to the place chosen, never to "/".
TEST_F(Forms, PlaceDrivesShowTheProgramFolderHomeAndMountedVolumesByName) {
    namespace fs = std::filesystem;
    tessaly::test::TempDir dir;
    for (const char* folder : {"prog", "home", "media/USB B", "media/USB A", "mnt/backup"})
        fs::create_directories(dir / folder);
    dir.write("media/not-a-volume.txt", "x");
    const std::string d = dir.path().string();
    // The input is untidy on purpose: a slash at the end of the home folder, a parent that does
    // not exist, and one parent given twice.
    const std::vector<DriveInfo> table =
        place_drives(d + "/prog", d + "/home/", {d + "/media", d + "/mnt", d + "/missing", d + "/mnt"});
    std::vector<std::string> shown;
    for (const DriveInfo& drive : table) shown.push_back(drive.place);
    EXPECT_EQ(shown, (std::vector<std::string>{"Program folder  " + d + "/prog", "Home folder  " + d + "/home",
                                               "Volume  " + d + "/media/USB A", "Volume  " + d + "/media/USB B",
                                               "Volume  " + d + "/mnt/backup", "File system  /"}))
        << "sorted, each once, files and missing parents left out, the whole file system last";
    for (const DriveInfo& drive : table) EXPECT_TRUE(drive.ready) << drive.root;
    EXPECT_FALSE(place_drives(d + "/gone", "", {}).front().ready) << "a place that cannot be read is not ready";

    // The table is set before the lists are made, so both of them start at its first place.
    set_drives(table);
    Form f("BackupGraphs", FormKind::MdiChild);
    auto& drive = f.add<DriveListBox>("Drive1");
    auto& folders = f.add<DirListBox>("Dir1");
    EXPECT_EQ(drive.list_count(), 6);
    EXPECT_EQ(drive.list(1), "Home folder  " + d + "/home");
    EXPECT_EQ(drive.list_index(), 0);
    EXPECT_EQ(folders.path(), d + "/prog") << "the lists start in the program folder";
    // The letter is not shown to the user but still serves as a handle: the folder list turns
    // "letter:" back into the root of the chosen place.
    drive.on_change = [&] { folders.set_path(std::string(1, drive.drive_letter()) + ":"); };
    drive.set_list_index(3);
    EXPECT_EQ(folders.path(), d + "/media/USB B");
    drive.set_list_index(0);
    EXPECT_EQ(folders.path(), d + "/prog") << "choosing the first place again goes back to it, not to /";
    set_drives({DriveInfo{'c', "/", true, ""}});
}

TEST_F(Forms, DriveThatCannotBeReadRaisesAndTheFolderListStays) {
    tessaly::test::TempDir dir;
    dir.write("a.RPT", "x");
    dir.write("b.txt", "x");
    dir.write("c.rpt", "x");
    std::filesystem::create_directory(dir / "ALM01");
    // Drive c stands for the temporary folder, and a is a drive with nothing in it.
    set_drives({DriveInfo{'c', dir.path().string(), true, ""}, DriveInfo{'a', "", false, ""}});
    Form f("Backup", FormKind::MdiChild);
    auto& drive = f.add<DriveListBox>("Drive1");
    auto& folders = f.add<DirListBox>("Dir1");
    auto& files = f.add<FileListBox>("File1");
    int folder_changes = 0;
    folders.on_change = [&] { ++folder_changes; };
    // The list already starts at the root of c, which is this folder, so the call changes nothing
    // and folder_changes stays 0.
    folders.set_path(dir.path().string());
    EXPECT_EQ(folders.sub_folders(), std::vector<std::string>{"ALM01"});
    // What the screens do on a drive change: point the folder list at it.
    std::string message;
    drive.on_change = [&] {
        try {
            folders.set_path(std::string(1, drive.drive_letter()) + ":");
        } catch (const tessaly::rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), 71);
            message = "Drive not ready";
        }
    };
    // Choosing the drive succeeds; the error comes from the handler, when it points the folder
    // list at a drive that is not ready. The list must then keep its old path and fire no change.
    drive.set_drive("a:");
    EXPECT_EQ(message, "Drive not ready");
    EXPECT_EQ(folders.path(), dir.path().string());
    EXPECT_EQ(folder_changes, 0);
    try {
        folders.set_path((dir / "nowhere").string());
        ADD_FAILURE() << "a missing folder must raise";
    } catch (const tessaly::rt::RuntimeError& e) {
        // A folder that does not exist has its own number, 76, apart from the 71 of a drive that
        // is not ready, so screens can tell the two apart.
        EXPECT_EQ(e.number(), 76);
    }
    // The drive letter is translated to the root of c, so the files listed are those in the
    // temporary folder.
    files.set_path("c:\\");
    files.set_pattern("*.rpt");
    ASSERT_EQ(files.list_count(), 2);
    EXPECT_EQ(files.list(0), "a.RPT");
    EXPECT_EQ(files.list(1), "c.rpt");
    // Patterns are separated by semicolons and ignore case. The three files match and the ALM01
    // folder is not listed among them.
    files.set_pattern("*.txt;*.RPT");
    EXPECT_EQ(files.list_count(), 3);
    folders.user_open("ALM01");
    EXPECT_EQ(folder_changes, 1);
    // Below the drive's root the list leads back up; at the root it does not.
    ASSERT_GE(folders.list_count(), 1);
    EXPECT_EQ(folders.list(0), "..");
    folders.user_open(folders.list(0));
    EXPECT_EQ(folders.path(), dir.path().string());
    EXPECT_EQ(folders.list_count(), 1);
    EXPECT_EQ(folders.list(0), "ALM01");
}

}  // namespace
