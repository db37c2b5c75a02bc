// The stand-in key-ratio engine over a staged key-data folder: every report
// View Reports and the report sets name comes out in the key-ratio code set
// with the staged figures, the chart files hold the records the chart window
// reads, the output follows the key data byte for byte, and a missing, short
// or hostile input is named or cleaned instead of failing the run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/chart_request.h"
#include "common/chart_window.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/textfile.h"
#include "tests/engines/key_ratio_rig.h"
#include "tests/support/test_support.h"

namespace tessaly::test::keyratio {
namespace {

class KeyRatioEngine : public ::testing::Test {
protected:
    void analyze(const KeyData& data = {}) {
        run.lay(data.files());
        run.analyze();
    }

    TempDir program;
    KeyRatioRun run{program.path()};
};

// The View Reports items as the main window names them (a bare name read
// from keydata, case aside), then the report sets' files.
struct ReportCase {
    const char* name;
    const char* title;
    const char* figure;  // a figure of the fixture the report shows
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

const ReportCase kReports[] = {
    {"KRPAGE2.RPT", "HISTORICAL KEY RATIO REPORT", "Ratio title 44"},
    {"KRPAGE1.RPT", "KEY RATIO INPUTS", "9500"},  // total assets of the statement quarter
    {"YTDINC.RPT", "YTD INCOME DATA", "1015"},
    {"loansal.RPT", "LOAN CHARGE-OFFS, RECOVERIES, SALARIES & BENEFITS", "N/A"},
    {"HISTALM.RPT", "HISTORICAL ALM RESULTS", "-115"},
    {"krpage2.rpt", "HISTORICAL KEY RATIO REPORT", "7.25%"},
    {"krpage1.rpt", "KEY RATIO INPUTS", "Row 32 title"},
    {"ytdinc.rpt", "YTD INCOME DATA", "Mar-21"},
    {"loansal.rpt", "LOAN CHARGE-OFFS, RECOVERIES, SALARIES & BENEFITS", "Sep-24"},
    {"histalm.rpt", "HISTORICAL ALM RESULTS", "Jun-24"},
};

class EveryKeyReport : public KeyRatioEngine, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(EveryKeyReport, OpensFromKeydataInTheKeyRatioCodeSetWithTheStagedFigures) {
    analyze();
    common::reset_data_context();
    common::program_folder = program.path().string();
    common::data_location = "key";
    ASSERT_TRUE(common::data_file_exists(GetParam().name)) << "the viewer would show a missing-report page";
    rt::TextReader in = common::open_data_file_in(GetParam().name);
    const std::string report = in.rest();
    const KeyMarkup m = read_key_markup(report);
    EXPECT_EQ(faults_of(m), "");
    const std::string text = m.all_text();
    EXPECT_NE(text.find(GetParam().title), std::string::npos);
    EXPECT_NE(text.find("Harbor Point Credit Union"), std::string::npos);
    EXPECT_NE(text.find(GetParam().figure), std::string::npos) << text;
    // A layout letter carries no width here: the letter is followed by a
    // line end or another code.
    EXPECT_EQ(report.rfind("\\V\r\n", 0), 0u);
    EXPECT_EQ(report.substr(report.size() - 4), "\\F\r\n");
}

INSTANTIATE_TEST_SUITE_P(ViewReportsAndReportSets, EveryKeyReport, ::testing::ValuesIn(kReports),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '.') c = '_';
                             return n + (info.index >= 5 ? "_set" : "");
                         });

TEST_F(KeyRatioEngine, ReportsUseEveryCodeOfTheSetAndDonekeyComesLast) {
    analyze();
    std::string codes;
    for (const char* name : {"krpage2.rpt", "krpage1.rpt", "ytdinc.rpt", "loansal.rpt", "histalm.rpt"})
        codes += read_key_markup(run.output(name)).codes;
    for (char code : std::string("V123BbUuCcRSsdF")) EXPECT_NE(codes.find(code), std::string::npos) << code;

    // Written last: no output is newer than the completion mark.
    const auto done = fs::last_write_time(program / "donekey.rpt");
    for (const char* name : {"krpage2.rpt", "krpage1.rpt", "ytdinc.rpt", "loansal.rpt", "histalm.rpt",
                             "krinput.grf", "krratio.grf", "keyratio.xrpt"}) {
        ASSERT_TRUE(fs::exists(run.keydata() / name)) << name;
        EXPECT_LE(fs::last_write_time(program / name), done) << name;
    }
    EXPECT_EQ(faults_of(read_key_markup(run.output("donekey.rpt"))), "");
    // The engine leaves its outputs and nothing else in the working folder:
    // no temporary of a write, nothing the run would not collect.
    std::set<std::string> written;
    for (const auto& e : fs::directory_iterator(program.path())) written.insert(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(run.keydata())) written.erase(e.path().filename().string());
    written.erase("ident.dat");
    written.erase("libsaltrim.so");
    written.erase("keydata");
    EXPECT_EQ(written, std::set<std::string>{});
}

// The chart files' layout is fixed: one record a series, oldest quarter first.
TEST_F(KeyRatioEngine, ChartFilesMatchTheirGoldenLayout) {
    analyze();
    expect_golden("engines/krinput.grf", run.output("krinput.grf"));
    expect_golden("engines/krratio.grf", run.output("krratio.grf"));
}

TEST_F(KeyRatioEngine, TwoKeyDataFoldersDifferAndOneFolderTwiceGivesTheSameBytes) {
    const std::vector<std::string> outputs = {"krpage2.rpt", "krpage1.rpt", "krinput.grf", "krratio.grf",
                                              "keyratio.xrpt"};
    analyze();
    std::vector<std::string> first;
    for (const std::string& name : outputs) first.push_back(run.output(name));
    analyze();
    for (size_t i = 0; i < outputs.size(); ++i) EXPECT_BYTES_EQ(first[i], run.output(outputs[i]));

    KeyData larger;
    larger.scale = 1.5;
    analyze(larger);
    for (size_t i = 0; i < outputs.size(); ++i) EXPECT_NE(first[i], run.output(outputs[i])) << outputs[i];
    // Total assets of the statement quarter at 1.5 times the figures.
    EXPECT_NE(read_key_markup(run.output("krpage1.rpt")).all_text().find("14250"), std::string::npos);
}

TEST_F(KeyRatioEngine, TheHistoricalAlmSectionFollowsHistprt) {
    struct Case {
        const char* name;
        const char* histprt;  // nullptr: not staged
        bool shown;
    };
    for (const Case c : {Case{"one", "1\r\n", true}, Case{"zero", "0\r\n", false}, Case{"two", "2\r\n", false},
                         Case{"missing", nullptr, false}}) {
        SCOPED_TRACE(c.name);
        KeyData data;
        auto files = data.files();
        if (c.histprt)
            files["histprt.dat"] = c.histprt;
        else
            files.erase("histprt.dat");
        fs::remove(run.keydata() / "histprt.dat");
        fs::remove(program / "histprt.dat");
        run.lay(files);
        run.analyze();
        const std::string text = read_key_markup(run.output("krpage2.rpt")).all_text();
        EXPECT_EQ(text.find("Projected % Change in NII") != std::string::npos, c.shown);
        EXPECT_EQ(text.find("BP Change from Current NEV") != std::string::npos, c.shown);
        // The notes end the report either way.
        EXPECT_NE(text.find("First note, as typed\nSecond note\n"), std::string::npos);
    }
}

TEST_F(KeyRatioEngine, MissingOrShortInputsAreNamedInTheReportsAndTheRunStillEnds) {
    struct Case {
        const char* file;
        const char* bytes;  // nullptr: removed
        const char* report;
        const char* says;
    };
    const Case cases[] = {
        {"keyfinc.dat", nullptr, "krpage1.rpt", "keyfinc.dat: not supplied"},
        {"keyfinc.dat", " 500  6000 \r\n", "krpage1.rpt", "keyfinc.dat: short, 2 of 512 figures"},
        {"keyfinc.dat", " 500 x12 6000 \r\n", "krpage2.rpt", "keyfinc.dat: short, 3 of 512 figures"},
        {"keyfinc.dat", " 500 x12 6000 \r\n", "krpage1.rpt", "1 entry is not a number"},
        {"ytdinc.dat", nullptr, "ytdinc.rpt", "ytdinc.dat: not supplied"},
        {"loansal.dat", "", "loansal.rpt", "loansal.dat: short, 0 of 96 figures"},
        {"histalm.dat", nullptr, "histalm.rpt", "histalm.dat: not supplied"},
        {"keypeer.dat", nullptr, "krpage2.rpt", "keypeer.dat: not supplied"},
        {"keypeer.dat", "03 05\r\n1.5%\r\n", "krpage2.rpt", "keypeer.dat: short, 1 of 58 peer ratios"},
        {"keyratio.ttl", nullptr, "krpage2.rpt", "keyratio.ttl: not supplied"},
        {"kr1rowt.ttl", "Cash only\r\n", "krpage1.rpt", "kr1rowt.ttl: short, 1 of 32 row titles"},
        {"krdates.dat", "12 31\r\n", "krpage1.rpt", "Statement date: not supplied"},
        {"ytddate.dat", nullptr, "ytdinc.rpt", "ytddate.dat: not supplied"},
        {"version.dat", nullptr, "krpage1.rpt", "Key-data version: not supplied"},
        {"keygrwth.dat", "abc\r\n", "krpage2.rpt", "keygrwth.dat: short, 1 of 2 figures"},
        {"keyfinc.dat", nullptr, "donekey.rpt", "Not supplied: keyfinc.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.report);
        TempDir folder;
        KeyRatioRun one(folder.path());
        auto files = KeyData{}.files();
        if (c.bytes)
            files[c.file] = c.bytes;
        else
            files.erase(c.file);
        one.lay(files);
        one.analyze();
        for (const char* name : {"krpage2.rpt", "krpage1.rpt", "ytdinc.rpt", "loansal.rpt", "histalm.rpt",
                                 "krinput.grf", "krratio.grf", "keyratio.xrpt", "donekey.rpt"})
            ASSERT_TRUE(fs::exists(one.keydata() / name)) << name;
        const KeyMarkup m = read_key_markup(one.output(c.report));
        EXPECT_EQ(faults_of(m), "");
        EXPECT_NE(m.all_text().find(c.says), std::string::npos) << m.all_text();
    }
}

// The chart window stops at the first entry that is no number, so a chart
// file holds numbers only, whatever the figures: a share of a huge figure
// over a tiny one overflows.
TEST_F(KeyRatioEngine, ExtremeFiguresStillGiveChartFilesOfFiniteNumbers) {
    auto files = KeyData{}.files();
    std::string keyfinc;
    for (int line = 1; line <= 32; ++line) {
        for (int c = 0; c < 16; ++c) keyfinc += line == 1 ? " 1e300 " : line == 8 ? " 1e-300 " : " 0 ";
        keyfinc += "\r\n";
    }
    files["keyfinc.dat"] = keyfinc;
    run.lay(files);
    run.analyze();
    for (const auto& [file, count] : {std::pair<const char*, int>{"krinput.grf", 512}, {"krratio.grf", 590}}) {
        SCOPED_TRACE(file);
        rt::TextReader in = rt::TextReader::from_bytes(run.output(file), file);
        int values = 0;
        while (!in.eof()) {
            EXPECT_TRUE(std::isfinite(in.input_number_strict()));
            ++values;
        }
        EXPECT_EQ(values, count);
    }
}

// Text the stand-in copies from the inputs into a report: a backslash there
// would start a code, a control character would break the line.
TEST_F(KeyRatioEngine, BackslashesAndControlCharactersOfTheInputsNeverReachAReport) {
    struct Case {
        const char* field;
        const char* file;
        std::string bytes;
        const char* report;
        const char* shown;  // the text as the report shows it
    };
    KeyData data;
    auto ttl = data.files()["keyratio.ttl"];
    ttl.replace(3, 12, "Ev\\Fil\tX\x01YZ ");
    const Case cases[] = {
        {"institution", "ident.dat", "Harbor\\B Point\x07 CU\r\nx\r\n", "krpage2.rpt", "Harbor B Point  CU"},
        {"Part 1 row title", "kr1rowt.ttl", "Ca\\Fsh\x1b[2J\r\n", "krpage1.rpt", "Ca Fsh [2J"},
        {"ratio title", "keyratio.ttl", ttl, "krpage2.rpt", "1 Ev Fil X YZ"},
        {"report note", "notes.dat", "Note \\d\\F\x0c end\r\nSecond \\\\ note\r\n", "krpage2.rpt",
         "Note  d F  end"},
        {"peer value", "keypeer.dat", "09 24\r\n1\\F%\r\n", "krpage2.rpt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TempDir folder;
        KeyRatioRun one(folder.path());
        auto files = data.files();
        files[c.file] = c.bytes;
        one.lay(files);
        one.analyze();
        for (const char* name : {"krpage2.rpt", "krpage1.rpt", "donekey.rpt"}) {
            const KeyMarkup m = read_key_markup(one.output(name));
            EXPECT_EQ(faults_of(m), "") << name;
            EXPECT_EQ(m.codes.find_first_not_of("VW123BbUuCcRSsdF"), std::string::npos) << name << ": " << m.codes;
        }
        const std::string text = read_key_markup(one.output(c.report)).all_text();
        if (c.shown) {
            EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        }
        const std::string xrpt = one.output("keyratio.xrpt");
        EXPECT_EQ(xrpt.find('\\'), std::string::npos);
        for (char ch : xrpt) EXPECT_TRUE(ch == '\r' || ch == '\n' || static_cast<unsigned char>(ch) >= 32);
    }
}

// The chart window reads the engine's chart files as the selections ask:
// a line and a pie chart from each, over every record it holds.
TEST_F(KeyRatioEngine, TheChartWindowDrawsLinesAndPiesFromBothChartFiles) {
    KeyData data;
    analyze(data);
    struct Case {
        const char* file;
        int records;
        int periods;
    };
    for (const Case c : {Case{"krinput.grf", 32, 16}, Case{"krratio.grf", 59, 10}}) {
        SCOPED_TRACE(c.file);
        // The record count and length are what the chart window skips by.
        rt::TextReader in = rt::TextReader::from_bytes(run.output(c.file), c.file);
        int values = 0;
        while (!in.eof()) {
            in.input_number_strict();
            ++values;
        }
        EXPECT_EQ(values, c.records * c.periods);

        forms::app().reset();
        common::reset_chart_request();
        common::reset_data_context();
        common::program_folder = program.path().string();
        common::data_location = "key";
        common::ChartWindowContext context;
        context.app_title = [] { return std::string("CU/Tessaly"); };
        common::AlmGraph window(context);
        common::graph_file_name = c.file;
        common::graph_period_count = static_cast<rt::Integer>(c.periods);
        for (int j = 1; j <= c.periods; ++j) common::graph_x_labels[static_cast<size_t>(j)] = "Q" + std::to_string(j);
        // The first, a middle and the last series.
        common::graph_series_count = 3;
        common::graph_series[1] = 1;
        common::graph_series[2] = static_cast<rt::Integer>(c.records / 2);
        common::graph_series[3] = static_cast<rt::Integer>(c.records);

        common::graph_mode = common::chart_kind::key_ratio_lines;
        common::graph_begin_period = 1;
        common::graph_end_period = static_cast<rt::Integer>(c.periods);
        ASSERT_TRUE(window.open());
        ASSERT_EQ(window.chart().series().size(), 3u);
        for (const auto& s : window.chart().series()) EXPECT_EQ(s.points.size(), static_cast<size_t>(c.periods));
        std::vector<double> newest;
        for (const auto& s : window.chart().series()) newest.push_back(s.points.back().value);
        window.unload();

        common::graph_mode = common::chart_kind::key_ratio_pie;
        common::graph_pie_period = static_cast<rt::Integer>(c.periods);
        ASSERT_TRUE(window.open());
        ASSERT_EQ(window.chart().series().size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(window.chart().series()[i].points.at(0).value, std::nearbyint(newest[i]));
        window.unload();
    }
    // The statement quarter's cash and total assets, the last point of
    // records 1 and 8 of the input chart.
    const auto part1 = data.part1();
    rt::TextReader in = rt::TextReader::from_bytes(run.output("krinput.grf"), "krinput.grf");
    std::vector<double> v;
    while (!in.eof()) v.push_back(in.input_number_strict());
    EXPECT_EQ(v[15], part1[0][0]);
    EXPECT_EQ(v[0], part1[0][15]);
    EXPECT_EQ(v[7 * 16 + 15], part1[7][0]);
}

// Each library name of the key-ratio program is a module of the build that
// the loader finds by that name, with the entry the program calls.
TEST(KeyRatioLibraries, EveryNameMapsToABuiltModuleWithItsEntry) {
    struct Case {
        const char* library;
        const char* file;
        const char* entry;
    };
    TempDir program;
    for (const Case c : {Case{"Saltrim", "libsaltrim.so", "ratio"}, Case{"Gorlap", "libgorlap.so", "kr1rpt"},
                         Case{"Fennick", "libfennick.so", "Fennick"}, Case{"Jostab", "libjostab.so", "Jostab"},
                         Case{"Istrel", "libistrel.so", "kr3rpt"}, Case{"Kelvar", "libkelvar.so", "krhisrpt"},
                         Case{"Havrin", "libhavrin.so", "kr2rpt"}}) {
        SCOPED_TRACE(c.library);
        EXPECT_EQ(library::file_name_of(c.library), c.file);
        ASSERT_TRUE(fs::exists(engines_folder() / c.file));
        library::DlLoader loader(program.path());
        loader.set_search_folders({engines_folder()});
        EXPECT_TRUE(loader.probe(c.library, c.entry)) << loader.probe(c.library, c.entry).message;
    }
}

}  // namespace
}  // namespace tessaly::test::keyratio
