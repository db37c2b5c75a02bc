// A lender file through the Import MBL Data menu run: what reaches the
// scenario folder and what the user is told.
#include "almgui/import/import_run.h"
#include "tests/almgui/import/import_rig.h"

namespace tessaly::alm::import {
namespace {

using dialogs::Answer;
using test_rig::header_of;

// Drives whole import runs through the rig: a test writes a lender file, runs format 14 on it,
// then compares the scenario folder and the message texts with what it expects. The refusal tests
// need an earlier successful import, because they prove that nothing changed by comparing folder
// snapshots taken before and after.
class MblImportRun : public test_rig::ImportRig {
protected:
    std::string generic_file(const std::string& rows) { return header_of(*import_format(14)) + rows; }

    // The log is cleared before the run, so user.texts() and user.boxes() hold only what this
    // import said, even when a test imports several times.
    void import_generic(const std::string& csv) {
        export_file("loans.csv", csv);
        choose("loans.csv");
        user.clear_log();
        user.answer(Answer::OK);
        import_mbls(14);
    }
};

TEST_F(MblImportRun, GenericAmortizingRowStagesItsRecordAndOnlyTheFixedRateOffer) {
    import_generic(generic_file("LN-0001,AMORTIZING,120000,06/15/2005,06/15/2015,0,1000,F,,,,\r\n"));
    test_rig::expect_golden("mbl/generic_amortizing.Part1GMBLS.dat", scenario_bytes("Part1GMBLS.dat"));
    EXPECT_EQ("", scenario_bytes("Part1HMBLS.dat"));
    // The first line stands for the fixed-rate part and the second for the variable-rate part; an
    // import of one V row gives 0 and then 1.
    EXPECT_EQ("1\r\n0\r\n", scenario_bytes("MBLSImportStatus.dat"));
    EXPECT_EQ("1\r\n", scenario_bytes("Part1G_update_status.dat"));
    EXPECT_EQ("0\r\n", scenario_bytes("Part1H_update_status.dat"));
    EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                "REMINDER MESSAGE!\n\nIn order to complete the MBL Import Process,\n"
                                "activate the Enter Data screen for Part 1G\n"
                                "and click the Update with Imported Data Command."}));
}

TEST_F(MblImportRun, AYearOutOfRangeNamesItsLineAndKeepsTheEarlierImport) {
    // The earlier loan is variable-rate and the refused rows are fixed-rate, so a stray write to
    // either staging file or to the status would show in the snapshot.
    import_generic(generic_file("LN-0001,AMORTIZING,120000,06/15/2005,06/15/2015,0,1000,V,01/01/2011,12,0,3\r\n"));
    const auto before = scenario_snapshot();
    // Makes sure the first import really staged something; otherwise the unchanged folder at the
    // end would prove little.
    ASSERT_EQ("0\r\n1\r\n", before.at("MBLSImportStatus.dat"));

    const std::string csv = generic_file(
        "LN-0002,AMORTIZING,5000,01/01/2010,01/01/2015,5,100,F\r\n"
        "LN-0003,BALLOON,5000,01/01/2010,12/31/40000,5,100,F\r\n");
    import_generic(csv);
    EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                "Line 3 of the CSV file " + export_path("loans.csv") +
                                " could not be read: the date \"12/31/40000\" in column 5 is out of "
                                "range\nNothing was imported; the data of the last import is kept."}));
    // The copy of the chosen file goes with the import: the earlier one stays.
    EXPECT_EQ(scenario_snapshot(), before);
}

