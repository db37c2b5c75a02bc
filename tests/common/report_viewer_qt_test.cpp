// The report viewer drawn by Qt: the converted report reaches the rich-text
// view with its bold and centred lines and its zoom. With TESSALY_SCREENSHOT
// set to a file name, the window is also saved there as a picture, with the
// report's temp.rtf and the shown text beside it.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdlib>
#include <optional>
#include <filesystem>

#include "common/report_viewer.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/richtext_view.h"
#include "platform/qt/text_control_box_qt.h"
#include "tests/common/viewer_rig.h"
#include "tests/platform/qt/richtext_reference_view.h"

namespace tessaly::test {
namespace {

void ensure_app() { test::ensure_qt_app(); }

// The viewer shown in the main window on one report of the rig, as the View
// Reports command shows it.
struct ShownReport {
    ViewerRig rig;
    std::optional<forms::Form> main;
    std::optional<common::TextControl> viewer;

    explicit ShownReport(const std::string& report) {
        ensure_app();
        qtui::install();
        qtui::install_text_control_view();
        dialogs::set_service(&rig.user);
        rig.report("almexec.rpt", report);
        forms::screen().set_size(1024 * 15, 768 * 15);
        main.emplace("main", forms::FormKind::MdiMain);
        main->move(0, 0, 1024 * 15, 768 * 15);
        viewer.emplace(common::ReportViewerContext{
            [] { return std::string("almexec.rpt"); }, [] { return std::string("SansMono"); }, {}, {}, {}, {}});
        main->show();
        viewer->show();
        QCoreApplication::processEvents();
    }
    ~ShownReport() {
        viewer->unload();
        main->unload();
        QCoreApplication::processEvents();
        qtui::uninstall();
    }
    qtui::RichTextView* view() { return qobject_cast<qtui::RichTextView*>(qtui::widget_of(viewer->TXTextControl1)); }
};

TEST(ReportViewerQt, ShowsTheReportWithBoldCentredLinesAndItsZoom) {
    ShownReport shown(read_bytes(fixture("rtf/viewer_sample.rpt")));
    ViewerRig& rig = shown.rig;
    common::TextControl& viewer = *shown.viewer;
    qtui::RichTextView* view = shown.view();
    ASSERT_NE(view, nullptr);
    QTextDocument* doc = view->document();
    const QString text = doc->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf8("First {Community} Cr\u00e9dit Union"))) << text.toStdString();
    EXPECT_TRUE(text.contains("Net Interest Income")) << text.toStdString();
    // The bold, centred heading: leading fill, then bold characters.
    bool bold_heading = false;
    bool plain_line = false;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString line = b.text();
        const int at = line.indexOf("First {Community}");
        if (at > 20) {
            QTextCursor c(b);
            c.setPosition(b.position() + at + 1);
            bold_heading = c.charFormat().fontWeight() >= QFont::Bold;
        }
        if (line.startsWith("Interest Expense")) {
            QTextCursor c(b);
            c.setPosition(b.position() + 1);
            plain_line = c.charFormat().fontWeight() < QFont::Bold;
        }
    }
    EXPECT_TRUE(bold_heading);
    EXPECT_TRUE(plain_line);
    EXPECT_EQ(viewer.TXTextControl1.control().zoom(), 125);

    if (const char* shot = std::getenv("TESSALY_SCREENSHOT")) {
        QWidget* window = qtui::main_window();
        ASSERT_NE(window, nullptr);
        window->resize(1000, 700);
        if (auto* area = qtui::mdi_area())
            for (QMdiSubWindow* sub : area->subWindowList()) sub->showMaximized();
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(shot));
        // Beside the picture: temp.rtf and the text the view shows, for
        // comparing with what another word processor makes of the file.
        write_bytes(std::string(shot) + ".rtf", rig.temp_rtf());
        write_bytes(std::string(shot) + ".txt", text.toStdString());
    }
}

// Every report of the tests' fixtures, converted and shown by the viewer, is
// the page the viewer showed when it copied the whole document at once:
// the same text, formats, colours, fonts and the same place for every line.
TEST(ReportViewerQt, EveryFixtureReportShowsAsWhenTheWholeWasCopiedAtOnce) {
    int reports = 0;
    for (const char* folder : {"rtf", "typesetter"}) {
        for (const auto& entry : std::filesystem::directory_iterator(fixture(folder))) {
            if (entry.path().extension() != ".rpt") continue;
            SCOPED_TRACE(entry.path().string());
            ShownReport shown(read_bytes(entry.path().string()));
            qtui::RichTextView* view = shown.view();
            ASSERT_NE(view, nullptr);
            test::finish_building(*view);
            EXPECT_GT(view->document()->characterCount(), 10);
            test::expect_same_view(*view, *test::reference_view(shown.viewer->TXTextControl1.control()));
            ++reports;
        }
    }
    EXPECT_GE(reports, 10);
}

// The Report Editor's own menu bar opens by its letters, as the main menu
// bar does: Alt+F, Alt+E, Alt+O and Alt+Z open File, Edit, Format and Zoom,
// and Escape gives the keys back to the report.
TEST(ReportViewerQt, MenusOpenByTheirAccessLetters) {
    ShownReport shown(read_bytes(fixture("rtf/viewer_sample.rpt")));
    qtui::main_window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(qtui::main_window()));
    QWidget* report = qtui::widget_of(shown.viewer->TXTextControl1);
    ASSERT_NE(report, nullptr);
    report->setFocus();
    QApplication::processEvents();
    const struct {
        Qt::Key letter;
        const char* menu;
    } menus[] = {{Qt::Key_F, "File"}, {Qt::Key_E, "Edit"}, {Qt::Key_O, "Format"}, {Qt::Key_Z, "Zoom"}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        QTest::keyClick(QApplication::focusWidget(), m.letter, Qt::AltModifier);
        QApplication::processEvents();
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(open, nullptr) << "no menu opened";
        EXPECT_EQ(open->title().remove('&').toStdString(), m.menu);
        QTest::keyClick(open, Qt::Key_Escape);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

}  // namespace
}  // namespace tessaly::test
