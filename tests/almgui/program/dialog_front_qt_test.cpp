// A dialog its screen's closing leaves open, in the real windows: 12A closed
// with its changed quarter dialog, Cancel at the dialog's question. 12A goes,
// the dialog stays with the date the user stepped to, and it is the window
// in front with the focus put on its date (which, taking no typing, passes it
// on to Close), not behind Part 9, which the closing would otherwise bring
// forward.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "almgui/other_params/nmd_decay_date.h"
#include "tests/support/palvera_windows.h"

namespace tessaly::test {
namespace {

class DialogFront : public PalveraWindows {
protected:
    void choose(const char* item) {
        settle();
        ASSERT_TRUE(main->menu().item(item).user_click()) << item;
        settle();
    }
    static forms::Form* shown(const char* name) {
        forms::Form* f = forms::app().find_form(name);
        return f && f->loaded() ? f : nullptr;
    }
    static bool in_front(const forms::Form& f) {
        QMdiSubWindow* front = qtui::mdi_area()->activeSubWindow();
        return front && front == qtui::window_of(f);
    }
};

TEST_F(DialogFront, TwelveAClosedWithItsDialogsQuestionCancelled_TheDialogComesToTheFrontOnItsDate) {
    start({.width = 1366, .height = 768});
    choose("enter_part9");
    choose("enter_part12a");
    forms::Form* decay = shown("DecayRates");
    ASSERT_NE(decay, nullptr);
    auto* latest = qobject_cast<QPushButton*>(qtui::widget_of(decay->get<forms::CommandButton>("Command5")));
    ASSERT_NE(latest, nullptr);
    click(latest, latest->rect().center());
    forms::Form* dialog = shown("NMDDecayDate");
    ASSERT_NE(dialog, nullptr);
    auto& date = dialog->get<forms::EditDate>("nmd_date", 0);
    const std::string before = date.text();
    dialog->get<forms::SpinButton>("Spin1").user_spin_up();
    const std::string stepped = date.text();
    ASSERT_NE(stepped, before);

    // 12A in front again, then closed by its Close button.
    click(qtui::window_of(*decay), QPoint(20, 40));
    settle();
    user.answer_when("Non-Maturity Decay Calculation Date", dialogs::Answer::Cancel)
        .answer_when("Do you wish to save the changes", dialogs::Answer::No);
    auto* close = qobject_cast<QPushButton*>(qtui::widget_of(decay->get<forms::CommandButton>("Command1")));
    ASSERT_NE(close, nullptr);
    ASSERT_EQ(close->text().remove('&').toStdString(), "Close");
    click(close, close->rect().center());
    for (int i = 0; i < 5; ++i) settle();

    EXPECT_EQ(shown("DecayRates"), nullptr) << "12A closed";
    ASSERT_EQ(shown("NMDDecayDate"), dialog) << "the Cancel kept the dialog";
    EXPECT_EQ(date.text(), stepped) << "with the date the user stepped to";
    ASSERT_NE(shown("Seasonality_modes"), nullptr);
    EXPECT_TRUE(in_front(*dialog)) << "the dialog is left behind another screen";
    EXPECT_EQ(main->active_child(), dialog);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, qtui::widget_of(dialog->get<forms::CommandButton>("Command1")))
        << "the focus is not where the dialog's date passes it";
}

}  // namespace
}  // namespace tessaly::test
