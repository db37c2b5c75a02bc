// A report packet printed by the typesetter to the PDF printer, read back with
// poppler's pdftotext: every page there, the text in packet order.
#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include <QApplication>

#include <cstdio>

#include "platform/pdf/pdf_driver.h"
#include "platform/qt/print_qt.h"
#include "tests/almgui/output/output_rig.h"

namespace tessaly::test {
namespace {

void ensure_app() { test::ensure_qt_app(); }

std::string run(const std::string& command) { return test::run_command(command); }

// Builds a report whose pages can be told apart in the extracted text: report("Value", 2) gives
// "Value page 1" and "Value page 2", each closed by \F.
std::string report(const std::string& name, int pages) {
    std::string s;
    for (int i = 1; i <= pages; ++i) s += "\\W80 \r\n\\C" + name + " page " + std::to_string(i) + "\\c\r\n\\F\r\n";
    return s;
}

TEST(PacketToPdf, PagesAndTextReadBackInOrder) {
    ensure_app();
    OutputRig rig;
    // The Qt printers go in before the driver connects, because the next choice depends on what
    // the printer list holds.
    qtui::install_qt_printers();
    pdf::reset_driver();
    const pdf::Handle handle = print::printers().contains(pdf::kPrinterName, print::Match::Exact)
                                   ? pdf::DriverInit(pdf::kPrinterName)
                                   : pdf::PDFDriverInit(pdf::kPrinterName);
    // Replaces the font name the rig wrote.
    rig.folder.write("fontname.ctl", "Liberation Mono\r\n");
    rig.scenario_file("header.rpt", "\\W80 \r\n\\CBoard Packet Cover\\c\r\n\\F\r\n");
    // Only the heading is in the file; the entries and page numbers expected below it come from
    // building the packet. No almliq.rpt is written, so the fifth report is missing on purpose.
    rig.scenario_file("contents.rpt", "\\CContents Heading\\c\r\n");
    rig.scenario_file("almexec.rpt", report("Executive", 3));
    rig.scenario_file("almnev.rpt", report("Value", 2));

    alm::ReportSet set;
    // Five ticked rows. The titles and file names start with an empty entry, so row 1 is "Cover
    // Page" from header and row 5 is "Liquidity" from almliq.
    set.alm_rows = {alm::ReportTick::Ticked, alm::ReportTick::Ticked, alm::ReportTick::Ticked,
                    alm::ReportTick::Ticked, alm::ReportTick::Ticked};
    set.alm_titles = {"", "Cover Page", "Table of Contents", "Executive Summary", "Net Economic Value", "Liquidity"};
    set.alm_files = {"", "header", "contents", "almexec", "almnev", "almliq"};
    // The missing report still counts: five ticked rows give 5.
    ASSERT_EQ(alm::write_report_packet("TEMP1.tmp", set), 5);

    const auto target = rig.folder / "packet.pdf";
    pdf::SetDefaultFileName(handle, target.string());
    pdf::SetFileNameOptions(handle, 3);
    // Remembered before the switch to the PDF printer, so that restore can bring the earlier
    // choice back.
    const auto before = print::printers().remember();
    ASSERT_TRUE(print::printers().set_current(pdf::kPrinterName));
    pdf::EnablePrinter(handle);
    // The dialogs normally look after this flag; here the typesetter is called directly, so the
    // test sets it just for that call.
    alm::printing_to_pdf = true;
    alm::print_with_typesetter("TEMP1.tmp");
    alm::printing_to_pdf = false;
    print::printers().restore(before);
    pdf::DriverEnd(handle);

    ASSERT_TRUE(std::filesystem::exists(target));
    // The typesetter's own closing checkpoint. A print through the report sets dialog leaves
    // checkpoint 11 in this file instead.
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 9 => term_vlbris done\r\n");
    const std::string info = run("pdfinfo " + test::shell_quoted(target));
    // Cover, contents, 3 + 2 report pages and the missing report's notice.
    const size_t pages_at = info.find("Pages:");
    ASSERT_NE(pages_at, std::string::npos) << info;
    // The 6 is the length of "Pages:", and stoi skips the blanks after it. The sum is 1 + 1 + 3 +
    // 2 + 1 = 8.
    EXPECT_EQ(std::stoi(info.substr(pages_at + 6)), 8) << info;

    const std::string text = run("pdftotext -q -layout " + test::shell_quoted(target) + " -");
    // pdftotext ends each page with a form feed, so "\f" marks a page break. The contents list
    // start pages: cover 1 and contents 2 put the Executive Summary on 3, its three pages put Net
    // Economic Value on 6, and two more put Liquidity on 8.
    const std::vector<std::string> expected{
        "Board Packet Cover", "\f",           "Contents Heading",  "Page Number",      "Executive Summary",
        "3",                  "Net Economic Value", "6",           "Liquidity",        "8",
        "Historical Ratios",  "\f",           "Executive page 1",  "\f",               "Executive page 2",
        "\f",                 "Executive page 3", "\f",            "Value page 1",     "\f",
        "Value page 2",       "\f",           "Report almliq.rpt is Missing.", "Run an Analysis before Printing."};
    size_t at = 0;
    for (const auto& piece : expected) {
        size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\n" << text;
        // The next search starts behind this match, which enforces the order and makes each "\f"
        // in the list stand for a different page break.
        at = found + piece.size();
    }
    print::printers().clear();
    pdf::reset_driver();
}

}  // namespace
}  // namespace tessaly::test
