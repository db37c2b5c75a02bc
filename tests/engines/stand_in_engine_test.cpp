// The stand-in ALM engine over a staged program folder: every report the menus
// name comes out and converts for the viewer, the figures follow the staged
// statement, the chart files hold what the chart window reads, and a missing
// input is named in the reports instead of failing the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "almgui/output/report_packet.h"
#include "almgui/shell/main_menu.h"
#include "common/data_files.h"
#include "common/report_rtf.h"
#include "platform/library/library.h"
#include "platform/richtext/text_control.h"
#include "tests/almgui/output/output_rig.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// 119 statement values in print form, with the given lines set.
std::string statement(const std::vector<std::pair<int, long>>& lines) {
    std::vector<long> v(120, 0);
    for (auto [line, value] : lines) v[static_cast<size_t>(line)] = value;
    std::string out;
    for (int n = 1; n <= 119; ++n) out += " " + std::to_string(v[static_cast<size_t>(n)]) + " \r\n";
    return out;
}

const std::vector<std::pair<int, long>> kSmallCu = {{1, 500},   {45, 2000}, {47, 5000}, {69, 3500},
                                                    {80, 9000}, {91, 7000}, {104, 900}, {118, 1100},
                                                    {119, 9000}};

class StandInEngine : public ::testing::Test {
protected:
    // The run stages the scenario's *.dat and *.ttl and keeps ident.dat and
    // bank.ctl of the program folder: the shipped base scenario stands in.
    void stage(bool bank, const std::string& finance) {
        for (const auto& entry : fs::directory_iterator(fs::path(SHIPPED_DEFAULTS) / "ALM00")) {
            const auto ext = entry.path().extension();
            if (ext == ".dat" || ext == ".ttl") fs::copy_file(entry.path(), folder / entry.path().filename().string(),
                                                              fs::copy_options::overwrite_existing);
        }
        folder.write("ident.dat", "Harbor Point Credit Union   \r\nJ. Doe\r\n555-0100\r\n");
        folder.write("bank.ctl", bank ? " 1 \r\n" : " 0 \r\n");
        if (finance.empty())
            fs::remove(folder / "finance.dat");
        else
            folder.write("finance.dat", finance);
    }

    // Copied once: writing over a module that is still mapped would change
    // its code under the process.
    void SetUp() override { fs::copy_file(QUENLOR_MODULE, folder / "libquenlor.so"); }

    void run_engine() {
        library::DlLoader loader(folder.path());
        loader.set_search_folders({folder.path()});
        ASSERT_TRUE(loader.call("Quenlor", "vorsk")) << "vorsk was not called";
    }

    // The viewer's conversion of one report, read back from temp.rtf.
    std::string converted(const std::string& report) {
        common::reset_data_context();
        common::program_folder = folder.path().string();
        common::data_location = "temp";
        richtext::TextControl page;
        common::ReportRtfConverter converter(page);
        converter.report_file_name = report;
        converter.rtf_convert_report();
        return folder.read("temp.rtf");
    }

    TempDir folder;
};

std::vector<std::string> report_items(bool bank) {
    std::vector<std::string> files;
    for (const alm::MainMenuEntry& e : alm::main_menu_table()) {
        if (e.action != alm::MenuAction::Report) continue;
        if (e.edition == alm::MenuEdition::Neither) continue;
        if (e.edition == (bank ? alm::MenuEdition::CreditUnion : alm::MenuEdition::Bank)) continue;
        files.emplace_back(e.target);
    }
    return files;
}

struct EditionCase {
    const char* name;
    bool bank;
};
void PrintTo(const EditionCase& c, std::ostream* os) { *os << c.name; }

