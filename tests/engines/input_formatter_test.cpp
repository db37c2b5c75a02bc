// The stand-in input-report formatter: every entry Palvera names is there,
// and a report lists what it read from the folder it was given, so the
// analyst's own entries come out on paper.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "almgui/output/input_report.h"
#include "platform/library/library.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

class InputFormatter : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(RIBBETAN_MODULE, folder / "libribbetan.so");
        loader = std::make_unique<library::DlLoader>(folder.path());
        loader->set_search_folders({folder.path()});
    }
    std::string call(const std::string& entry) {
        std::string arg = alm::formatter_folder_argument(folder.path().string());
        const library::CallResult r = loader->call_with_text(alm::formatter_library, entry, arg);
        EXPECT_TRUE(r) << r.message;
        return fs::exists(folder / "temp.out") ? folder.read("temp.out") : std::string();
    }

    TempDir folder;
    std::unique_ptr<library::DlLoader> loader;
};

TEST_F(InputFormatter, HasAnEntryForEveryInputReport) {
    for (const auto& row : alm::input_report_rows())
        EXPECT_TRUE(loader->probe(alm::formatter_library, row.entry)) << row.entry;
}

// A Part 1A record as the print copy lays it out: flag, ID (12) and issuer
// (25), each with its separator blank, then the numbers.
std::string bond_record(const std::string& id, const std::string& issuer, const std::string& numbers) {
    auto pad = [](std::string s, size_t n) { return s + std::string(n - s.size(), ' '); };
    return "  " + pad(id, 12) + " " + pad(issuer, 25) + " " + numbers + "\r\n";
}

TEST_F(InputFormatter, ReportListsTheFilesTheirRecordsAndTheFieldsOfTheirLayout) {
    folder.write("ident.dat", "Harbor Point Credit Union\r\n");
    folder.write("frbonds.tmp", "0\r\n 3 \r\n" + bond_record("BOND-A1", "First National Bank", " 48  1000 ") +
                                    bond_record("BOND-B2\\X", "Issuer B", " 49  2000 ") +
                                    bond_record("STEP-C3", "Federal Home Loan Bank", " 48  500 ") + " 2 \r\n" +
                                    " 6             15            25            5.5           5.75\r\n");
    const std::string report = call("frbonds_rpt");

    EXPECT_EQ(report.substr(0, 7), "\\W80 \r\n");
    EXPECT_NE(report.find("\\C\\BPART 1A - FIXED-RATE BONDS & CDs\\b\\c\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Harbor Point Credit Union"), std::string::npos);
    EXPECT_NE(report.find("frbonds.tmp: 7 records\r\n"), std::string::npos) << report;
    // A multi-word issuer is one field of the record, the blank flag an empty one.
    EXPECT_NE(report.find("  3.    BOND-A1  First National Bank  48  1000\r\n"), std::string::npos) << report;
    // A backslash of the data would start a markup code.
    EXPECT_NE(report.find("  4.    BOND-B2 X  Issuer B  49  2000\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("  5.    STEP-C3  Federal Home Loan Bank  48  500\r\n"), std::string::npos) << report;
    // The step lines after a record are plain values.
    EXPECT_NE(report.find("  6.  2\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("  7.  6  15  25  5.5  5.75\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("almdates.dat: not supplied\r\n"), std::string::npos);
    // No line runs past the report's 80 columns (codes aside).
    size_t start = 0;
    for (size_t end = report.find("\r\n"); end != std::string::npos; end = report.find("\r\n", start)) {
        EXPECT_LE(end - start, 90u) << report.substr(start, end - start);
        start = end + 2;
    }
}

// The analyst's own report titles of the individual-loan Parts open their reports.
TEST_F(InputFormatter, IndividualLoanReportsStartWithTheTitleLines) {
    for (const auto& [entry, titles, copy] : {std::tuple{"frimbls_rpt", "pt1gttl.dat", "ifrmbls.tmp"},
                                              std::tuple{"vrimbls_rpt", "pt1httl.dat", "ivrmbls.tmp"}}) {
        fs::remove(folder / "temp.out");
        folder.write(titles, "Harbor Loans 2026\r\nSecond line, our words\r\n");
        folder.write(copy, "0\r\n 1 \r\n" + std::string("LOAN-7") + std::string(18, ' ') + " 22 \r\n");
        const std::string report = call(entry);
        const size_t first = report.find("Harbor Loans 2026\r\n");
        const size_t second = report.find("Second line, our words\r\n");
        ASSERT_NE(first, std::string::npos) << entry << report;
        ASSERT_NE(second, std::string::npos) << entry << report;
        EXPECT_LT(first, second);
        EXPECT_LT(second, report.find(copy)) << "the titles come before the entries";
        EXPECT_NE(report.find("LOAN-7"), std::string::npos);
    }
}

TEST_F(InputFormatter, LongFilesBreakIntoPagesAndTheArgumentIsReadUpToItsNul) {
    std::string many = " 0 \r\n";
    for (int i = 1; i <= 120; ++i) many += "  ID" + std::to_string(i) + " 1 \r\n";
    folder.write("prepay.tmp", many);
    const std::string report = call("prepay_rpt");
    size_t breaks = 0;
    for (size_t at = report.find("\\F"); at != std::string::npos; at = report.find("\\F", at + 2)) ++breaks;
    EXPECT_EQ(breaks, 2u) << report;
    EXPECT_NE(report.find("ID120"), std::string::npos);
}

}  // namespace
}  // namespace tessaly::test