// A date as a spreadsheet program writes it (year first) would read as
// month 2031 of 2015: the row is refused by its line and column instead.
TEST_F(MblImportRun, ADateInAnotherFormIsRefusedByItsLineAndColumnAndNothingIsImported) {
    import_generic(generic_file("LN-0001,AMORTIZING,120000,06/15/2005,06/15/2015,0,1000,V,01/01/2011,12,0,3\r\n"));
    const auto before = scenario_snapshot();
    // Columns count from 1: column 4 is the origination date, 5 the maturity date and 9 the date
    // that only a V row fills. The cases are year first, a month of 15, a day of 40, and year
    // first again in the variable-rate column.
    const std::pair<const char*, std::string> cases[] = {
        {"LN-0002,AMORTIZING,5000,2031/06/15,01/01/2035,5,100,F\r\n", "\"2031/06/15\" in column 4"},
        {"LN-0002,AMORTIZING,5000,01/01/2010,15/06/2031,5,100,F\r\n", "\"15/06/2031\" in column 5"},
        {"LN-0002,AMORTIZING,5000,01/01/2010,06/40/2031,5,100,F\r\n", "\"06/40/2031\" in column 5"},
        {"LN-0002,BALLOON,5000,01/01/2010,01/01/2015,5,100,V,2011/01/01,12\r\n", "\"2011/01/01\" in column 9"},
    };
    for (const auto& [row, where] : cases) {
        SCOPED_TRACE(row);
        import_generic(generic_file("LN-0001,AMORTIZING,5000,01/01/2010,01/01/2015,5,100,F\r\n" + std::string(row)));
        EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                    "Line 3 of the CSV file " + export_path("loans.csv") + " could not be read: the date " +
                                    where + " is not a date in the form month/day/year, such as 06/15/2031\n"
                                    "Nothing was imported; the data of the last import is kept."}));
        // Compared inside the loop, so a case that changes the folder fails under its own row.
        EXPECT_EQ(scenario_snapshot(), before);
    }
}

// The generic format reads amounts with their "$" and "%"; a figure with
// any other text in it read as its leading digits or 0 without a word.
TEST_F(MblImportRun, ANumberThatIsNoNumberIsRefusedByItsLineAndColumnAndNothingIsImported) {
    import_generic(generic_file("LN-0001,AMORTIZING,$120000,06/15/2005,06/15/2015,5%,1000,F\r\n"));
    const std::string taken = scenario_bytes("Part1GMBLS.dat");
    // The same loan without the signs must stage the same bytes, so $120000 reads as 120000 and 5%
    // as 5, not as 0.05.
    import_generic(generic_file("LN-0001,AMORTIZING,120000,06/15/2005,06/15/2015,5,1000,F\r\n"));
    EXPECT_BYTES_EQ(taken, scenario_bytes("Part1GMBLS.dat")) << "a dollar and a percent sign are the amount's own";
    const auto before = scenario_snapshot();
    // One case for each numeric column of a fixed-rate row: digits followed by text, a word
    // without digits, and a negative written in parentheses.
    const std::pair<const char*, std::string> cases[] = {
        {"LN-0002,AMORTIZING,5000 USD,01/01/2010,01/01/2035,5,100,F\r\n", "\"5000 USD\" in column 3"},
        {"LN-0002,AMORTIZING,5000,01/01/2010,01/01/2035,five,100,F\r\n", "\"five\" in column 6"},
        {"LN-0002,AMORTIZING,5000,01/01/2010,01/01/2035,5,(100),F\r\n", "\"(100)\" in column 7"},
    };
    for (const auto& [row, where] : cases) {
        SCOPED_TRACE(row);
        import_generic(generic_file("LN-0001,AMORTIZING,5000,01/01/2010,01/01/2015,5,100,F\r\n" + std::string(row)));
        EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                    "Line 3 of the CSV file " + export_path("loans.csv") +
                                    " could not be read: the number " + where + " is not a number\n"
                                    "Nothing was imported; the data of the last import is kept."}));
        EXPECT_EQ(scenario_snapshot(), before);
    }
}

// A file that ends with empty lines (spreadsheet programs write some) stages
// its loans and nothing for the empty lines.
TEST_F(MblImportRun, TrailingEmptyLinesAddNoLoan) {
    const std::string loan = "LN-0001,AMORTIZING,120000,06/15/2005,06/15/2015,0,1000,F,,,,\r\n";
    import_generic(generic_file(loan));
    const std::string alone = scenario_bytes("Part1GMBLS.dat");
    // Covers the forms an empty line can take: nothing at all, blanks only, and commas with no
    // value between them.
    import_generic(generic_file(loan + "\r\n   \r\n,,,,,,,,,,,\r\n\r\n"));
    EXPECT_BYTES_EQ(alone, scenario_bytes("Part1GMBLS.dat"));
    EXPECT_EQ("", scenario_bytes("Part1HMBLS.dat"));
    EXPECT_EQ(user.boxes().size(), 1u);
}

}  // namespace
}  // namespace tessaly::alm::import