class EveryReport : public StandInEngine, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(EveryReport, EveryViewReportsItemOpensAReportOfTheStagedScenario) {
    stage(GetParam().bank, statement(kSmallCu));
    run_engine();
    const std::vector<std::string> files = report_items(GetParam().bank);
    ASSERT_GT(files.size(), 60u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(folder / file));
        const std::string report = folder.read(file);
        EXPECT_NE(report.find("Harbor Point Credit Union"), std::string::npos);
        EXPECT_NE(report.find("12/31/2024"), std::string::npos);
        const std::string rtf = converted(file);
        EXPECT_NE(rtf.find("Harbor Point Credit Union"), std::string::npos);
        EXPECT_EQ(rtf.find("is Missing"), std::string::npos);
    }
    // The cover of the report packet, and nothing of the other edition.
    EXPECT_TRUE(fs::exists(folder / "header.rpt"));
    EXPECT_EQ(fs::exists(folder / "almrisk.rpt"), GetParam().bank);
    EXPECT_NE(folder.read("quenlor.log").find("Stand-in Quenlor:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Editions, EveryReport,
                         ::testing::Values(EditionCase{"CreditUnion", false}, EditionCase{"Bank", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandInEngine, ReportsShowTheStatementLinesWithTheirTitlesAndUseTheMarkupCodes) {
    stage(false, statement(kSmallCu));
    run_engine();
    const std::string report = folder.read("finpct.RPT");
    EXPECT_NE(report.find("  TOTAL ASSETS"), std::string::npos);
    EXPECT_NE(report.find("9000"), std::string::npos);
    EXPECT_NE(report.find("55.56"), std::string::npos);  // net loans 5000 of 9000
    for (const char* code : {"\\W080", "\\B", "\\b", "\\U", "\\u", "\\C", "\\c", "\\S", "\\s", "\\D", "\\F"})
        EXPECT_NE(report.find(code), std::string::npos) << code;
    EXPECT_NE(folder.read("almexec.rpt").find("\\R"), std::string::npos);
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
}

TEST_F(StandInEngine, TwoStatementsGiveDifferentFiguresAndChartValues) {
    stage(false, statement(kSmallCu));
    run_engine();
    const std::string exec_a = folder.read("almexec.rpt"), nii_a = folder.read("niichg.grf"),
                      income_a = folder.read("income.grf");

    std::vector<std::pair<int, long>> larger = kSmallCu;
    for (auto& [line, value] : larger) value *= 3;
    larger.push_back({111, 4000});
    stage(false, statement(larger));
    run_engine();
    EXPECT_NE(folder.read("almexec.rpt"), exec_a);
    EXPECT_NE(folder.read("niichg.grf"), nii_a);
    EXPECT_NE(folder.read("income.grf"), income_a);

    // The same inputs give the same bytes.
    const std::string again = folder.read("almexec.rpt");
    run_engine();
    EXPECT_EQ(folder.read("almexec.rpt"), again);
}

// The chart files are read value by value, separated by commas, blanks or
// line ends; income.grf starts with one text line.
std::vector<double> values_of(const std::string& text) {
    std::string spaced = text;
    for (char& c : spaced)
        if (c == ',' || c == '\r' || c == '\n') c = ' ';
    std::istringstream in(spaced);
    std::vector<double> v;
    for (double d; in >> d;) v.push_back(d);
    return v;
}

TEST_F(StandInEngine, ChartFilesHoldWhatEachChartReads) {
    stage(false, statement(kSmallCu));
    run_engine();
    for (const char* file : {"niichg.grf", "nichg.grf"}) {
        SCOPED_TRACE(file);
        const std::vector<double> v = values_of(folder.read(file));
        ASSERT_FALSE(v.empty());
        ASSERT_EQ(v[0], 7);
        ASSERT_EQ(v.size(), 1u + 2 * 7);
        const double shocks[] = {-300, -200, -100, 0, 100, 200, 300};
        for (int j = 0; j < 7; ++j) EXPECT_EQ(v[1 + 2 * j], shocks[j]);
        EXPECT_EQ(v[1 + 2 * 3], 0);
        EXPECT_NE(v[1 + 2 * 6 + 1], 0);  // a +300 shock moves this statement's income
    }
    const std::string income = folder.read("income.grf");
    const size_t first_line_end = income.find("\r\n");
    ASSERT_NE(first_line_end, std::string::npos);
    EXPECT_EQ(income.substr(0, first_line_end), "Rate shock of +200 basis points");
    const std::vector<double> records = values_of(income.substr(first_line_end + 2));
    ASSERT_EQ(records.size(), 36u);
    for (double d : records) EXPECT_EQ(d, static_cast<long>(d));
    EXPECT_EQ(records[2 * 6], records[0] + records[6]);  // total = loan + investment income
}

// The key-ratio program's transfer reads eight figures, the shock of 300
// first; they are the +300 row of the engine's own shock table and the net
// worth ratio of its summary, so they agree with the reports of the run.
TEST_F(StandInEngine, ShockResultsHoldTheEightFiguresOfThePlus300Shock) {
    stage(false, statement(kSmallCu));
    run_engine();
    const std::string text = folder.read("histkey.rpt");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    const std::vector<double> v = values_of(text);
    ASSERT_EQ(v.size(), 8u) << text;
    EXPECT_EQ(v[0], 300);
    // The +300 row of the shock table: "         300   <NII change>   <NI change>".
    const std::string shock_report = folder.read("almshock.rpt");
    const size_t row = shock_report.find("\r\n         300 ");
    ASSERT_NE(row, std::string::npos) << shock_report;
    const std::vector<double> table_row = values_of(shock_report.substr(row + 2, 57));
    ASSERT_EQ(table_row.size(), 3u);
    EXPECT_DOUBLE_EQ(v[1], table_row[1]);
    EXPECT_NE(v[1], 0);
    EXPECT_NEAR(v[4], 12.22, 1e-9);  // net worth 1100 of 9000 assets
    EXPECT_NEAR(v[7], std::round((v[5] - v[4]) * 100), 1e-9);
    EXPECT_NEAR(v[6], std::round((v[5] - v[4]) / v[4] * 10000) / 100, 1e-9);

    // Another statement, other results; no statement, zeros but still eight.
    std::vector<std::pair<int, long>> larger = kSmallCu;
    larger.push_back({111, 4000});
    stage(false, statement(larger));
    run_engine();
    EXPECT_NE(folder.read("histkey.rpt"), text);
    stage(false, "");
    run_engine();
    EXPECT_EQ(folder.read("histkey.rpt"), "300,0.0,0.0,0.0,0.00,0.00,0.00,0\r\n");
}

TEST_F(StandInEngine, MissingStatementIsNamedInTheReportsAndTheRunStillEnds) {
    stage(false, "");
    fs::remove(folder / "frbonds.dat");
    run_engine();
    EXPECT_NE(folder.read("finpct.RPT").find("finance.dat): not supplied"), std::string::npos);
    EXPECT_NE(folder.read("almpt1a.rpt").find("frbonds.dat: not supplied"), std::string::npos);
    EXPECT_NE(folder.read("quenlor.log").find("not supplied: finance.dat, frbonds.dat"), std::string::npos);
    EXPECT_EQ(values_of(folder.read("niichg.grf")).size(), 15u);
}

TEST_F(StandInEngine, MarkupTakenFromTheInputsCarriesNoCodes) {
    stage(false, statement(kSmallCu));
    folder.write("ident.dat", "Back\\Fslash CU\r\n");
    run_engine();
    const std::string report = folder.read("almexec.rpt");
    EXPECT_NE(report.find("Back Fslash CU"), std::string::npos);
    EXPECT_EQ(report.find("Back\\F"), std::string::npos);
}

// The lines of a report file, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST_F(StandInEngine, EveryReportEndsItsLastPageAndTheContentsHeadingIsPlainLines) {
    stage(false, statement(kSmallCu));
    run_engine();
    size_t reports = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        // histkey.rpt is the shock results as data, not a report.
        if (name == "contents.rpt" || name == "histkey.rpt" ||
            (entry.path().extension() != ".rpt" && entry.path().extension() != ".RPT"))
            continue;
        SCOPED_TRACE(name);
        ++reports;
        const std::vector<std::string> lines = lines_of(folder.read(name));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "\\F");
    }
    EXPECT_GT(reports, 60u);
    // The packet puts its own layout before the heading and ends the page
    // after its rows: a layout code or a form feed in it would undo either.
    const std::string contents = folder.read("contents.rpt");
    EXPECT_NE(contents.find("Harbor Point Credit Union"), std::string::npos);
    EXPECT_EQ(contents.find("\\W"), std::string::npos) << contents;
    EXPECT_EQ(contents.find("\\F"), std::string::npos) << contents;
}

