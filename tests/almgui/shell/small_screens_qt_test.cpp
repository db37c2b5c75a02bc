// The Date of Run and identification screens drawn through Qt: the spin
// buttons, the date field and the text boxes are worked through their
// widgets, and what the widgets show is read back.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QToolButton>
#include <QWidget>

#include "almgui/shell/date_of_run.h"
#include "almgui/shell/identification.h"
#include "platform/qt/app_qt.h"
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
}

}  // namespace
