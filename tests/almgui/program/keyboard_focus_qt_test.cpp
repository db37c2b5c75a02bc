// The keyboard never gets stuck on the workbench's grid screens: 1A, 1G,
// Part 6 and 12A of the credit-union edition, 1G of the bank edition, on the shipped
// sample scenario (see tests/support/keyboard_walk.h). One program start per
// edition.
#include <gtest/gtest.h>

#include <string>

#include "almgui/screens/screen_list.h"
#include "platform/forms/forms.h"
#include "tests/support/keyboard_walk.h"
#include "tests/support/palvera_windows.h"

using namespace tessaly;

namespace keyboard_focus_test {

class KeyboardFocus : public test::PalveraWindows {
protected:
    forms::Form& open(const std::string& window) {
        for (const alm::ScreenModule& m : alm::screen_modules())
            if (m.window == window && m.open) m.open();
        settle();
        test::close_stray_boxes();
        for (forms::Form* f : forms::app().forms())
            if (f->name() == window && f->loaded()) return *f;
        ADD_FAILURE() << window << " did not open";
        return *main;
    }
    void walk(const std::string& window, const test::KeyboardWalk::Walk& w) {
        test::KeyboardWalk::walk(w, open(window), user);
        close_all();
    }
    using Walk = test::KeyboardWalk::Walk;
};

class CreditUnionKeys : public KeyboardFocus {
protected:
    void SetUp() override { start({}); }
};
class BankKeys : public KeyboardFocus {
protected:
    void SetUp() override { start({.bank = true}); }
};

// Alt+A on 1A and 1G is Add Row, never the Analyze command of the bar; on
// Part 6 and 12A the screen's own Alt+S is its Save. Each screen meets its
// closing prompt and then a dialog of the File menu; 1A and 1G first their
// Find and its box, so that the dialog closes on keys that went from the
// grid to Find, to its box, to the prompt and back.
using Walk = test::KeyboardWalk::Walk;
struct ScreenWalk {
    const char* window;
    Walk walk;
};
ScreenWalk holdings_1g() {
    return {"Ind_Fixed_Rate_MBLs",
            {Qt::Key_A, test::KeyboardWalk::adds_a_row(), false, {Walk::FindMiss, Walk::ClosePrompt, Walk::FileDialog}}};
}

TEST_F(CreditUnionKeys, MenusBoxesAndDialogsGiveTheKeysBackOn1A1GPart6And12A) {
    const ScreenWalk screens[] = {
        {"Fixed_Rate_Bonds",
         {Qt::Key_A, test::KeyboardWalk::adds_a_row(), false, {Walk::FindMiss, Walk::ClosePrompt, Walk::FileDialog}}},
        holdings_1g(),
        {"Fixed_rate", {Qt::Key_S, &test::KeyboardWalk::saved, true, {Walk::ClosePrompt, Walk::FileDialog}}},
        {"DecayRates", {Qt::Key_S, &test::KeyboardWalk::saved, true, {Walk::ClosePrompt, Walk::FileDialog}}},
    };
    for (const ScreenWalk& s : screens) walk(s.window, s.walk);
}

TEST_F(BankKeys, MenusBoxesAndDialogsGiveTheKeysBackOn1G) {
    const ScreenWalk s = holdings_1g();
    walk(s.window, s.walk);
}

}  // namespace keyboard_focus_test
