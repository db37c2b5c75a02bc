// Print Reports drawn by Qt: every row's caption shows whole in the font the
// screen draws it in, wrapped within its label's width, and no label runs
// into the row below it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/pdf_output.h"
#include "keygui/output/kr_reports.h"
#include "keygui/output/pdf_file_key.h"
#include "keygui/core/program_state.h"
#include "platform/library/library.h"
#include "platform/qt/print_qt.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_menu.h"
#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "keygui/output/key_typesetter.h"
#include "tests/common/pdf_words.h"
#include "tests/common/printed_pages.h"
#include "tests/keygui/output/key_output_rig.h"
#include "tests/keygui/output/report_lines.h"
#include "tests/support/test_support.h"
#include "tests/support/qt_app.h"

namespace tessaly::test {
namespace {

TEST(KeyReportSetsQt, EveryCaptionShowsWholeWithinItsRow) {
    // Qt allows no widget without a QApplication, so this comes before anything that can create
    // one.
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
    // Events still queued from opening the window are handled here, before any label is measured.
    QCoreApplication::processEvents();
    key::KeyReportSets* window = key::key_report_sets();
    ASSERT_NE(window, nullptr);

    const auto& rows = key::key_report_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].caption);
        // qobject_cast gives null when the widget behind the label is not a QLabel, so the
        // assertion must come before the first use of the pointer.
        auto* label = qobject_cast<QLabel*>(qtui::widget_of(window->get<forms::Label>(rows[i].label)));
        ASSERT_NE(label, nullptr);
        // The measurement below uses the widget's own text, so it only says something about the
        // caption if that text is what the form's label displays.
        EXPECT_EQ(label->text().toStdString(), window->get<forms::Label>(rows[i].label).display_text());
        // The rectangle has the label's real width and a height of 10000, far more than a caption
        // needs, so the result is the wrapped text's true size and not one limited by the label's
        // height.
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                                                               Qt::TextWordWrap | Qt::AlignLeft, label->text());
        EXPECT_TRUE(label->wordWrap());
        // Word wrap breaks only between words, so a single word wider than the label still makes
        // the needed width exceed it.
        EXPECT_LE(needed.width(), label->width());
        EXPECT_LE(needed.height(), label->height()) << "the caption's last line is cut off";
        if (i + 1 < rows.size()) {
            QWidget* next = qtui::widget_of(window->get<forms::Label>(rows[i + 1].label));
            // QRect::bottom() is top + height - 1: a label at 100 that is 20 high gives 119, so a
            // next row starting at 120 passes. The last row has no row below it to compare with.
            EXPECT_LE(label->geometry().bottom(), next->geometry().top());
        }
    }
    // The Part's places stand: the rows' tops and widths.
    EXPECT_EQ(window->get<forms::Label>("Label2").top(), 800);
    EXPECT_EQ(window->get<forms::Label>("Label6").top(), 3600);
    EXPECT_EQ(window->get<forms::Label>("Label5").width(), 1935);

    // The window goes before the main form, and the Qt layer is uninstalled last, after the
    // remaining events have run.
    window->unload();
    main.reset();
    key::clear_key_screen_modules();
    pdf::reset_driver();
    QCoreApplication::processEvents();
    qtui::uninstall();
}

