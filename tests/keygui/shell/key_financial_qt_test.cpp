// Part 1 drawn through Qt (offscreen) and resized as a user drags its edge:
// narrower than 7400 twips (480 pixels) every button takes its short caption
// and stands inside the window; widened again, the long captions are back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <string>
#include <vector>

#include "common/window_registry.h"
#include "keygui/entry/key_financial.h"
#include "platform/forms/application.h"
#include "keygui/entry/transfer_to_key.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/keygui/shell/key_grid_rig.h"
#include "tests/support/qt_app.h"
#include "tests/support/qt_events.h"

namespace tessaly::key {
namespace {

// Runs the real Part 1 window on Qt widgets over the same rig as the tests without Qt, so the form
// model and what is drawn can be compared.
class KeyFinancialQt : public test_rig::KeyGridRig, protected test::QtEvents {
protected:
    void SetUp() override {
        // The application object must exist before any widget, and the Qt side is installed before
        // the rig's setup, so forms made from there on have widgets.
        test::ensure_qt_app();
        qtui::install();
        qtui::install_sheet_view();
        KeyGridRig::SetUp();
        // The screen of the start command's virtual display, which the
        // window's scale for a narrow width is taken against.
        forms::screen().set_size(qtui::to_twips(1600), qtui::to_twips(1200));
        user.install();
        install_key_screen_modules({key_financial_module(), transfer_to_key_module()});
    }
    void TearDown() override {
        // The transfer screen goes before Part 1, from which it is opened, and both go while Qt is
        // still installed. Queued events are run before the uninstall.
        TransferToKeyHeld::destroy();
        KeyFinancialHolder::destroy();
        KeyGridRig::TearDown();
        QApplication::processEvents();
        qtui::uninstall();
    }
    // The seven buttons as drawn, in the order of the wide layout.
    std::vector<QPushButton*> buttons(KeyFinancialScreen& s) {
        std::vector<forms::CommandButton*> model{&s.button(KeyGridButton::Move),
                                                 &s.transfer_button(KeyFinancialButton::TransferBalances),
                                                 &s.transfer_button(KeyFinancialButton::TransferIncome),
                                                 &s.transfer_button(KeyFinancialButton::TransferLoanSal),
                                                 &s.button(KeyGridButton::ZeroOut), &s.button(KeyGridButton::Save),
                                                 &s.button(KeyGridButton::Close)};
        std::vector<QPushButton*> out;
        // A control whose widget is missing or of another kind gives a null here. captions() shows
        // it as "(none)", so the comparison names the wrong button instead of crashing.
        for (forms::CommandButton* b : model) out.push_back(qobject_cast<QPushButton*>(qtui::widget_of(*b)));
        return out;
    }
    static std::vector<std::string> captions(const std::vector<QPushButton*>& shown) {
        std::vector<std::string> out;
        for (QPushButton* b : shown) out.push_back(b ? b->text().toStdString() : "(none)");
        return out;
    }
};

TEST_F(KeyFinancialQt, DraggedNarrowTheButtonsTakeTheirShortCaptionsAndStayInsideTheWindow) {
    ASSERT_TRUE(common::show_window("Key_financial"));
    KeyFinancialScreen& s = KeyFinancialHolder::screen();
    QWidget* window = qtui::window_of(s.form());
    ASSERT_NE(window, nullptr);
    window->show();
    // Showing and resizing reach the form through Qt events, so the events must be worked off
    // before captions or positions are read.
    settle();
    EXPECT_EQ(captions(buttons(s)),
              (std::vector<std::string>{"&Move Data 1 Qtr to Right", "Transfer &Balances", "Transfer &Income",
                                        "Transfer &Ln Charge-offs/Salaries", "&Zero-Out Data Fields", "&Save",
                                        "&Close"}));

    // Both widths call for the short captions. The second is the tighter fit, and it also resizes
    // a window that is already narrow.
    for (int width : {480, 330}) {
        SCOPED_TRACE(width);
        // The Qt window is resized, not the form, as a drag would do it. The check on the form's
        // width shows that the size travelled back to the model.
        window->resize(width, window->height());
        settle();
        EXPECT_EQ(s.form().width(), qtui::to_twips(width)) << "the model took the new size";
        EXPECT_EQ(captions(buttons(s)), (std::vector<std::string>{"&M Rt", "&XBal", "&XInc", "&XLoan", "&Zero",
                                                                  "&Save", "&OK"}));
        QWidget* client = buttons(s).front()->parentWidget();
        // Button positions are relative to the parent widget, so the right edge is compared with
        // the parent's width and not with that of the framed window.
        for (QPushButton* b : buttons(s)) {
            SCOPED_TRACE(b->text().toStdString());
            EXPECT_LE(b->geometry().right(), client->width()) << "past the window's edge";
        }
        // In twips, the model's unit: the grid keeps 100 twips less than the form at either width.
        EXPECT_EQ(s.grid().width(), s.form().width() - 100);
    }

    // The first and last buttons are enough here: both had a different caption while the window
    // was narrow.
    window->resize(1200, window->height());
    settle();
    EXPECT_EQ(captions(buttons(s)).back(), "&Close") << "widened again, the long captions are back";
    EXPECT_EQ(captions(buttons(s)).front(), "&Move Data 1 Qtr to Right");
}

}  // namespace
}  // namespace tessaly::key
