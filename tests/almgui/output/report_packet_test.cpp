// Report packets: cover, contents page with page numbers, chosen reports and
// the page that stands in for a missing report.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/typesetter.h"

#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/output/output_rig.h"

namespace tessaly::test {
namespace {

using alm::ReportTick;

// Joins small report files into a packet with write_report_packet and compares the bytes of
// TEMP1.tmp, above all the page numbers on the contents page. A test starts from empty_set(),
// ticks rows, writes the packet and searches or compares its text. The page numbers follow from
// the form feeds that pages() puts into each report, so the expected figures can be added up by
// hand: cover, contents, then the reports in row order. One test also prints the packet, because
// long pages break where no code asks for it. The last two tests check the page and selection
// counts on their own.
std::string pages(int form_feeds, const std::string& name) {
    std::string s = "\\W80 \r\n";
    for (int i = 1; i <= form_feeds; ++i) s += name + " page " + std::to_string(i) + "\r\n\\F\r\n";
    return s;
}

// An ALM grid of 28 rows (row 26 the heading) and an input grid of 3 rows,
// nothing ticked; entry i of the ALM tables is "Report i" / "rep<i>".
alm::ReportSet empty_set() {
    alm::ReportSet set;
    set.alm_rows.assign(28, ReportTick::Unticked);
    set.alm_rows[alm::kHeadingRow - 1] = ReportTick::NoCheckBox;
    set.input_rows.assign(3, ReportTick::Unticked);
    // The title and file tables are indexed by entry from 1, and entry 0 stays blank. The 28 rows
    // include the heading, so there are 27 entries and the tables need 28 places.
    set.alm_titles.assign(28, "");
    set.alm_files.assign(28, "");
    for (int e = 1; e < 28; ++e) {
        set.alm_titles[e] = "Report " + std::to_string(e);
        set.alm_files[e] = "rep" + std::to_string(e);
    }
    set.alm_titles[1] = "Cover Page";
    set.alm_files[1] = "header";
    set.alm_titles[2] = "Table of Contents";
    set.alm_files[2] = "contents";
    // The input tables also leave entry 0 blank: input_rows[1] belongs to input_titles[2], "Input
    // B".
    set.input_titles = {"", "Input A", "Input B", "Input C"};
    set.input_files = {"", "inpa", "inpb", "inpc"};
    return set;
}

// Takes the grid row counted from 1, not the entry. Both are equal up to row 25; after the heading
// in row 26 the entry is one less, so row 27 ticks entry 26.
void tick(alm::ReportSet& set, int alm_row) { set.alm_rows[alm_row - 1] = ReportTick::Ticked; }

// Fills the title with dots to 96 columns and adds the number, which callers pass already padded
// to four characters. "Report 3" has 8 characters and gets 88 dots. The title must not be longer
// than 96, since the subtraction would wrap around.
std::string contents_line(const std::string& title, const std::string& number) {
    return title + std::string(96 - title.size(), '.') + number + "\r\n";
}

const std::string kContentsHead = "Table of Contents heading\r\n";
// Closes the contents page with its own form feed, so the first report starts on a new page.
const std::string kContentsTail =
    " \r\n \r\nHistorical Ratios Report can also be produced and included in the ALCO and Board Packet Quarterly.\r\n"
    "\\F\r\n";

// Supplies a cover of one page, a contents heading without a form feed, and reports of three and
// two pages. The other entries have no file, so ticking one of them produces the notice page.
class ReportPacket : public ::testing::Test {
protected:
    void SetUp() override {
        rig.scenario_file("header.rpt", "\\W80 \r\nCOVER\r\n\\F\r\n");
        rig.scenario_file("contents.rpt", kContentsHead);
        rig.scenario_file("rep3.rpt", pages(3, "Three"));
        rig.scenario_file("rep4.rpt", pages(2, "Two"));
    }
    std::string packet() const { return rig.read("TEMP1.tmp"); }