TEST_F(StandInEngine, AFigureThatRoundsToZeroPrintsWithoutASign) {
    // Deposits above the repricing assets: every shock lowers income, and
    // the 0 bp row is 0 * a negative share.
    stage(false, statement({{47, 5000}, {69, 1000}, {80, 9000}, {91, 8000}, {118, 1000}, {119, 9000}}));
    run_engine();
    for (const char* file : {"almexec.rpt", "almshock.rpt", "niichg.grf", "nichg.grf"}) {
        SCOPED_TRACE(file);
        const std::string text = folder.read(file);
        EXPECT_EQ(text.find("-0.0"), std::string::npos) << text;
        EXPECT_NE(text.find("-300"), std::string::npos);
    }
    const std::string exec = folder.read("almexec.rpt");
    EXPECT_NE(exec.find("           0                    0.0                   0.0"), std::string::npos) << exec;
}

// A packet of the stand-in's reports: each report starts on a page of its
// own, at the page its contents row names.
TEST_F(StandInEngine, APacketOfItsReportsStartsEachOnTheContentsPage) {
    stage(false, statement(kSmallCu));
    run_engine();
    OutputRig rig;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path().extension() == ".rpt" || entry.path().extension() == ".RPT")
            fs::copy_file(entry.path(), rig.folder / "ALM01" / entry.path().filename());

    alm::ReportSet set;
    set.alm_rows.assign(27, alm::ReportTick::Unticked);
    set.alm_rows[alm::kHeadingRow - 1] = alm::ReportTick::NoCheckBox;
    set.alm_titles.assign(28, "");
    set.alm_files.assign(28, "");
    const std::vector<std::pair<int, std::string>> chosen = {
        {1, "header"}, {2, "contents"}, {3, "almexec"}, {7, "almpt4"}, {14, "multi3"}};
    for (const auto& [row, file] : chosen) {
        set.alm_rows[static_cast<size_t>(row - 1)] = alm::ReportTick::Ticked;
        set.alm_files[static_cast<size_t>(row)] = file;
        set.alm_titles[static_cast<size_t>(row)] = "Report " + file;
    }
    ASSERT_EQ(alm::write_report_packet("TEMP1.tmp", set), 5);
    const std::vector<std::string> packet = lines_of(rig.read("TEMP1.tmp"));

    // The page each line is on: one more after every form feed.
    std::vector<int> page_of(packet.size());
    int page = 1;
    for (size_t i = 0; i < packet.size(); ++i) {
        page_of[i] = page;
        if (packet[i].rfind("\\F", 0) == 0) ++page;
    }
    EXPECT_EQ(packet.back(), "\\F");
    EXPECT_EQ(std::count(packet.begin(), packet.end(), "\\B\\CTable of Contents\\c\\b"), 1);
    for (const char* file : {"almexec", "almpt4", "multi3"}) {
        SCOPED_TRACE(file);
        const std::string row_start = "Report " + std::string(file) + ".";
        const auto row = std::find_if(packet.begin(), packet.end(),
                                      [&](const std::string& l) { return l.rfind(row_start, 0) == 0; });
        ASSERT_NE(row, packet.end());
        const int listed = std::stoi(row->substr(96));
        // The report's first line (its layout code) opens a page: the line
        // before it ends the page of the report or the contents before.
        const std::vector<std::string> own = lines_of(rig.read("ALM01/" + std::string(file) + ".rpt"));
        const auto first = std::search(packet.begin(), packet.end(), own.begin(), own.end());
        ASSERT_NE(first, packet.end());
        const size_t at = static_cast<size_t>(first - packet.begin());
        EXPECT_EQ(page_of[at], listed);
        ASSERT_GT(at, 0u);
        EXPECT_EQ(packet[at - 1], "\\F");
    }
}

}  // namespace
}  // namespace tessaly::test

