// A print-setting screen drawn through Qt: the option buttons and Save are
// worked through their widgets, and the hidden Consolas option stays off the
// window.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include "almgui/output/print_settings.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "tests/almgui/output/output_rig.h"

namespace tessaly::alm {
namespace {

// Works the print-setting screens through real Qt widgets, so a click travels from a QRadioButton
// or QPushButton to the form control and on to the setting file. The fixture installs the Qt side
// before it resets the application and shows the main form, and takes the screens and forms down
// before it uninstalls Qt again. A test writes the control file first, because the screen makes
// its choice when it opens, and then looks up the widgets behind the form's controls.
class PrintSettingsQt : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        qtui::install();
        forms::app().reset();
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        main->show();
        rig.user.install();
    }
    // Events still queued by the closing forms are delivered here while the Qt side is installed;
    // uninstalling first would leave them to run without it.
    void TearDown() override {
        destroy_print_setting_screens();
        main.reset();
        forms::app().reset();
        QApplication::processEvents();
        qtui::uninstall();
    }
    // Pending events run first so that the widget reflects the latest state of the control. A
    // widget of another class comes back as nullptr, because qobject_cast checks the real type.
    template <class W>
    W* widget(const forms::Control& c) {
        QApplication::processEvents();
        return qobject_cast<W*>(qtui::widget_of(c));
    }

    test::OutputRig rig;
    std::unique_ptr<forms::Form> main;
};

TEST_F(PrintSettingsQt, ClickedOptionEnablesSaveAndSaveWritesIt) {
    // A stored 0 opens on option 0, landscape; choosing option 1 must turn the file into " 1 "
    // with its line end.
    rig.folder.write("rptwidth.ctl", " 0 \r\n");
    open_print_setting_screen(Screen::Report_Width);
    forms::Form& f = print_setting_form(Screen::Report_Width);
    auto* landscape = widget<QRadioButton>(f.get<forms::OptionButton>("rpt_width", 0));
    auto* portrait = widget<QRadioButton>(f.get<forms::OptionButton>("rpt_width", 1));
    auto* save = widget<QPushButton>(f.get<forms::CommandButton>("Command1"));
    ASSERT_NE(landscape, nullptr);
    ASSERT_NE(portrait, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(landscape->isChecked());
    EXPECT_FALSE(save->isEnabled());
    portrait->click();
    QApplication::processEvents();
    EXPECT_TRUE(portrait->isChecked());
    EXPECT_FALSE(landscape->isChecked());
    EXPECT_TRUE(save->isEnabled());
    save->click();
    QApplication::processEvents();
    EXPECT_EQ(rig.read("rptwidth.ctl"), " 1 \r\n");
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(PrintSettingsQt, FontThePrinterLacks_ItsOptionIsNotDrawn) {
    // The stored font is one the printer lacks, so the screen falls back to option 0. That choice
    // differs from the file, which is why Save (Command2) is enabled without a click.
    rig.folder.write("fontname.ctl", "Consolas\r\n");
    open_print_setting_screen(Screen::PrinterFont);
    forms::Form& f = print_setting_form(Screen::PrinterFont);
    QWidget* window = qtui::window_of(f);
    ASSERT_NE(window, nullptr);
    window->show();
    QApplication::processEvents();
    auto* consolas = widget<QRadioButton>(f.get<forms::OptionButton>("fonttype", 2));
    auto* sans = widget<QRadioButton>(f.get<forms::OptionButton>("fonttype", 0));
    ASSERT_NE(sans, nullptr);
    EXPECT_TRUE(sans->isChecked());
    // A hidden option may have no widget or an invisible one; both keep it off the window.
    EXPECT_TRUE(consolas == nullptr || !consolas->isVisible());
    EXPECT_TRUE(widget<QPushButton>(f.get<forms::CommandButton>("Command2"))->isEnabled());
}

}  // namespace
}  // namespace tessaly::alm