// Print to PDF of every report of the shipped key data after Analyze, on the
// PDF printer Qt draws: pdftotext of the file holds every line that is not
// blank of every report, in order; none is drawn off a page.
TEST(KeyReportsToPdfQt, EveryLineOfEveryTickedReportOfTheShippedKeyDataIsInThePdf) {
    ensure_qt_app();
    KeyOutputRig rig;
    qtui::install();
    rig.user.install();
    dialogs::set_default_title(key::app_title);
    forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
    rig.folder.write("pageno.ctl", " 0 \r\n");
    rig.folder.write("shading.ctl", " 0 \r\n");
    rig.folder.write("rptprntr.ctl", " 0 \r\n");
    rig.font("Liberation Mono");
    qtui::install_qt_printers();
    pdf::reset_driver();
    key::pdf_driver_handle = pdf::DriverInit(pdf::kPrinterName);
    key::install_key_screens();
    auto main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
    key::build_key_main_menu(main->menu());
    main->show();
    rig.lay_shipped_key_data(SHIPPED_DEFAULTS, KEY_ENGINES_FOLDER);
    {
        library::DlLoader loader(rig.folder.path());
        loader.set_search_folders({rig.folder.path()});
        library::set_loader(&loader);
        ASSERT_TRUE(main->menu().item("analysis").user_click());
        // The loader is a local of this block and the library holds a pointer to it, so the
        // pointer is withdrawn before the closing brace destroys the loader.
        library::set_loader(nullptr);
    }
    // Without a finished run there are no complete reports to compare, so the test stops here and
    // does not go on to print.
    ASSERT_TRUE(std::filesystem::exists(rig.folder / "keydata" / "donekey.rpt")) << "the run did not complete";

    ASSERT_TRUE(main->menu().item("print_reports").user_click());
    key::KeyReportSets* window = key::key_report_sets();
    ASSERT_NE(window, nullptr);
    // The cast to a reference throws if a row's control is not a check box.
    for (const key::KeyReportRow& row : key::key_report_rows())
        dynamic_cast<forms::CheckBox&>(*window->find(row.check)).user_click();
    ASSERT_TRUE(window->Command3.user_click());
    common::PdfFileDialog& dialog = key::pdf_file_key_dialog();
    dialog.Command1.user_click();
    EXPECT_FALSE(dialog.loaded());
    const std::string target = (rig.folder / "pdf1.pdf").string();
    // With -layout pdftotext pads with blanks to keep the page's columns, so the comparison is
    // made on text with its blanks squeezed.
    const std::string text = squeezed_blanks(run_command("pdftotext -q -layout '" + target + "' -"));
    ASSERT_FALSE(text.empty());
    // The search position only moves forward, which checks order and repeats as well as presence.
    // For the text "Total 5 Total 5" and the line "Total 5" twice, the first match is at 0 and
    // moves the position to 7, and the second is found at 8; a third would fail.
    std::size_t at = 0;
    int lines = 0;
    for (const key::KeyReportRow& row : key::key_report_rows()) {
        for (const std::string& line : printed_lines(rig.folder.read(std::string("keydata/") + row.file))) {
            SCOPED_TRACE(std::string(row.file) + ": " + line);
            const std::size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << text.substr(at, 3000);
            at = found + line.size();
            ++lines;
        }
    }
    // Empty report files would leave the loops above with nothing to compare and so nothing to
    // fail; this minimum rules that out.
    EXPECT_GT(lines, 150);
    // Each report's pages fit: more pages than reports.
    const std::string info = run_command("pdfinfo '" + target + "'");
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // The 6 skips the characters of "Pages:"; stoi then passes over the blanks and stops after the
    // digits.
    EXPECT_GT(std::stoi(info.substr(pages + 6)), 5) << info;

    window->unload();
    main.reset();
    key::clear_key_screen_modules();
    pdf::reset_driver();
    // The title was set for the whole process, so it is cleared for the tests that run later.
    dialogs::set_default_title("");
    QCoreApplication::processEvents();
    qtui::uninstall();
}

// Ostrina's typesetter on the PDF printer, long reports without page-break
// codes in a portrait and a landscape layout, read back with pdftotext: no
// word over another on any page, every line once and in order.
TEST(KeyReportsToPdfQt, LongReportsKeepEveryLineOnceInOrderAndApart) {
    ensure_qt_app();
    KeyOutputRig rig;
    rig.folder.write("pageno.ctl", " 1 \r\n");
    rig.folder.write("shading.ctl", " 0 \r\n");
    rig.font("Liberation Mono");
    qtui::install_qt_printers();
    pdf::reset_driver();
    const pdf::Handle handle = pdf::PDFDriverInit(pdf::kPrinterName);
    // The typesetter prints on the current printer, so the PDF printer has to be selected before
    // the first job.
    ASSERT_TRUE(print::printers().set_current(pdf::kPrinterName));
    struct Case {
        const char* layout;
        int lines;
    };
    for (const Case& c : {Case{"\\W", 250}, Case{"\\V", 120}}) {
        SCOPED_TRACE(c.layout);
        rig.folder.write("long.rpt", long_report_markup(c.layout, c.lines));
        const std::string target = (rig.folder / "long.pdf").string();
        // Both layouts print to the same path, so the name is given again before each job and the
        // words are read back before the next round.
        pdf::SetDefaultFileName(handle, target);
        pdf::SetFileNameOptions(handle, 3);
        pdf::EnablePrinter(handle);
        key::print_with_typesetter_kr("long.rpt", true);
        // The -bbox output gives each word's page and box, which the overlap check needs and plain
        // text would not carry.
        const std::vector<Word> words = words_of(run_command("pdftotext -q -bbox '" + target + "' -"));
        EXPECT_EQ(first_overlapping_words(words), "");
        std::vector<int> expected;
        for (int i = 1; i <= c.lines; ++i) expected.push_back(i);
        EXPECT_EQ(numbers_after(words, "Line"), expected);
        ASSERT_FALSE(words.empty());
        // A last word on page 2 or later proves that the report did cross a page end, which the
        // checks above are meant to cover. back() needs a list that is not empty, hence the
        // assertion before it.
        EXPECT_GE(words.back().page, 2);
    }
    pdf::DriverEnd(handle);
    pdf::reset_driver();
}

}  // namespace
}  // namespace tessaly::test
