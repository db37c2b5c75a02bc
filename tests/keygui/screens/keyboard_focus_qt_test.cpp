// The keyboard never gets stuck on Ostrina's key-data grid, on the shipped
// key data (see tests/support/keyboard_walk.h): the menus, the closing
// prompt, Date of Run and the screen's own Save, keys only. One program start.
#include <gtest/gtest.h>

#include "keygui/core/program_state.h"
#include "keygui/screens/screen_list.h"
#include "platform/forms/forms.h"
#include "tests/support/keyboard_walk.h"
#include "tests/support/ostrina_windows.h"

namespace tessaly::test {
namespace {

class KeyKeyboardFocus : public OstrinaWindows {
protected:
    void SetUp() override { start({}); }
};

TEST_F(KeyKeyboardFocus, MenusBoxesAndDialogsGiveTheKeysBackOnTheKeyDataGrid) {
    for (const key::KeyScreenModule& m : key::key_screen_modules())
        if (m.window == key::KeyWindow::Key_financial && m.open) m.open();
    settle();
    close_stray_boxes();
    forms::Form* f = forms::app().find_form(key::key_window_info(key::KeyWindow::Key_financial).name);
    ASSERT_TRUE(f && f->visible());
    KeyboardWalk::walk({Qt::Key_S, &KeyboardWalk::saved, true,
                        {KeyboardWalk::Walk::ClosePrompt, KeyboardWalk::Walk::FileDialog}},
                       *f, rig->user);
    close_all();
}

}  // namespace
}  // namespace tessaly::test