namespace tessaly::test {
namespace {

TEST_F(StandInEngine, TheStressTestReportsListTheInputsAndTheReportEndsWithTheFiveNotes) {
    stage(false, statement(kSmallCu));
    std::string stress = "25             3              \r\n10             6              \r\n";
    for (const char* b : {"FHLB", "1000", "Corporate", "750", "", "0", "Fed", "250"}) stress += std::string(b) + "\r\n";
    stress += "4321\r\n";
    for (const char* title : {"Branch sale", "Other Sources II", "Fixed assets", "Other Uses II"}) {
        stress += std::string(title) + "\r\n";
        for (int m = 1; m <= 10; ++m) stress += std::to_string(m * 10) + "\r\n";
    }
    folder.write("stress.dat", stress);
    folder.write("strnotes.dat", "first note\r\n\r\nthird note\r\nfourth\r\nlast note\r\n");
    run_engine();
    for (const char* report : {"stress.rpt", "almpt13c.rpt"}) {
        SCOPED_TRACE(report);
        const std::string text = folder.read(report);
        for (const char* input : {"25% of total deposits over 3 months", "FHLB", "750", "4321", "Branch sale", "100"})
            EXPECT_NE(text.find(input), std::string::npos) << input;
    }
    const std::string report = folder.read("stress.rpt");
    const size_t notes = report.find("first note\r\n\r\nthird note\r\nfourth\r\nlast note\r\n");
    ASSERT_NE(notes, std::string::npos);
    EXPECT_GT(notes, report.find("Branch sale"));
    EXPECT_EQ(folder.read("almpt13c.rpt").find("third note"), std::string::npos);
}

}  // namespace
}  // namespace tessaly::test
