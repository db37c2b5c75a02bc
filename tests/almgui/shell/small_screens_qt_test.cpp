// The Date of Run and identification screens drawn through Qt: the spin
// buttons, the date field and the text boxes are worked through their
// widgets, and what the widgets show is read back.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QKeyEvent>
#include <QToolButton>
#include <QWidget>

#include "almgui/shell/cross_checks.h"
#include "almgui/shell/date_of_run.h"
#include "almgui/shell/identification.h"
#include "almgui/shell/pct30day.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/forms_qt.h"
#include "tests/almgui/shell/small_screen_rig.h"

using namespace tessaly;
using namespace tessaly::alm;

namespace {

class SmallScreensQt : public test::SmallScreenRig {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        qtui::install();
        SmallScreenRig::SetUp();
        user.install();  // the rig's scripted user, not Qt's boxes
    }
    void TearDown() override {
        destroy_alm_dates();
        destroy_identification();
        destroy_pct30day();
        SmallScreenRig::TearDown();
        QApplication::processEvents();
        qtui::uninstall();
    }
    // Key presses as Qt delivers them to the focused widget.
    static void type_into(QWidget* w, const QString& text) {
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
        }
        QApplication::processEvents();
    }
    template <class W>
    W* widget(const forms::Control& c) {
        QApplication::processEvents();
        return qobject_cast<W*>(qtui::widget_of(c));
    }
};

TEST_F(SmallScreensQt, DateOfRun_SpinArrowsAndTypedDatesGoThroughTheModel) {
    scenario_file("almdates.dat", " 1  31 6 \r\n 3  1 8 \r\n");
    open_alm_dates();
    forms::Form& f = alm_dates_form();
    auto* statement = widget<QLineEdit>(f.get<forms::EditDate>("alm_date", 0));
    auto* run = widget<QLineEdit>(f.get<forms::EditDate>("alm_date", 1));
    auto* save = widget<QToolButton>(f.get<forms::ThreeDButton>("Command2"));
    ASSERT_NE(statement, nullptr);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(statement->text(), "01/31/2006");
    EXPECT_EQ(run->text(), "03/01/2008");
    EXPECT_FALSE(save->isEnabled());

    QWidget* spin3 = qtui::widget_of(f.get<forms::SpinButton>("Spin3"));
    ASSERT_NE(spin3, nullptr);
    spin3->findChild<QToolButton*>("down")->click();
    QApplication::processEvents();
    EXPECT_EQ(run->text(), "02/29/2008");
    EXPECT_TRUE(save->isEnabled());

    qtui::widget_of(f.get<forms::SpinButton>("Spin1"))->findChild<QToolButton*>("down")->click();
    QApplication::processEvents();
    EXPECT_EQ(statement->text(), "12/31/2005");

    statement->setText("2/10/2008");
    emit statement->editingFinished();
    QApplication::processEvents();
    EXPECT_EQ(statement->text(), "02/29/2008");

    save->click();
    QApplication::processEvents();
    EXPECT_BYTES_EQ(std::string(" 2  29 8\r\n 2  29 8\r\n"), scenario_bytes("almdates.dat"));
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(SmallScreensQt, Identification_TypedNameReachesTheFileAndTheToolbar) {
    folder.write("ident.dat", "Old Name\r\n\r\n\r\n\r\nPat\r\n\r\n555-0100\r\n\r\n");
    open_identification();
    forms::Form& f = identification_form();
    auto* name = widget<QLineEdit>(f.get<forms::TextBox>("Text", 0));
    auto* save = widget<QPushButton>(f.get<forms::CommandButton>("Command2"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(name->text(), "Old Name");
    EXPECT_FALSE(save->isEnabled());
    name->selectAll();
    type_into(name, "Smith & Jones ");
    EXPECT_TRUE(save->isEnabled());
    save->click();
    QApplication::processEvents();
    EXPECT_EQ(folder.read("ident.dat").substr(0, 16), "Smith & Jones \r\n");
    auto* label = widget<QLabel>(main->get<forms::Label>("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Smith & Jones");
    // After Save the caret stands at the start of the name, nothing selected,
    // so the next key does not replace the name.
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(name->selectedText(), "");
    EXPECT_EQ(name->cursorPosition(), 0);
}

// A number field refuses as they are typed the keys that can never give an
// entry within its bounds, and an entry it refuses on leaving stays in it,
// selected, with the focus and a beep: never replaced in silence.
TEST_F(SmallScreensQt, MonthlyNiiAdjustment_RefusedEntriesAreSaidNotSwallowed) {
    scenario_file("pct30day.dat", " 2.5 \r\n");
    open_pct30day();
    auto& field = pct30day_form().get<forms::EditDouble>("fppct30day");
    auto* q = widget<QLineEdit>(field);
    ASSERT_NE(q, nullptr);
    ASSERT_TRUE(field.set_focus());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), q);
    const QString before = q->text();

    const struct {
        const char* typed;
        const char* shown;
        int beeps;
    } cases[] = {{"abc", "", 3}, {"150", "15", 1}, {"99.5", "99.5", 0}, {"100.01", "100.0", 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        q->selectAll();
        const int beeps = forms::app().beeps();
        type_into(q, k.typed);
        EXPECT_EQ(q->text().toStdString(), *k.shown ? k.shown : before.toStdString());
        EXPECT_EQ(forms::app().beeps() - beeps, k.beeps);
    }

    // "." can still become a number while typed, but is none when left.
    q->selectAll();
    type_into(q, ".");
    const int beeps = forms::app().beeps();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(q, &tab);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), q) << "the focus left a refused entry";
    EXPECT_EQ(q->selectedText(), ".");
    type_into(q, "7");
    QApplication::sendEvent(q, &tab);
    QApplication::processEvents();
    EXPECT_EQ(field.value(), 7);
    EXPECT_NE(QApplication::focusWidget(), q);
}

// Typing over a date goes part by part in place; a date that is no date
// is refused with a beep and stays, selected, for correcting.
TEST_F(SmallScreensQt, DateOfRun_TypedDigitsGoOverTheDateInPlace) {
    scenario_file("almdates.dat", " 1  31 6 \r\n 3  1 8 \r\n");
    open_alm_dates();
    forms::Form& f = alm_dates_form();
    auto& run_field = f.get<forms::EditDate>("alm_date", 1);
    auto* run = widget<QLineEdit>(run_field);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run_field.set_focus());
    QApplication::processEvents();
    run->deselect();
    run->setCursorPosition(0);
    type_into(run, "06");
    EXPECT_EQ(run->text(), "06/01/2008");
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(run, &tab);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(run_field.month(), 6);
    EXPECT_EQ(run_field.year(), 2008);

    ASSERT_TRUE(run_field.set_focus());
    QApplication::processEvents();
    run->deselect();
    run->setCursorPosition(0);
    type_into(run, "0230");
    ASSERT_EQ(run->text(), "02/30/2008");
    const int beeps = forms::app().beeps();
    QApplication::sendEvent(run, &tab);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), run);
    EXPECT_EQ(run->selectedText(), "02/30/2008");
    EXPECT_EQ(run_field.month(), 6) << "the refused date changed nothing";
}