    OutputRig rig;
};

TEST_F(ReportPacket, CoverAndContents_ListsReportsOfThreeAndTwoPagesAtThreeAndSix) {
    auto set = empty_set();
    tick(set, 1);
    tick(set, 2);
    tick(set, 3);
    tick(set, 4);
    // The result counts cover and contents as well as the two reports. The cover is page 1 and the
    // contents page 2, so Report 3 fills pages 3 to 5 and Report 4 starts on 6.
    EXPECT_EQ(alm::write_report_packet("TEMP1.tmp", set), 4);
    const std::string expected = "\\W80 \r\nCOVER\r\n\\F\r\n" + std::string("\\g100 \r\n") + kContentsHead +
                                 "\\RPage Number\r\n" + contents_line("Report 3", "   3") +
                                 contents_line("Report 4", "   6") + kContentsTail + pages(3, "Three") +
                                 pages(2, "Two");
    EXPECT_BYTES_EQ(expected, packet());
}

// A report whose page runs past the bottom is broken by the typesetter where
// its codes break nothing: the contents page names the page on which the
// next report is really printed, as the printer shows it.
TEST_F(ReportPacket, OverflowingReport_ContentsNamesThePageTheNextReallyStartsOn) {
    // 150 lines with a single form feed at the end: counted by its codes this report is one page,
    // but it does not fit on one sheet.
    std::string long_page = "\\W80 \r\n";
    for (int i = 1; i <= 150; ++i) long_page += "Long line " + std::to_string(i) + "\r\n";
    rig.scenario_file("rep3.rpt", long_page + "\\F\r\n");
    auto set = empty_set();
    tick(set, 1);
    tick(set, 2);
    tick(set, 3);
    tick(set, 4);
    ASSERT_EQ(alm::write_report_packet("TEMP1.tmp", set), 4);

    // The packet is really typeset here, so the expected number comes from the printer's log and
    // not from a second calculation in the test.
    common::Typesetter typesetter;
    typesetter.program_folder = rig.folder.path().string();
    typesetter.typeset_file_name = "TEMP1.tmp";
    // Clearing the log leaves only this job's pages in it.
    rig.laser->clear_log();
    typesetter.run_job(*rig.laser);
    int page = 0, second_starts = 0;
    for (const std::string& line : rig.laser->log()) {
        // The log announces a page before the text on it, so the last number seen is the page of
        // the line being looked at. Only the first match for the next report's opening line is
        // kept.
        if (line.rfind("Page ", 0) == 0) page = std::stoi(line.substr(5));
        if (line.find("\"Two page 1\"") != std::string::npos && second_starts == 0) second_starts = page;
    }
    // Cover, contents, and the long page on more than one sheet.
    ASSERT_GT(second_starts, 4);
    char number[8];
    // Padded to four characters, as the contents page prints its numbers.
    std::snprintf(number, sizeof number, "%4d", second_starts);
    const std::string p = packet();
    EXPECT_NE(p.find(contents_line("Report 3", "   3")), std::string::npos) << p;
    EXPECT_NE(p.find(contents_line("Report 4", number)), std::string::npos) << p;
}

// Without a cover the contents page is page 1, so Report 3 takes pages 2 to 4 and Report 4 starts
// on 5.
TEST_F(ReportPacket, WithoutCover_StartsWithTheContentsAndNumbersFromTwo) {
    auto set = empty_set();
    tick(set, 2);
    tick(set, 3);
    tick(set, 4);
    alm::write_report_packet("TEMP1.tmp", set);
    const std::string p = packet();
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // packet begins.
    EXPECT_EQ(p.rfind("\\g100 \r\n" + kContentsHead + "\\RPage Number\r\n", 0), 0u) << p;
    EXPECT_NE(p.find(contents_line("Report 3", "   2")), std::string::npos) << p;
    EXPECT_NE(p.find(contents_line("Report 4", "   5")), std::string::npos) << p;
}

TEST_F(ReportPacket, PageNumberingOff_NoContentsPageEvenWhenTicked) {
    rig.folder.write("pageno.ctl", " 0 \r\n");
    auto set = empty_set();
    tick(set, 2);
    tick(set, 3);
    // The result is still 2, because the ticked contents row is counted although only the one
    // report is written.
    EXPECT_EQ(alm::write_report_packet("TEMP1.tmp", set), 2);
    EXPECT_EQ(packet(), pages(3, "Three"));
}

// The contents page does not depend on a tick when its row has no check box; with page numbering
// on it is written anyway.
TEST_F(ReportPacket, ContentsRowNotACheckBox_StillGetsItsPage) {
    auto set = empty_set();
    set.alm_rows[1] = ReportTick::NoCheckBox;
    tick(set, 3);
    alm::write_report_packet("TEMP1.tmp", set);
    EXPECT_EQ(packet().rfind("\\g100 \r\n", 0), 0u);
}

TEST_F(ReportPacket, MissingReport_GetsTheNoticePageAndCountsAsOnePage) {
    auto set = empty_set();
    tick(set, 1);
    tick(set, 2);
    // Entry 5 gets a file name unlike its title, which shows that the contents list uses the title
    // and the notice the file name.
    set.alm_files[5] = "almexec";
    tick(set, 5);  // missing
    tick(set, 3);  // 3 pages
    tick(set, 4);  // 2 pages
    alm::write_report_packet("TEMP1.tmp", set);
    const std::string p = packet();
    EXPECT_NE(p.find(contents_line("Report 3", "   3")), std::string::npos) << p;
    EXPECT_NE(p.find(contents_line("Report 4", "   6")), std::string::npos) << p;
    // The notice takes page 8, after the cover, contents and 3 + 2 pages.
    EXPECT_NE(p.find(contents_line("Report 5", "   8")), std::string::npos) << p;
    const std::string notice =
        "\\W80 \r\n\\3\r\n\\B\\C Report almexec.rpt is Missing. \\c\\b\r\n \r\n"
        "\\B\\C Run an Analysis before Printing. \\c\\b\r\n\\F\r\n";
    // The notice is the packet's last piece: row 5 follows rows 3 and 4 although it was ticked
    // before them.
    EXPECT_EQ(p.substr(p.size() - notice.size()), notice);
}

// The notice takes page 1 and the rows move to page 2, so Report 3 starts on 3 and Report 4 on 6,
// where an ordinary packet without a cover has 2 and 5.
TEST_F(ReportPacket, MissingContentsHeading_PutsTheNoticeInItsPlace) {
    std::filesystem::remove(rig.folder / "ALM01/contents.rpt");
    auto set = empty_set();
    tick(set, 2);
    tick(set, 3);
    tick(set, 4);
    alm::write_report_packet("TEMP1.tmp", set);
    const std::string p = packet();
    EXPECT_EQ(p.rfind("\\g100 \r\n\\W80 \r\n\\3\r\n\\B\\C Report contents.rpt is Missing.", 0), 0u) << p;
    // The notice ends its page; the rows come on the next one in the contents'
    // own layout, and every report starts a page later.
    EXPECT_NE(p.find("Run an Analysis before Printing. \\c\\b\r\n\\F\r\n\\g100 \r\n\\RPage Number\r\n" +
                     contents_line("Report 3", "   3") + contents_line("Report 4", "   6")),
              std::string::npos)
        << p;
}

TEST_F(ReportPacket, NumberFormsAndDots) {
    // Page counts chosen to reach one, two and three digits: the contents are page 1, ten pages
    // start on 2, 88 pages on 12, and the next report on 100.
    rig.scenario_file("rep3.rpt", pages(10, "Ten"));
    rig.scenario_file("rep4.rpt", pages(88, "Many"));
    auto set = empty_set();
    set.alm_titles[3] = "Twenty characters ab";
    set.alm_titles[4] = std::string(100, 'T');  // longer than the dotted width
    tick(set, 2);
    tick(set, 3);
    tick(set, 4);
    tick(set, 27);  // entry 26
    alm::write_report_packet("TEMP1.tmp", set);
    const std::string p = packet();
    EXPECT_NE(p.find("Twenty characters ab" + std::string(76, '.') + "   2\r\n"), std::string::npos) << p;
    // The long title is neither cut nor dotted, and the number follows it directly.
    // contents_line() cannot build this line, as it needs a title of at most 96 characters.
    EXPECT_NE(p.find(std::string(100, 'T') + "  12\r\n"), std::string::npos);
    EXPECT_NE(p.find(contents_line("Report 26", " 100")), std::string::npos) << p;
}

// The contents page stands even without a report to list: heading and closing lines follow each
// other with no rows between, and the result is 1.
TEST_F(ReportPacket, OnlyContentsTicked_PacketIsTheEmptyContentsPage) {
    auto set = empty_set();
    tick(set, 2);
    EXPECT_EQ(alm::write_report_packet("TEMP1.tmp", set), 1);
    EXPECT_EQ(packet(), "\\g100 \r\n" + kContentsHead + "\\RPage Number\r\n" + kContentsTail);
}

TEST_F(ReportPacket, NothingTicked_NoFileAndZero) {
    auto set = empty_set();
    // A tick forced onto the heading row must not shift the entries or be taken for a report; the
    // selection still counts as empty, and no file is created.
    set.alm_rows[alm::kHeadingRow - 1] = ReportTick::Ticked;  // the heading row holds no report
    EXPECT_EQ(alm::write_report_packet("TEMP1.tmp", set), 0);
    EXPECT_FALSE(rig.exists("TEMP1.tmp"));
}

// The ticks are set in the reverse of the expected order, so the packet can come out right only if
// it follows the rows: entry 25 before the heading, entry 26 after it, then the input grid.
TEST_F(ReportPacket, PacketOrder_AlmRowsAroundTheHeadingThenInputRows) {
    rig.folder.write("pageno.ctl", " 0 \r\n");
    auto set = empty_set();
    set.input_rows[1] = ReportTick::Ticked;  // Input B
    tick(set, 27);                           // entry 26
    tick(set, 25);                           // entry 25
    rig.scenario_file("inpb.rpt", "INPUT B\r\n");
    rig.scenario_file("rep26.rpt", "ENTRY 26\r\n");
    rig.scenario_file("rep25.rpt", "ENTRY 25\r\n");
    EXPECT_EQ(alm::write_report_packet("TEMP1.tmp", set), 3);
    EXPECT_EQ(packet(), "ENTRY 25\r\nENTRY 26\r\nINPUT B\r\n");
}

TEST_F(ReportPacket, FortyFiveListedSwitchToTheNarrowerLayout) {
    // Takes the values on both sides of the limit: 44 listed reports keep \g, and 45 switch to \G.
    for (int listed : {44, 45}) {
        SCOPED_TRACE(listed);
        alm::ReportSet set;
        set.alm_rows = {ReportTick::Unticked, ReportTick::Ticked};
        set.input_rows.assign(static_cast<size_t>(listed), ReportTick::Ticked);
        // One longer than the rows because of the unused entry 0.
        set.input_titles.assign(static_cast<size_t>(listed) + 1, "Input");
        set.input_files.assign(static_cast<size_t>(listed) + 1, "absent");
        alm::write_report_packet("TEMP1.tmp", set);
        EXPECT_EQ(packet().substr(0, 8), listed < 45 ? "\\g100 \r\n" : "\\G100 \r\n");
    }
}

// The list stops at 100 lines while the packet goes on: all 105 reports are absent, so each of
// them leaves a notice that can be counted.
TEST_F(ReportPacket, AtMostOneHundredListed_ButEveryReportIsInThePacket) {
    alm::ReportSet set;
    set.alm_rows = {ReportTick::Unticked, ReportTick::Ticked};
    set.input_rows.assign(105, ReportTick::Ticked);
    set.input_titles.assign(106, "Input");
    set.input_files.assign(106, "absent");
    alm::write_report_packet("TEMP1.tmp", set);
    const std::string p = packet();
    size_t listed = 0, notices = 0;
    // The dots after the title belong to a contents line alone, so the notices are not counted
    // here. Moving on by one character after a match keeps the search from finding it again.
    for (size_t at = 0; (at = p.find("Input....", at)) != std::string::npos; ++at) ++listed;
    for (size_t at = 0; (at = p.find("is Missing.", at)) != std::string::npos; ++at) ++notices;
    EXPECT_EQ(listed, 100u);
    EXPECT_EQ(notices, 105u);
}

TEST_F(ReportPacket, FailedWrite_LeavesTheOldPacketAndNoTemporary) {
    rig.folder.write("TEMP1.tmp", "old packet\r\n");
    auto set = empty_set();
    tick(set, 1);
    tick(set, 3);
    // The third write fails, after part of the new packet has been written; the old packet has to
    // stay whole all the same.
    rt::fail_nth_write_for_tests(3);
    EXPECT_THROW(alm::write_report_packet("TEMP1.tmp", set), rt::RuntimeError);
    rt::fail_nth_write_for_tests(0);
    EXPECT_EQ(packet(), "old packet\r\n");
    size_t entries = 0;
    // Only regular files directly in the folder are counted, so the folder with the scenario's
    // reports does not add to the sum.
    for (const auto& e : std::filesystem::directory_iterator(rig.folder.path())) entries += e.is_regular_file();
    EXPECT_EQ(entries, 5u);  // the four control files and the old packet
}

TEST(CountReportPages, LinesBeginningWithFormFeedEitherCase) {
    OutputRig rig;
    // Three lines count: \F, \f with text after it, and \FF. The two with something before the
    // backslash do not, nor does the lone backslash at the end, which has no letter to look at.
    rig.scenario_file("r.rpt", "\\F\r\n\\f and more\r\nx\\F\r\n \\F\r\n\\FF\r\n\\");
    EXPECT_EQ(alm::count_report_pages("r.rpt"), 3);
    EXPECT_EQ(alm::count_report_pages("absent.rpt"), 0);
}

TEST(CountSelectedReports, CoverAndContentsCountHeadingRowDoesNot) {
    auto set = empty_set();
    tick(set, 1);
    tick(set, 2);
    tick(set, 28);
    set.alm_rows[alm::kHeadingRow - 1] = ReportTick::Ticked;
    set.input_rows[2] = ReportTick::Ticked;
    // Cover, contents, ALM row 28 and the third input row make 4; the ticked heading is left out.
    EXPECT_EQ(alm::count_selected_reports(set), 4);
}

}  // namespace
}  // namespace tessaly::test
