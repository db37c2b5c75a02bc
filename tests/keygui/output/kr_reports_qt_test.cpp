// Print Reports drawn by Qt: every row's caption shows whole in the font the
// screen draws it in, wrapped within its label's width, and no label runs
// into the row below it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <memory>

#include "keygui/output/kr_reports.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_menu.h"
#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "tests/keygui/output/key_output_rig.h"
#include "tests/support/qt_app.h"

namespace tessaly::test {
namespace {

TEST(KeyReportSetsQt, EveryCaptionShowsWholeWithinItsRow) {
    ensure_qt_app();
    KeyOutputRig rig;
    qtui::install();
    rig.user.install();
    pdf::reset_driver();
    key::install_key_screens();
    auto main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
    key::build_key_main_menu(main->menu());
    main->show();
    ASSERT_TRUE(main->menu().item("print_reports").user_click());
    QCoreApplication::processEvents();
    key::KeyReportSets* window = key::key_report_sets();
    ASSERT_NE(window, nullptr);

    const auto& rows = key::key_report_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].caption);
        auto* label = qobject_cast<QLabel*>(qtui::widget_of(window->get<forms::Label>(rows[i].label)));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), window->get<forms::Label>(rows[i].label).display_text());
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                                                               Qt::TextWordWrap | Qt::AlignLeft, label->text());
        EXPECT_TRUE(label->wordWrap());
        EXPECT_LE(needed.width(), label->width());
        EXPECT_LE(needed.height(), label->height()) << "the caption's last line is cut off";
        if (i + 1 < rows.size()) {
            QWidget* next = qtui::widget_of(window->get<forms::Label>(rows[i + 1].label));
            EXPECT_LE(label->geometry().bottom(), next->geometry().top());
        }
    }
    // The Part's places stand: the rows' tops and widths.
    EXPECT_EQ(window->get<forms::Label>("Label2").top(), 800);
    EXPECT_EQ(window->get<forms::Label>("Label6").top(), 3600);
    EXPECT_EQ(window->get<forms::Label>("Label5").width(), 1935);

    window->unload();
    main.reset();
    key::clear_key_screen_modules();
    pdf::reset_driver();
    QCoreApplication::processEvents();
    qtui::uninstall();
}

}  // namespace
}  // namespace tessaly::test
