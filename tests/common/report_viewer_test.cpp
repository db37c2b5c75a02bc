// The report viewer window: its load (conversion, page, zoom), its Print on a
// chosen printer, its file menu and the menus that reach the control.
#include <gtest/gtest.h>

#include "common/report_viewer.h"

#include <filesystem>

#include "platform/pdf/pdf_driver.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/runtime/files.h"
#include "tests/common/viewer_rig.h"

namespace tessaly::test {
namespace {

using common::TextControl;

constexpr const char* kLandscapeReport = "\\K120\r\n\\B\\CIncome Simulation\\c\\b\r\nLine one\r\n\\F\r\nPage two\r\n\\F\r\n";

struct ViewerTest : ViewerRig {
    std::string report_file_name = "almexec.rpt";
    std::optional<std::string> printer_answer = "Desk Inkjet";
    int printer_choices = 0;
    int pdf_dialogs = 0;
    TextControl viewer{common::ReportViewerContext{
        [this] { return report_file_name; },
        [] { return std::string("SansMono"); },
        [this] {
            ++printer_choices;
            return printer_answer;
        },
        [this] { ++pdf_dialogs; },
        {},
        {},
    }};

    ViewerTest() {
        forms::screen().set_size(1024 * 15, 768 * 15);
        report("almexec.rpt", "\\A080\r\n\\CExecutive Summary\\c\r\nNet income\r\n");
    }
    ~ViewerTest() { viewer.unload(); }
    richtext::TextControl& control() { return viewer.TXTextControl1.control(); }
    std::vector<std::string> checked_zoom_items() {
        std::vector<std::string> out;
        for (const auto& item : viewer.menu().item("zoom").items())
            if (item->checked()) out.push_back(item->name());
        return out;
    }
};

TEST(ReportViewer, Load_ShowsTheConvertedReportAtTheZoomOfItsName) {
    struct Case {
        const char* name;
        int zoom;
    };
    for (const Case& c : {Case{"almmulti.rpt", 150}, Case{"almpt1d.rpt", 150}, Case{"almpt1f.rpt", 150},
                          Case{"almexec.rpt", 125}, Case{"ALMMULTI.RPT", 125}}) {
        SCOPED_TRACE(c.name);
        ViewerTest t;
        t.report_file_name = c.name;
        t.report(c.name, "\\A080\r\nReport text\r\n");
        t.viewer.show();
        ASSERT_TRUE(t.viewer.loaded());
        EXPECT_EQ(t.control().zoom(), c.zoom);
        EXPECT_EQ(t.checked_zoom_items(), std::vector<std::string>{"zoom" + std::to_string(c.zoom)});
        EXPECT_EQ(t.control().text(), "\nReport text");
        EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
    }
}

// A shown control rebuilds its whole view at each change: the load hands it
// the report once, with its page and zoom already set.
// A program brings its own converter and zoom rule: the window converts
// with it and opens at the zoom it names, whatever the report's name.
TEST(ReportViewer, Context_GivesTheConverterAndTheOpeningZoom) {
    static constexpr std::array<common::RtfPageLayout, 1> layouts{{
        {"A", print::Orientation::Portrait, 12240, 15840, 500, 8.5,
         "\\deftab1134\\paperw12240\\paperh15840\\margl1440\\margt500\\margr1440\\margb500\\pard\\plain\\f1\\fs20 ",
         6.5f},
    }};
    static constexpr std::array<common::RtfPitchRow, 1> pitches{{{"A", {12, 9, 6}}}};
    static const common::RtfTables tables{layouts, pitches, "", 0};
    ViewerRig rig;
    rig.report("almmulti.rpt", "\\A080 Text\r\n");
    common::ReportViewerContext context;
    context.report_file_name = [] { return std::string("almmulti.rpt"); };
    std::vector<std::string> zoom_asked;
    context.opening_zoom = [&](const std::string& name) {
        zoom_asked.push_back(name);
        return 200;
    };
    context.make_converter = [](richtext::TextControl& page) {
        return std::make_unique<common::ReportRtfConverter>(page, tables);
    };
    TextControl viewer(context);
    viewer.show();
    ASSERT_TRUE(viewer.loaded());
    EXPECT_EQ(viewer.TXTextControl1.control().zoom(), 200);
    EXPECT_EQ(zoom_asked, std::vector<std::string>{"almmulti.rpt"});
    // No count after A: the digits are text; the line is the fixed 6.5
    // inches at 12 cpi, and the size text is kept as it is.
    EXPECT_EQ(viewer.converter().chars_per_line, 78);
    EXPECT_NE(rig.temp_rtf().find("\\plain\\b\\f1\\fs19 080 Text"), std::string::npos) << rig.temp_rtf();
    EXPECT_EQ(viewer.TXTextControl1.control().page().margin_left, 1440);
    viewer.unload();
}

TEST(ReportViewer, Load_ChangesTheShownDocumentOnce) {
    ViewerTest t;
    int changes_with_text = 0;
    t.control().set_listener([&](richtext::TextControl::Change c) {
        if (c != richtext::TextControl::Change::Selection && t.control().length() > 0) ++changes_with_text;
    });
    t.viewer.show();
    ASSERT_TRUE(t.viewer.loaded());
    EXPECT_EQ(changes_with_text, 1);
    EXPECT_EQ(t.control().zoom(), 125);
    EXPECT_EQ(t.control().page().margin_left, 2920);
    t.control().set_listener(nullptr);
}

TEST(ReportViewer, Load_KeepsThePageTheLayoutCodesSetAndSizesTheWindow) {
    ViewerTest t;
    t.viewer.show();
    const richtext::PageGeometry& p = t.control().page();
    EXPECT_EQ(p.paper_width, 12240);
    EXPECT_EQ(p.margin_left, 2920);  // not the 200 of the file's page record
    EXPECT_EQ(p.margin_right, 2920);
    EXPECT_EQ(p.margin_top, 500);
    EXPECT_EQ(t.viewer.top(), 0);
    EXPECT_EQ(t.viewer.left(), 50);
    EXPECT_EQ(t.viewer.width(), 1024 * 15 - 100);
    EXPECT_EQ(t.viewer.height(), 768 * 15 - 1700);
    EXPECT_EQ(t.viewer.TXTextControl1.height(), t.viewer.scale_height() - 492 - 252 - 492);
    t.viewer.set_height(1000);
    EXPECT_EQ(t.viewer.TXTextControl1.height(), 100);
    // temp.rtf in the program folder holds the conversion.
    EXPECT_NE(t.temp_rtf().find("Executive Summary"), std::string::npos);
}

TEST(ReportViewer, ShownAgainWhileOpen_KeepsTheReportItShows) {
    ViewerTest t;
    t.viewer.show();
    const std::string shown = t.control().text();
    t.report_file_name = "almnev.rpt";
    t.report("almnev.rpt", "Value report\r\n");
    t.viewer.show();
    EXPECT_EQ(t.control().text(), shown);
    t.viewer.unload();
    t.viewer.show();
    EXPECT_EQ(t.control().text(), "Value report");
}

// Reports from outside tools: LF line ends, and lines far longer than a page
// (one of 100,000 centring codes, one of a megabyte of text), open whole.
TEST(ReportViewer, Load_OpensReportsWithLfEndsAndVeryLongLinesWhole) {
    ViewerTest t;
    std::string codes;
    for (int i = 0; i < 100000; ++i) codes += "\\C";
    const std::string text(1'000'000, 'x');
    t.report("almexec.rpt", "\\A080\nfirst\nsecond\n" + codes + "centred\n" + text + "\nlast\n");
    t.viewer.show();
    ASSERT_TRUE(t.viewer.loaded());
    EXPECT_EQ(t.control().text(), "\nfirst\nsecond\n" + std::string(37, ' ') + "centred\n" + text + "\nlast");
}

// A report of many pages, read while it is converted: the document shown is
// the converted file's, and a conversion failing part way through is
// reported as before, with no reading of its own.
std::string many_pages() {
    std::string out;
    for (int page = 0; page < 60; ++page) {
        out += "\\A080\r\n";
        for (int i = 0; i < 50; ++i)
            out += "\\1\\BLine " + std::to_string(i) + "\\b \\U{x}\\u \\C centred \xe9\\c\\R " + std::to_string(page) + "\r\n";
        out += "\\F\r\n";
    }
    return out;
}

TEST(ReportViewer, Load_ALongReportShowsTheConvertedFile) {
    ViewerTest t;
    t.report("almexec.rpt", many_pages());
    t.viewer.show();
    ASSERT_TRUE(t.viewer.loaded());
    ASSERT_GT(t.temp_rtf().size(), 4u * 65536);
    richtext::Document file = richtext::parse_rtf(t.temp_rtf());
    // The page the layout codes set replaces the file's record, as the load does.
    file.page = t.control().page();
    EXPECT_TRUE(t.control().document() == file);
    EXPECT_GT(t.control().document().paragraph_count(), 3000u);
}

TEST(ReportViewer, Load_AConversionFailingPartWaySaysSoAndDoesNotOpen) {
    for (int failing_write : {1, 3}) {
        ViewerTest t;
        t.report("almexec.rpt", many_pages());
        t.user.answer_when("The report almexec.rpt could not be shown.", dialogs::Answer::OK);
        rt::fail_nth_write_for_tests(failing_write);
        t.viewer.show();
        rt::fail_nth_write_for_tests(0);
        EXPECT_FALSE(t.viewer.loaded()) << failing_write;
        EXPECT_FALSE(t.viewer.visible());
        EXPECT_FALSE(std::filesystem::exists(t.folder.path() / "temp.rtf"));
    }
}

TEST(ReportViewer, MissingReport_SaysSoAndDoesNotOpen) {
    ViewerTest t;
    t.report_file_name = "almliq.rpt";
    t.user.answer_when("Report almliq.rpt is Missing.", dialogs::Answer::OK);
    t.viewer.show();
    EXPECT_FALSE(t.viewer.loaded());
    EXPECT_FALSE(t.viewer.visible());
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
}

TEST(ReportViewer, Print_LandscapeReportOnAPortraitPrinter_PrintsLandscapeAndRestoresThePrinter) {
    ViewerTest t;
    t.report("almexec.rpt", kLandscapeReport);
    t.inkjet->set_orientation(print::Orientation::Portrait);
    t.viewer.show();
    // The conversion turned the current printer landscape.
    EXPECT_EQ(t.laser->orientation(), print::Orientation::Landscape);
    t.laser->clear_log();
    ASSERT_TRUE(t.viewer.menu().user_choose({"File", "Print"}));
    EXPECT_EQ(t.printer_choices, 1);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(t.inkjet->jobs_sent(), 1);
    EXPECT_EQ(t.inkjet->pages_sent(), 2);
    EXPECT_EQ(t.laser->jobs_sent(), 0);
    const std::string log = t.inkjet->log_text();
    EXPECT_NE(log.find("Page 1 Landscape"), std::string::npos) << log;
    EXPECT_NE(log.find("Page 2 Landscape"), std::string::npos) << log;
    EXPECT_NE(log.find("Income Simulation\""), std::string::npos) << log;
    EXPECT_LT(log.find("Line one"), log.find("Page two")) << log;
}

TEST(ReportViewer, Print_CancelledOrToAnUnknownPrinter) {
    ViewerTest t;
    t.report("almexec.rpt", kLandscapeReport);
    t.viewer.show();
    t.printer_answer.reset();
    t.viewer.print_textcontrol();
    EXPECT_EQ(t.laser->jobs_sent() + t.inkjet->jobs_sent(), 0);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(t.laser->orientation(), print::Orientation::Landscape);
    // A name no printer bears: the document goes to the current printer.
    t.printer_answer = "desk inkjet";
    t.viewer.print_textcontrol();
    EXPECT_EQ(t.laser->jobs_sent(), 1);
    EXPECT_EQ(t.inkjet->jobs_sent(), 0);
}

TEST(ReportViewer, Print_AFailingPrinterIsReportedAndThePrinterRestored) {
    ViewerTest t;
    t.viewer.show();
    t.inkjet->set_refuse_jobs(true);
    t.user.answer_when("could not be printed on Desk Inkjet", dialogs::Answer::OK);
    t.viewer.print_textcontrol();
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(t.inkjet->jobs_sent(), 0);
}

// The PDF printer picked in the printer choice writes into the file the last
// Print to PDF named: No to the replace question leaves that file alone.
TEST(ReportViewer, Print_OnThePdfPrinterAsksBeforeReplacingTheNamedFile) {
    ViewerTest t;
    t.viewer.show();
    pdf::reset_driver();
    const pdf::Handle handle = pdf::PDFDriverInit(pdf::kPrinterName);
    const std::string target = (t.folder / "pdf1.pdf").string();
    pdf::SetDefaultFileName(handle, target);
    t.folder.write("pdf1.pdf", "last quarter's ratios");
    t.printer_answer = std::string(pdf::kPrinterName);
    const std::string question = "The file " + target + " already exists.\nDo you wish to replace the existing file?";
    t.user.answer_when(question, dialogs::Answer::No);
    t.viewer.print_textcontrol();
    EXPECT_EQ(t.folder.read("pdf1.pdf"), "last quarter's ratios");
    EXPECT_EQ(print::printers().current_name(), "Office Laser");

    t.user.answer_when(question, dialogs::Answer::Yes);
    t.viewer.print_textcontrol();
    EXPECT_NE(t.folder.read("pdf1.pdf"), "last quarter's ratios");
    EXPECT_EQ(t.user.pending_answers(), 0u);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    pdf::reset_driver();
}

TEST(ReportViewer, OpenAndSaveAs_GoThroughTheFileDialogs) {
    ViewerTest t;
    t.viewer.show();
    const std::string shown = t.control().text();
    // Cancelled: nothing changes.
    t.user.choose(std::nullopt);
    t.viewer.menu().user_choose({"File", "Open"});
    EXPECT_EQ(t.control().text(), shown);

    const std::string saved = (t.folder / "copy.rtf").string();
    t.user.choose(saved);
    t.viewer.menu().user_choose({"File", "Save As"});
    EXPECT_EQ(richtext::parse_rtf(read_bytes(saved)).plain_text(), shown);

    t.folder.write("other.rtf", "{\\rtf1\\ansi Another document\\par}");
    t.user.choose((t.folder / "other.rtf").string());
    t.viewer.menu().user_choose({"File", "Open"});
    EXPECT_EQ(t.control().text().substr(0, 16), "Another document");

    // Not rich text: said, and the document stays.
    t.folder.write("bad.rtf", "plain words");
    t.user.choose((t.folder / "bad.rtf").string());
    t.user.answer_when("could not be opened", dialogs::Answer::OK);
    t.viewer.menu().user_choose({"File", "Open"});
    EXPECT_EQ(t.control().text().substr(0, 16), "Another document");

    t.user.choose((t.folder / "no_such_folder" / "x.rtf").string());
    t.user.answer_when("could not be saved", dialogs::Answer::OK);
    t.viewer.menu().user_choose({"File", "Save As"});

    const auto& log = t.user.choice_log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[0].find("Open"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("Save As"), std::string::npos) << log[1];
}

TEST(ReportViewer, EditFormatAndZoomMenus_ReachTheControl) {
    ViewerTest t;
    t.viewer.show();
    forms::MenuBar& bar = t.viewer.menu();
    ASSERT_TRUE(bar.user_choose({"Edit", "Select All"}));
    EXPECT_EQ(t.control().selection_start(), 0u);
    EXPECT_EQ(t.control().selection_length(), t.control().length());
    ASSERT_TRUE(bar.user_choose({"Edit", "Find"}));
    ASSERT_TRUE(bar.user_choose({"Edit", "Replace"}));
    ASSERT_TRUE(bar.user_choose({"Format", "Character"}));
    ASSERT_TRUE(bar.user_choose({"Format", "Paragraph"}));
    using D = richtext::TextControlDialog;
    EXPECT_EQ(t.viewer.TXTextControl1.requested_dialogs(),
              (std::vector<D>{D::Find, D::Replace, D::Character, D::Paragraph}));
    ASSERT_TRUE(bar.user_choose({"Zoom", "Zoom 300%"}));
    EXPECT_EQ(t.control().zoom(), 300);
    EXPECT_EQ(t.checked_zoom_items(), std::vector<std::string>{"zoom300"});
    ASSERT_TRUE(bar.user_choose({"File", "Print to PDF"}));
    EXPECT_EQ(t.pdf_dialogs, 1);
    EXPECT_TRUE(t.viewer.loaded());
    ASSERT_TRUE(bar.user_choose({"File", "Close"}));
    EXPECT_FALSE(t.viewer.loaded());
}

// A long report in every format the viewer shows: bold, underline, a shaded
// block, tabs, page breaks, braces and Windows-1252 letters, long enough that
// the report and temp.rtf are both read in several pieces. Saved as rich text
// and opened again it is the same document, character for character and
// format for format; so is the document after edits across runs and lines.
TEST(ReportViewer, EveryFormatSurvivesSaveAsAndOpenAgain) {
    ViewerTest t;
    std::string report = "\\K120\r\n";
    for (int page = 0; page < 130; ++page) {
        report += "\\3\\B\\CPage " + std::to_string(page) + " \x80 na\xefve caf\xe9 \x93quoted\x94\\c\\b\r\n";
        report += "\\S\\H      \r\n      \\s\r\n";
        for (int line = 0; line < 20; ++line)
            report += "\\1\\UAcct\\u\t" + std::to_string(line) + "\t{braces}\t\\Bbold\\b \xff\xa0\x97\\R12.5\r\n";
        report += "\\d\r\n\\F\n";
    }
    report += "Last line\r";
    ASSERT_GT(report.size(), 100000u);
    t.report("almexec.rpt", report);
    t.viewer.show();
    ASSERT_TRUE(t.viewer.loaded());
    const richtext::Document& loaded = t.control().document();
    ASSERT_GT(loaded.paragraph_count(), 2600u);
    ASSERT_NE(loaded.plain_text().find("\x80 na\xefve caf\xe9 \x93quoted\x94"), std::string::npos);
    ASSERT_NE(loaded.plain_text().find("\t{braces}\t"), std::string::npos);
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < loaded.paragraph_count(); ++i) breaks += loaded.page_break_before(i);
    EXPECT_EQ(breaks, 130u);

    auto save_and_open = [&](const std::string& name) {
        t.user.choose((t.folder / name).string());
        EXPECT_TRUE(t.viewer.menu().user_choose({"File", "Save As"}));
        richtext::TextControl again;
        again.load_file((t.folder / name).string());
        return again.document();
    };
    EXPECT_EQ(save_and_open("saved.rtf"), loaded);

    // Edits across run and paragraph borders, then the same again.
    t.control().set_selection(3, 40);
    ASSERT_TRUE(t.control().type_text("typed\nline"));
    t.control().set_selection(t.control().length() / 2, 500);
    ASSERT_TRUE(t.control().delete_forward());
    t.control().set_selection(10, 0);
    ASSERT_TRUE(t.control().type_text("\xe9\t{x}"));
    EXPECT_EQ(save_and_open("edited.rtf"), t.control().document());
}

}  // namespace
}  // namespace tessaly::test
