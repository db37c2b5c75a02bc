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
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QMdiSubWindow>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdlib>

#include "common/report_viewer.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/richtext_view.h"
#include "platform/qt/text_control_box_qt.h"
#include "tests/common/viewer_rig.h"

namespace tessaly::test {
namespace {

void ensure_app() { test::ensure_qt_app(); }

// The viewer's drawing installed and the sample report laid as almexec.rpt.
void draw_sample_report(ViewerRig& rig) {
    qtui::install();
    qtui::install_text_control_view();
    dialogs::set_service(&rig.user);
    rig.report("almexec.rpt", read_bytes(fixture("rtf/viewer_sample.rpt")));
}

TEST(ReportViewerQt, ShowsTheReportWithBoldCentredLinesAndItsZoom) {
    ensure_app();
    ViewerRig rig;
    draw_sample_report(rig);

    forms::screen().set_size(1024 * 15, 768 * 15);
    forms::Form main("main", forms::FormKind::MdiMain);
    main.move(0, 0, 1024 * 15, 768 * 15);
    common::TextControl viewer(common::ReportViewerContext{
        [] { return std::string("almexec.rpt"); }, [] { return std::string("SansMono"); }, {}, {}, {}, {}});
    main.show();
    viewer.show();
    QCoreApplication::processEvents();

    auto* view = qobject_cast<qtui::RichTextView*>(qtui::widget_of(viewer.TXTextControl1));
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

    viewer.unload();
    main.unload();
    QCoreApplication::processEvents();
    qtui::uninstall();
}

// The Report Editor's own menu bar opens by its letters, as the main menu
// bar does: Alt+F, Alt+E, Alt+O and Alt+Z open File, Edit, Format and Zoom,
// and Escape gives the keys back to the report.
TEST(ReportViewerQt, MenusOpenByTheirAccessLetters) {
    ensure_app();
    ViewerRig rig;
    draw_sample_report(rig);
    forms::Form main("main", forms::FormKind::MdiMain);
    common::TextControl viewer(common::ReportViewerContext{
        [] { return std::string("almexec.rpt"); }, [] { return std::string("SansMono"); }, {}, {}, {}, {}});
    main.show();
    viewer.show();
    QApplication::processEvents();
    qtui::main_window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(qtui::main_window()));
    QWidget* report = qtui::widget_of(viewer.TXTextControl1);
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
    viewer.unload();
    main.unload();
    QApplication::processEvents();
    qtui::uninstall();
}

}  // namespace
}  // namespace tessaly::test
