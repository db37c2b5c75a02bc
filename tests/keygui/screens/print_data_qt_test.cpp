// Print Data as a user does it with the mouse, in the real windows: the
// pointer comes onto the toolbar's print button (which takes the mouse for
// its balloon), a click, then in Select Printer a click on a printer and a
// click on Print. The clicks go through the windows as the display sends
// them; no control may still hold the mouse while the dialog is open (on a
// real display that control would take the clicks; the program test
// print_data_mouse_test.sh walks that on a virtual display).
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <filesystem>
#include <memory>

#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "tests/keygui/output/key_output_rig.h"
#include "tests/support/qt_app.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// The report libraries: each writes its report into the program folder.
class ReportLibraries : public library::Loader {
public:
    int calls = 0;
    library::CallResult call(const std::string&, const std::string& entry) override {
        ++calls;
        write_bytes(fs::path(common::program_folder) / "temp.out", "\\P\r\nINPUT REPORT OF " + entry + "\r\n");
        return {true, {}};
    }
    library::CallResult call_with_text(const std::string& lib, const std::string& entry, std::string&) override {
        return call(lib, entry);
    }
    library::CallResult probe(const std::string&, const std::string&) override { return {true, {}}; }
};

// A click where the display would send it: to the window under the pointer,
// at the widget's centre.
void click_through_window(QWidget* widget, QPoint at = {}) {
    QWidget* top = widget->window();
    if (at.isNull()) at = widget->rect().center();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
}

QWidget* select_printer_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "Select Printer") return w;
    return nullptr;
}

struct PrintDataByMouse : KeyOutputRig {
    std::unique_ptr<forms::Form> main;
    ReportLibraries libraries;

    PrintDataByMouse() {
        ensure_qt_app();
        qtui::install();
        user.install();
        forms::screen().set_size(1280 * 15, 1024 * 15);
        pdf::reset_driver();
        fs::copy(fs::path(SHIPPED_DEFAULTS) / "keydata", folder / "keydata",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        folder.write("pageno.ctl", " 0 \r\n");
        folder.write("shading.ctl", " 0 \r\n");
        folder.write("rptprntr.ctl", " 0 \r\n");
        folder.write("ident.dat", "Lakeside CU\r\n2\r\n3\r\n4\r\nPat Doe\r\n6\r\n555-0100\r\n");
        key::install_key_screens();
        main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        key::prepare_key_main_window(*main);
        library::set_loader(&libraries);
        main->show();
        QCoreApplication::processEvents();
    }
    ~PrintDataByMouse() {
        library::set_loader(nullptr);
        for (forms::Form* f : forms::app().forms())
            if (f != main.get() && f->loaded()) f->unload();
        main.reset();
        key::clear_key_screen_modules();
        pdf::reset_driver();
        dialogs::set_default_title("");
        QCoreApplication::processEvents();
        qtui::uninstall();
    }
};

TEST(KeyPrintDataQt, ClicksOnSelectPrinterReachItAfterTheToolbarButtonTookTheMouse) {
    PrintDataByMouse t;
    ASSERT_TRUE(t.main->menu().item("key_grow").user_click());
    QCoreApplication::processEvents();
    auto* icon = qobject_cast<QToolButton*>(qtui::widget_of(t.main->get<forms::ThreeDButton>("print_icon")));
    ASSERT_NE(icon, nullptr);
    QWidget* top = icon->window();
    QTest::mouseMove(top->windowHandle(), icon->mapTo(top, icon->rect().center()));
    QCoreApplication::processEvents();
    ASSERT_EQ(forms::app().capture(), &t.main->get<forms::ThreeDButton>("print_icon")) << "the balloon's capture";

    bool mouse_free_while_open = false;
    bool chosen_by_mouse = false;
    bool closed_by_escape = false;
    // Inside the dialog's modal loop: a printer and Print, clicked.
    QTimer::singleShot(200, [&] {
        QWidget* dialog = select_printer_window();
        // On a real display a widget that grabbed the mouse gets every click,
        // whichever window is under the pointer: the dialog took it back.
        mouse_free_while_open = forms::app().capture() == nullptr && QWidget::mouseGrabber() == nullptr;
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QListWidget*>("List1");
        auto* print = dialog->findChild<QPushButton*>("Command1");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(print, nullptr);
        const auto inkjet = list->findItems("Desk Inkjet", Qt::MatchExactly);
        ASSERT_EQ(inkjet.size(), 1);
        click_through_window(list->viewport(), list->visualItemRect(inkjet[0]).center());
        QCoreApplication::processEvents();
        click_through_window(print);
        chosen_by_mouse = select_printer_window() == nullptr;
    });
    // A dialog the clicks did not reach is closed with Escape, so the test
    // ends and says so.
    QTimer::singleShot(3000, [&] {
        if (QWidget* dialog = select_printer_window()) {
            closed_by_escape = true;
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    click_through_window(icon);

    EXPECT_TRUE(mouse_free_while_open);
    EXPECT_TRUE(chosen_by_mouse);
    EXPECT_FALSE(closed_by_escape);
    EXPECT_EQ(t.libraries.calls, 1);
    EXPECT_EQ(t.inkjet->jobs_sent(), 1);
    EXPECT_EQ(t.laser->jobs_sent(), 0);
    EXPECT_NE(t.inkjet->log_text().find("INPUT REPORT OF kr2rpt"), std::string::npos);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
}

}  // namespace
}  // namespace tessaly::test