// The balancing-account question shows its lines as the text breaks them:
// "greater" ends the first line instead of standing alone on a second.
TEST_F(SmallScreensQt, BalancingAccountQuestion_ShowsItsLinesUnwrapped) {
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        if (label) {
            looked = true;
            EXPECT_FALSE(label->wordWrap());
            const QString first = label->text().section('\n', 0, 0);
            EXPECT_TRUE(first.endsWith("greater"));
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(first));
        }
        box->button(QMessageBox::No)->click();
    });
    qtui::QtDialogs qt;
    const dialogs::Answer a = qt.message_box(
        dialogs::Box{balancing_line_question, dialogs::Buttons::YesNo, dialogs::Icon::Exclamation, "CU/Tessaly", {}});
    EXPECT_TRUE(looked) << "no box came up";
    EXPECT_EQ(a, dialogs::Answer::No);
}

// A box fits the screen and its caption: a long list keeps its first lines
// in the text and the rest in the details area; a short text under a long
// title is as wide as the title.
TEST_F(SmallScreensQt, MessageBox_NeverTallerThanTheScreenNorNarrowerThanItsCaption) {
    std::string list = "These files could not be copied:";
    for (int i = 1; i <= 200; ++i) list += "\nscenario/file" + std::to_string(i) + ".dat";
    struct Case {
        const char* name;
        std::string text;
        std::string title;
    };
    const Case cases[] = {{"long list", list, "CU/Tessaly"},
                          {"short text, long title", "Nothing to Print", "Bank ALM Workbench of Tessaly"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool looked = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            looked = true;
            const QSize room = box->screen()->availableGeometry().size();
            EXPECT_LE(box->height(), room.height());
            EXPECT_LE(box->width(), room.width());
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()) + 60);
            if (c.text == list) {
                EXPECT_TRUE(box->text().startsWith("These files could not be copied:\nscenario/file1.dat"));
                EXPECT_TRUE(box->detailedText().endsWith("scenario/file200.dat"));
                EXPECT_EQ(box->text().count('\n') + box->detailedText().count('\n') + 1, 200)
                    << "every line is in the text or the details";
            }
            box->button(QMessageBox::Ok)->click();
        });
        qtui::QtDialogs qt;
        qt.message_box(dialogs::Box{c.text, dialogs::Buttons::OK, dialogs::Icon::None, c.title, {}});
        EXPECT_TRUE(looked) << "no box came up";
    }
}

}  // namespace
